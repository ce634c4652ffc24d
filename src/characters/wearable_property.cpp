/*
 * Decides whether an object may go on a body part, attaches it there and later turns it back into
 * a free object. A drop goes through the character's OnDropInteractable, while OnWearing and
 * ReleaseFromWearing do the actual attaching and detaching. characterWearingThis_ and
 * bodyPartWeared_ hold the worn state between those two calls, and an empty wearer makes a release
 * do nothing. Both calls tell the listeners gathered in Awake before they move the object, and
 * both look the object up again afterwards because a listener can run arbitrary code.
 */
#include "characters/wearable_property.h"

#include <algorithm>

#include "characters/character_captor.h"
#include "characters/character_state_controller.h"
#include "interaction/interactable.h"
#include "navigation/navigation_context.h"
#include "platform/data/registry.h"
#include "platform/math/euler.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace Kestrova::Quennet {

namespace {
using platform::Ref;
using platform::Vec3;

bool IsHand(CharacterBodyPart part) {
    return part == CharacterBodyPart::LeftArm || part == CharacterBodyPart::RightArm;
}

// Switches the whole scene object that carries the collider, not just the collider component; an
// empty reference is ignored.
void SetObjectActive(const Ref<platform::Collider>& collider, bool active) {
    if (platform::Collider* c = collider.Get()) c->Object().SetActive(active);
}
}  // namespace

platform::Node* CurrentInteractablesGroup() {
    const auto navigation = Navigation::SceneNavigationController::instance();
    const Navigation::LocationNavigationController* location =
        navigation ? navigation->actualLocation().Get() : nullptr;
    return location != nullptr ? location->interactablesGroup().Get() : nullptr;
}

// The velocity change is force times step length divided by mass: with a step of 0.02 and a mass
// of 1, an upward force of 100 adds 2 to the upward velocity. It adds to the present velocity, so
// a caller that wants a throw from rest must clear that first.
void AddStepForce(platform::Rigidbody& body, Vec3 force) {
    // As a velocity: the simulation still holds a body that was kinematic until now as kinematic,
    // and would drop an impulse.
    body.SetVelocity(body.Velocity() + force * (platform::Time::FixedDeltaTime() / body.Mass()));
}

void WearableProperty::Describe(platform::Schema<WearableProperty>& s) {
    s.Base<CharacterInteraction>();
    s.Field("isAllowedToWear", &WearableProperty::isAllowedToWear,
            "the object may be worn or held now");
    s.Field("allowedBodyPart", &WearableProperty::allowedBodyPart,
            "body parts it may go to; a starting wearable goes to the first");
    s.Field("allowedCharacterAge", &WearableProperty::allowedCharacterAge,
            "age class for hands: kids refuse Adult and Teen objects, babies take only Baby ones");
    s.Field("positionOnWearing", &WearableProperty::positionOnWearing,
            "local position under the body part's container");
    s.Field("rotationOnWearing", &WearableProperty::rotationOnWearing,
            "local rotation of the view while worn", platform::FieldHint::EulerDegrees);
    s.Field("scaleOnWearing", &WearableProperty::scaleOnWearing,
            "local scale of the view while worn");
    s.Field("openMouthOnDrag", &WearableProperty::openMouthOnDrag,
            "the character opens its mouth while it hovers over the face");
    s.Method("EnableWear", &WearableProperty::EnableWear);
    s.Method("DisableWear", &WearableProperty::DisableWear);
}

// The listeners are gathered once, here; a listener component added to the object later is not
// told about wearing.
void WearableProperty::Awake() {
    CharacterInteraction::Awake();
    Object().GetComponents<IWearableEvents>(listeners_);
}

