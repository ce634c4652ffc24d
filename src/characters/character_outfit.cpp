#include "characters/character_outfit.h"

#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void CharacterOutfit::Describe(platform::Schema<CharacterOutfit>&) {}
void OutfitProperty::Describe(platform::Schema<OutfitProperty>& s) { s.Base<CharacterInteraction>(); }

}  // namespace Kestrova::Quennet
