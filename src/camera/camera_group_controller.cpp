/*
 * Runs photo mode: swaps the normal cameras for the photo camera, captures a marked part of the
 * screen, and lets the player save or share the result. ShowCameraGroup enters, TakeShot starts a
 * routine that captures at a frame's end and opens the edit group, and HideCameraGroup gives back
 * the cameras, the interface and the running game. The picture is kept between capture and its use
 * by saving and sharing, and the permission flag is renewed after each shot for SaveEdit to read.
 * A separate slider component passes the knob's height to the photo camera as its zoom.
 */
#include "camera/camera_group_controller.h"

#include <algorithm>

#include "camera/ambient_light.h"
#include "camera/photo_cam.h"
#include "camera/post_process_controller.h"
#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "dock/character_selection_dock.h"
#include "platform/canvas/graphic.h"
#include "platform/device/device_service.h"
#include "platform/device/gallery.h"
#include "platform/input/pointer_event_data.h"
#include "platform/render/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "ui/game_ui_manager.h"
#include "ui/info_window.h"
#include "ui/loading_window.h"
#include "ui/parental_gate.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {

namespace {

void SetImageShown(const platform::Ref<platform::Image>& image, bool shown) {
    if (platform::Image* i = image.Get()) i->SetEnabled(shown);
}

void SetCameraOn(const platform::Ref<platform::Camera>& camera, bool on) {
    if (platform::Camera* c = camera.Get()) c->SetEnabled(on);
}

// An unset text asset gives an empty string, so a message window still opens, with that part
// blank.
std::string PhotoText(const platform::Asset<KestrovaKit::LocalizedTextCollection>& texts) {
    return texts ? texts->localizedText() : std::string();
}

// Null when there is no interface manager or it has no selector; callers test for it, so photo
// mode also works in a scene without one.
AmbientLightSelectionUI* LightSelector() {
    const platform::Ref<GameUIManager> ui = GameUIManager::instance();
    return ui ? ui->ambientLightSelector.Get() : nullptr;
}

CharacterSelectionDock* PhotoModeDock() {
    const platform::Ref<GameUIManager> ui = GameUIManager::instance();
    return ui ? ui->characterSelectionDock.Get() : nullptr;
}

}  // namespace

