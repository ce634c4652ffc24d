#pragma once
// The interface's bookkeeping point in the start scene: the curtain, the shared interface sounds,
// the camera blurs behind popups, and the first opening of the curtain after launch.
#include <cstdint>
#include <vector>

#include "core/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/time/routine.h"

namespace platform {
class BlurEffect;
class Image;
}  // namespace platform

namespace Kestrova::Quennet {

class KestrovaCurtain;

/// Holds the curtain and the interface sounds, counts blur requests for the registered camera
/// blurs, and opens the curtain the first time the title shows.
class UIController final : public KestrovaKit::Singleton<UIController> {
public:
    static void Describe(platform::Schema<UIController>& s);

    /// Enables the blurs registered so far and subscribes to the game state.
    void Start() override;

    /// One more blur request; the first one enables every registered camera blur.
    void ShowBlur();
    /// One request fewer; at none left (or when forced) every registered blur is disabled and the
    /// count is 0. The count never goes below 0.
    void HideBlur(bool forceHideBlur = false);
    /// Registers a camera's blur, enabled exactly when a blur is requested. A blur whose camera is
    /// destroyed drops out of the list by itself.
    void AddCameraBlur(platform::Ref<platform::BlurEffect> cameraBlur);
    /// Disables and unregisters a blur.
    void RemoveCameraBlur(platform::Ref<platform::BlurEffect> cameraBlur);
    /// Outstanding blur requests.
    std::int32_t showingBlurCount() const { return showingBlurCount_; }
    /// The registered blurs that still exist.
    std::size_t CameraBlurCount() const;
    /// True until the title screen has been shown once in this run.
    bool isShowingGameTitleForFirstTime() const { return isShowingGameTitleForFirstTime_; }

    platform::Ref<KestrovaCurtain> curtain;
    platform::Asset<platform::AudioClip> openWindowClip;
    platform::Asset<platform::AudioClip> closeWindowClip;
    platform::Asset<platform::AudioClip> parentalGateRightButtonClip;
    platform::Asset<platform::AudioClip> parentalGateWrongButtonClip;
    platform::Asset<platform::AudioClip> parentalGateSuccessClip;
    platform::Asset<platform::AudioClip> genericButton;
    platform::Ref<platform::Image> background;
    bool debugUIController = false;

private:
    void OnGameStateChanged();
    void SetBlursEnabled(bool enabled);
    void DropLostBlurs();
    platform::Routine StartSequence();

    std::vector<platform::Ref<platform::BlurEffect>> camerasBlur_;
    std::int32_t showingBlurCount_ = 0;
    bool isShowingGameTitleForFirstTime_ = true;
};

}  // namespace Kestrova::Quennet
