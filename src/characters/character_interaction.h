#pragma once
// How objects react to a character's body: the contract of every property that answers a drag over
// a body-part receiver (wearables, outfits, food and drink, grooming tools), and two small
// reactions.
#include <vector>

#include "characters/character_property.h"
#include "interaction/interactable_property.h"
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"

namespace Kestrova::Quennet {

/// A property of a dragged object that may react to a body part of a character. The defaults
/// react to nothing.
class CharacterInteraction : public InteractableProperty {
public:
    static void Describe(platform::Schema<CharacterInteraction>& s);

    /// True when the character should look at the object while it hovers over a hand.
    virtual bool shouldCharacterLook() const { return true; }
    /// True when this object reacts to receiverBodyPart of character now.
    virtual bool CheckReactionConditions(CharacterProperty& character,
                                         CharacterBodyPart receiverBodyPart) {
        (void)character, (void)receiverBodyPart;
        return false;
    }
    /// Every physics step while the object hovers over the accepted body part.
    virtual void OnDragOverCharacter(CharacterProperty& character,
                                     CharacterBodyPart receiverBodyPart,
                                     bool isCapturedByOtherInteractable = false) {
        (void)character, (void)receiverBodyPart, (void)isCapturedByOtherInteractable;
    }
    /// The object left the body part, or was dropped elsewhere.
    virtual void OnDragExitCharacter(CharacterProperty& character,
                                     CharacterBodyPart receiverBodyPart) {
        (void)character, (void)receiverBodyPart;
    }
    /// The object was dropped on the body part; true when it was taken.
    virtual bool OnDropOverCharacter(CharacterProperty& character,
                                     CharacterBodyPart receiverBodyPart) {
        (void)character, (void)receiverBodyPart;
        return false;
    }
};

/// A human of one of supportedAges opens its mouth while the object hovers over its face.
class OpenMouthOnCharacterDrag final : public CharacterInteraction {
public:
    static void Describe(platform::Schema<OpenMouthOnCharacterDrag>& s);
    /// A human of a supported age, over its head or face.
    bool CheckReactionConditions(CharacterProperty& character,
                                 CharacterBodyPart receiverBodyPart) override;
    void OnDragOverCharacter(CharacterProperty& character, CharacterBodyPart receiverBodyPart,
                             bool isCapturedByOtherInteractable = false) override;
    void OnDragExitCharacter(CharacterProperty& character,
                             CharacterBodyPart receiverBodyPart) override;

    std::vector<CharacterAge> supportedAges;
};

/// Plays a clip while the object hovers over a character, at most once every three seconds.
class PlayClipOnCharacterDrag final : public CharacterInteraction {
public:
    static void Describe(platform::Schema<PlayClipOnCharacterDrag>& s);
    /// A character of characterAge (None: any) over characterBodyPart (None: any).
    bool CheckReactionConditions(CharacterProperty& character,
                                 CharacterBodyPart receiverBodyPart) override;
    void OnDragOverCharacter(CharacterProperty& character, CharacterBodyPart receiverBodyPart,
                             bool isCapturedByOtherInteractable = false) override;

    bool isPlaying() const { return isPlaying_; }

    CharacterAge characterAge = CharacterAge::None;
    CharacterBodyPart characterBodyPart = CharacterBodyPart::None;
    platform::Asset<platform::AudioClip> clipOnCharacterDrag;

    /// Real seconds before the clip may play again.
    static constexpr float kReplaySeconds = 3.0f;

private:
    bool isPlaying_ = false;
};

}  // namespace Kestrova::Quennet
