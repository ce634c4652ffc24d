/*
 * Ties a character's worn objects, captor, location and dock pose together so that they change in
 * step. After Awake has found the sibling components, Start waits for the end of the frame and
 * JoinLocation enters the location and offers the character to its captor. Drops and drags go
 * through WearSlot, which maps a body part to its stored reference, and then refresh the touch
 * areas from those slots and characterCaptor. Docking saves the local pose before reparenting;
 * leaving the dock reads that pose back, either in full or only its scale. The routines share
 * isCharacterInDock_, which decides whether docking or restoring does its full work.
 */
#include "characters/character_property.h"

#include "characters/character_appearance.h"
#include "characters/character_captor.h"
#include "characters/character_outfit.h"
#include "characters/character_shadow_controller.h"
#include "characters/character_state_controller.h"
#include "characters/wearable_property.h"
#include "interaction/interactable.h"
#include "navigation/navigation_context.h"
#include "platform/data/registry.h"
#include "platform/math/euler.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;
using platform::Vec3;

// An unset collider reference is skipped, so rigs that lack a touch area or surface collider need
// no check at the call sites.
void SetColliderEnabled(const Ref<platform::Collider>& collider, bool enabled) {
    if (platform::Collider* c = collider.Get()) c->SetEnabled(enabled);
}
}  // namespace

// Registers the base class's fields first, then the public references and three dock methods under
// string names. Wear slots, the dock flag and the saved pose are not registered; they are runtime
// state rebuilt by the methods below.
void CharacterProperty::Describe(platform::Schema<CharacterProperty>& s) {
    s.Base<InteractableProperty>();
    s.Field("characterAge", &CharacterProperty::characterAge,
            "age class: animations, voices, receivers, what fits");
    s.Field("characterGender", &CharacterProperty::characterGender, "voices and random poses");
    s.Field("characterSpecies", &CharacterProperty::characterSpecies,
            "animal and android voices, what it eats and drinks");
    s.Field("characterLocation", &CharacterProperty::characterLocation,
            "the location the character belongs to");
    s.Field("characterCaptor", &CharacterProperty::characterCaptor,
            "the seat that holds the character at start");
    s.Field("containerHip", &CharacterProperty::containerHip, "lower-body outfit piece");
    s.Field("containerBody", &CharacterProperty::containerBody, "upper-body outfit piece");
    s.Field("containerArmUpL", &CharacterProperty::containerArmUpL, "left upper sleeve");
    s.Field("containerArmUpR", &CharacterProperty::containerArmUpR, "right upper sleeve");
    s.Field("containerArmDwL", &CharacterProperty::containerArmDwL, "left lower sleeve");
    s.Field("containerArmDwR", &CharacterProperty::containerArmDwR, "right lower sleeve");
    s.Field("containerHandL", &CharacterProperty::containerHandL,
            "pivot of what the left hand holds");
    s.Field("containerHandR", &CharacterProperty::containerHandR,
            "pivot of what the right hand holds");
    s.Field("containerEyesNormal", &CharacterProperty::containerEyesNormal,
            "the open eyes; they blink");
    s.Field("containerEyesSmile", &CharacterProperty::containerEyesSmile, "smiling (closed) eyes");
    s.Field("containerEyesSuprise", &CharacterProperty::containerEyesSuprise, "surprised eyes");
    s.Field("containerEyesSick", &CharacterProperty::containerEyesSick, "sick eyes (optional)");
    s.Field("containerHair", &CharacterProperty::containerHair, "haircuts");
    s.Field("containerHead", &CharacterProperty::containerHead,
            "pivot of head, face and mouth wearables; head effects");
    s.Field("containerMouth", &CharacterProperty::containerMouth, "the open mouth");
    s.Field("containerMouthSick", &CharacterProperty::containerMouthSick, "sick mouth (optional)");
    s.Field("containerBeard", &CharacterProperty::containerBeard, "beards");
    s.Field("containerLegUpL", &CharacterProperty::containerLegUpL, "left upper trouser piece");
    s.Field("containerLegDwL", &CharacterProperty::containerLegDwL, "left lower trouser piece");
    s.Field("containerLegUpR", &CharacterProperty::containerLegUpR, "right upper trouser piece");
    s.Field("containerLegDwR", &CharacterProperty::containerLegDwR, "right lower trouser piece");
    s.Field("containerFootL", &CharacterProperty::containerFootL,
            "pivot of what the feet wear; left shoe");
    s.Field("containerFootR", &CharacterProperty::containerFootR, "right shoe");
    s.Field("containerSkirt", &CharacterProperty::containerSkirt, "skirt piece");
    s.Field("touchDetectorHead", &CharacterProperty::touchDetectorHead,
            "touch area of the head wearable");
    s.Field("touchDetectorFace", &CharacterProperty::touchDetectorFace,
            "touch area of the face wearable");
    s.Field("touchDetectorMouth", &CharacterProperty::touchDetectorMouth,
            "touch area of the mouth wearable");
    s.Field("touchDetectorLeftHand", &CharacterProperty::touchDetectorLeftHand,
            "touch area of the left hand's object");
    s.Field("touchDetectorRightHand", &CharacterProperty::touchDetectorRightHand,
            "touch area of the right hand's object");
    s.Field("headReceiver", &CharacterProperty::headReceiver, "head receiver; follows the pose");
    s.Field("bodyReceiver", &CharacterProperty::bodyReceiver, "body receiver; follows the pose");
    s.Field("faceReceiver", &CharacterProperty::faceReceiver, "face receiver; follows the pose");
    s.Field("leftArmReceiver", &CharacterProperty::leftArmReceiver,
            "left arm receiver; follows the pose");
    s.Field("rightArmReceiver", &CharacterProperty::rightArmReceiver,
            "right arm receiver; follows the pose");
    s.Field("footReceiver", &CharacterProperty::footReceiver, "foot receiver");
    s.Field("mouthReceiver", &CharacterProperty::mouthReceiver, "mouth receiver");
    s.Method("SetCharacterInSelectionBar", &CharacterProperty::SetCharacterInSelectionBar);
    s.Method("PullCharacterFromSelectionBar", &CharacterProperty::PullCharacterFromSelectionBar);
    s.Method("RestoreCharacterFromDock", &CharacterProperty::RestoreCharacterFromDock);
}

