#pragma once
// Photo mode: the photo camera in place of the normal ones, the shooting and editing groups, the
// shot with its hashtag, saving to the gallery and sharing behind the parental gate.
#include <string>
#include <string_view>

#include "camera/screenshot.h"
#include "core/language_kit.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/time/callback.h"
#include "platform/time/routine.h"

namespace platform {
class Camera;
class Image;
struct PointerEventData;
}  // namespace platform

namespace Kestrova::Quennet {

class PhotoCam;
class PostProcessController;
class CameraZoomSliderHandle;

/// Runs photo mode for its play scene (reached through GameUIManager::cameraGroupController). Its
/// object stays active: the capture and the save are routines of it.
class CameraGroupController final : public platform::Component {
public:
    static void Describe(platform::Schema<CameraGroupController>& s);

    /// Both groups off, the picture hidden, the normal cameras on; the captured rectangle measured
    /// and the picture made at its size.
    void Start() override;

    /// Enters photo mode: pauses the game, locks the dock and the day/night selector, switches to
    /// the photo camera (36 degrees) and raises onEnterCameraMode.
    void ShowCameraGroup();
    /// Leaves photo mode: the normal cameras, the dock and the selector back, onExitCameraMode, the
    /// close sound, Playing.
    void HideCameraGroup();
    /// The shutter: hides the mode's buttons, draws the hashtag and copies the picture two frames
    /// later, flashes white and shows the edit group.
    void TakeShot();
    /// The edit group with the picture in its frame; the shutter sound; the permission settled.
    void ShowEditGroup();
    /// From the edit group back to shooting, with the close sound.
    void BackToCameraGroup();
    /// Saves the picture to the gallery as "Dovrel" (or tells that saving is not permitted).
    void SaveEdit();
    /// Shares the picture after the parental gate (sharing leaves the game).
    void OnTapOnShareButton();
    /// The effect buttons: each toggles its effect and turns its icon (taps while it turns are ignored).
    void OnTapOnFilterButton();
    void OnTapOnChromaButton();
    void OnTapOnVignetteButton();
    /// Checks, or asks for, the right to save pictures; shows the denied mark when it is missing.
    void RequestPermissions();

    bool isFilterEnabled() const { return isFilterEnabled_; }
    bool isChromaEnabled() const { return isChromaEnabled_; }
    bool isVignetteEnabled() const { return isVignetteEnabled_; }
    bool cameraAccessPermissionGranted() const { return cameraAccessPermissionGranted_; }
    /// The last picture taken (transparent until the first shot).
    const platform::Asset<platform::Texture>& textureToRender() const { return picture_.texture(); }

    platform::Ref<platform::SceneObject> cameraShotGroup;
    platform::Ref<platform::SceneObject> editShotGroup;
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<platform::Camera> onTopCamera;
    platform::Ref<platform::Camera> photoCamera;
    platform::Ref<PhotoCam> photoCam;
    platform::Ref<PostProcessController> postProcessController;
    platform::Ref<CameraZoomSliderHandle> cameraZoomSliderHandle;
    platform::Ref<platform::Node> filterButtonView;
    platform::Ref<platform::Node> chromaButtonView;
    platform::Ref<platform::Node> vignetteButtonView;
    platform::Ref<platform::Image> filterActiveImage;
    platform::Ref<platform::Image> chromaActiveImage;
    platform::Ref<platform::Image> vignetteActiveImage;
    platform::Ref<platform::Image> whiteScreen;
    platform::Ref<platform::Image> permissionsDeniedImage;
    platform::Ref<platform::Image> editShotGroupBackground;
    platform::Ref<platform::Image> pictureFrame;
    platform::Ref<platform::Image> imageBounds;
    platform::Ref<platform::Image> imageToOverride;
    platform::Ref<platform::Image> hashtagImage;
    platform::Ref<platform::Image> editShotBounds;
    platform::Asset<KestrovaKit::LocalizedTextCollection> cameraErrorSavingTitle;
    platform::Asset<KestrovaKit::LocalizedTextCollection> cameraErrorSavingText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> cameraPermissionDeniedTitle;
    platform::Asset<KestrovaKit::LocalizedTextCollection> cameraPermissionDeniedText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> cameraPictureSavedTitle;
    platform::Asset<KestrovaKit::LocalizedTextCollection> cameraPictureSavedText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> cameraErrorSharingTitle;
    platform::Asset<KestrovaKit::LocalizedTextCollection> cameraErrorSharingText;
    /// The game's web page, sent along with a shared picture.
    std::string shareLink = "https://dovrel.example/quennet";

    platform::CallbackList<> onEnterCameraMode;
    platform::CallbackList<> onExitCameraMode;

    static constexpr std::string_view kAlbum = "Dovrel";
    static constexpr std::string_view kShareText = "#DovrelQuennet Rulez!";
    static constexpr std::string_view kShareReason = "Share";
    static constexpr std::string_view kStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr float kPhotoFieldOfView = 36.0f;
    static constexpr float kButtonTurnSeconds = 0.5f;
    static constexpr float kFlashSeconds = 0.5f;

private:
    void ToggleEffect(bool& flag, bool& animating, const platform::Ref<platform::Node>& view,
                      const platform::Ref<platform::Image>& mark, void (PostProcessController::*apply)(bool),
                      void (CameraGroupController::*turned)());
    void OnFilterButtonTurned() { isFilterButtonAnimating_ = false; }
    void OnChromaButtonTurned() { isChromaButtonAnimating_ = false; }
    void OnVignetteButtonTurned() { isVignetteButtonAnimating_ = false; }
    void SetGroups(bool shooting, bool editing);
    void SetPictureShown(bool shown);
    void SetNormalCameras(bool normal);
    void ShowInfo(const platform::Asset<KestrovaKit::LocalizedTextCollection>& title,
                  const platform::Asset<KestrovaKit::LocalizedTextCollection>& text);
    void OnFlashFaded();
    void ShareEdit();
    platform::Routine TakeSnapshot();
    platform::Routine SaveEditToLibrary();

    ScreenPicture picture_;
    bool cameraAccessPermissionGranted_ = false;
    bool isFilterEnabled_ = false;
    bool isChromaEnabled_ = false;
    bool isVignetteEnabled_ = false;
    bool isFilterButtonAnimating_ = false;
    bool isChromaButtonAnimating_ = false;
    bool isVignetteButtonAnimating_ = false;
};

/// The zoom knob of the shooting group: dragged up and down between -200 and 200 on its local y.
class CameraZoomSliderHandle final : public platform::Component {
public:
    static void Describe(platform::Schema<CameraZoomSliderHandle>& s);

    /// Moves the knob by the drag's vertical pixel delta (within its range) and sets the zoom.
    void OnDrag(platform::PointerEventData& eventData) override;
    /// The knob to the middle and the zoom to neutral.
    void ResetZoom();

    platform::Ref<PhotoCam> photoCam;
    platform::Ref<platform::Node> sliderKnobTransform;

    static constexpr float minSlide = -200.0f;
    static constexpr float maxSlide = 200.0f;
};

}  // namespace Kestrova::Quennet
