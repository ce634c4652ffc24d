/*
 * Carries interactables through a move as children of this node and lets them go at the
 * destination. Adding one turns off its collisions, touch and gravity; the scene navigation's
 * events then centre the children, lower them and at last release them. Parenthood is the only
 * record of what is carried, so each stage works on the children present at that moment. Release
 * turns the switched-off parts on again, so a change to one side needs its counterpart in the
 * other.
 */
#include "navigation/scene_common_group.h"

#include "characters/character_captor.h"
#include "characters/character_property.h"
#include "characters/character_state_controller.h"
#include "interaction/interactable.h"
#include "interaction/respawn_fallen_interactables.h"
#include "navigation/transfer_character_to_location.h"
#include "navigation/navigation_context.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet::Navigation {

void SceneCommonGroup::Describe(platform::Schema<SceneCommonGroup>&) {}

void SceneCommonGroup::Start() {
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    // Without scene navigation nothing is subscribed, and no move would then centre or release
    // what is added.
    if (!navigation) return;
    navigation->navigationMovementStarted.Subscribe(*this, &SceneCommonGroup::OnNavigationMovementStarted);
    navigation->navigationMovementCameraMoving.Subscribe(*this, &SceneCommonGroup::OnNavigationMovementCameraMoving);
    navigation->navigationMovementEnded.Subscribe(*this, &SceneCommonGroup::OnNavigationMovementEnded);
}

void SceneCommonGroup::AddInteractableToCommonGroup(const platform::Ref<Interactable>& interactable, bool isBackMovement) {
    Interactable* carried = interactable.Get();
    if (carried == nullptr) return;
    carried->CancelDrag(nullptr);
    if (platform::Collider* between = carried->betweenInteractablesCollider().Get()) between->SetEnabled(false);
    if (platform::Collider* detector = carried->touchDetector().Get()) detector->Object().SetActive(false);
    if (CharacterProperty* character = carried->character().Get()) {
        character->SetTouchDetectorsState(false);
        if (CharacterStateController* state = character->stateController().Get()) state->SetState(CharacterState::Idle, true);
    }
    // A kinematic body isn't driven by forces or gravity, so during the ride the parent and the
    // tweens alone decide where it goes. Clearing the velocity drops any motion left from the
    // player's hand.
    if (platform::Rigidbody* body = carried->interactableRigidbody().Get()) {
        body->SetUseGravity(false);
        body->SetVelocity(platform::Vec3(0.0f));
        body->SetKinematic(true);
    }
    platform::Node& node = carried->GetNode();
    node.SetParent(&GetNode(), true);
    // Sets the world rotation, not the local one, so a tilt of the carrier doesn't show in the
    // object.
    node.SetRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // One flag serves the whole group, and the last object added decides it. Objects added for the
    // same move should be given the same value.
    isBackMovement_ = isBackMovement;
}

// Only local x changes: objects at x = -1.5 and x = 2 both slide to 0 and keep their height and
// depth. The slide lasts a fixed 0.5 seconds, whatever duration the event passes.
void SceneCommonGroup::OnNavigationMovementStarted(float) {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    for (platform::Node* child : GetNode().Children()) {
        tweens->LocalMoveX(*child, 0.0f, {.duration = kCentreSeconds});
    }
}

void SceneCommonGroup::OnNavigationMovementCameraMoving() {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    for (platform::Node* child : GetNode().Children()) {
        tweens->LocalMoveY(*child, kArrivalY, {.duration = kArrivalSeconds});
        if (isBackMovement_) tweens->LocalMoveZ(*child, kBackArrivalZ, {.duration = kArrivalSeconds});
    }
    // Cleared once the tweens are under way, so the next move counts as forward unless an added
    // object says otherwise. From here on isBackMovement() returns false, even though this move
    // hasn't ended.
    isBackMovement_ = false;
}

void SceneCommonGroup::OnNavigationMovementEnded() {
    // A snapshot: each release takes a child out of the group.
    released_.assign(GetNode().Children().begin(), GetNode().Children().end());
    for (platform::Node* child : released_) {
        // Children without an Interactable stay in the group and ride along on later moves.
        if (const platform::Ref<Interactable> carried = child->Object().GetComponent<Interactable>()) Release(*carried);
    }
    released_.clear();
}

// With a null location the character is only taken off its old list and ends up with no location.
// If old and new are the same, it is removed and added again, which leaves one entry.
void SceneCommonGroup::MoveCharacterTo(CharacterProperty& character, LocationNavigationController* location,
                                       bool isCaptured) {
    if (LocationNavigationController* old = character.characterLocation.Get()) {
        old->RemoveCharacterFromLocation(character, isCaptured);
    }
    if (location != nullptr) location->AddCharacterToLocation(character, isCaptured);
}

void SceneCommonGroup::Release(Interactable& interactable) {
    platform::Node& node = interactable.GetNode();
    // The arrival slide stops where it is, so the hop starts from what the player sees.
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) tweens->KillTweensOf(node);
    if (platform::Collider* between = interactable.betweenInteractablesCollider().Get()) between->SetEnabled(true);
    if (platform::Collider* detector = interactable.touchDetector().Get()) detector->Object().SetActive(true);

    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    // Everything below goes to the current location, so navigation has to switch it before raising
    // the ended event; otherwise objects would be released into the place they left.
    LocationNavigationController* current = navigation ? navigation->actualLocation().Get() : nullptr;
    if (CharacterProperty* character = interactable.character().Get()) {
        character->SetTouchDetectorsState(true);
        if (CharacterStateController* state = character->stateController().Get()) state->SetState(CharacterState::Idle, true);
        MoveCharacterTo(*character, current, false);
    } else if (const platform::Ref<AllowInteractableTransfer> transfer =
                   interactable.Object().GetComponent<AllowInteractableTransfer>()) {
        // A carried object that isn't a character may still hold one. The seated character changes
        // location with it, and passing true leaves its parent alone, so it stays in its seat.
        const CharacterCaptor* seat = transfer->characterCaptor.Get();
        const Interactable* seated = seat != nullptr ? seat->characterCaptured().Get() : nullptr;
        if (CharacterProperty* character = seated != nullptr ? seated->character().Get() : nullptr) {
            MoveCharacterTo(*character, current, true);
        }
    }
    if (platform::Rigidbody* body = interactable.interactableRigidbody().Get()) {
        body->SetUseGravity(true);
        body->SetKinematic(false);
    }
    if (current != nullptr) {
        // When the location has no interactables group, this step leaves the parent as it is.
        if (platform::Node* group = current->interactablesGroup().Get()) node.SetParent(group, true);
        // The place it came from puts back only what is still inside it; this one looks after it now.
        if (const platform::Ref<RespawnFallenInteractables> respawn =
                current->Object().GetComponent<RespawnFallenInteractables>()) {
            respawn->Track(interactable.Object().GetComponent<Interactable>());
        }
    }
    // Comes last, when the body is no longer kinematic and its node has its final parent. One
    // random draw serves both x and z, so the hop always goes along the same diagonal: r = 0.4
    // gives a velocity of (0.4, 2, 0.4).
    if (platform::Rigidbody* body = interactable.interactableRigidbody().Get()) {
        const float r = GetWorld().GetRandom().Range(kHopSideMin, kHopSideMax);
        body->SetVelocity(platform::Vec3(r, kHopUp, r));
    }
}

}  // namespace Kestrova::Quennet::Navigation