void CharacterProperty::Awake() {
    InteractableProperty::Awake();
    const platform::SceneObject& root = Object();
    stateController_ = root.GetComponent<CharacterStateController>();
    outfit_ = root.GetComponent<CharacterOutfit>();
    appearance_ = root.GetComponent<CharacterAppearance>();
    characterShadow_ = root.GetComponent<CharacterShadowController>();
    if (platform::Node* v = GetNode().FindChild("View")) view_ = v->GetRef();
}

void CharacterProperty::Start() {
    platform::StartRoutine(*this, &CharacterProperty::JoinLocationAtEndOfFrame);
}

// Suspends once, so joining happens after the rest of that frame's work. If JoinLocation has
// already been called directly by then, its flag turns this later call into a no-op.
platform::Routine CharacterProperty::JoinLocationAtEndOfFrame() {
    co_await platform::WaitEndOfFrame();
    JoinLocation();
}

void CharacterProperty::JoinLocation() {
    if (hasJoinedLocation_) return;
    // Set before the calls below, so a call that comes back here while the location or captor is
    // being handled returns at once instead of joining twice.
    hasJoinedLocation_ = true;
    if (Navigation::LocationNavigationController* location = characterLocation.Get()) {
        location->AddCharacterToLocation(*this, false);
    }
    const Ref<Interactable> self = interactable();
    if (CharacterCaptor* captor = characterCaptor.Get(); captor != nullptr && self) {
        // Exactly as a player's drop: the captor may refuse (age, already occupied).
        captor->CheckReactionConditions(self);
        // The reference is read again because the condition check is a call into the captor and
        // may change characterCaptor; the pointer taken before it is not reused.
        if ((captor = characterCaptor.Get()) != nullptr) captor->OnDropOver(self);
    }
}

// Returns a pointer to the member itself, so callers can both test and overwrite the slot.
// WholeBody, BodyTop, BodyBottom and None have no slot and give nullptr, which callers must check.
Ref<WearableProperty>* CharacterProperty::WearSlot(CharacterBodyPart bodyPart) {
    switch (bodyPart) {
        case CharacterBodyPart::LeftArm:
            return &leftHandInteractable_;
        case CharacterBodyPart::RightArm:
            return &rightHandInteractable_;
        case CharacterBodyPart::Head:
            return &headInteractable_;
        case CharacterBodyPart::Face:
            return &faceInteractable_;
        case CharacterBodyPart::Mouth:
            return &mouthInteractable_;
        case CharacterBodyPart::Feet:
            return &feetInteractable_;
        default:
            return nullptr;
    }
}

