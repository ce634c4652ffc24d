#pragma once
// The component registry: each component class describes its settings once, in a static
// Describe function beside it; the scene loader, tools/scene-check and the debug dump read it.
//
//   class Interactable : public platform::Component {
//   public:
//       static void Describe(platform::Schema<Interactable>& s) {
//           s.Field("scaleOnDrag", &Interactable::scaleOnDrag, "local scale of the view while dragged");
//           s.Method("CancelDrag", &Interactable::CancelDrag);
//       }
//       float scaleOnDrag = 1.2f;   // the default is the member initialiser, never written twice
//   };
//   registry.Add<Interactable>("Interactable");   // one line in the folder's Register...Components
//
// Bases and interfaces are declared with s.Base<Base>() / s.Interface<IStorageEvent>() so lookups by
// name and the reference docs know the class tree. A registered base's own fields and methods are
// part of every class that declares it with Base<>().
//
// Field types: bool, integers, float, double, std::string, enumerations (with EnumNames<E>),
// Vec2/Vec3/Vec4, Euler angles (a Vec3 field with FieldHint::EulerDegrees), Color, Gradient, Curve,
// Ref<SceneObject>, Ref<Node>, Ref<T> for any component class or interface T, Asset<T>,
// MethodBinding, std::vector<...> of any of these, and records (structs with their own static
// Describe(Schema<Record>&)).
//
// The registry a world uses is its SceneData service's (see scene_data.h); each engine service and
// each game folder fills it through its one Register...Components(Registry&).
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/data/asset.h"
#include "platform/data/json_reader.h"
#include "platform/data/read_context.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_name.h"

namespace platform {

/// Names of an enumeration's values for scene data, by specialisation beside the enum:
///   template <> struct platform::EnumNames<GameState> {
///       static constexpr std::array<std::pair<std::string_view, int>, 5> values{{{"AppStart", 0}, ...}};
///   };
template <class E>
struct EnumNames;

/// A method binding from scene data: a component, a method name and an optional argument. Used by
/// buttons and animation events. In scene data: {"target": "#id" or path, "component": "Type",
/// "method": "Name", "argument": "text" | number | bool}.
struct MethodBinding {
    Ref<Component> target;
    std::string method;
    std::string argument;  ///< empty when the binding has none
    /// Calls the method through the registry. Returns false (with a warning once) when the
    /// component is gone, its class has no such registered method, or the argument does not convert.
    bool Invoke() const;
    /// Calls it with argument in place of the stored one (animation events pass their own).
    bool InvokeWith(std::string_view argument) const;
};

/// What kind of value a field holds; the registry-driven tests and the docs use it.
enum class ValueKind {
    Bool,
    Integer,
    Float,
    Text,
    Enum,
    Vector,
    Color,
    Gradient,
    Curve,
    Reference,
    Asset,
    Method,
    Array,
    Record,
};

/// How a field's value is written in data beyond its C++ type.
enum class FieldHint {
    None,
    EulerDegrees,  ///< a Vec3 of Euler angles in degrees (Z, then X, then Y)
};

template <class T>
struct ValueTraits;  // Read/Write/TypeText/kind for each value type, below
template <class T>
class Schema;

namespace detail {
template <class T>
concept HasDescribe = requires(Schema<T>& s) { T::Describe(s); };
template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires { EnumNames<E>::values; };
template <class T>
concept SelfLoading = requires(const AssetFile& f, ReadContext& c) {
    { T::LoadAsset(f, c) } -> std::convertible_to<std::unique_ptr<T>>;
};
/// The type a field's owner pointer is passed as: Component for components, the record itself otherwise.
template <class T>
using RootOf = std::conditional_t<std::is_base_of_v<Component, T>, Component, T>;

/// Reads, writes and copies one member of an object given as a pointer to its root type.
struct FieldAccess {
    virtual ~FieldAccess() = default;
    virtual void Read(void* root, JsonView value, ReadContext& context) const = 0;
    virtual void Write(const void* root, JsonOut out) const = 0;
    virtual void Copy(void* toRoot, const void* fromRoot) const = 0;
};

/// Calls one method of an object given as a pointer to its root type.
struct MethodAccess {
    virtual ~MethodAccess() = default;
    /// False when the argument does not convert to the method's parameter.
    virtual bool Invoke(void* root, std::string_view argument) const = 0;
};
}  // namespace detail

/// The kind of a method's single argument.
enum class ArgumentKind { None, Text, Integer, Float, Bool };

/// One setting of a class.
struct FieldInfo {
    std::string name;
    std::string meaning;
    std::string typeText;  ///< "float", "Vec3", "Ref<Interactable>", "GameState" ...
    ValueKind kind = ValueKind::Bool;
    FieldHint hint = FieldHint::None;
    std::shared_ptr<const detail::FieldAccess> access;
};

/// One method callable from a MethodBinding.
struct MethodInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::shared_ptr<const detail::MethodAccess> access;
};

