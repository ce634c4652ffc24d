#pragma once
// Objects a character holds in its hands or wears on its head, face, feet or in its mouth.
#include <vector>

#include "characters/character_interaction.h"
#include "characters/character_property.h"
#include "platform/math/types.h"
#include "platform/scene/node.h"

namespace Kestrova::Quennet {

/// Told by a wearable on the same object, in component order, when it is put on and taken off.
class IWearableEvents {
public:
    virtual ~IWearableEvents() = default;
    /// The object was put on (or into a hand of) character.
    virtual void OnWearing(CharacterProperty& character) = 0;
    /// The object was taken off character.
    virtual void OnReleaseFromWearing(CharacterProperty& character) = 0;
};

/// Makes an interactable holdable or wearable: dropped on an allowed body part it rides under that
/// part's container, busy and kinematic, until it is dragged off or replaced. The character's wear
/// slot records it while worn.
class WearableProperty final : public CharacterInteraction {
public:
    static void Describe(platform::Schema<WearableProperty>& s);
    /// Collects the wearable listeners on its own object.
    void Awake() override;

    /// True when wearing is allowed now, the hand's age rule and the captor let it, and
    /// receiverBodyPart is one of allowedBodyPart.
    bool CheckReactionConditions(CharacterProperty& character,
                                 CharacterBodyPart receiverBodyPart) override;
    /// Opens the mouth over the face when openMouthOnDrag is set.
    void OnDragOverCharacter(CharacterProperty& character, CharacterBodyPart receiverBodyPart,
                             bool isCapturedByOtherInteractable = false) override;
    /// Closes the mouth again (back to the base pose) when it was opened over the face.
    void OnDragExitCharacter(CharacterProperty& character,
                             CharacterBodyPart receiverBodyPart) override;
    /// Hands the object to the character's wear slot; true when the character took it.
    bool OnDropOverCharacter(CharacterProperty& character,
                             CharacterBodyPart receiverBodyPart) override;

    /// Worn by character on bodyPart: busy, the listeners told, the object under pivot (when given)
    /// at positionOnWearing with its view at rotationOnWearing and scaleOnWearing, kinematic.
    void OnWearing(CharacterProperty& character, platform::Node* pivot, CharacterBodyPart bodyPart);
    /// Taken off: the listeners and the wearer told, the object back in the current location as an
    /// ordinary interactable; with releaseWithForce it jumps up towards the viewer. Returns at once
    /// when it is not worn.
    void ReleaseFromWearing(bool releaseWithForce = false);
    /// Allows wearing again.
    void EnableWear() { isAllowedToWear = true; }
    /// Refuses every body part until EnableWear.
    void DisableWear() { isAllowedToWear = false; }

    /// Who wears it, or empty.
    const platform::Ref<CharacterProperty>& characterWearingThis() const {
        return characterWearingThis_;
    }
    /// The body part it is worn on; None when not worn.
    CharacterBodyPart bodyPartWeared() const { return bodyPartWeared_; }
    const std::vector<platform::Ref<IWearableEvents>>& listeners() const { return listeners_; }

    bool isAllowedToWear = true;
    /// Where it may go; the first entry is where a starting wearable goes.
    std::vector<CharacterBodyPart> allowedBodyPart;
    /// Age class for holding in the hands: kids refuse Adult and Teen objects, babies hold only
    /// Baby ones.
    CharacterAge allowedCharacterAge = CharacterAge::None;
    platform::Vec3 positionOnWearing{0.0f};
    platform::Vec3 rotationOnWearing{0.0f};
    platform::Vec3 scaleOnWearing{1.0f};
    bool openMouthOnDrag = false;

    /// The force of a throw off a character, per axis: towards the viewer along the object's
    /// forward (x and z) and up (y).
    static constexpr float kThrowBack = -150.0f;
    static constexpr float kThrowUp = 100.0f;

private:
    platform::Ref<CharacterProperty> characterWearingThis_;
    CharacterBodyPart bodyPartWeared_ = CharacterBodyPart::None;
    std::vector<platform::Ref<IWearableEvents>> listeners_;
};

/// The interactables group of the current location, where things go that leave a character;
/// nullptr (the scene root) when there is none.
platform::Node* CurrentInteractablesGroup();

/// Adds the velocity that force gives body over one physics step, at once; works on a body that
/// has just stopped being kinematic.
void AddStepForce(platform::Rigidbody& body, platform::Vec3 force);

}  // namespace Kestrova::Quennet
