#pragma once
// The looks of a character that grooming tools change: haircut, hair colour, beard, skin and eyes.
#include "platform/data/registry.h"
#include "platform/scene/component.h"

namespace Kestrova::Quennet {

/// A character's changeable looks; on the character's root beside its property.
class CharacterAppearance final : public platform::Component {
public:
    static void Describe(platform::Schema<CharacterAppearance>& s);
};

}  // namespace Kestrova::Quennet
