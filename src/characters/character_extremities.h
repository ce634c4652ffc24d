#pragma once
// A character's body parts as drop targets and as touch areas: the receivers that ask a dragged
// object's character interactions, and the areas through which what a part wears is pulled off.
#include "characters/character_interaction.h"
#include "characters/character_property.h"
#include "interaction/receiver_reaction.h"
#include "platform/scene/component.h"

namespace Kestrova::Quennet {

/// On a body-part receiver of a character's rig. A dragged object is accepted when one of its
/// character interactions (asked in order) reacts to this character's part; that interaction is
/// then told while the object hovers, when it leaves and when it is dropped.
class CharacterExtremityReceiver final : public ReceiverReaction {
public:
    static void Describe(platform::Schema<CharacterExtremityReceiver>& s);
    void Awake() override;

    /// False for the character itself, while the character is docked, while already reacting, and
    /// for objects without an interaction that accepts this part.
    bool CheckReactionConditions(const platform::Ref<Interactable>& interactable) override;
    /// Forgets the accepted interaction when disarmed.
    void SetInteractableToReact(const platform::Ref<Interactable>& interactable) override;
    /// Looks at an empty hand a wearable hovers over, then tells the interaction; always claims the
    /// hover.
    bool OnDragOver(const platform::Ref<Interactable>& interactable,
                    bool isCapturedByOtherReceiver) override;
    void OnDragExit(const platform::Ref<Interactable>& interactable) override;
    /// True when the accepted interaction took the object.
    bool OnDropOver(const platform::Ref<Interactable>& interactable) override;

    const platform::Ref<CharacterProperty>& character() const { return character_; }
    const platform::Ref<CharacterInteraction>& acceptedInteraction() const {
        return acceptedInteraction_;
    }

    CharacterBodyPart receiverBodyPart = CharacterBodyPart::None;

private:
    void Forget();
    void StopLookingHand();

    platform::Ref<CharacterProperty> character_;
    platform::Ref<CharacterInteraction> acceptedInteraction_;
};

/// On a body-part touch detector of a character's rig: a drag that begins on it goes to the
/// character (OnExtremityDrag) with this body part.
class CharacterExtremityTouchDetector final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterExtremityTouchDetector>& s);
    void Awake() override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    /// The drag carries on with what was pulled off; the detector only has to be a drag handler.
    void OnDrag(platform::PointerEventData& eventData) override;

    const platform::Ref<CharacterProperty>& character() const { return character_; }

    CharacterBodyPart detectorBodyPart = CharacterBodyPart::None;

private:
    platform::Ref<CharacterProperty> character_;
};

}  // namespace Kestrova::Quennet
