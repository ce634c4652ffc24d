/*
 * Reacts when a captor seats a character, in two independent ways. One reactor takes the objects
 * out of the character's hands, hands them back to the group of current interactables and places
 * them at release nodes with a puff of smoke. The other switches a pair of lamps, remembers
 * whether the place is busy, and also answers the character's release. The nodes and lamps are
 * references registered in Describe, and each may be empty, in which case just the step that needs
 * it is skipped.
 */
#include "characters/dressing_captor_reactors.h"

#include "characters/wearable_property.h"
#include "core/effects_controller.h"
#include "interaction/interactable.h"
#include "navigation/navigation_context.h"
#include "platform/data/registry.h"
#include "platform/math/euler.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;
}  // namespace

void ReleaseWearableWhenCapturedEvent::Describe(
    platform::Schema<ReleaseWearableWhenCapturedEvent>& s) {
    s.Base<CharacterCaptorReactor>();
    s.Field("leftHandReleasePosition", &ReleaseWearableWhenCapturedEvent::leftHandReleasePosition,
            "where the left hand's object goes; empty: the hand keeps it");
    s.Field("rightHandReleasePosition", &ReleaseWearableWhenCapturedEvent::rightHandReleasePosition,
            "where the right hand's object goes; empty: the hand keeps it");
}

// Does nothing unless the interactable still exists and has a character. The hands are handled
// separately: with only a left release node set, the left object is put down and the right one
// stays in the hand.
void ReleaseWearableWhenCapturedEvent::OnCharacterCaptured(const Ref<Interactable>& interactable,
                                                           bool) {
    const Interactable* seated = interactable.Get();
    const CharacterProperty* character = seated != nullptr ? seated->character().Get() : nullptr;
    if (character == nullptr) return;
    // Copies: releasing empties the slot.
    const Ref<WearableProperty> left = character->leftHandInteractable();
    const Ref<WearableProperty> right = character->rightHandInteractable();
    if (const platform::Node* at = leftHandReleasePosition.Get(); at != nullptr && left)
        ReleaseAt(left, *at);
    if (const platform::Node* at = rightHandReleasePosition.Get(); at != nullptr && right)
        ReleaseAt(right, *at);
}

void ReleaseWearableWhenCapturedEvent::ReleaseAt(const Ref<WearableProperty>& wearable,
                                                 const platform::Node& at) {
    if (WearableProperty* w = wearable.Get()) w->ReleaseFromWearing(false);
    // The reference is resolved again because releasing may have side effects on the wearable, so
    // the earlier pointer is not relied on.
    const WearableProperty* w = wearable.Get();
    Interactable* item = w != nullptr ? w->interactable().Get() : nullptr;
    if (item == nullptr) return;
    // The new parent comes first and the position last, so the final placement is made under the
    // parent the item keeps.
    item->GetNode().SetParent(CurrentInteractablesGroup(), true);
    // Drop scale and rotation belong to the view's node, not to the item's own. An item without a
    // view is still moved.
    if (platform::SceneObject* view = item->view().Get()) {
        view->GetNode().SetLocalScale(item->scaleOnDrop);
        view->GetNode().SetLocalRotation(platform::Euler(item->rotationOnDrop));
    }
    const platform::Vec3 position = at.Position();
    item->GetNode().SetPosition(position);
    // By now the item is in place, so a missing effects controller costs only the smoke.
    const Ref<EffectsController> effects = EffectsController::instance();
    if (!effects) return;
    const auto navigation = Navigation::SceneNavigationController::instance();
    const platform::Camera* camera = navigation ? navigation->mainCamera.Get() : nullptr;
    // With a main camera the smoke is given a screen point; without one the unconverted position
    // is passed, together with the flag.
    if (camera != nullptr) {
        effects->ShowSmokeParticles(camera->WorldToScreenPoint(position));
    } else {
        effects->ShowSmokeParticles(position, true);
    }
}

void DressingRoomCharacterReceiver::Describe(platform::Schema<DressingRoomCharacterReceiver>& s) {
    s.Base<CharacterCaptorReactor>();
    s.Field("busyLightView", &DressingRoomCharacterReceiver::busyLightView,
            "lit while a character is inside");
    s.Field("emptyLightView", &DressingRoomCharacterReceiver::emptyLightView,
            "lit while the cubicle is free");
}

// The flag is set even if both lamps are missing. With both present exactly one is switched on:
// busy true lights busyLightView and turns emptyLightView off. Until the first capture or release
// the lamps keep the state they had in the scene.
void DressingRoomCharacterReceiver::SetLights(bool busy) {
    isCharacterOnCharacterReceiver_ = busy;
    if (platform::SceneObject* on = busyLightView.Get()) on->SetActive(busy);
    if (platform::SceneObject* off = emptyLightView.Get()) off->SetActive(!busy);
}

void DressingRoomCharacterReceiver::OnCharacterCaptured(const Ref<Interactable>&, bool) {
    SetLights(true);
}

void DressingRoomCharacterReceiver::OnCharacterReleased(const Ref<Interactable>&, bool) {
    SetLights(false);
}

}  // namespace Kestrova::Quennet
