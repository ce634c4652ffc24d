#pragma once
// Touch reactions that switch something on while an interactable is held and off after the drop.
#include "interaction/touch_event.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

/// Shows a scene object only while the interactable is held.
class ShowObjectOnTouchEvent final : public TouchEvent {
public:
    static void Describe(platform::Schema<ShowObjectOnTouchEvent>& s);
    void Start() override;
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchEnded(platform::PointerEventData* eventData) override;

    platform::Ref<platform::SceneObject> objectToShow;

private:
    void Show(bool shown);
};

/// Plays a particle effect only while the interactable is held.
class ShowParticlesOnTouchEvent final : public TouchEvent {
public:
    static void Describe(platform::Schema<ShowParticlesOnTouchEvent>& s);
    void Start() override;
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchEnded(platform::PointerEventData* eventData) override;

    platform::Ref<platform::ParticleSystem> particles;
};

/// Disables a collider while the interactable is held.
class ToggleColliderOnTouchEvent final : public TouchEvent {
public:
    static void Describe(platform::Schema<ToggleColliderOnTouchEvent>& s);
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchEnded(platform::PointerEventData* eventData) override;

    platform::Ref<platform::Collider> target;
};

/// Sets the kinematic flag of its object's body at drag begin and after the drop.
class ToggleKinematicOnTouchEvent final : public TouchEvent {
public:
    static void Describe(platform::Schema<ToggleKinematicOnTouchEvent>& s);
    void Start() override;
    bool OnTouchStarted(platform::PointerEventData* eventData) override;
    bool OnTouchEnded(platform::PointerEventData* eventData) override;

    bool kinematicOnTouchStart = false;
    bool kinematicOnTouchEnd = false;

private:
    platform::Ref<platform::Rigidbody> body_;
};

}  // namespace Kestrova::Quennet
