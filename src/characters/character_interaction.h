#pragma once
// How objects react to a character's body: the contract of every property that answers a drag over
// a body-part receiver (wearables, outfits, food and drink, grooming tools).
#include "interaction/interactable_property.h"

namespace Kestrova::Quennet {

class CharacterProperty;
enum class CharacterBodyPart : std::int32_t;

/// A property of a dragged object that may react to a body part of a character. The defaults
/// react to nothing.
class CharacterInteraction : public InteractableProperty {
public:
    static void Describe(platform::Schema<CharacterInteraction>& s);

    /// True when the character should look at the object while it hovers over a hand.
    virtual bool shouldCharacterLook() const { return true; }
    /// True when this object reacts to receiverBodyPart of character now.
    virtual bool CheckReactionConditions(CharacterProperty& character, CharacterBodyPart receiverBodyPart) {
        (void)character, (void)receiverBodyPart;
        return false;
    }
    /// Every physics step while the object hovers over the accepted body part.
    virtual void OnDragOverCharacter(CharacterProperty& character, CharacterBodyPart receiverBodyPart,
                                     bool isCapturedByOtherInteractable = false) {
        (void)character, (void)receiverBodyPart, (void)isCapturedByOtherInteractable;
    }
    /// The object left the body part, or was dropped elsewhere.
    virtual void OnDragExitCharacter(CharacterProperty& character, CharacterBodyPart receiverBodyPart) {
        (void)character, (void)receiverBodyPart;
    }
    /// The object was dropped on the body part; true when it was taken.
    virtual bool OnDropOverCharacter(CharacterProperty& character, CharacterBodyPart receiverBodyPart) {
        (void)character, (void)receiverBodyPart;
        return false;
    }
};

}  // namespace Kestrova::Quennet
