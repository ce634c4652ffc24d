#pragma once
// The interface's bookkeeping point in the start scene: the popup stack, the dimming background,
// the camera blurs behind popups, the shared interface sounds, the start-of-run popup rotation and
// the first opening of the curtain after launch.
#include <cstdint>
#include <string_view>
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
class PopupUIManagerWindowBase;
class ParentalGate;
class ParentalControl;
class RateThisApp;
class MoreAppsPopup;
class FullScreenPopup;
class InfoWindow;
class LoadingWindow;

/// Plays an interface clip on a free effects channel of the game's sound kit.
void PlayInterfaceClip(const platform::Asset<platform::AudioClip>& clip);

/// Keeps at most one popup visible: showing another hides and stacks the one on top, closing the
/// top brings the last stacked one back. While any popup is open the background dims the game and
/// the registered camera blurs are on.
class UIController final : public KestrovaKit::Singleton<UIController> {
public:
    static void Describe(platform::Schema<UIController>& s);

    /// Chooses the portrait or landscape variant of the three two-layout popups.
    void Awake() override;
    /// Deactivates every popup, enables the blurs registered so far and subscribes to the game
    /// state.
    void Start() override;

    /// A popup reports that it is showing (from PopupUIManagerWindowBase::Show only).
    void OnPopupShowed(platform::Ref<PopupUIManagerWindowBase> popup);
    /// A popup reports that it is closing (from PopupUIManagerWindowBase::Close only). closeOthers
    /// closes every stacked popup too, each with its sound.
    void OnPopupClosed(platform::Ref<PopupUIManagerWindowBase> popup, bool closeOthers = false);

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
    /// Opens the cross-promotion list (for button bindings).
    void ShowMoreApps();
    /// The start-of-run popup rotation: from the third run on, every second run shows the rating
    /// request or the list, the list, then the full-screen offer, in turn; counts the run.
    void ShowStartPopup();

    /// Outstanding blur requests.
    std::int32_t showingBlurCount() const { return showingBlurCount_; }
    /// The registered blurs that still exist.
    std::size_t CameraBlurCount() const;
    /// True until the title screen has been shown once in this run.
    bool isShowingGameTitleForFirstTime() const { return isShowingGameTitleForFirstTime_; }
    /// The popup on top, or empty.
    const platform::Ref<PopupUIManagerWindowBase>& actualPopup() const { return actualPopup_; }
    /// Popups hidden under the top one, the most recently stacked last.
    const std::vector<platform::Ref<PopupUIManagerWindowBase>>& popupsInStandBy() const {
        return popupsInStandBy_;
    }
    const platform::Ref<MoreAppsPopup>& moreAppsPopup() const { return moreAppsPopup_; }
    const platform::Ref<ParentalControl>& parentalControl() const { return parentalControl_; }
    const platform::Ref<FullScreenPopup>& fullScreenPopup() const { return fullScreenPopup_; }

    static constexpr std::string_view kSessionsKey = "ApplicationSessions";
    static constexpr std::string_view kLastPopupKey = "LastPopupShowed";
    static constexpr std::string_view kLastRateVersionKey = "LastRateVersion";
    /// Alpha of the dimming background while a popup is open.
    static constexpr float kBackgroundAlpha = 0.5f;

    platform::Ref<KestrovaCurtain> curtain;
    platform::Asset<platform::AudioClip> openWindowClip;
    platform::Asset<platform::AudioClip> closeWindowClip;
    platform::Asset<platform::AudioClip> parentalGateRightButtonClip;
    platform::Asset<platform::AudioClip> parentalGateWrongButtonClip;
    platform::Asset<platform::AudioClip> parentalGateSuccessClip;
    platform::Asset<platform::AudioClip> genericButton;
    platform::Ref<platform::Image> background;
    platform::Ref<ParentalGate> parentalGate;
    platform::Ref<RateThisApp> rateThisApp;
    platform::Ref<InfoWindow> infoTextWindow;
    platform::Ref<LoadingWindow> loadingWindow;
    bool debugUIController = false;
    platform::Ref<MoreAppsPopup> moreAppsPopupPortrait;
    platform::Ref<MoreAppsPopup> moreAppsPopupLandscape;
    platform::Ref<ParentalControl> parentalControlPortrait;
    platform::Ref<ParentalControl> parentalControlLandscape;
    platform::Ref<FullScreenPopup> fullScreenPopupPortrait;
    platform::Ref<FullScreenPopup> fullScreenPopupLandscape;

private:
    void OnGameStateChanged();
    void ShowBackground();
    void HideBackground();
    void OnBackgroundHidden();
    void SetBlursEnabled(bool enabled);
    void DropLostBlurs();
    bool TakeFromStandBy(const platform::Ref<PopupUIManagerWindowBase>& popup);
    void Log(std::string_view event, const platform::Ref<PopupUIManagerWindowBase>& popup) const;
    platform::Routine StartSequence();

    platform::Ref<MoreAppsPopup> moreAppsPopup_;
    platform::Ref<ParentalControl> parentalControl_;
    platform::Ref<FullScreenPopup> fullScreenPopup_;
    platform::Ref<PopupUIManagerWindowBase> actualPopup_;
    std::vector<platform::Ref<platform::BlurEffect>> camerasBlur_;
    std::vector<platform::Ref<PopupUIManagerWindowBase>> popupsInStandBy_;
    std::vector<platform::Ref<PopupUIManagerWindowBase>> popupsToClose_;
    std::int32_t showingBlurCount_ = 0;
    bool isShowingGameTitleForFirstTime_ = true;
};

}  // namespace Kestrova::Quennet