// Head, face and mouth share the head container although each has its own slot, so all three can
// be worn at once. Feet use the left foot's container only.
platform::Node* CharacterProperty::WearPivot(CharacterBodyPart bodyPart) const {
    switch (bodyPart) {
        case CharacterBodyPart::LeftArm:
            return containerHandL.Get();
        case CharacterBodyPart::RightArm:
            return containerHandR.Get();
        case CharacterBodyPart::Head:
        case CharacterBodyPart::Face:
        case CharacterBodyPart::Mouth:
            return containerHead.Get();
        case CharacterBodyPart::Feet:
            return containerFootL.Get();
        default:
            return nullptr;
    }
}

// Works in order: reject what is not wearable, let a captured character's hand refuse, clear the
// slot, store the new object, refresh the touch areas, then tell the wearable. Both refusals come
// before the first change, so a false result leaves the slot and the dropped object as they were.
bool CharacterProperty::OnDropInteractable(const Ref<Interactable>& interactable,
                                           CharacterBodyPart bodyPart, bool isStart) {
    const Interactable* dropped = interactable.Get();
    const Ref<WearableProperty> wearable =
        dropped != nullptr ? dropped->wearable() : Ref<WearableProperty>();
    if (!wearable) return false;
    Ref<WearableProperty>* slot = WearSlot(bodyPart);
    const bool isHand =
        bodyPart == CharacterBodyPart::LeftArm || bodyPart == CharacterBodyPart::RightArm;
    // These limits apply to hands only; a captured character can still be given a hat. Without
    // isStart the captor must allow grabbing.
    if (slot != nullptr && isHand && characterCaptor) {
        const CharacterCaptor* captor = characterCaptor.Get();
        if (!isStart && (captor == nullptr || !captor->allowGrabInteractables)) return false;
        // While captured, a full hand refuses even with isStart, whereas a free character swaps.
        // For example, a cup dropped on a hand holding a book is refused in a captor, but throws
        // the book off outside one.
        if (*slot) return false;
    }
    if (slot != nullptr) {
        // Dropping the object that already sits in this slot skips the release, so it is not
        // thrown off just to be put back.
        if (*slot && *slot != wearable) {
            // A copy, because the release can empty the slot through OnReleasedWearable while the
            // call is still running.
            const Ref<WearableProperty> previous = *slot;
            previous->ReleaseFromWearing(true);
            // The release emptied the slot through OnReleasedWearable; a wearable that never told
            // us is forgotten here all the same.
            *slot = Ref<WearableProperty>();
        }
        *slot = wearable;
    }
    // Must follow the slot assignment: the area of a body part is switched on only when its slot
    // is filled, so refreshing earlier would leave the new object's area off.
    SetTouchDetectorsState(true);
    // A part without a slot still reaches the wearable, with a null pivot, and the drop counts as
    // accepted; nothing is recorded here for it.
    if (WearableProperty* w = wearable.Get())
        w->OnWearing(*this, slot != nullptr ? WearPivot(bodyPart) : nullptr, bodyPart);
    return true;
}

// Called back when a wearable lets go. The slot is cleared before the refresh so that the touch
// area of the now empty part goes off.
void CharacterProperty::OnReleasedWearable(CharacterBodyPart bodyPart) {
    if (Ref<WearableProperty>* slot = WearSlot(bodyPart)) *slot = Ref<WearableProperty>();
    SetTouchDetectorsState(true);
}

