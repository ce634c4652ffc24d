#pragma once
// Carrying a held character (or a marked object) to another location: hold it over the receiver
// for a second and the move starts with it riding along.
#include "interaction/receiver_reaction.h"
#include "platform/data/registry.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet {
class CharacterCaptor;
}

namespace Kestrova::Quennet::Navigation {

class NavigationButton;

/// Marks a non-character interactable as one that may be carried to another location; a character
/// seated in its captor travels with it and stays seated.
class AllowInteractableTransfer final : public platform::Component {
public:
    static void Describe(platform::Schema<AllowInteractableTransfer>& s);

    /// The seat of the marked object.
    platform::Ref<CharacterCaptor> characterCaptor;
};

/// A drop target that never takes the object: held over it for kHoldSeconds (real time), the
/// object is handed to the scene's common group and navigationButton is tapped.
class TransferCharacterToLocation final : public ReceiverReaction {
public:
    static void Describe(platform::Schema<TransferCharacterToLocation>& s);

    /// Characters and objects marked with AllowInteractableTransfer.
    bool CheckReactionConditions(const platform::Ref<Interactable>& interactable) override;
    /// Starts the one-second wait for the object it reacts to; never claims the hover.
    bool OnDragOver(const platform::Ref<Interactable>& interactable, bool isCapturedByOtherReceiver) override;
    /// The object left: the wait is cancelled.
    void OnDragExit(const platform::Ref<Interactable>& interactable) override;
    /// The object was let go: the wait is cancelled; the drop is never taken.
    bool OnDropOver(const platform::Ref<Interactable>& interactable) override;

    /// A transfer is pending.
    bool isTransferringCharacter() const { return isTransferringCharacter_; }

    platform::Ref<NavigationButton> navigationButton;
    bool isBackMovement = false;

    static constexpr float kHoldSeconds = 1.0f;

private:
    void CancelTransfer(const platform::Ref<Interactable>& interactable);
    void StartCharacterTransfer();

    bool isTransferringCharacter_ = false;
    platform::TweenHandle delayedTransferCharacter_;
};

}  // namespace Kestrova::Quennet::Navigation
