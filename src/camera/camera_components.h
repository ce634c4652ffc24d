#pragma once

namespace platform {
class Registry;
}

namespace Kestrova::Quennet {
/// Registers the camera and light components: the camera path and the time-of-day light.
void RegisterCameraComponents(platform::Registry& registry);
}  // namespace Kestrova::Quennet
