#include "characters/character_appearance.h"

#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void CharacterAppearance::Describe(platform::Schema<CharacterAppearance>&) {}

}  // namespace Kestrova::Quennet