void CameraGroupController::Describe(platform::Schema<CameraGroupController>& s) {
    s.Field("cameraShotGroup", &CameraGroupController::cameraShotGroup, "the shooting group: shutter, zoom, effects, exit");
    s.Field("editShotGroup", &CameraGroupController::editShotGroup, "the edit group: save, share, back");
    s.Field("mainCamera", &CameraGroupController::mainCamera, "the scene's normal camera");
    s.Field("onTopCamera", &CameraGroupController::onTopCamera, "the camera of the in-game interface");
    s.Field("photoCamera", &CameraGroupController::photoCamera, "the camera of photo mode");
    s.Field("photoCam", &CameraGroupController::photoCam, "the photo camera's motion");
    s.Field("postProcessController", &CameraGroupController::postProcessController, "the effect switches");
    s.Field("cameraZoomSliderHandle", &CameraGroupController::cameraZoomSliderHandle, "the zoom knob");
    s.Field("filterButtonView", &CameraGroupController::filterButtonView, "the filter button's icon, turned when tapped");
    s.Field("chromaButtonView", &CameraGroupController::chromaButtonView, "the chroma button's icon");
    s.Field("vignetteButtonView", &CameraGroupController::vignetteButtonView, "the vignette button's icon");
    s.Field("filterActiveImage", &CameraGroupController::filterActiveImage, "the filter's on mark");
    s.Field("chromaActiveImage", &CameraGroupController::chromaActiveImage, "the chroma's on mark");
    s.Field("vignetteActiveImage", &CameraGroupController::vignetteActiveImage, "the vignette's on mark");
    s.Field("whiteScreen", &CameraGroupController::whiteScreen, "the white flash after a shot");
    s.Field("permissionsDeniedImage", &CameraGroupController::permissionsDeniedImage, "shown while saving is not permitted");
    s.Field("editShotGroupBackground", &CameraGroupController::editShotGroupBackground, "the edit group's background");
    s.Field("pictureFrame", &CameraGroupController::pictureFrame, "the frame around the taken picture");
    s.Field("imageBounds", &CameraGroupController::imageBounds, "marks the screen rectangle that is captured");
    s.Field("imageToOverride", &CameraGroupController::imageToOverride, "shows the taken picture");
    s.Field("hashtagImage", &CameraGroupController::hashtagImage, "the hashtag drawn into the picture");
    s.Field("editShotBounds", &CameraGroupController::editShotBounds, "the edit view's bounds");
    s.Field("cameraErrorSavingTitle", &CameraGroupController::cameraErrorSavingTitle, "title when saving failed");
    s.Field("cameraErrorSavingText", &CameraGroupController::cameraErrorSavingText, "text when saving failed");
    s.Field("cameraPermissionDeniedTitle", &CameraGroupController::cameraPermissionDeniedTitle, "title when saving is not permitted");
    s.Field("cameraPermissionDeniedText", &CameraGroupController::cameraPermissionDeniedText, "text when saving is not permitted");
    s.Field("cameraPictureSavedTitle", &CameraGroupController::cameraPictureSavedTitle, "title when the picture was saved");
    s.Field("cameraPictureSavedText", &CameraGroupController::cameraPictureSavedText, "text when the picture was saved");
    s.Field("cameraErrorSharingTitle", &CameraGroupController::cameraErrorSharingTitle, "title when sharing failed");
    s.Field("cameraErrorSharingText", &CameraGroupController::cameraErrorSharingText, "text when sharing failed");
    s.Field("shareLink", &CameraGroupController::shareLink, "the game's web page, sent with a shared picture");
    s.Method("ShowCameraGroup", &CameraGroupController::ShowCameraGroup);
    s.Method("HideCameraGroup", &CameraGroupController::HideCameraGroup);
    s.Method("TakeShot", &CameraGroupController::TakeShot);
    s.Method("BackToCameraGroup", &CameraGroupController::BackToCameraGroup);
    s.Method("SaveEdit", &CameraGroupController::SaveEdit);
    s.Method("OnTapOnShareButton", &CameraGroupController::OnTapOnShareButton);
    s.Method("OnTapOnFilterButton", &CameraGroupController::OnTapOnFilterButton);
    s.Method("OnTapOnChromaButton", &CameraGroupController::OnTapOnChromaButton);
    s.Method("OnTapOnVignetteButton", &CameraGroupController::OnTapOnVignetteButton);
}

// Brings the scene to its normal state whatever was left switched on in the data, then reserves
// room for the picture ahead of the first shot.
void CameraGroupController::Start() {
    SetGroups(false, false);
    SetPictureShown(false);
    SetNormalCameras(true);
    const platform::Rect rect = ScreenRectOf(imageBounds.Get(), GetWorld());
    // The cast drops fractions, so 0.4 becomes 0 and is raised to 1; the reserved size is never
    // zero. TakeSnapshot measures the rectangle again, as the screen may have changed by then.
    picture_.Reserve(std::max(static_cast<int>(rect.width), 1), std::max(static_cast<int>(rect.height), 1));
}

void CameraGroupController::SetGroups(bool shooting, bool editing) {
    if (platform::SceneObject* group = cameraShotGroup.Get()) group->SetActive(shooting);
    if (platform::SceneObject* group = editShotGroup.Get()) group->SetActive(editing);
}

void CameraGroupController::SetPictureShown(bool shown) {
    SetImageShown(pictureFrame, shown);
    SetImageShown(imageToOverride, shown);
    SetImageShown(hashtagImage, shown);
}

// The interface's camera goes off together with the main one, so what it draws stays out of photo
// mode.
void CameraGroupController::SetNormalCameras(bool normal) {
    SetCameraOn(mainCamera, normal);
    SetCameraOn(onTopCamera, normal);
    SetCameraOn(photoCamera, !normal);
}

// Needs one HideCameraGroup for each call: the light selector counts its locks, so entering twice
// and leaving once would keep it hidden.
void CameraGroupController::ShowCameraGroup() {
    if (platform::Ref<GameManager> manager = GameManager::instance()) manager->SetGameState(GameState::Paused);
    if (CameraZoomSliderHandle* zoom = cameraZoomSliderHandle.Get()) zoom->ResetZoom();
    // The effect flags outlast a visit to photo mode, so the marks are set from them instead of
    // being cleared.
    SetImageShown(filterActiveImage, isFilterEnabled_);
    SetImageShown(chromaActiveImage, isChromaEnabled_);
    SetImageShown(vignetteActiveImage, isVignetteEnabled_);
    SetImageShown(whiteScreen, false);
    if (CharacterSelectionDock* dock = PhotoModeDock()) dock->DisableGroup();
    if (AmbientLightSelectionUI* selector = LightSelector()) selector->DisableGroup();
    SetGroups(true, false);
    SetNormalCameras(false);
    if (platform::Camera* camera = photoCamera.Get()) camera->fieldOfView = kPhotoFieldOfView;
    if (PhotoCam* cam = photoCam.Get()) cam->SetTarget();
    // Invoked last, so listeners find the groups and cameras already switched.
    onEnterCameraMode.Invoke();
}