bool WearableProperty::CheckReactionConditions(CharacterProperty& character,
                                               CharacterBodyPart receiverBodyPart) {
    if (!isAllowedToWear) return false;
    // Age and captor matter for hands only, so an Adult hat can still go on a kid's head if Face
    // or another listed part allows it.
    if (IsHand(receiverBodyPart)) {
        const CharacterAge age = character.characterAge;
        if (age == CharacterAge::Kid && (allowedCharacterAge == CharacterAge::Adult ||
                                         allowedCharacterAge == CharacterAge::Teen)) {
            return false;
        }
        // Stricter than the kid rule: a kid may hold an object whose age class is None, but a baby
        // refuses it.
        if (age == CharacterAge::Baby && allowedCharacterAge != CharacterAge::Baby) return false;
        // A character with no captor passes; one that has a captor must have it present and
        // allowing grabs.
        if (character.characterCaptor) {
            const CharacterCaptor* captor = character.characterCaptor.Get();
            if (captor == nullptr || !captor->allowGrabInteractables) return false;
        }
    }
    // An empty allowedBodyPart list matches nothing, so such an object is refused everywhere.
    return std::find(allowedBodyPart.begin(), allowedBodyPart.end(), receiverBodyPart) !=
           allowedBodyPart.end();
}

// The isOpeningMouth test keeps repeated calls during one drag from setting the same state again.
// The last parameter plays no part here.
void WearableProperty::OnDragOverCharacter(CharacterProperty& character,
                                           CharacterBodyPart receiverBodyPart, bool) {
    if (receiverBodyPart != CharacterBodyPart::Face || !openMouthOnDrag) return;
    CharacterStateController* controller = character.stateController().Get();
    if (controller != nullptr && !controller->isOpeningMouth)
        controller->SetState(CharacterState::OpeningMouth);
}

void WearableProperty::OnDragExitCharacter(CharacterProperty& character,
                                           CharacterBodyPart receiverBodyPart) {
    if (receiverBodyPart != CharacterBodyPart::Face || !openMouthOnDrag) return;
    CharacterStateController* controller = character.stateController().Get();
    if (controller != nullptr && controller->isOpeningMouth)
        controller->SetState(controller->characterState());
}

// The mouth is closed whatever part receives the drop, since the drag may have opened it over the
// face just before. The result is the character's own answer; this method does not attach the
// object itself.
bool WearableProperty::OnDropOverCharacter(CharacterProperty& character,
                                           CharacterBodyPart receiverBodyPart) {
    if (openMouthOnDrag) {
        CharacterStateController* controller = character.stateController().Get();
        if (controller != nullptr && controller->isOpeningMouth)
            controller->SetState(controller->characterState());
    }
    return character.OnDropInteractable(interactable(), receiverBodyPart, false);
}

void WearableProperty::OnWearing(CharacterProperty& character, platform::Node* pivot,
                                 CharacterBodyPart bodyPart) {
    Interactable* worn = interactable().Get();
    if (worn != nullptr) {
        worn->SetBusy(true);
        SetObjectActive(worn->touchDetector(), false);
    }
    // Recorded before the listeners run: one that calls ReleaseFromWearing needs the wearer to be
    // set, or that call would return at once.
    bodyPartWeared_ = bodyPart;
    characterWearingThis_ = Ref<CharacterProperty>(&character, character.Handle());
    // A snapshot: a listener may take the object off again.
    const std::vector<Ref<IWearableEvents>> listeners = listeners_;
    for (const Ref<IWearableEvents>& listener : listeners) {
        if (IWearableEvents* l = listener.Get()) l->OnWearing(character);
    }
    // Looked up again because a listener may have destroyed the object; the earlier pointer must
    // not be used past this point.
    if ((worn = interactable().Get()) == nullptr) return;
    // A part without a pivot (no wear slot) leaves the object where it is.
    if (pivot != nullptr) worn->GetNode().SetParent(pivot, false);
    // The offset goes on the object itself, which gets an identity rotation, while the worn
    // rotation and scale go on its view. ReleaseFromWearing undoes both levels separately.
    worn->GetNode().SetLocalPosition(positionOnWearing);
    worn->GetNode().SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (platform::SceneObject* view = worn->view().Get()) {
        view->GetNode().SetLocalScale(scaleOnWearing);
        view->GetNode().SetLocalRotation(platform::Euler(rotationOnWearing));
    }
    // Kinematic and without leftover speed, the body follows the body part instead of being moved
    // by the simulation.
    if (platform::Rigidbody* body = worn->interactableRigidbody().Get()) {
        body->SetKinematic(true);
        body->SetVelocity(Vec3(0.0f));
    }
    // While worn it does not push other interactables, and its surface becomes a trigger that
    // nothing rests on. ReleaseFromWearing reverses both.
    SetObjectActive(worn->betweenInteractablesCollider(), false);
    if (platform::Collider* surface = worn->surfaceCollider().Get()) surface->SetTrigger(true);
}

