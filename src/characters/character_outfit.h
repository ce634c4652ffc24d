#pragma once
// The clothes of a character that can change them, and the items of clothing dragged onto it.
#include "characters/character_interaction.h"
#include "platform/scene/component.h"

namespace Kestrova::Quennet {

/// What a character wears; on the character's root beside its property.
class CharacterOutfit final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterOutfit>& s);
};

/// An item of clothing that a character puts on when it is dropped on its body.
class OutfitProperty final : public CharacterInteraction {
public:
    static void Describe(platform::Schema<OutfitProperty>& s);
};

}  // namespace Kestrova::Quennet
