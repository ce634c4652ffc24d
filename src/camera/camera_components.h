#pragma once

namespace platform {
class Registry;
}

namespace Kestrova::Quennet {
/// Registers the camera and light components: photo mode, the camera path, mirrors and the time of day.
void RegisterCameraComponents(platform::Registry& registry);
}  // namespace Kestrova::Quennet