/// Everything known about one C++ class that has a Describe (component or record): built once per
/// process on first use, shared by every registry.
struct ClassInfo {
    std::string fullName;                 ///< "Kestrova::Quennet::Interactable"
    std::vector<std::string> bases;       ///< full names of declared bases and interfaces, nearest first
    std::vector<std::type_index> baseTypes;
    std::vector<FieldInfo> fields;        ///< own and inherited settings, bases' first
    std::vector<MethodInfo> methods;      ///< own and inherited methods
    bool isComponent = false;
    /// The field named name, or nullptr.
    const FieldInfo* FindField(std::string_view name) const;
    /// The method named name, or nullptr.
    const MethodInfo* FindMethod(std::string_view name) const;
};

/// Description of one component (or record) class's settings, filled by its static Describe.
template <class T>
class Schema {
public:
    explicit Schema(ClassInfo& info) : info_(&info) {}

    /// Declares a setting: its name in data, the member, one line of meaning.
    template <class Owner, class M>
        requires std::is_base_of_v<Owner, T>
    Schema& Field(std::string_view name, M Owner::*member, std::string_view meaning,
                  FieldHint hint = FieldHint::None);

    /// Declares a method callable from a method binding: no argument, or one text, integer, float
    /// or bool argument. The return value is ignored.
    template <class Owner, class R, class... A>
        requires std::is_base_of_v<Owner, T>
    Schema& Method(std::string_view name, R (Owner::*method)(A...));
    template <class Owner, class R, class... A>
        requires std::is_base_of_v<Owner, T>
    Schema& Method(std::string_view name, R (Owner::*method)(A...) const);

    /// Declares a base class; a base with its own Describe contributes its fields and methods.
    template <class B>
        requires std::is_base_of_v<B, T>
    Schema& Base();
    /// Declares an interface the class implements (known to lookups by name and the docs).
    template <class I>
        requires std::is_base_of_v<I, T>
    Schema& Interface();

private:
    ClassInfo* info_;
};

namespace detail {
void RegisterClassInfo(std::type_index type, const ClassInfo* info);
/// The ClassInfo of the dynamic type of a component, when its class was ever described.
const ClassInfo* FindClassInfo(std::type_index type);

/// The process-wide description of T, built from T::Describe on first use.
template <class T>
const ClassInfo& ClassInfoOf() {
    static const ClassInfo info = [] {
        ClassInfo made;
        made.fullName = std::string(TypeName<T>());
        made.isComponent = std::is_base_of_v<Component, T>;
        if constexpr (HasDescribe<T>) {
            Schema<T> schema(made);
            T::Describe(schema);
        }
        return made;
    }();
    static const bool registered = (RegisterClassInfo(std::type_index(typeid(T)), &info), true);
    (void)registered;
    return info;
}

template <class T, class Owner, class M>
class MemberAccess final : public FieldAccess {
public:
    explicit MemberAccess(M Owner::*member) : member_(member) {}
    void Read(void* root, JsonView value, ReadContext& context) const override {
        ValueTraits<M>::Read(Of(root).*member_, value, context);
    }
    void Write(const void* root, JsonOut out) const override {
        ValueTraits<M>::Write(Of(const_cast<void*>(root)).*member_, out);
    }
    void Copy(void* toRoot, const void* fromRoot) const override {
        Of(toRoot).*member_ = Of(const_cast<void*>(fromRoot)).*member_;
    }

private:
    static Owner& Of(void* root) { return static_cast<T&>(*static_cast<RootOf<T>*>(root)); }
    M Owner::*member_;
};

/// Converts a method argument from its text; false when it does not convert.
bool ParseArgument(std::string_view text, std::string& out);
bool ParseArgument(std::string_view text, std::int64_t& out);
bool ParseArgument(std::string_view text, double& out);
bool ParseArgument(std::string_view text, bool& out);

template <class A>
constexpr ArgumentKind ArgumentKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgumentKind::Bool;
    else if constexpr (std::is_integral_v<D>) return ArgumentKind::Integer;
    else if constexpr (std::is_floating_point_v<D>) return ArgumentKind::Float;
    else {
        static_assert(std::is_convertible_v<std::string, D> || std::is_same_v<D, std::string_view>,
                      "a bound method takes no argument or one text, integer, float or bool");
        return ArgumentKind::Text;
    }
}

