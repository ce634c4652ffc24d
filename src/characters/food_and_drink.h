#pragma once
// Things a character eats and drinks.
#include "characters/character_interaction.h"

namespace Kestrova::Quennet {

/// The object is used up by a character (food, drink).
class ConsumableProperty : public InteractableProperty {
public:
    static void Describe(platform::Schema<ConsumableProperty>& s);
};

/// The object can be eaten by a character.
class EdibleProperty : public CharacterInteraction {
public:
    static void Describe(platform::Schema<EdibleProperty>& s);
};

/// The object can be drunk from by a character.
class DrinkableProperty : public CharacterInteraction {
public:
    static void Describe(platform::Schema<DrinkableProperty>& s);
};

}  // namespace Kestrova::Quennet
