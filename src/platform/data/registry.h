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
// name and the reference docs know the class tree.
//
// Field types: bool, integers, float, double, std::string, enumerations (with EnumNames<E>),
// Vec2/Vec3/Vec4, EulerAngles, Color, Gradient, Curve, Ref<SceneObject>, Ref<Node>, Ref<T> for any
// component class or interface T, Asset<T>, MethodBinding, std::vector<...> of any of these, and
// records (structs with their own static Describe(Schema<Record>&)).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/type_name.h"

namespace platform {

/// Names of an enumeration's values for scene data, by specialisation beside the enum:
///   template <> struct platform::EnumNames<GameState> {
///       static constexpr std::array<std::pair<std::string_view, int>, 5> values{{{"AppStart", 0}, ...}};
///   };
template <class E>
struct EnumNames;

/// A method binding from scene data: a component, a method name and an optional argument. Used by
/// buttons and animation events. Invoke() calls it through the registry (no-op with a warning when
/// the component is gone or has no such method).
struct MethodBinding {
    Ref<Component> target;
    std::string method;
    std::string argument;  ///< empty when the binding has none
    bool Invoke() const;
};

/// Description of one component (or record) class's settings, filled by its static Describe.
template <class T>
class Schema;

/// Type-erased view of a registered class, used by the loader, scene-check and the docs generator.
struct ComponentType {
    std::string name;      ///< the name in scene data ("Interactable")
    std::string fullName;  ///< the C++ name ("Kestrova::Quennet::Interactable")
    std::vector<std::string> bases;  ///< registered bases and interfaces, nearest first
    std::uint32_t hooks = 0;         ///< hook flags of the class
    // Fields, methods and the factory are filled by Schema<T>; their shape is the data layer's.
};

/// Every registered component class, by scene-data name.
class Registry {
public:
    /// Registers component class T under name. Registering a name twice is an engine error.
    template <class T>
    void Add(std::string_view name);
    /// The class registered under name, or nullptr.
    const ComponentType* Find(std::string_view name) const;
    /// Every registered class in registration order.
    std::vector<const ComponentType*> All() const;
};

}  // namespace platform
