#pragma once
// The unit of behaviour on a scene object, with its lifecycle and event hooks.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/scene/ref.h"

namespace platform {

class SceneObject;
class Node;
class World;
struct PointerEventData;  // input/
struct Collision;         // physics/: a contact or trigger overlap, seen from the receiving side

/// Which hooks a component class overrides, detected at compile time so only overriding
/// components sit in the per-frame, per-step and event dispatch lists.
enum HookFlag : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookPointerDown = 1u << 3,
    kHookPointerUp = 1u << 4,
    kHookTap = 1u << 5,
    kHookBeginDrag = 1u << 6,
    kHookDrag = 1u << 7,
    kHookEndDrag = 1u << 8,
    kHookCollisionEnter = 1u << 9,
    kHookCollisionStay = 1u << 10,
    kHookCollisionExit = 1u << 11,
    kHookTriggerEnter = 1u << 12,
    kHookTriggerStay = 1u << 13,
    kHookTriggerExit = 1u << 14,
    kHookApplicationQuit = 1u << 15,
};

/// Base of every component. Hooks are public virtuals with empty bodies; a class overrides them in
/// its public section (the compile-time detection needs to see them), and every override calls its
/// base class's hook first when that base is not Component itself.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;
    Component& operator=(const Component&) = delete;

    /// The scene object this component is on.
    SceneObject& Object() const { return *object_; }
    /// That object's node.
    Node& GetNode() const;
    /// The world this component lives in.
    World& GetWorld() const;
    /// A Ref to this component.
    Ref<Component> GetRef() { return Ref<Component>(this, Handle()); }

    /// The enabled flag of this component alone.
    bool Enabled() const { return enabled_; }
    /// Switches the component on or off; activation and deactivation calls follow when its object
    /// is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// True once Awake has run.
    bool Awoken() const { return awoken_; }
    /// The hooks this component's class overrides.
    std::uint32_t Hooks() const { return hooks_; }
    /// A settings copy of this component (see CloneObject), or nullptr when its class cannot be
    /// copied.
    std::unique_ptr<Component> Copy() const {
        return copier_ != nullptr ? copier_(*this) : nullptr;
    }

    // Lifecycle, in the order the engine calls them.
    /// Once, when its object is first active in the hierarchy.
    virtual void Awake() {}
    /// Each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    /// Once, before the first per-frame call or event delivered to it.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    /// Once per fixed physics step (20 ms of game time).
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    /// In the deferred-destruction phase, after OnDisable, children before parents.
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Pointer events, delivered to the nearest handling object up from the hit object.
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnTap(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}

    // Contacts and trigger overlaps, delivered after each physics step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(const Collision&) {}
    virtual void OnTriggerStay(const Collision&) {}
    virtual void OnTriggerExit(const Collision&) {}

protected:
    /// Copies the settings part of a component (its class's fields and the enabled flag) for
    /// CloneObject; the copy has its own identity, no object and a fresh lifecycle.
    Component(const Component& other)
        : Tracked(other), hooks_(other.hooks_), copier_(other.copier_), enabled_(other.enabled_) {}

private:
    friend class SceneObject;
    friend class World;
    using Copier = std::unique_ptr<Component> (*)(const Component&);
    void Invalidate() { InvalidateRefs(); }

    SceneObject* object_ = nullptr;
    std::uint32_t hooks_ = 0;
    Copier copier_ =
        nullptr;  // makes a settings copy of this component's class (nullptr: not copyable)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;                      // in the world's first-frame list
    bool enabledCalled_ = false;                    // OnEnable has run and OnDisable has not
    bool destroyCalled_ = false;                    // OnDestroy has run (or is no longer due)
    std::int32_t dispatchIndex_[3] = {-1, -1, -1};  // places in the update, late and fixed lists
};

/// Whether CloneObject may copy components of class T. A member that only looks copyable (a
/// container of std::unique_ptr) breaks the copier's compilation; specialise this as false beside
/// such a class: template <> struct platform::ComponentCopyable<MyClass> : std::false_type {};
template <class T>
struct ComponentCopyable : std::is_copy_constructible<T> {};

/// The function that copies a component of class T (nullptr when T cannot be copied).
using ComponentCopier = std::unique_ptr<Component> (*)(const Component&);
template <class T>
constexpr ComponentCopier CopierOf() {
    if constexpr (ComponentCopyable<T>::value) {
        return [](const Component& source) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(source));
        };
    } else {
        return nullptr;
    }
}

namespace detail {
/// The hook flags of component class T.
template <class T>
constexpr std::uint32_t HookFlagsOf() {
    std::uint32_t flags = 0;
    auto set = [&flags](bool overridden, std::uint32_t bit) {
        if (overridden) flags |= bit;
    };
    set(!std::is_same_v<decltype(&T::Update), void (Component::*)()>, kHookUpdate);
    set(!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>, kHookLateUpdate);
    set(!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>, kHookFixedUpdate);
    set(!std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>,
        kHookApplicationQuit);
    using Pointer = void (Component::*)(PointerEventData&);
    set(!std::is_same_v<decltype(&T::OnPointerDown), Pointer>, kHookPointerDown);
    set(!std::is_same_v<decltype(&T::OnPointerUp), Pointer>, kHookPointerUp);
    set(!std::is_same_v<decltype(&T::OnTap), Pointer>, kHookTap);
    set(!std::is_same_v<decltype(&T::OnBeginDrag), Pointer>, kHookBeginDrag);
    set(!std::is_same_v<decltype(&T::OnDrag), Pointer>, kHookDrag);
    set(!std::is_same_v<decltype(&T::OnEndDrag), Pointer>, kHookEndDrag);
    using Contact = void (Component::*)(const Collision&);
    set(!std::is_same_v<decltype(&T::OnCollisionEnter), Contact>, kHookCollisionEnter);
    set(!std::is_same_v<decltype(&T::OnCollisionStay), Contact>, kHookCollisionStay);
    set(!std::is_same_v<decltype(&T::OnCollisionExit), Contact>, kHookCollisionExit);
    set(!std::is_same_v<decltype(&T::OnTriggerEnter), Contact>, kHookTriggerEnter);
    set(!std::is_same_v<decltype(&T::OnTriggerStay), Contact>, kHookTriggerStay);
    set(!std::is_same_v<decltype(&T::OnTriggerExit), Contact>, kHookTriggerExit);
    return flags;
}
}  // namespace detail

}  // namespace platform