template <class T, class Method, class... A>
class MethodCall final : public MethodAccess {
public:
    explicit MethodCall(Method method) : method_(method) {}
    bool Invoke(void* root, std::string_view argument) const override {
        auto& self = static_cast<T&>(*static_cast<RootOf<T>*>(root));
        if constexpr (sizeof...(A) == 0) {
            (self.*method_)();
            return true;
        } else {
            return InvokeOne<A...>(self, argument);
        }
    }

private:
    template <class A1>
    bool InvokeOne(T& self, std::string_view argument) const {
        using D = std::remove_cvref_t<A1>;
        if constexpr (std::is_same_v<D, bool>) {
            bool v = false;
            if (!ParseArgument(argument, v)) return false;
            (self.*method_)(v);
        } else if constexpr (std::is_integral_v<D>) {
            std::int64_t v = 0;
            if (!ParseArgument(argument, v) || !std::in_range<D>(v)) return false;
            (self.*method_)(static_cast<D>(v));
        } else if constexpr (std::is_floating_point_v<D>) {
            double v = 0;
            if (!ParseArgument(argument, v)) return false;
            (self.*method_)(static_cast<D>(v));
        } else if constexpr (std::is_same_v<D, std::string_view>) {
            (self.*method_)(argument);
        } else {
            (self.*method_)(std::string(argument));
        }
        return true;
    }
    Method method_;
};
}  // namespace detail

template <class T>
template <class Owner, class M>
    requires std::is_base_of_v<Owner, T>
Schema<T>& Schema<T>::Field(std::string_view name, M Owner::*member, std::string_view meaning, FieldHint hint) {
    FieldInfo field;
    field.name = std::string(name);
    field.meaning = std::string(meaning);
    field.typeText = ValueTraits<M>::TypeText();
    field.kind = ValueTraits<M>::kind;
    field.hint = hint;
    if (hint == FieldHint::EulerDegrees) field.typeText = "EulerAngles";
    field.access = std::make_shared<detail::MemberAccess<T, Owner, M>>(member);
    info_->fields.push_back(std::move(field));
    return *this;
}

template <class T>
template <class Owner, class R, class... A>
    requires std::is_base_of_v<Owner, T>
Schema<T>& Schema<T>::Method(std::string_view name, R (Owner::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "a bound method takes at most one argument");
    MethodInfo info;
    info.name = std::string(name);
    if constexpr (sizeof...(A) == 1) info.argument = (detail::ArgumentKindOf<A>(), ...);
    info.access = std::make_shared<detail::MethodCall<T, R (Owner::*)(A...), A...>>(method);
    info_->methods.push_back(std::move(info));
    return *this;
}

template <class T>
template <class Owner, class R, class... A>
    requires std::is_base_of_v<Owner, T>
Schema<T>& Schema<T>::Method(std::string_view name, R (Owner::*method)(A...) const) {
    static_assert(sizeof...(A) <= 1, "a bound method takes at most one argument");
    MethodInfo info;
    info.name = std::string(name);
    if constexpr (sizeof...(A) == 1) info.argument = (detail::ArgumentKindOf<A>(), ...);
    info.access = std::make_shared<detail::MethodCall<T, R (Owner::*)(A...) const, A...>>(method);
    info_->methods.push_back(std::move(info));
    return *this;
}

template <class T>
template <class B>
    requires std::is_base_of_v<B, T>
