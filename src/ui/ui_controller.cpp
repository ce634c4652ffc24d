/*
 * Popups report here when they show and close, and from those reports the code keeps one popup on
 * top, a stack of hidden ones below it, and a background that dims while any is open. Blur is a
 * shared count: every open popup holds one request and so does the title screen, so cameras stay
 * blurred until the last request is given back or a hide is forced. Awake has to run before Start
 * and before the rotation, because both use the layout variants it picks. Game state changes drive
 * the rest: the first title screen opens the curtain and then offers the start-of-run popup.
 */
#include "ui/ui_controller.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/kit_log.h"
#include "core/sound_kit.h"
#include "platform/canvas/graphic.h"
#include "platform/device/device_service.h"
#include "platform/render/post_effects.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "ui/info_window.h"
#include "ui/kestrova_curtain.h"
#include "ui/loading_window.h"
#include "ui/parental_control.h"
#include "ui/parental_gate.h"
#include "ui/more_apps_popup.h"
#include "ui/rate_this_app.h"

namespace Kestrova::Quennet {

// Silent when there is no game manager or it has no sound kit, so callers need no check of their
// own.
void PlayInterfaceClip(const platform::Asset<platform::AudioClip>& clip) {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (manager && manager->soundKit) manager->soundKit->PlayClip(clip, KestrovaKit::SoundKitChannel::SFX_CHANNEL);
}

namespace {
// A template because the popups have unrelated static types here. A reference that yields no
// object is skipped, so a scene may leave a popup unassigned.
template <class T>
void Deactivate(const platform::Ref<T>& popup) {
    if (T* p = popup.Get()) p->Object().SetActive(false);
}
}  // namespace

// Only the scene's own settings are published. The variants chosen in Awake, the popup stack and
// the blur count are run-time state and stay out of the schema.
void UIController::Describe(platform::Schema<UIController>& s) {
    s.Field("curtain", &UIController::curtain, "the full-screen curtain");
    s.Field("openWindowClip", &UIController::openWindowClip, "played when a popup opens");
    s.Field("closeWindowClip", &UIController::closeWindowClip, "played when a popup closes");
    s.Field("parentalGateRightButtonClip", &UIController::parentalGateRightButtonClip, "the parental gate's right answer");
    s.Field("parentalGateWrongButtonClip", &UIController::parentalGateWrongButtonClip, "the parental gate's wrong answer");
    s.Field("parentalGateSuccessClip", &UIController::parentalGateSuccessClip, "the parental gate passed");
    s.Field("genericButton", &UIController::genericButton, "the tap sound of interface buttons");
    s.Field("background", &UIController::background, "the dimming background behind popups");
    s.Field("parentalGate", &UIController::parentalGate, "the birth-year gate before everything for grown-ups");
    s.Field("rateThisApp", &UIController::rateThisApp, "the rating request");
    s.Field("infoTextWindow", &UIController::infoTextWindow, "the shared information and question dialog");
    s.Field("loadingWindow", &UIController::loadingWindow, "the shared loading indicator");
    s.Field("debugUIController", &UIController::debugUIController, "log popup events");
    s.Field("moreAppsPopupPortrait", &UIController::moreAppsPopupPortrait, "the cross-promotion list on a portrait screen");
    s.Field("moreAppsPopupLandscape", &UIController::moreAppsPopupLandscape, "the cross-promotion list on a landscape screen");
    s.Field("parentalControlPortrait", &UIController::parentalControlPortrait, "the settings panel on a portrait screen");
    s.Field("parentalControlLandscape", &UIController::parentalControlLandscape, "the settings panel on a landscape screen");
    s.Field("fullScreenPopupPortrait", &UIController::fullScreenPopupPortrait, "the full-screen offer on a portrait screen");
    s.Field("fullScreenPopupLandscape", &UIController::fullScreenPopupLandscape, "the full-screen offer on a landscape screen");
    s.Method("ShowMoreApps", &UIController::ShowMoreApps);
}

// The comparison is strict, so a square screen such as 1024 by 1024 takes the landscape variants.
// The choice is made once; turning the screen later does not repeat it. The variants not chosen
// are deactivated here because nothing else in this class reaches them again.
void UIController::Awake() {
    const platform::WorldSettings& screen = GetWorld().Settings();
    const bool portrait = screen.screenWidth < screen.screenHeight;
    moreAppsPopup_ = portrait ? moreAppsPopupPortrait : moreAppsPopupLandscape;
    parentalControl_ = portrait ? parentalControlPortrait : parentalControlLandscape;
    fullScreenPopup_ = portrait ? fullScreenPopupPortrait : fullScreenPopupLandscape;
    Deactivate(portrait ? moreAppsPopupLandscape : moreAppsPopupPortrait);
    Deactivate(portrait ? parentalControlLandscape : parentalControlPortrait);
    Deactivate(portrait ? fullScreenPopupLandscape : fullScreenPopupPortrait);
}

void UIController::Start() {
    Deactivate(moreAppsPopup_);
    Deactivate(parentalControl_);
    Deactivate(parentalGate);
    Deactivate(rateThisApp);
    Deactivate(fullScreenPopup_);
    Deactivate(infoTextWindow);
    Deactivate(loadingWindow);
    // Blurs registered before this first frame are switched on; the count stays 0.
    DropLostBlurs();
    // No request stands behind this, so the first HideBlur, forced or not, switches the blurs off
    // again.
    SetBlursEnabled(true);
    if (platform::Ref<GameManager> manager = GameManager::instance()) {
        manager->gameStateChanged.Subscribe(*this, &UIController::OnGameStateChanged);
    }
}

// --- The popup stack ---------------------------------------------------------------------------

void UIController::Log(std::string_view event, const platform::Ref<PopupUIManagerWindowBase>& popup) const {
    // Leaves before the text is built, so popup events cost no string work unless debugging is on.
    if (!debugUIController) return;
    platform::Log::Info("<color=green>UIController Event - " + std::string(event) +
                            KestrovaKit::OwnerText(platform::Ref<platform::Tracked>(popup)) + "</color>",
                        &Object());
}

// The result tells the caller whether a stacked place was really given up. Each stacked popup
// holds one blur request, so a true result has to be matched by one HideBlur.
bool UIController::TakeFromStandBy(const platform::Ref<PopupUIManagerWindowBase>& popup) {
    const auto at = std::find(popupsInStandBy_.begin(), popupsInStandBy_.end(), popup);
    if (at == popupsInStandBy_.end()) return false;
    popupsInStandBy_.erase(at);
    return true;
}

// With A open and B shown, A is stacked and hidden and the count goes from 1 to 2. Showing A again
// first takes it off the stack (count 1), then stacks B (count 2) and puts A on top. Showing the
// popup that is already on top changes neither stack nor count.
void UIController::OnPopupShowed(platform::Ref<PopupUIManagerWindowBase> popup) {
    Log("Popup Showed : ", popup);
    // A stacked popup shown again comes to the top once, not twice: its stacked place and the
    // blur request that came with it go first.
    if (TakeFromStandBy(popup)) HideBlur();
    PopupUIManagerWindowBase* top = actualPopup_.Get();
    if (top == nullptr) {
        ShowBackground();
        ShowBlur();
    } else if (!(actualPopup_ == popup)) {
        popupsInStandBy_.push_back(actualPopup_);
        top->Hide();
        ShowBlur();
    }
    actualPopup_ = popup;
}

// With A and B stacked under C the count is 3. Closing C alone brings B back and leaves 2, and the
// background stays. Closing C with closeOthers takes A and B off as well and ends at 0 with the
// background fading out. closeOthers has an effect only when the reported popup is the top one.
void UIController::OnPopupClosed(platform::Ref<PopupUIManagerWindowBase> popup, bool closeOthers) {
    Log("Popup Closed ", popup);
    if (!(actualPopup_ == popup)) {
        // A popup under the top one leaves the stack and takes its blur request with it; the top
        // stays. One that is not open at all changes nothing.
        if (TakeFromStandBy(popup)) HideBlur();
        return;
    }
    // Cleared first because the branch without a successor assigns no new top. A stale reference
    // would make the next popup to show stack and hide one that is already closed.
    actualPopup_.Reset();
    // Stacked popups whose objects were destroyed meanwhile give back their blur requests.
    while (!popupsInStandBy_.empty() && !popupsInStandBy_.back().IsAlive()) {
        popupsInStandBy_.pop_back();
        HideBlur();
    }
    if (!popupsInStandBy_.empty() && !closeOthers) {
        actualPopup_ = popupsInStandBy_.back();
        popupsInStandBy_.pop_back();
        actualPopup_->UnHide();
    } else {
        if (closeOthers) {
            // Iterates over a copy, because closing popups takes them out of popupsInStandBy_ and
            // would invalidate a loop running over it.
            popupsToClose_ = popupsInStandBy_;
            for (const auto& other : popupsToClose_) {
                if (debugUIController && other) platform::Log::Info(other->Object().Name(), &Object());
            }
            // Each stacked popup closes with its own sound and leaves the stack with its blur request.
            for (const auto& other : popupsToClose_) {
                // The trimming above stops at the first live popup from the back, so destroyed
                // ones can still lie deeper in the stack. They cannot report their own closing, so
                // their request is given back here.
                if (PopupUIManagerWindowBase* p = other.Get()) {
                    p->Close(true, 0.0f, false);
                } else if (TakeFromStandBy(other)) {
                    HideBlur();
                }
            }
            popupsToClose_.clear();
        }
        HideBackground();
    }
    // Gives back the request of the popup that just closed. The others were settled above, so the
    // count again matches what is still open.
    HideBlur(false);
}

// A fade-out may still be running from a popup that closed a moment ago. It is stopped first,
// since its completion would deactivate the image behind the new popup.
void UIController::ShowBackground() {
    platform::Image* image = background.Get();
    if (image == nullptr) return;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens != nullptr) tweens->KillTweensOf(*image);
    image->Object().SetActive(true);
    if (tweens != nullptr) {
        tweens->Fade(background, kBackgroundAlpha, {.duration = 0.3f, .ease = platform::Ease::OutQuad});
    } else {
        image->SetAlpha(kBackgroundAlpha);
    }
}

