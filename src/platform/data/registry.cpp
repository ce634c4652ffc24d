/*
 * Describes component classes at run time and uses those descriptions to read, write, remap and
 * call them without knowing their C++ type. ReadFields walks the data, finds the FieldInfo for
 * each key and lets its access object read the member; the numeric readers keep the old value and
 * report an issue when the new one does not fit. References and method bindings are handed to the
 * context's sink, which fills in their targets later. Invoking a binding looks its method up again
 * through the target's dynamic class. The class index and the registered names are shared by every
 * registry in the process.
 */
#include "platform/data/registry.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "platform/scene/log.h"

namespace platform {

namespace {
// A function-local static is built on the first call, so the map is ready even if a class is
// described during static initialisation.
std::unordered_map<std::type_index, const ClassInfo*>& ClassIndex() {
    static std::unordered_map<std::type_index, const ClassInfo*> index;
    return index;
}

/// The scene-data name each class was first registered under, for writing bindings back out.
std::unordered_map<std::type_index, std::string>& RegisteredNames() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}
}  // namespace

namespace detail {

void RegisterClassInfo(std::type_index type, const ClassInfo* info) { ClassIndex()[type] = info; }

// Matches the exact type only. A class gets its entry when ClassInfoOf first runs for it, so a
// subclass that was never described gives nullptr even if its base was.
const ClassInfo* FindClassInfo(std::type_index type) {
    const auto& index = ClassIndex();
    const auto it = index.find(type);
    return it == index.end() ? nullptr : it->second;
}

// On entry out holds the value in use; a failed read leaves it alone and names it in the issue.
// The bounds differ in signedness so that one function covers both signed and unsigned fields.
void ReadInteger(std::int64_t& out, std::int64_t min, std::uint64_t max, JsonView v, ReadContext& c) {
    const auto value = v.Int();
    if (!value) {
        c.WrongKind(v, "an integer", std::to_string(out));
        return;
    }
    const bool belowMin = *value < min;
    // The sign is tested before the cast, because -1 as an unsigned 64-bit number would be huge
    // and seem above max. With a range of -128 to 127, 200 is above max and -200 is below min.
    const bool aboveMax = *value > 0 && static_cast<std::uint64_t>(*value) > max;
    if (belowMin || aboveMax) {
        c.Issue("integer " + std::to_string(*value) + " is out of range [" + std::to_string(min) + ", " +
                    std::to_string(max) + "]",
                std::to_string(out));
        return;
    }
    out = *value;
}

void ReadFloating(double& out, double limit, JsonView v, ReadContext& c) {
    const auto value = v.Number();
    if (!value) {
        // Formats the old value through the JSON writer, so the issue shows it in the same
        // notation as the data.
        JsonDocument used;
        used.MutableRoot().Number(out);
        c.WrongKind(v, "a finite number", used.Root().Dump());
        return;
    }
    if (std::fabs(*value) > limit) {
        JsonDocument used;
        used.MutableRoot().Number(out);
        c.Issue("number " + v.Dump() + " is out of range", used.Root().Dump());
        return;
    }
    out = *value;
}

void ReadFloats(float* out, int count, JsonView v, ReadContext& c, std::string_view expected) {
    bool ok = v.IsArray() && v.Size() == static_cast<std::size_t>(count);
    // The elements are collected here first, so one bad element leaves the whole of out unchanged.
    // The buffer has four slots, so count must not exceed 4.
    float read[4] = {};
    for (int i = 0; ok && i < count; ++i) {
        const auto value = v[static_cast<std::size_t>(i)].Number();
        // The range is checked while the value is still a double, since converting one beyond
        // float's range is undefined.
        ok = value && std::fabs(*value) <= static_cast<double>(std::numeric_limits<float>::max());
        if (ok) read[i] = static_cast<float>(*value);
    }
    if (!ok) {
        JsonDocument used;
        WriteFloats(out, count, used.MutableRoot());
        c.WrongKind(v, expected, used.Root().Dump());
        return;
    }
    for (int i = 0; i < count; ++i) out[i] = read[i];
}

void WriteFloats(const float* values, int count, JsonOut out) {
    out.MakeArray();
    for (int i = 0; i < count; ++i) out.Append().Number(values[i]);
}

// Does not write to target itself; it passes the pointer on, so target must stay at its address
// until the sink has resolved or dropped the reference.
void ReadReference(void* target, ReferenceResolver resolve, std::string_view typeText, JsonView v, ReadContext& c) {
    const auto text = v.String();
    if (v.IsNull() || (text && text->empty())) {
        // Empty text cancels a reference queued earlier for the same target, as when an override
        // clears a template's value. Without a sink nothing can be queued, so null passes without
        // an issue.
        if (c.References() != nullptr) c.References()->Defer("", target, resolve, typeText, c.Here());
        return;
    }
    if (!text) {
        c.WrongKind(v, "a reference (\"#id\" or a path)", "none");
        return;
    }
    if (c.References() == nullptr) {
        c.Issue("references to objects are not allowed here", "none");
        return;
    }
    c.References()->Defer(*text, target, resolve, typeText, c.Here());
}

std::string ReferenceText(const SceneObject* object) { return object ? object->Path() : std::string(); }

bool ParseArgument(std::string_view text, std::string& out) {
    out = std::string(text);
    return true;
}

bool ParseArgument(std::string_view text, std::int64_t& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "12abc" parses as 12 but stops at the "a" and is refused.
    // Empty text, a leading space and a leading plus sign fail too.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseArgument(std::string_view text, double& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars accepts "inf" and "nan", so finiteness needs its own test.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
}

bool ParseArgument(std::string_view text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace detail

// An owner that is gone gives a null pointer; both casts then yield null and the last line
// answers.
std::string DescribeOwner(const Ref<Tracked>& owner) {
    const Tracked* tracked = owner.Get();
    if (const auto* component = dynamic_cast<const Component*>(tracked)) {
        const ClassInfo* info = detail::FindClassInfo(std::type_index(typeid(*component)));
        return component->Object().Name() + " (" + (info != nullptr ? info->fullName : std::string("Component")) + ")";
    }
    if (const auto* object = dynamic_cast<const SceneObject*>(tracked)) return object->Name();
    return "(unknown)";
}

void RemapDescribedRefs(Component& copy, const CloneMap& map) {
    const ClassInfo* info = detail::FindClassInfo(std::type_index(typeid(copy)));
    if (info == nullptr) return;
    // The access object gets a void pointer and casts it back to Component, so it must be given
    // exactly a Component pointer; a pointer to the derived class could hold a different address.
    for (const FieldInfo& field : info->fields) field.access->Remap(static_cast<Component*>(&copy), map);
}

// The first match wins. Schema::Base inserts inherited fields at the front, so an inherited
// setting is found before an own one of the same name.
const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    for (const FieldInfo& field : fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

// The first match wins here too, but Base appends inherited methods at the end, so an own method
// declared before the Base call is found first.
const MethodInfo* ClassInfo::FindMethod(std::string_view name) const {
    for (const MethodInfo& method : methods) {
        if (method.name == name) return &method;
    }
    return nullptr;
}

void Registry::AddType(std::unique_ptr<ComponentType> type) {
    if (Find(type->name) != nullptr) {
        Log::Error("component type \"" + type->name + "\" is registered twice; keeping the first registration");
        return;
    }
    // A clash is only logged and the type is still registered, but ReadFields skips these two keys
    // for components.
    for (const FieldInfo& field : type->Fields()) {
        // Scene data keeps a component's class name and enabled flag beside its settings.
        if (field.name == "type" || field.name == "enabled") {
            Log::Error("component type \"" + type->name + "\" has a setting named \"" + field.name +
                       "\", which scene data uses for every component; rename the setting");
        }
    }
    // try_emplace keeps the first name when a class is registered again under another name or in
    // another registry. This must come before type is moved from.
    RegisteredNames().try_emplace(type->type, type->name);
    types_.push_back(std::move(type));
}

const ComponentType* Registry::Find(std::string_view name) const {
    for (const auto& type : types_) {
        if (type->name == name) return type.get();
    }
    return nullptr;
}

const ComponentType* Registry::Find(std::type_index type) const {
    for (const auto& entry : types_) {
        if (entry->type == type) return entry.get();
    }
    return nullptr;
}

// The pointers stay valid when more types are added, because growing the vector moves the owning
// pointers and not the types.
std::vector<const ComponentType*> Registry::All() const {
    std::vector<const ComponentType*> all;
    all.reserve(types_.size());
    for (const auto& type : types_) all.push_back(type.get());
    return all;
}

// The data drives the loop, so a setting that is absent from it keeps its current value. For a
// component, root must be a Component pointer; for a record, a pointer to the record.
void ReadFields(const ClassInfo& info, void* root, JsonView object, ReadContext& context) {
    object.ForEachMember([&](std::string_view key, JsonView value) {
        // A component's class name and enabled flag sit beside its settings.
        if (info.isComponent && (key == "type" || key == "enabled")) return;
        // The scope has to outlive the Read call below, so that issues found inside the value
        // carry this key in their path.
        auto scope = context.Key(key);
        const FieldInfo* field = info.FindField(key);
        if (field == nullptr) {
            context.Issue("unknown setting", "");
            return;
        }
        field->access->Read(root, value, context);
    });
}

void WriteFields(const ClassInfo& info, const void* root, JsonOut out) {
    out.MakeObject();
    for (const FieldInfo& field : info.fields) field.access->Write(root, out.Member(field.name));
}

void ValueTraits<std::string>::Read(std::string& out, JsonView v, ReadContext& c) {
    if (const auto text = v.String()) {
        out = std::string(*text);
        return;
    }
    c.WrongKind(v, "a text", ValueText(out));
}

// The parts are gathered in locals and out is changed only after the checks have passed, so a
// rejected binding does not leave it half written.
void ValueTraits<MethodBinding>::Read(MethodBinding& out, JsonView v, ReadContext& c) {
    if (v.IsNull()) {
        out = MethodBinding{};
        if (c.References() != nullptr) c.References()->DeferMethod("", "", &out, c.Here());
        return;
    }
    if (!v.IsObject()) {
        c.WrongKind(v, "a method binding {\"target\", \"component\", \"method\", \"argument\"}", "none");
        return;
    }
    MethodBinding read;
    std::string target;
    std::string component;
    bool ok = true;
    v.ForEachMember([&](std::string_view key, JsonView value) {
        auto scope = c.Key(key);
        if (key == "target" || key == "component" || key == "method") {
            const auto text = value.String();
            if (!text) {
                c.WrongKind(value, "a text", "none");
                // The return leaves only this member's callback; the flag lets the remaining
                // members be checked and reported before the binding is dropped.
                ok = false;
                return;
            }
            if (key == "target") target = std::string(*text);
            else if (key == "component") component = std::string(*text);
            else read.method = std::string(*text);
        } else if (key == "argument") {
            // Arguments are stored as text whatever their kind: 3 becomes "3" and true becomes
            // "true", which ParseArgument converts back when the method is called.
            if (const auto text = value.String()) read.argument = std::string(*text);
            else if (value.IsBool() || value.IsNumber()) read.argument = value.Dump();
            else if (!value.IsNull()) {
                // ok stays true, so the binding is kept with an empty argument.
                c.WrongKind(value, "a text, number or boolean", "no argument");
            }
        } else {
            c.Issue("unknown setting", "");
        }
    });
    if (!ok) return;
    if (target.empty() || component.empty() || read.method.empty()) {
        c.Issue("a method binding needs \"target\", \"component\" and \"method\"", "none");
        return;
    }
    // Without a registry the names are not checked here, and an unknown method shows up only when
    // the binding is invoked. Whether the argument converts is also left until then.
    if (const Registry* registry = c.Components()) {
        const ComponentType* type = registry->Find(component);
        if (type == nullptr) {
            c.Issue("unknown component type \"" + component + "\"", "none");
            return;
        }
        const MethodInfo* method = type->info->FindMethod(read.method);
        if (method == nullptr) {
            c.Issue("component type \"" + component + "\" has no method \"" + read.method + "\"", "none");
            return;
        }
    }
    if (c.References() == nullptr) {
        c.Issue("references to objects are not allowed here", "none");
        return;
    }
    out.method = std::move(read.method);
    out.argument = std::move(read.argument);
    // The component is not known until the sink resolves it; the reset keeps the new method from
    // being paired with the previous target meanwhile.
    out.target.Reset();
    c.References()->DeferMethod(target, component, &out, c.Here());
}

// A binding without a live target is written as null, which Read accepts as an empty binding. The
// component name comes from the target's dynamic class and is empty if that class was never
// registered.
void ValueTraits<MethodBinding>::Write(const MethodBinding& v, JsonOut out) {
    const Component* target = v.target.Get();
    if (target == nullptr) {
        out.Null();
        return;
    }
    out.MakeObject();
    out.Member("target").String(target->Object().Path());
    const auto name = RegisteredNames().find(std::type_index(typeid(*target)));
    out.Member("component").String(name != RegisteredNames().end() ? name->second : std::string());
    out.Member("method").String(v.method);
    if (!v.argument.empty()) out.Member("argument").String(v.argument);
}

bool MethodBinding::Invoke() const { return InvokeWith(argument); }

bool MethodBinding::InvokeWith(std::string_view text) const {
    Component* component = target.Get();
    if (component == nullptr) {
        Log::WarningOnce("MethodBinding.target", "method binding \"" + method + "\" has no live target; set its target in the scene data");
        return false;
    }
    // Uses the target's dynamic class, whose method list already includes those of the bases it
    // declared, so no walk up the class tree is needed.
    const ClassInfo* info = detail::FindClassInfo(std::type_index(typeid(*component)));
    const MethodInfo* found = info ? info->FindMethod(method) : nullptr;
    if (found == nullptr) {
        Log::WarningOnce("MethodBinding.method",
                         "method binding: the target's class has no registered method \"" + method +
                             "\"; add it to the class's Describe",
                         &component->Object());
        return false;
    }
    // False means the text did not convert and the method was not called: "300" for an 8-bit
    // parameter parses but fails the range check. A method without a parameter ignores the text,
    // and the method's own return value is discarded.
    if (!found->access->Invoke(static_cast<Component*>(component), text)) {
        Log::WarningOnce("MethodBinding.argument",
                         "method binding \"" + method + "\": argument \"" + std::string(text) +
                             "\" does not convert to the method's parameter",
                         &component->Object());
        return false;
    }
    return true;
}

}  // namespace platform
