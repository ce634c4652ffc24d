#pragma once

namespace platform {
class Registry;
}

namespace Kestrova::Quennet {
/// Registers every game component family with the component registry.
void RegisterGameComponents(platform::Registry& registry);
/// Registers them with the current world's scene data registry (for callers that do not hold the
/// registry; does nothing outside a world with scene data).
void RegisterGameComponents();
}  // namespace Kestrova::Quennet
