/*
 * Swings the photo camera by turning the pivot it hangs from, and zooms it by its field of view.
 * SetTarget reads the view's angles from the unturned pivot and picks the distance and tilt limit
 * from the pitch; drags then add to two stored angles. Drags and zoom changes both end in
 * ApplyPosition, which clamps those angles and writes them to the pivot on top of the starting
 * ones.
 */
#include "camera/photo_cam.h"

#include <algorithm>

#include "camera/camera_group_controller.h"
#include "platform/input/pointer_event_data.h"
#include "platform/render/camera.h"

namespace Kestrova::Quennet {

void PhotoCam::Describe(platform::Schema<PhotoCam>& s) {
    s.Field("cameraGroupController", &PhotoCam::cameraGroupController, "photo mode, the owner of the photo camera");
    s.Field("target", &PhotoCam::target, "the pivot the camera swings around, a child of the camera rig");
    s.Field("pictureCamera", &PhotoCam::pictureCamera, "the photo camera's node, a child of the pivot");
}

void PhotoCam::Start() { SetTarget(); }

void PhotoCam::OnDrag(platform::PointerEventData& eventData) { ControlCamera(eventData); }

void PhotoCam::SetTarget() {
    rotX_ = 0.0f;
    rotY_ = 0.0f;
    platform::Node* pivot = target.Get();
    if (pivot == nullptr) return;
    // Undoing the local turn first keeps an earlier tilt or pan out of the starting angles read
    // next.
    pivot->SetLocalRotation(platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    const platform::Vec3 euler = pivot->EulerAngles();
    // Read back in [0, 360): a view that looks up a little is not a steep one.
    const float pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    if (pitch > kSteepPitch) {
        posZ_ = 11.0f;
        maxRotX_ = 15.0f;
    } else {
        posZ_ = 14.0f;
        maxRotX_ = 20.0f;
    }
    pivot->SetLocalPosition({0.0f, 0.0f, posZ_});
    // Equal and opposite to the pivot's offset, so with no turn the two cancel: 14 - 14 = 0.
    if (platform::Node* camera = pictureCamera.Get()) camera->SetLocalPosition({0.0f, 0.0f, -posZ_});
    initialRot_ = {euler.x, euler.y, 0.0f};
    OnZoomKnobUpdate(0.0f);
}

void PhotoCam::OnZoomKnobUpdate(float knobPosition) {
    // maxRotX_ doubles as the mark of a steep view, so this 15 must match the one SetTarget
    // assigns. Knob -200 then gives 2 * -200 / -200 + 36 = 38 degrees.
    const float range = knobPosition < 0.0f && maxRotX_ == 15.0f ? 2.0f : 20.0f;
    const CameraGroupController* controller = cameraGroupController.Get();
    if (platform::Camera* camera = controller != nullptr ? controller->photoCamera.Get() : nullptr) {
        camera->fieldOfView = range * knobPosition / -kKnobRange + kNeutralFieldOfView;
    }
    ApplyPosition();
}

void PhotoCam::ControlCamera(const platform::PointerEventData& eventData) {
    rotX_ += eventData.delta.y * kDegreesPerPixel;
    rotY_ += eventData.delta.x * kDegreesPerPixel;
    ApplyPosition();
}

void PhotoCam::ApplyPosition() {
    // The clamped values are kept, so dragging back from beyond a limit moves the camera at once.
    rotX_ = std::clamp(rotX_, 0.0f, maxRotX_);
    rotY_ = std::clamp(rotY_, -kMaxRotY, kMaxRotY);
    if (platform::Node* pivot = target.Get()) {
        pivot->SetEulerAngles({initialRot_.x - rotX_, rotY_ + initialRot_.y, 0.0f});
    }
}

}  // namespace Kestrova::Quennet