Schema<T>& Schema<T>::Base() {
    info_->bases.push_back(std::string(TypeName<B>()));
    info_->baseTypes.emplace_back(typeid(B));
    if constexpr (detail::HasDescribe<B> && std::is_base_of_v<Component, B>) {
        const ClassInfo& base = detail::ClassInfoOf<B>();
        // The base's own bases come after it: nearest first.
        for (std::size_t i = 0; i < base.bases.size(); ++i) {
            info_->bases.push_back(base.bases[i]);
            info_->baseTypes.push_back(base.baseTypes[i]);
        }
        info_->fields.insert(info_->fields.begin(), base.fields.begin(), base.fields.end());
        info_->methods.insert(info_->methods.end(), base.methods.begin(), base.methods.end());
    }
    return *this;
}

template <class T>
template <class I>
    requires std::is_base_of_v<I, T>
Schema<T>& Schema<T>::Interface() {
    info_->bases.push_back(std::string(TypeName<I>()));
    info_->baseTypes.emplace_back(typeid(I));
    return *this;
}

/// Type-erased view of a registered component class, used by the loader, scene-check and the docs.
struct ComponentType {
    std::string name;                ///< the name in scene data ("Interactable")
    std::string fullName;            ///< the C++ name ("Kestrova::Quennet::Interactable")
    std::vector<std::string> bases;  ///< registered bases and interfaces, nearest first
    std::uint32_t hooks = 0;         ///< hook flags of the class
    const ClassInfo* info = nullptr;
    std::type_index type = std::type_index(typeid(void));
    /// Makes a default-constructed instance.
    std::unique_ptr<Component> (*create)() = nullptr;
    /// The first live component of this class (or a subclass) on object, or nullptr.
    Component* (*findOn)(const SceneObject& object) = nullptr;

    const std::vector<FieldInfo>& Fields() const { return info->fields; }
    const std::vector<MethodInfo>& Methods() const { return info->methods; }
};

/// Every registered component class, by scene-data name.
class Registry {
public:
    /// Registers component class T under name. Registering a name twice is an engine error (logged;
    /// the first registration stays).
    template <class T>
    void Add(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
        static_assert(std::is_default_constructible_v<T>, "components are default-constructible");
        auto type = std::make_unique<ComponentType>();
        const ClassInfo& info = detail::ClassInfoOf<T>();
        type->name = std::string(name);
        type->fullName = info.fullName;
        type->bases = info.bases;
        type->hooks = detail::HookFlagsOf<T>();
        type->info = &info;
        type->type = std::type_index(typeid(T));
        type->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        type->findOn = [](const SceneObject& object) -> Component* {
            for (const auto& c : object.Components()) {
                if (c->IsAlive() && dynamic_cast<T*>(c.get()) != nullptr) return c.get();
            }
            return nullptr;
        };
        AddType(std::move(type));
    }
    /// The class registered under name, or nullptr.
    const ComponentType* Find(std::string_view name) const;
    /// The registered class of exactly this C++ type, or nullptr.
    const ComponentType* Find(std::type_index type) const;
    /// Every registered class in registration order.
    std::vector<const ComponentType*> All() const;

private:
    void AddType(std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> types_;
};

// ---------------------------------------------------------------------------------------------
// Value reading and writing. Read leaves out unchanged and adds exactly one issue when the value
// has the wrong kind; composite values (arrays, records) add one issue per bad part.

/// Reads every member of a record (or component) described by info from object; unknown keys are
/// issues (a component's "type" and "enabled" are not settings). root points at the object as its
/// RootOf type.
void ReadFields(const ClassInfo& info, void* root, JsonView object, ReadContext& context);
/// Writes every field of root into out (an object).
void WriteFields(const ClassInfo& info, const void* root, JsonOut out);
/// A value written as compact JSON text, for "value used instead".
template <class T>
std::string ValueText(const T& value) {
    JsonDocument doc;
    ValueTraits<T>::Write(value, doc.MutableRoot());
    return doc.Root().Dump();
}

template <>
struct ValueTraits<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
    static std::string TypeText() { return "bool"; }
    static void Read(bool& out, JsonView v, ReadContext& c) {
        if (auto b = v.Bool()) out = *b;
        else c.WrongKind(v, "true or false", out ? "true" : "false");
    }
    static void Write(bool v, JsonOut out) { out.Bool(v); }
};