// The image stays active until the fade has ended, otherwise the dimming would vanish at once.
// Without a tween service it is simply deactivated.
void UIController::HideBackground() {
    platform::Image* image = background.Get();
    if (image == nullptr) return;
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return OnBackgroundHidden();
    tweens->KillTweensOf(*image);
    tweens->Fade(background, 0.0f, {.duration = 0.3f, .ease = platform::Ease::OutQuad})
        .OnComplete(*this, &UIController::OnBackgroundHidden);
}

void UIController::OnBackgroundHidden() {
    if (platform::Image* image = background.Get()) image->Object().SetActive(false);
}

void UIController::ShowMoreApps() {
    if (MoreAppsPopup* popup = moreAppsPopup_.Get()) popup->Show();
}

// --- Game states and the start of a run --------------------------------------------------------

void UIController::OnGameStateChanged() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
        case GameState::Intro:
        case GameState::Playing:
            // Forced, because the title screen's request and any others still outstanding must not
            // blur the running game. A count of 2 goes straight to 0, and a popup that closes
            // later cannot push it below that.
            HideBlur(true);
            break;
        case GameState::GameTitle:
            // Requested on every entry to the title screen, not only the first. Closing a popup
            // over the title then leaves the count at 1 and the blur on.
            ShowBlur();
            if (isShowingGameTitleForFirstTime_) {
                // Cleared before the routine starts, so coming back to the title later in the run
                // does not offer a second popup.
                isShowingGameTitleForFirstTime_ = false;
                platform::StartRoutine(*this, &UIController::StartSequence);
            }
            break;
        case GameState::AppStart:
        case GameState::Paused:
            break;
    }
}

