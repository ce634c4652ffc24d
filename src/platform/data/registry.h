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
#include "platform/scene/clone.h"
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
    /// Points the member's references (Refs, method-binding targets, also inside arrays and
    /// records) at their copies when their targets were copied along (CloneObject).
    virtual void Remap(void* root, const CloneMap& map) const = 0;
};

template <class M>
void RemapValue(M& value, const CloneMap& map);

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
    void Remap(void* root, const CloneMap& map) const override { RemapValue(Of(root).*member_, map); }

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

namespace detail {
template <class M>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class M>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

template <class M>
void RemapValue(M& value, const CloneMap& map) {
    if constexpr (IsRef<M>::value) {
        map.Remap(value);
    } else if constexpr (IsVector<M>::value) {
        for (auto& element : value) RemapValue(element, map);
    } else if constexpr (std::is_same_v<M, MethodBinding>) {
        map.Remap(value.target);
    } else if constexpr (HasDescribe<M> && !std::is_base_of_v<Component, M>) {
        for (const FieldInfo& field : ClassInfoOf<M>().fields) field.access->Remap(&value, map);
    }
}
}  // namespace detail

/// How a log line names a callback's owner: "Name (Full::Type)" for a component (its class as
/// registered, "Component" when it never was), the object's name for an object, "(unknown)" when
/// the owner is gone.
std::string DescribeOwner(const Ref<Tracked>& owner);

/// Remaps the described Ref settings of a copied component (installed as the clone remapper by the
/// scene data service).
void RemapDescribedRefs(Component& copy, const CloneMap& map);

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
    /// Makes a settings copy (what CloneObject uses); nullptr when the class cannot be copied.
    ComponentCopier copier = nullptr;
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
        type->copier = CopierOf<T>();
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

}  // namespace platform

#include "platform/data/value_traits.h"  // how each value type is read and written
#include "platform/data/value_math.h"    // Color, Gradient and Curve values
