#pragma once
// Registration of the character components.
namespace platform {
class Registry;
}

namespace Kestrova::Quennet {

/// Adds every character component and the character animator's state behaviour.
void RegisterCharacterComponents(platform::Registry& registry);

}  // namespace Kestrova::Quennet