namespace detail {
void ReadInteger(std::int64_t& out, std::int64_t min, std::uint64_t max, JsonView v, ReadContext& c);
}

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct ValueTraits<T> {
    static constexpr ValueKind kind = ValueKind::Integer;
    static std::string TypeText() {
        if constexpr (std::is_same_v<T, std::int64_t>) return "int64";
        else if constexpr (std::is_unsigned_v<T>) return sizeof(T) == 8 ? "uint64" : "uint";
        else return "int";
    }
    static void Read(T& out, JsonView v, ReadContext& c) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
            // Values beyond int64 are rare in data; accept the int64 range only.
            std::int64_t wide = static_cast<std::int64_t>(std::min<std::uint64_t>(out, INT64_MAX));
            detail::ReadInteger(wide, 0, static_cast<std::uint64_t>(INT64_MAX), v, c);
            out = static_cast<T>(wide);
        } else {
            std::int64_t wide = static_cast<std::int64_t>(out);
            detail::ReadInteger(wide, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                static_cast<std::uint64_t>(std::numeric_limits<T>::max()), v, c);
            out = static_cast<T>(wide);
        }
    }
    static void Write(T v, JsonOut out) {
        if constexpr (std::is_unsigned_v<T>) out.UInt(v);
        else out.Int(v);
    }
};

namespace detail {
void ReadFloating(double& out, double limit, JsonView v, ReadContext& c);
}

template <class T>
    requires std::is_floating_point_v<T>
struct ValueTraits<T> {
    static constexpr ValueKind kind = ValueKind::Float;
    static std::string TypeText() { return std::is_same_v<T, float> ? "float" : "double"; }
    static void Read(T& out, JsonView v, ReadContext& c) {
        double wide = out;
        detail::ReadFloating(wide, static_cast<double>(std::numeric_limits<T>::max()), v, c);
        out = static_cast<T>(wide);
    }
    static void Write(T v, JsonOut out) { out.Number(static_cast<double>(v)); }
};

template <>
struct ValueTraits<std::string> {
    static constexpr ValueKind kind = ValueKind::Text;
    static std::string TypeText() { return "text"; }
    static void Read(std::string& out, JsonView v, ReadContext& c);
    static void Write(const std::string& v, JsonOut out) { out.String(v); }
};

namespace detail {
/// Finds name among an enumeration's names.
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [n, value] : EnumNames<E>::values) {
        if (n == name) return static_cast<E>(value);
    }
    return std::nullopt;
}
template <class E>
std::string_view EnumToName(E value) {
    for (const auto& [n, v] : EnumNames<E>::values) {
        if (v == static_cast<int>(value)) return n;
    }
    return {};
}
template <class E>
std::string EnumNameList() {
    std::string names;
    for (const auto& entry : EnumNames<E>::values) {
        if (!names.empty()) names += ", ";
        names += entry.first;
    }
    return names;
}
}  // namespace detail

template <class E>
    requires detail::HasEnumNames<E>
struct ValueTraits<E> {
    static constexpr ValueKind kind = ValueKind::Enum;
    static std::string TypeText() {
        std::string_view full = TypeName<E>();
        const auto colon = full.rfind("::");
        return std::string(colon == std::string_view::npos ? full : full.substr(colon + 2));
    }
    static void Read(E& out, JsonView v, ReadContext& c) {
        const auto name = v.String();
        if (!name) {
            c.WrongKind(v, "one of " + detail::EnumNameList<E>(), ValueText(out));
            return;
        }
        if (auto value = detail::EnumFromName<E>(*name)) {
            out = *value;
            return;
        }
        c.Issue("unknown name \"" + std::string(*name) + "\", expected one of " + detail::EnumNameList<E>(),
                ValueText(out));
    }
    static void Write(E v, JsonOut out) {
        const std::string_view name = detail::EnumToName(v);
        if (name.empty()) out.Int(static_cast<int>(v));
        else out.String(name);
    }
};

namespace detail {
void ReadFloats(float* out, int count, JsonView v, ReadContext& c, std::string_view expected);
void WriteFloats(const float* values, int count, JsonOut out);
}  // namespace detail