void CharacterProperty::OnExtremityDrag(CharacterBodyPart bodyPart,
                                        platform::PointerEventData& eventData) {
    if (CharacterCaptor* captor = characterCaptor.Get()) {
        // The captor gets the event and the method ends here, so worn objects stay on while the
        // character is being pulled out.
        captor->ReleaseCapturedCharacter(&eventData);
        return;
    }
    Ref<WearableProperty>* slot = WearSlot(bodyPart);
    if (slot != nullptr && *slot) {
        // Keeps the reference alive in a local, since the release may clear the slot that it was
        // read from.
        const Ref<WearableProperty> worn = *slot;
        worn->ReleaseFromWearing(false);
        // Looked up again after the release, which may have changed the object. If the wearable or
        // its interactable is gone, control falls through and the character itself takes the
        // touch.
        if (WearableProperty* w = worn.Get()) {
            if (Interactable* held = w->interactable().Get()) {
                Interactable::TransferTouch(eventData, held->Object());
                return;
            }
        }
    }
    // Also reached for an empty slot or a part without one, so a drag that starts on a bare hand
    // moves the whole character.
    Interactable::TransferTouch(eventData, Object());
}

void CharacterProperty::SetTouchDetectorsState(bool isEnabled) {
    // A captor overrides the request: with one set, passing true still turns every area off. With
    // no captor, a worn hat and empty hands, true gives the main area on, head on, both hands off.
    const bool on = isEnabled && !characterCaptor;
    if (const Interactable* own = interactable().Get()) {
        // The main area is switched by activating its object, the body-part areas below by
        // enabling their colliders.
        if (platform::Collider* detector = own->touchDetector().Get())
            detector->Object().SetActive(on);
    }
    // Feet have a slot but no touch area here, so filling or emptying that slot changes none of
    // these.
    SetColliderEnabled(touchDetectorHead, on && headInteractable_);
    SetColliderEnabled(touchDetectorFace, on && faceInteractable_);
    SetColliderEnabled(touchDetectorMouth, on && mouthInteractable_);
    SetColliderEnabled(touchDetectorLeftHand, on && leftHandInteractable_);
    SetColliderEnabled(touchDetectorRightHand, on && rightHandInteractable_);
}

void CharacterProperty::SetExtremitiesReceiversState(bool isEnabled) {
    for (const Ref<platform::Node>* receiver :
         {&bodyReceiver, &headReceiver, &faceReceiver, &mouthReceiver, &leftArmReceiver,
          &rightArmReceiver}) {
        // Receivers the rig does not have are skipped.
        if (platform::Node* node = receiver->Get()) node->Object().SetActive(isEnabled);
    }
}

void CharacterProperty::SetCharacterInSelectionBar() {
    // Guards the saved pose: a second pass would store the dock's own pose, (0, -0.7, 0) at scale
    // 1, over the one needed for the way back.
    if (isCharacterInDock_) return;
    if (CharacterStateController* controller = stateController_.Get())
        controller->SetState(CharacterState::InSelectionBar, true);
    isCharacterInDock_ = true;
    Interactable* own = interactable().Get();
    if (own != nullptr) {
        if (platform::Rigidbody* body = own->interactableRigidbody().Get()) {
            // The body ends up non-kinematic, so with gravity on it would sink away from the dock
            // pose.
            body->SetUseGravity(false);
            // On and off again: the body wakes where it is put. The flag settles only at the next
            // sync, so the speed of a throw is dropped outright, or the body flies out of the dock.
            body->SetKinematic(true);
            body->SetKinematic(false);
            body->SetVelocity(Vec3(0.0f));
            body->SetAngularVelocity(Vec3(0.0f));
        }
        SetColliderEnabled(own->surfaceCollider(), false);
        SetColliderEnabled(own->betweenInteractablesCollider(), false);
    }
    SetTouchDetectorsState(false);
    // Has to run before the reparenting and the pose lines below, as it reads the local values
    // still relative to the old parent.
    SaveCharacterTransformValues();
    ICharacterSelectionButton* button = selectionButton.Get();
    platform::Node* dockView = button != nullptr ? button->CharacterDockView() : nullptr;
    if (dockView != nullptr) {
        GetNode().SetParent(dockView, false);
    } else {
        platform::Log::WarningOnce(
            "CharacterProperty.selectionButton",
            "Character doesn't have a Selection Button reference; it stays where it is", &Object());
    }
    // Written after SetParent, so the offset counts from the button's node: 0.7 units below it,
    // unrotated and at full scale.
    GetNode().SetLocalPosition(kDockPosition);
    GetNode().SetLocalEulerAngles(Vec3(0.0f));
    GetNode().SetLocalScale(Vec3(1.0f));
    if (own != nullptr) {
        // Swaps the view to the no-shadow layer while docked; RestoreCharacterFromDock puts the
        // old layer back.
        if (platform::SceneObject* v = own->view().Get())
            Interactable::SetViewLayer(*v, own->noShadowLayer());
    }
}

