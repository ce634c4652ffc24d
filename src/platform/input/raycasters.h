#pragma once
// Ray casters: what a screen point hits, on the canvas, among 2D colliders, among 3D colliders.
#include <cstdint>

#include "platform/input/pointer_event_data.h"
#include "platform/physics/layer_matrix.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;
class EventSystem;

/// The canvas's hit test, asked before every other caster; a hit there blocks the rest. The canvas
/// service implements it and registers it with EventSystem::AddCanvasRaycaster.
class ICanvasRaycaster {
public:
    virtual ~ICanvasRaycaster() = default;
    /// The topmost object under screen (pixels) that catches touches; false when none.
    virtual bool RaycastCanvas(Vec2 screen, RaycastResult& hit) = 0;
};

/// Base of the casters on a camera object. Registered with the event system while enabled.
class PointerRaycaster : public Component {
public:
    PointerRaycaster() = default;
    /// A copy takes the settings only; it registers itself when enabled.
    PointerRaycaster(const PointerRaycaster& other) : Component(other), eventMask_(other.eventMask_) {}
    ~PointerRaycaster() override;
    /// Layers this caster sees (bit i: layer i).
    std::uint32_t EventMask() const { return eventMask_; }
    void SetEventMask(std::uint32_t mask) { eventMask_ = mask; }
    /// The nearest hit under screen (pixels); false when none, or when the object has no Camera.
    virtual bool Raycast(Vec2 screen, RaycastResult& hit) = 0;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(Schema<PointerRaycaster>& s);

protected:
    Camera* FindCamera();

private:
    std::uint32_t eventMask_ = kAllLayers;
    EventSystem* events_ = nullptr;
    Ref<Camera> camera_;
};

/// Hits 3D colliders (triggers included) through the physics service.
class PhysicsRaycaster3D final : public PointerRaycaster {
public:
    static void Describe(Schema<PhysicsRaycaster3D>& s);
    bool Raycast(Vec2 screen, RaycastResult& hit) override;
};

/// Hits 2D colliders (boxes and circles in their objects' XY planes).
class PhysicsRaycaster2D final : public PointerRaycaster {
public:
    static void Describe(Schema<PhysicsRaycaster2D>& s);
    bool Raycast(Vec2 screen, RaycastResult& hit) override;
};

}  // namespace platform
