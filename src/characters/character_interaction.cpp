#include "characters/character_interaction.h"

#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void CharacterInteraction::Describe(platform::Schema<CharacterInteraction>& s) { s.Base<InteractableProperty>(); }

}  // namespace Kestrova::Quennet
