#pragma once
// How each value type of scene data is read from JSON and written back: bool, integers, floats,
// text, enumerations, vectors, records, arrays, references, method bindings and assets. Read leaves
// the value unchanged and adds exactly one issue when the JSON has the wrong kind; composite values
// (arrays, records) add one issue per bad part. Included by registry.h; the math types are in
// value_math.h.
#include "platform/data/registry.h"

namespace platform {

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
            context.ReportDuplicateKeys(doc);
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
