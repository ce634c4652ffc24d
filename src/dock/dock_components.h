#pragma once

namespace platform {
class Registry;
}

namespace Kestrova::Quennet {
/// Registers the character dock's components.
void RegisterDockComponents(platform::Registry& registry);
}  // namespace Kestrova::Quennet