template <glm::length_t N>
struct ValueTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr ValueKind kind = ValueKind::Vector;
    static std::string TypeText() { return "Vec" + std::to_string(N); }
    static void Read(V& out, JsonView v, ReadContext& c) {
        detail::ReadFloats(&out[0], N, v, c, "an array of " + std::to_string(N) + " numbers");
    }
    static void Write(const V& v, JsonOut out) { detail::WriteFloats(&v[0], N, out); }
};

template <class T>
    requires detail::HasDescribe<T>
struct ValueTraits<T> {
    static constexpr ValueKind kind = ValueKind::Record;
    static std::string TypeText() { return ShortName(); }
    static void Read(T& out, JsonView v, ReadContext& c) {
        if (!v.IsObject()) {
            c.WrongKind(v, "an object", ValueText(out));
            return;
        }
        ReadFields(detail::ClassInfoOf<T>(), &out, v, c);
    }
    static void Write(const T& v, JsonOut out) {
        out.MakeObject();
        WriteFields(detail::ClassInfoOf<T>(), &v, out);
    }

private:
    static std::string ShortName() {
        std::string_view full = TypeName<T>();
        const auto colon = full.rfind("::");
        return std::string(colon == std::string_view::npos ? full : full.substr(colon + 2));
    }
};

template <class T>
struct ValueTraits<std::vector<T>> {
    static constexpr ValueKind kind = ValueKind::Array;
    static std::string TypeText() { return "array of " + ValueTraits<T>::TypeText(); }
    static void Read(std::vector<T>& out, JsonView v, ReadContext& c) {
        if (!v.IsArray()) {
            c.WrongKind(v, "an array", ValueText(out));
            return;
        }
        // Deferred references may point into the elements being replaced: keep them until resolved.
        if (!out.empty() && c.References() != nullptr) {
            c.References()->Keep(std::make_shared<std::vector<T>>(std::move(out)));
        }
        // Sized once before reading, so deferred references into the new elements stay valid.
        out = std::vector<T>(v.Size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            auto key = c.Index(i);
            ValueTraits<T>::Read(out[i], v[i], c);
        }
    }
    static void Write(const std::vector<T>& v, JsonOut out) {
        out.MakeArray();
        for (const T& element : v) ValueTraits<T>::Write(element, out.Append());
    }
};

namespace detail {
/// Reads reference text (a "#id" or a path); null and "" leave the reference empty (and cancel an
/// earlier reference read into the same target).
void ReadReference(void* target, ReferenceResolver resolve, std::string_view typeText, JsonView v, ReadContext& c);
/// The path of the object a reference points at, for writing; empty when it points at nothing.
std::string ReferenceText(const SceneObject* object);
}  // namespace detail

template <class T>
struct ValueTraits<Ref<T>> {
    static constexpr ValueKind kind = ValueKind::Reference;
    static std::string TypeText() {
        if constexpr (std::is_same_v<T, SceneObject>) return "Ref<SceneObject>";
        else if constexpr (std::is_same_v<T, Node>) return "Ref<Node>";
        else {
            std::string_view full = TypeName<T>();
            const auto colon = full.rfind("::");
            return "Ref<" + std::string(colon == std::string_view::npos ? full : full.substr(colon + 2)) + ">";
        }
    }
    static void Read(Ref<T>& out, JsonView v, ReadContext& c) {
        if (v.IsNull() || v.String() == std::optional<std::string_view>("")) out.Reset();
        detail::ReadReference(&out, &Resolve, TypeText(), v, c);
    }
    static void Write(const Ref<T>& v, JsonOut out) {
        const SceneObject* object = nullptr;
        if (T* target = v.Get()) {
            if constexpr (std::is_same_v<T, SceneObject>) object = target;
            else if constexpr (std::is_same_v<T, Node>) object = &target->Object();
            else if constexpr (std::is_base_of_v<Component, T>) object = &target->Object();
            else if constexpr (std::is_polymorphic_v<T>) {
                if (auto* component = dynamic_cast<Component*>(target)) object = &component->Object();
            }
        }
        if (object == nullptr) out.Null();
        else out.String(detail::ReferenceText(object));
    }

private:
    static bool Resolve(void* target, SceneObject& object) {
        auto& ref = *static_cast<Ref<T>*>(target);
        if constexpr (std::is_same_v<T, SceneObject>) {
            ref = object.GetRef();
        } else if constexpr (std::is_same_v<T, Node>) {
            ref = object.GetNode().GetRef();
        } else {
            ref = object.GetComponent<T>();
        }
        return static_cast<bool>(ref);
    }
};

