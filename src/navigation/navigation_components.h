#pragma once

namespace platform {
class Registry;
}

namespace Kestrova::Quennet {
/// Registers navigation's components: the scene and camera controllers, locations, entry points,
/// buttons, every navigation step, pre-transition and transition, and the carrier of moves.
void RegisterNavigationComponents(platform::Registry& registry);
}  // namespace Kestrova::Quennet
