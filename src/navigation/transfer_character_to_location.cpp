/*
 * Turns a held hover into a change of location. OnDragOver arms a delayed call, OnDragExit and
 * OnDropOver both disarm it through CancelTransfer, and StartCharacterTransfer runs if the wait
 * completes. The flag isTransferringCharacter_ means a wait is pending, not that a move is under
 * way. When the wait ends, game state and references are checked again, then the object goes to
 * the common group before the button is tapped.
 */
#include "navigation/transfer_character_to_location.h"

#include "characters/character_captor.h"
#include "core/game_manager.h"
#include "interaction/interactable.h"
#include "navigation/navigation_button.h"
#include "navigation/navigation_context.h"
#include "navigation/scene_common_group.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace Kestrova::Quennet::Navigation {

void AllowInteractableTransfer::Describe(platform::Schema<AllowInteractableTransfer>& s) {
    s.Field("characterCaptor", &AllowInteractableTransfer::characterCaptor,
            "the seat of the marked object, whose character travels with it");
}

void TransferCharacterToLocation::Describe(platform::Schema<TransferCharacterToLocation>& s) {
    s.Base<ReceiverReaction>();
    s.Field("navigationButton", &TransferCharacterToLocation::navigationButton, "the button whose move carries the object");
    s.Field("isBackMovement", &TransferCharacterToLocation::isBackMovement, "the move goes back to the previous place");
}

bool TransferCharacterToLocation::CheckReactionConditions(const platform::Ref<Interactable>& interactable) {
    const Interactable* held = interactable.Get();
    // Characters pass without a marker; anything else needs an AllowInteractableTransfer component
    // on its own object.
    return held != nullptr && (held->character() || held->Object().GetComponent<AllowInteractableTransfer>());
}

bool TransferCharacterToLocation::OnDragOver(const platform::Ref<Interactable>& interactable, bool) {
    // The flag keeps repeated hover calls from arming a second timer or restarting the first. The
    // null test matters because an empty reference could otherwise equal an empty
    // interactableToReact_.
    if (isTransferringCharacter_ || !interactable || interactable != interactableToReact_) return false;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    // Leaving before the flag is set lets a later hover call try again.
    if (tweens == nullptr) return false;
    isTransferringCharacter_ = true;
    delayedTransferCharacter_ = tweens->DelayedCall(*this, kHoldSeconds, &TransferCharacterToLocation::StartCharacterTransfer,
                                                    {.unscaled = true});
    return false;
}

void TransferCharacterToLocation::CancelTransfer(const platform::Ref<Interactable>& interactable) {
    // Another object leaving or dropping here must not cancel the wait of the one being tracked.
    if (!isTransferringCharacter_ || interactable != interactableToReact_) return;
    isTransferringCharacter_ = false;
    delayedTransferCharacter_.Kill();
}

void TransferCharacterToLocation::OnDragExit(const platform::Ref<Interactable>& interactable) { CancelTransfer(interactable); }

bool TransferCharacterToLocation::OnDropOver(const platform::Ref<Interactable>& interactable) {
    CancelTransfer(interactable);
    return false;
}

void TransferCharacterToLocation::StartCharacterTransfer() {
    // Cleared ahead of the checks, so that a refused transfer can be armed again by a later hover.
    isTransferringCharacter_ = false;
    const platform::Ref<Interactable> held = interactableToReact_;
    if (!held) return;
    // Another finger may have opened photo mode, or started a move, during the second.
    const platform::Ref<GameManager> manager = GameManager::instance();
    const platform::Ref<SceneNavigationController> navigation = SceneNavigationController::instance();
    if (!manager || manager->gameState() != GameState::Playing || !navigation || navigation->isNavigating()) return;
    NavigationButton* button = navigationButton.Get();
    SceneCommonGroup* group = navigation->sceneCommonGroup.Get();
    // Without a move to ride along with, the object would stay in the carrier for good.
    if (button == nullptr || !button->HasDestination() || group == nullptr) {
        platform::Log::WarningOnce("TransferCharacterToLocation.move",
                                   "Transfer Character To Location needs a navigation button with a destination and the "
                                   "scene's common group; nothing is carried",
                                   &Object());
        return;
    }
    // The hand-over comes before the tap, so the object is already in the group when the move is
    // requested.
    group->AddInteractableToCommonGroup(held, isBackMovement);
    if (NavigationButton* still = navigationButton.Get()) still->NavigationButtonTapped();
}

}  // namespace Kestrova::Quennet::Navigation
