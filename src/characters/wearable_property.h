#pragma once
// Objects a character holds in its hands or wears on its head, face, feet or in its mouth.
#include "characters/character_interaction.h"
#include "characters/character_property.h"
#include "platform/math/types.h"
#include "platform/scene/node.h"

namespace Kestrova::Quennet {

/// Makes an interactable holdable or wearable. The character's wear slot records it while worn.
class WearableProperty final : public CharacterInteraction {
public:
    static void Describe(platform::Schema<WearableProperty>& s);

    /// Worn by character on bodyPart: the object rides under pivot (when given) at positionOnWearing.
    void OnWearing(CharacterProperty& character, platform::Node* pivot, CharacterBodyPart bodyPart);
    /// Taken off: the object goes into the current location, its wearer's slot is emptied, and
    /// with releaseWithForce it is thrown off. Nothing happens when it is not worn.
    void ReleaseFromWearing(bool releaseWithForce);

    /// Who wears it, or empty.
    const platform::Ref<CharacterProperty>& characterWearingThis() const { return characterWearingThis_; }
    /// The body part it is worn on; None when not worn.
    CharacterBodyPart bodyPartWeared() const { return bodyPartWeared_; }

    platform::Vec3 positionOnWearing{0.0f};

    /// Speed of an object thrown off a character, units per second.
    static constexpr float kThrowSpeed = 3.0f;

private:
    platform::Ref<CharacterProperty> characterWearingThis_;
    CharacterBodyPart bodyPartWeared_ = CharacterBodyPart::None;
};

}  // namespace Kestrova::Quennet
