#pragma once
// Registration of the city's components: traffic, vehicles and pedestrians.

namespace platform {
class Registry;
}

namespace Kestrova::Quennet {

/// Registers every city component with the registry.
void RegisterCityComponents(platform::Registry& registry);

}  // namespace Kestrova::Quennet