// Sets the state to Playing whatever it was before photo mode; the earlier state is not stored.
void CameraGroupController::HideCameraGroup() {
    SetGroups(false, false);
    SetPictureShown(false);
    SetNormalCameras(true);
    if (CharacterSelectionDock* dock = PhotoModeDock()) dock->EnableGroup();
    if (AmbientLightSelectionUI* selector = LightSelector()) selector->EnableGroup();
    // Comes before the return to Playing, just as the entering event comes after the change to
    // Paused, so listeners to both run inside the pause.
    onExitCameraMode.Invoke();
    PlaySceneSoundClip(&SceneSound::CloseWindow);
    if (platform::Ref<GameManager> manager = GameManager::instance()) manager->SetGameState(GameState::Playing);
}

// Shared by the three effect buttons. Each passes its own flags by reference, so one button's
// turning does not block the other two, and the mark and the effect change at once without waiting
// for the turn.
void CameraGroupController::ToggleEffect(bool& flag, bool& animating, const platform::Ref<platform::Node>& view,
                                         const platform::Ref<platform::Image>& mark,
                                         void (PostProcessController::*apply)(bool),
                                         void (CameraGroupController::*turned)()) {
    // A tap during a turn is dropped: the rotation is added to the current one, so overlapping
    // turns could leave the icon at an odd angle.
    if (animating) return;
    animating = true;
    PlaySceneSoundClip(&SceneSound::OnDrag);
    flag = !flag;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (platform::Node* icon = view.Get(); icon != nullptr && tweens != nullptr) {
        // Switching on adds 90 degrees and switching off takes 90 away, so two taps bring the icon
        // back to where it started.
        tweens->LocalRotate(*icon, {0.0f, 0.0f, flag ? 90.0f : -90.0f},
                            {.duration = kButtonTurnSeconds, .ease = platform::Ease::OutQuint},
                            platform::RotateMode::LocalAxisAdd)
            .OnComplete(*this, turned);
    } else {
        // Without a turn no completion will ever arrive, so the busy flag is cleared here; left
        // set, it would block the button after one tap.
        animating = false;
    }
    SetImageShown(mark, flag);
    if (PostProcessController* post = postProcessController.Get()) (post->*apply)(flag);
}

void CameraGroupController::OnTapOnFilterButton() {
    ToggleEffect(isFilterEnabled_, isFilterButtonAnimating_, filterButtonView, filterActiveImage,
                 &PostProcessController::SetFilter, &CameraGroupController::OnFilterButtonTurned);
}

void CameraGroupController::OnTapOnChromaButton() {
    ToggleEffect(isChromaEnabled_, isChromaButtonAnimating_, chromaButtonView, chromaActiveImage,
                 &PostProcessController::SetChroma, &CameraGroupController::OnChromaButtonTurned);
}

void CameraGroupController::OnTapOnVignetteButton() {
    ToggleEffect(isVignetteEnabled_, isVignetteButtonAnimating_, vignetteButtonView, vignetteActiveImage,
                 &PostProcessController::SetVignette, &CameraGroupController::OnVignetteButtonTurned);
}

void CameraGroupController::TakeShot() {
    // Keeps the buttons out of the picture. Each way out of TakeSnapshot shows one of the groups
    // again, and a new exit has to do the same or the player is left without controls.
    SetGroups(false, false);
    // A shot taken while the last one's flash still fades would have the flash in it.
    if (platform::Image* flash = whiteScreen.Get()) {
        if (platform::TweenService* tweens = platform::Tweens(GetWorld())) tweens->KillTweensOf(*flash);
        // A fade stopped halfway leaves the image partly white, so it is also switched off.
        flash->SetEnabled(false);
    }
    platform::StartRoutine(*this, &CameraGroupController::TakeSnapshot);
}