template <>
struct ValueTraits<MethodBinding> {
    static constexpr ValueKind kind = ValueKind::Method;
    static std::string TypeText() { return "MethodBinding"; }
    static void Read(MethodBinding& out, JsonView v, ReadContext& c);
    static void Write(const MethodBinding& v, JsonOut out);
};

template <class T>
struct ValueTraits<Asset<T>> {
    static constexpr ValueKind kind = ValueKind::Asset;
    static std::string TypeText() {
        std::string_view full = TypeName<T>();
        const auto colon = full.rfind("::");
        return "Asset<" + std::string(colon == std::string_view::npos ? full : full.substr(colon + 2)) + ">";
    }
    static void Read(Asset<T>& out, JsonView v, ReadContext& c) {
        if (v.IsNull()) {
            out = {};
            return;
        }
        const auto path = v.String();
        if (!path) {
            c.WrongKind(v, "an asset path", ValueText(out));
            return;
        }
        if (path->empty()) {
            out = {};
            return;
        }
        if (c.Assets() == nullptr) {
            c.Issue("no asset database to load \"" + std::string(*path) + "\" from", ValueText(out));
            return;
        }
        Asset<T> loaded = c.Assets()->Load<T>(*path, c);
        if (loaded) out = std::move(loaded);
    }
    static void Write(const Asset<T>& v, JsonOut out) {
        if (v.Path().empty()) out.Null();
        else out.String(v.Path());
    }
};

/// Reads the member key of object into out with its traits; a missing key leaves out unchanged.
/// The convenience for services reading their own data files.
template <class T>
void ReadKey(JsonView object, std::string_view key, T& out, ReadContext& context) {
    const JsonView value = object[key];
    if (!value.Exists()) return;
    auto scope = context.Key(key);
    ValueTraits<T>::Read(out, value, context);
}

/// Reads a whole record (a struct with Describe) from a JSON object.
template <class T>
    requires detail::HasDescribe<T>
void ReadRecord(JsonView object, T& out, ReadContext& context) {
    ValueTraits<T>::Read(out, object, context);
}

// ---------------------------------------------------------------------------------------------
// AssetDatabase::Load, here because data assets load through their Describe.

template <class T>
const AssetDatabase::ErasedLoader* AssetDatabase::FallbackLoader() {
    if constexpr (detail::SelfLoading<T>) {
        static const ErasedLoader loader = [](const AssetFile& file, ReadContext& context) -> std::shared_ptr<void> {
            return std::shared_ptr<T>(T::LoadAsset(file, context));
        };
        return &loader;
    } else if constexpr (detail::HasDescribe<T>) {
        static const ErasedLoader loader = [](const AssetFile& file, ReadContext& context) -> std::shared_ptr<void> {
            const JsonDocument doc = JsonDocument::Parse(file.bytes);
            if (!doc.Ok()) {
                context.Issue("not valid JSON: " + doc.Error(), "");
                return nullptr;
            }
            auto record = std::make_shared<T>();
            ValueTraits<T>::Read(*record, doc.Root(), context);
            return record;
        };
        return &loader;
    } else {
        return nullptr;
    }
}

template <class T>
Asset<T> AssetDatabase::Load(std::string_view path, ReadContext& context) {
    std::shared_ptr<void> loaded =
        LoadErased(std::type_index(typeid(T)), ValueTraits<Asset<T>>::TypeText(), path, context, FallbackLoader<T>());
    if (!loaded) return {};
    std::string normalised;
    NormalisePath(path, normalised);
    return Asset<T>(std::move(normalised), std::static_pointer_cast<T>(loaded));
}

template <class T>
Asset<T> AssetDatabase::Load(std::string_view path) {
    DataIssues issues;
    ReadContext context(issues, std::string(path));
    context.SetAssets(this);
    return Load<T>(path, context);
}

}  // namespace platform

#include "platform/data/value_math.h"  // Color, Gradient and Curve values
