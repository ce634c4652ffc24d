/*
 * Ties each camera and light component type to the text name under which a registry holds it, so
 * that whoever fills a registry needs one call and none of the component headers.
 */
#include "camera/camera_components.h"

#include "camera/ambient_light.h"
#include "camera/camera_group_controller.h"
#include "camera/camera_mode_toggles.h"
#include "camera/camera_path.h"
#include "camera/photo_cam.h"
#include "camera/post_process_controller.h"
#include "camera/reflect.h"
#include "camera/screenshot.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

// Add is given the type itself, so a new component needs its header included above as well as a
// line here. The string is separate from the class name: renaming a class leaves the registered
// name as it was unless the string is changed too.
void RegisterCameraComponents(platform::Registry& r) {
    r.Add<CP_CameraPath>("CP_CameraPath");
    r.Add<CameraGroupController>("CameraGroupController");
    r.Add<CameraZoomSliderHandle>("CameraZoomSliderHandle");
    r.Add<ToggleImageRendererOnCameraMode>("ToggleImageRendererOnCameraMode");
    r.Add<ToggleSpriteRendererOnCameraMode>("ToggleSpriteRendererOnCameraMode");
    r.Add<PhotoCam>("PhotoCam");
    r.Add<Screenshot>("Screenshot");
    r.Add<PostProcessController>("PostProcessController");
    r.Add<Reflect>("Reflect");
    r.Add<ManualCameraRender>("ManualCameraRender");
    r.Add<CameraScreen>("CameraScreen");
    r.Add<AmbientLight>("AmbientLight");
    r.Add<AmbientLightReaction>("AmbientLightReaction");
    r.Add<AmbientLightDisable>("AmbientLightDisable");
    r.Add<AmbientLightSelectionUI>("AmbientLightSelectionUI");
    r.Add<AmbientLightKnobTouchDetector>("AmbientLightKnobTouchDetector");
}

}  // namespace Kestrova::Quennet