// The first wait lets the frame in which the buttons were hidden finish. The hashtag goes on after
// it, and the second wait ends a frame drawn with the hashtag and without the buttons, which is
// the one captured.
platform::Routine CameraGroupController::TakeSnapshot() {
    co_await platform::WaitEndOfFrame();
    SetImageShown(hashtagImage, true);
    co_await platform::WaitEndOfFrame();
    const platform::Rect rect = ScreenRectOf(imageBounds.Get(), GetWorld());
    // Less than one pixel in either direction cannot make a picture. The hashtag is hidden and the
    // shooting group returned, so the player can try again.
    if (rect.width < 1.0f || rect.height < 1.0f) {
        platform::Log::Warning("The photo's rectangle is empty on this screen; no picture was taken", &Object());
        SetImageShown(hashtagImage, false);
        SetGroups(true, false);
        co_return;
    }
    // A failed capture ends like an empty rectangle, before the flash, so no edit view opens for a
    // picture that was not taken.
    if (!picture_.Capture(GetWorld(), rect)) {
        platform::Log::Warning("No finished frame to take the photo from; no picture was taken", &Object());
        SetImageShown(hashtagImage, false);
        SetGroups(true, false);
        co_return;
    }
    if (platform::Image* image = imageToOverride.Get()) image->SetSprite(picture_.sprite());
    if (platform::Image* flash = whiteScreen.Get()) {
        flash->SetEnabled(true);
        // The previous flash ended at alpha 0, so the colour has to be set again or the next one
        // would be invisible.
        flash->SetColor(platform::Color(1.0f));
        if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
            tweens->KillTweensOf(*flash);
            // Photo mode pauses the game, so the fade is unscaled and does not depend on the
            // game's time running.
            tweens->Fade(whiteScreen, 0.0f, {.duration = kFlashSeconds, .unscaled = true})
                .OnComplete(*this, &CameraGroupController::OnFlashFaded);
        }
    }
    // Comes after the capture, so the picture frame and the edit buttons cannot be in the shot.
    ShowEditGroup();
}

void CameraGroupController::OnFlashFaded() { SetImageShown(whiteScreen, false); }

void CameraGroupController::ShowEditGroup() {
    PlaySceneSoundClip(&SceneSound::cameraShot);
    SetGroups(false, true);
    SetPictureShown(true);
    RequestPermissions();
}

// Decides whether SaveEdit may save. On an iPhone any status other than Authorized counts as
// refused, including one not yet decided. Android is refused until the storage permission is held,
// and any other platform, or a world without a device service, is allowed.
void CameraGroupController::RequestPermissions() {
    platform::DeviceService* device = GetWorld().Service<platform::DeviceService>();
    const platform::PlatformKind kind = device != nullptr ? device->Info().Platform() : platform::PlatformKind::Other;
    if (kind == platform::PlatformKind::IPhone) {
        cameraAccessPermissionGranted_ = platform::PhotoLibraryAuthorization() == platform::PermissionStatus::Authorized;
    } else if (kind == platform::PlatformKind::Android && !platform::HasUserAuthorizedPermission(kStoragePermission)) {
        // The answer is not awaited: the next shot asks again and sees it.
        cameraAccessPermissionGranted_ = false;
        platform::RequestUserPermission(kStoragePermission);
    } else {
        cameraAccessPermissionGranted_ = true;
    }
    SetImageShown(permissionsDeniedImage, !cameraAccessPermissionGranted_);
}

void CameraGroupController::BackToCameraGroup() {
    PlaySceneSoundClip(&SceneSound::CloseWindow);
    SetGroups(true, false);
    SetPictureShown(false);
}

// Hands BackToCameraGroup to the window as its callback, so the player gets back to shooting after
// success and failure alike. Without a window nothing happens and the edit group stays open.
void CameraGroupController::ShowInfo(const platform::Asset<KestrovaKit::LocalizedTextCollection>& title,
                                     const platform::Asset<KestrovaKit::LocalizedTextCollection>& text) {
    const platform::Ref<UIController> ui = UIController::instance();
    if (InfoWindow* window = ui ? ui->infoTextWindow.Get() : nullptr) {
        window->Show(PhotoText(title), PhotoText(text), {},
                     platform::Callback<>(*this, &CameraGroupController::BackToCameraGroup));
    }
}