// The popup comes 3 s after the title first shows: 1 s before the curtain is told to open and 2 s
// after. A missing curtain does not shorten the waits.
platform::Routine UIController::StartSequence() {
    co_await platform::WaitSeconds(1.0f);
    if (KestrovaCurtain* c = curtain.Get()) c->HideWithDelay();
    co_await platform::WaitSeconds(2.0f);
    ShowStartPopup();
}

void UIController::ShowStartPopup() {
    auto* device = GetWorld().Service<platform::DeviceService>();
    if (device == nullptr) return;
    platform::PreferenceStore& preferences = device->Preferences();
    // Holds the number of earlier runs that got this far. Runs one and two read 0 and 1 and show
    // nothing; run three reads 2 and shows the first popup, then runs five, seven and so on.
    const std::int64_t sessions = preferences.GetInt(kSessionsKey, 0);
    if (sessions > 0 && sessions % 2 == 0) {
        const std::int64_t last = preferences.GetInt(kLastPopupKey, 0);
        if (last == 0) {
            // A player who has rated this very version gets the list in the rating's turn. The key
            // must stay equal to the one in RateThisApp.
            if (preferences.GetString(kLastRateVersionKey) == device->Info().Version()) {
                ShowMoreApps();
            } else if (RateThisApp* rate = rateThisApp.Get()) {
                rate->Show();
            }
        } else if (last == 1) {
            ShowMoreApps();
        } else if (last == 2) {
            if (FullScreenPopup* popup = fullScreenPopup_.Get()) popup->Show();
        }
        // Turns go 0, 1, 2 and back to 0. The turn passes even when its popup is missing, so one
        // unassigned popup cannot block the rotation.
        preferences.SetInt(kLastPopupKey, last + 1 >= 3 ? 0 : last + 1);
    }
    preferences.SetInt(kSessionsKey, sessions + 1);
}

