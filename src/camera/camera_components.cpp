#include "camera/camera_components.h"

#include "camera/ambient_light.h"
#include "camera/camera_path.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

void RegisterCameraComponents(platform::Registry& r) {
    r.Add<CP_CameraPath>("CP_CameraPath");
    r.Add<AmbientLight>("AmbientLight");
    r.Add<AmbientLightReaction>("AmbientLightReaction");
    r.Add<AmbientLightDisable>("AmbientLightDisable");
    r.Add<AmbientLightSelectionUI>("AmbientLightSelectionUI");
    r.Add<AmbientLightKnobTouchDetector>("AmbientLightKnobTouchDetector");
}

}  // namespace Kestrova::Quennet
