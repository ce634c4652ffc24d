#pragma once
// The photo camera's motion: it hangs behind a pivot in front of the view and swings around it.
#include "platform/data/registry.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace platform {
struct PointerEventData;
}

namespace Kestrova::Quennet {

class CameraGroupController;

/// Tilts and pans the photo camera around a point in front of the view and zooms it by its field
/// of view. Sits on the photo view's touch area (a transparent interface image), since the scene's
/// ray casters are off in photo mode. Steep views (pitched more than 16 degrees: indoors) get a
/// nearer pivot, less tilt and hardly any zoom out.
class PhotoCam final : public platform::Component {
public:
    static void Describe(platform::Schema<PhotoCam>& s);

    /// Places the camera for the current view.
    void Start() override;
    /// Each drag step on the photo view moves the camera (begin and end do nothing).
    void OnDrag(platform::PointerEventData& eventData) override;

    /// Puts the pivot posZ in front of the view and the camera back where the view camera is,
    /// with no tilt, pan or zoom.
    void SetTarget();
    /// Field of view from the zoom knob (-200 ... 200): 36 degrees at 0, 16 zoomed in, 56 zoomed
    /// out on street views and 38 on steep ones.
    void OnZoomKnobUpdate(float knobPosition);
    /// Adds a drag's pixel delta to the tilt (vertical, x 0.1 degrees) and pan (horizontal).
    void ControlCamera(const platform::PointerEventData& eventData);

    float rotX() const { return rotX_; }
    float rotY() const { return rotY_; }
    float posZ() const { return posZ_; }
    float maxRotX() const { return maxRotX_; }
    platform::Vec3 initialRot() const { return initialRot_; }

    platform::Ref<CameraGroupController> cameraGroupController;
    /// The pivot, a child of the camera rig.
    platform::Ref<platform::Node> target;
    /// The photo camera's node, a child of the pivot.
    platform::Ref<platform::Node> pictureCamera;

    static constexpr float kSteepPitch = 16.0f;
    static constexpr float kMaxRotY = 20.0f;
    static constexpr float kDegreesPerPixel = 0.1f;
    static constexpr float kNeutralFieldOfView = 36.0f;
    static constexpr float kKnobRange = 200.0f;

private:
    void ApplyPosition();

    float rotX_ = 0.0f;
    float rotY_ = 0.0f;
    float posZ_ = 14.0f;
    float maxRotX_ = 20.0f;
    platform::Vec3 initialRot_{0.0f};
};

}  // namespace Kestrova::Quennet
