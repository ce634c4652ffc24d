/*
 * Switches an object, a particle system, a collider or a body's kinematic flag at drag begin, and
 * switches it again after the drop. The reactions do not record the state they found: each handler
 * writes a fixed or configured value. The object and the particles are also put in their off state
 * at start, while the collider and the body stay as the scene set them until the first drag.
 */
#include "interaction/toggle_touch_reactions.h"

#include "platform/data/registry.h"
#include "platform/scene/log.h"

namespace Kestrova::Quennet {

void ShowObjectOnTouchEvent::Describe(platform::Schema<ShowObjectOnTouchEvent>& s) {
    s.Base<TouchEvent>();
    s.Field("objectToShow", &ShowObjectOnTouchEvent::objectToShow, "shown only while the interactable is held");
}

// Shared by start, drag begin and drop, so a missing object is reported from one place and under
// one key.
void ShowObjectOnTouchEvent::Show(bool shown) {
    if (platform::SceneObject* object = objectToShow.Get()) {
        object->SetActive(shown);
    } else {
        platform::Log::WarningOnce("ShowObjectOnTouchEvent.objectToShow",
                                   "Show Object On Touch Event doesn't have an Object reference", &Object());
    }
}

// Hidden whatever the scene data says, so the object first appears at a drag.
void ShowObjectOnTouchEvent::Start() { Show(false); }

bool ShowObjectOnTouchEvent::OnTouchStarted(platform::PointerEventData*) {
    Show(true);
    return false;
}

bool ShowObjectOnTouchEvent::OnTouchEnded(platform::PointerEventData*) {
    Show(false);
    return false;
}

void ShowParticlesOnTouchEvent::Describe(platform::Schema<ShowParticlesOnTouchEvent>& s) {
    s.Base<TouchEvent>();
    s.Field("particles", &ShowParticlesOnTouchEvent::particles, "played only while the interactable is held");
}

// Stops an effect that is already playing when the object starts; a missing particle system is
// passed over without a warning.
void ShowParticlesOnTouchEvent::Start() {
    if (platform::ParticleSystem* p = particles.Get()) p->Stop();
}

bool ShowParticlesOnTouchEvent::OnTouchStarted(platform::PointerEventData*) {
    if (platform::ParticleSystem* p = particles.Get()) p->Play();
    return false;
}

bool ShowParticlesOnTouchEvent::OnTouchEnded(platform::PointerEventData*) {
    if (platform::ParticleSystem* p = particles.Get()) p->Stop();
    return false;
}

void ToggleColliderOnTouchEvent::Describe(platform::Schema<ToggleColliderOnTouchEvent>& s) {
    s.Base<TouchEvent>();
    s.Field("target", &ToggleColliderOnTouchEvent::target, "disabled while the interactable is held");
}

bool ToggleColliderOnTouchEvent::OnTouchStarted(platform::PointerEventData*) {
    if (platform::Collider* c = target.Get()) c->SetEnabled(false);
    return false;
}

bool ToggleColliderOnTouchEvent::OnTouchEnded(platform::PointerEventData*) {
    // Enabled without regard to its state before the drag: a collider that was off before the hold
    // is on after the drop.
    if (platform::Collider* c = target.Get()) c->SetEnabled(true);
    return false;
}

void ToggleKinematicOnTouchEvent::Describe(platform::Schema<ToggleKinematicOnTouchEvent>& s) {
    s.Base<TouchEvent>();
    s.Field("kinematicOnTouchStart", &ToggleKinematicOnTouchEvent::kinematicOnTouchStart, "kinematic flag at drag begin");
    s.Field("kinematicOnTouchEnd", &ToggleKinematicOnTouchEvent::kinematicOnTouchEnd, "kinematic flag after the drop");
}

// Looked up once, on the component's own object. Without a body there both handlers do nothing,
// and a body added later is not found.
void ToggleKinematicOnTouchEvent::Start() { body_ = Object().GetComponent<platform::Rigidbody>(); }

bool ToggleKinematicOnTouchEvent::OnTouchStarted(platform::PointerEventData*) {
    if (platform::Rigidbody* body = body_.Get()) body->SetKinematic(kinematicOnTouchStart);
    return false;
}

bool ToggleKinematicOnTouchEvent::OnTouchEnded(platform::PointerEventData*) {
    // With both flags at their default of false, the body is dynamic during the hold and after it;
    // setting kinematicOnTouchEnd makes it stay where it was dropped instead of falling.
    if (platform::Rigidbody* body = body_.Get()) body->SetKinematic(kinematicOnTouchEnd);
    return false;
}

}  // namespace Kestrova::Quennet