// Works in a fixed order: tell the listeners, tell the wearer, clear the worn state, then restore
// parent, view, physics and touch. Clearing the state makes a second call harmless.
void WearableProperty::ReleaseFromWearing(bool releaseWithForce) {
    if (!characterWearingThis_) return;
    // A copy, because the member is reset below. It is resolved anew for each listener, since an
    // earlier one may have destroyed the character.
    const Ref<CharacterProperty> wearer = characterWearingThis_;
    Interactable* worn = interactable().Get();
    if (worn != nullptr) worn->SetBusy(false);
    const std::vector<Ref<IWearableEvents>> listeners = listeners_;
    for (const Ref<IWearableEvents>& listener : listeners) {
        CharacterProperty* character = wearer.Get();
        if (IWearableEvents* l = listener.Get(); l != nullptr && character != nullptr)
            l->OnReleaseFromWearing(*character);
    }
    // The wearer must hear which part is freed, so this comes before bodyPartWeared_ goes back to
    // None.
    if (CharacterProperty* character = wearer.Get()) character->OnReleasedWearable(bodyPartWeared_);
    bodyPartWeared_ = CharacterBodyPart::None;
    characterWearingThis_.Reset();

    if ((worn = interactable().Get()) == nullptr) return;
    platform::Node& node = worn->GetNode();
    // Scale and rotation are local values, so they are reset after the new parent is in place.
    node.SetParent(CurrentInteractablesGroup(), true);
    node.SetLocalScale(Vec3(1.0f));
    node.SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    platform::SceneObject* view = worn->view().Get();
    if (view != nullptr) {
        view->GetNode().SetLocalScale(Vec3(1.0f));
        view->GetNode().SetLocalRotation(platform::Euler(worn->rotationOnDrop));
    }
    platform::Rigidbody* body = worn->interactableRigidbody().Get();
    // The body leaves kinematic mode before the throw below gives it a velocity.
    if (body != nullptr) body->SetKinematic(false);
    if (platform::Collider* surface = worn->surfaceCollider().Get()) surface->SetTrigger(false);
    SetObjectActive(worn->betweenInteractablesCollider(), true);
    // LookAtCamera must run before Forward is read, since the throw follows the object's new
    // facing. With a forward of (0, 0, 1) the force is (0, 100, -150): up, and backwards against
    // forward. scaleOnDrop replaces the scale of 1 set above for a thrown object only.
    if (releaseWithForce) {
        worn->LookAtCamera();
        if (view != nullptr) view->GetNode().SetLocalScale(worn->scaleOnDrop);
        if (body != nullptr) {
            body->SetVelocity(Vec3(0.0f));
            const Vec3 forward = node.Forward();
            AddStepForce(*body, Vec3(kThrowBack * forward.x, kThrowUp, kThrowBack * forward.z));
        }
    }
    // Touch comes back last, once parent, physics and any throw are settled.
    SetObjectActive(worn->touchDetector(), true);
}

}  // namespace Kestrova::Quennet