// --- Blurs -------------------------------------------------------------------------------------

void UIController::ShowBlur() {
    ++showingBlurCount_;
    // Only the step from 0 to 1 touches the cameras. Cameras registered later read the count in
    // AddCameraBlur.
    if (showingBlurCount_ == 1) SetBlursEnabled(true);
}

void UIController::HideBlur(bool forceHideBlur) {
    // An unmatched call takes 0 to -1, which fails the test below like 0 does, so the blurs go off
    // and the count is set back to 0.
    --showingBlurCount_;
    if (showingBlurCount_ > 0 && !forceHideBlur) return;
    SetBlursEnabled(false);
    showingBlurCount_ = 0;
}

void UIController::AddCameraBlur(platform::Ref<platform::BlurEffect> cameraBlur) {
    DropLostBlurs();
    platform::BlurEffect* blur = cameraBlur.Get();
    if (blur == nullptr) return;
    camerasBlur_.push_back(cameraBlur);
    // A camera that appears while a popup is open has missed the enabling step, so it takes its
    // state from the count.
    blur->SetEnabled(showingBlurCount_ > 0);
}

void UIController::RemoveCameraBlur(platform::Ref<platform::BlurEffect> cameraBlur) {
    // Switched off before it leaves the list, because SetBlursEnabled no longer reaches it
    // afterwards and it would stay blurred.
    if (platform::BlurEffect* blur = cameraBlur.Get()) blur->SetEnabled(false);
    std::erase(camerasBlur_, cameraBlur);
    DropLostBlurs();
}

// Counts only live references, since the list is pruned on registration and removal and may hold
// destroyed cameras in between.
std::size_t UIController::CameraBlurCount() const {
    return static_cast<std::size_t>(
        std::count_if(camerasBlur_.begin(), camerasBlur_.end(), [](const auto& blur) { return blur.IsAlive(); }));
}

void UIController::SetBlursEnabled(bool enabled) {
    for (const auto& ref : camerasBlur_) {
        if (platform::BlurEffect* blur = ref.Get()) blur->SetEnabled(enabled);
    }
}

void UIController::DropLostBlurs() {
    std::erase_if(camerasBlur_, [](const auto& blur) { return !blur.IsAlive(); });
}

}  // namespace Kestrova::Quennet