void CharacterProperty::PullCharacterFromSelectionBar() {
    // Only the scale comes from the saved pose. A character saved at 1.2 is shown at 1 in the dock
    // and returns to 1.2 here; its position stays where the dock has put it, and its rotation is
    // reset upright.
    GetNode().SetLocalScale(characterScale_);
    GetNode().SetLocalRotation(platform::Euler(Vec3(0.0f)));
    Interactable* own = interactable().Get();
    if (own != nullptr) SetColliderEnabled(own->surfaceCollider(), true);
    // Turns on the areas of filled slots, and the main one, unless a captor is still set.
    SetTouchDetectorsState(true);
    if (own != nullptr) {
        if (platform::Rigidbody* body = own->interactableRigidbody().Get())
            body->SetKinematic(false);
    }
    isCharacterInDock_ = false;
}

// Hands the controller its own current state, so the pose starts over without changing to another
// one.
void CharacterProperty::ReplayState() {
    if (CharacterStateController* controller = stateController_.Get()) {
        controller->SetState(controller->characterState(), true);
    }
}

void CharacterProperty::RestoreCharacterFromDock() {
    // A character that is not docked keeps its place, since the saved pose may be old or still at
    // its defaults.
    if (!isCharacterInDock_) {
        ReplayState();
        return;
    }
    SetTouchDetectorsState(true);
    Interactable* own = interactable().Get();
    if (own != nullptr) {
        if (platform::SceneObject* v = own->view().Get())
            Interactable::SetViewLayer(*v, own->oldLayer());
    }
    if (Navigation::LocationNavigationController* location = characterLocation.Get()) {
        // Parenting comes before the pose below because the saved values are local. They reproduce
        // the old placement when the character sat directly under this same node at the time of
        // saving.
        GetNode().SetParent(&location->GetNode(), false);
    }
    GetNode().SetLocalPosition(characterPosition_);
    GetNode().SetLocalEulerAngles(characterRotation_);
    GetNode().SetLocalScale(characterScale_);
    // Fetched again rather than reusing the earlier pointer after the layer and parent changes.
    if ((own = interactable().Get()) != nullptr) {
        SetColliderEnabled(own->surfaceCollider(), true);
        SetColliderEnabled(own->betweenInteractablesCollider(), true);
        if (platform::Rigidbody* body = own->interactableRigidbody().Get())
            body->SetUseGravity(true);
    }
    // A captor that is still set takes the character back and replaces the replay; only a free
    // character restarts its state here.
    if (CharacterCaptor* captor = characterCaptor.Get()) {
        captor->CaptureCharacter(interactable(), false);
    } else {
        ReplayState();
    }
    // Cleared last, so code called during the restore still sees the character as docked.
    isCharacterInDock_ = false;
}

// Values are relative to the parent at the time of the call, so call it before any reparenting.
void CharacterProperty::SaveCharacterTransformValues() {
    characterPosition_ = GetNode().LocalPosition();
    characterRotation_ = GetNode().LocalEulerAngles();
    characterScale_ = GetNode().LocalScale();
}

void CharacterProperty::MoveToNewLocation(
    const Ref<Navigation::LocationNavigationController>& newLocation) {
    // Comes first, and even when the location stays the same, so the character never changes lists
    // while seated. The null event means that no drag is behind the release.
    if (CharacterCaptor* captor = characterCaptor.Get()) captor->ReleaseCapturedCharacter(nullptr);
    // Skipped for the same location, which avoids removing and adding the character in one list.
    // An empty newLocation only removes it from the old list and leaves it without a location.
    if (newLocation != characterLocation) {
        if (Navigation::LocationNavigationController* old = characterLocation.Get())
            old->RemoveCharacterFromLocation(*this, false);
        if (Navigation::LocationNavigationController* location = newLocation.Get())
            location->AddCharacterToLocation(*this, false);
    }
    // Written after both list calls, so this assignment has the last word on where the character
    // belongs.
    characterLocation = newLocation;
}

}  // namespace Kestrova::Quennet