// Reads the answer found after the last shot and does not ask again, so a permission granted since
// then counts only from the next shot.
void CameraGroupController::SaveEdit() {
    if (!cameraAccessPermissionGranted_) {
        ShowInfo(cameraPermissionDeniedTitle, cameraPermissionDeniedText);
        return;
    }
    platform::StartRoutine(*this, &CameraGroupController::SaveEditToLibrary);
}

platform::Routine CameraGroupController::SaveEditToLibrary() {
    {
        // The braces end this reference before the routine is suspended. The controller is looked
        // up again afterwards, because it may be gone by the time the frame has ended.
        const platform::Ref<UIController> ui = UIController::instance();
        if (LoadingWindow* loading = ui ? ui->loadingWindow.Get() : nullptr) loading->Show();
    }
    // Gives the loading window a frame in which to be drawn; saving in the same step could hold up
    // the frame before the window was seen.
    co_await platform::WaitEndOfFrame();
    const platform::DeviceResult saved = picture_.Save(GetWorld(), kAlbum);
    if (!saved.success) platform::Log::Warning("The photo was not saved: " + saved.error, &Object());
    const platform::Ref<UIController> ui = UIController::instance();
    // Closed on both outcomes, before the result is shown, so the loading window does not stay up
    // after a failed save.
    if (LoadingWindow* loading = ui ? ui->loadingWindow.Get() : nullptr) loading->Close();
    if (saved.success) {
        ShowInfo(cameraPictureSavedTitle, cameraPictureSavedText);
    } else {
        ShowInfo(cameraErrorSavingTitle, cameraErrorSavingText);
    }
}

// ShareEdit is reached only through the gate's callback. With no gate the tap does nothing, so
// sharing cannot go around it.
void CameraGroupController::OnTapOnShareButton() {
    const platform::Ref<UIController> ui = UIController::instance();
    ParentalGate* gate = ui ? ui->parentalGate.Get() : nullptr;
    if (gate == nullptr) return;
    gate->Show(std::string(kShareReason), platform::Callback<>(*this, &CameraGroupController::ShareEdit));
}

void CameraGroupController::ShareEdit() {
    const platform::Texture* texture = picture_.texture().Get();
    // The view carries a bare pointer and a size, so the pixels must stay in place for the length
    // of the Share call. With no texture it is a null pointer with size 0 by 0.
    const platform::PictureView picture{texture != nullptr ? texture->Pixels().data() : nullptr,
                                        texture != nullptr ? texture->Width() : 0,
                                        texture != nullptr ? texture->Height() : 0};
    const platform::DeviceResult shared = platform::Share(kShareText, shareLink, picture);
    // Success opens no window and leaves the edit group up, so the same picture can still be
    // saved.
    if (shared.success) {
        platform::Log::Info("Sharing started ", &Object());
        return;
    }
    platform::Log::Warning("Failed to share: " + shared.error, &Object());
    ShowInfo(cameraErrorSharingTitle, cameraErrorSharingText);
}

void CameraZoomSliderHandle::Describe(platform::Schema<CameraZoomSliderHandle>& s) {
    s.Field("photoCam", &CameraZoomSliderHandle::photoCam, "the photo camera it zooms");
    s.Field("sliderKnobTransform", &CameraZoomSliderHandle::sliderKnobTransform, "the knob, moved on its local y");
}

void CameraZoomSliderHandle::OnDrag(platform::PointerEventData& eventData) {
    platform::Node* knob = sliderKnobTransform.Get();
    if (knob == nullptr) return;
    platform::Vec3 at = knob->LocalPosition();
    // Limits the knob before its height is stored and passed on, so the zoom never sees a value
    // past the ends. Should minSlide exceed maxSlide, this order gives maxSlide, where std::clamp
    // would be undefined.
    at.y = std::min(std::max(at.y + eventData.delta.y, minSlide), maxSlide);
    knob->SetLocalPosition(at);
    if (PhotoCam* cam = photoCam.Get()) cam->OnZoomKnobUpdate(at.y);
}

// Rest is the knob's local origin, so x and z go to 0 as well. The limits are not applied here,
// and the camera is told even when no knob is set.
void CameraZoomSliderHandle::ResetZoom() {
    if (platform::Node* knob = sliderKnobTransform.Get()) knob->SetLocalPosition(platform::Vec3(0.0f));
    if (PhotoCam* cam = photoCam.Get()) cam->OnZoomKnobUpdate(0.0f);
}

}  // namespace Kestrova::Quennet
