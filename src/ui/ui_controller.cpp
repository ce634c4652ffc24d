#include "ui/ui_controller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/canvas/graphic.h"
#include "platform/render/post_effects.h"
#include "ui/kestrova_curtain.h"

namespace Kestrova::Quennet {

void UIController::Describe(platform::Schema<UIController>& s) {
    s.Field("curtain", &UIController::curtain, "the full-screen curtain");
    s.Field("openWindowClip", &UIController::openWindowClip, "played when a popup opens");
    s.Field("closeWindowClip", &UIController::closeWindowClip, "played when a popup closes");
    s.Field("parentalGateRightButtonClip", &UIController::parentalGateRightButtonClip, "the parental gate's right answer");
    s.Field("parentalGateWrongButtonClip", &UIController::parentalGateWrongButtonClip, "the parental gate's wrong answer");
    s.Field("parentalGateSuccessClip", &UIController::parentalGateSuccessClip, "the parental gate passed");
    s.Field("genericButton", &UIController::genericButton, "the tap sound of interface buttons");
    s.Field("background", &UIController::background, "the dimming background behind popups");
    s.Field("debugUIController", &UIController::debugUIController, "log popup events");
}

void UIController::Start() {
    // Blurs registered before this first frame are switched on; the count stays 0.
    DropLostBlurs();
    SetBlursEnabled(true);
    if (platform::Ref<GameManager> manager = GameManager::instance()) {
        manager->gameStateChanged.Subscribe(*this, &UIController::OnGameStateChanged);
    }
}

void UIController::OnGameStateChanged() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
        case GameState::Intro:
        case GameState::Playing:
            HideBlur(true);
            break;
        case GameState::GameTitle:
            ShowBlur();
            if (isShowingGameTitleForFirstTime_) {
                isShowingGameTitleForFirstTime_ = false;
                platform::StartRoutine(*this, &UIController::StartSequence);
            }
            break;
        case GameState::AppStart:
        case GameState::Paused:
            break;
    }
}

platform::Routine UIController::StartSequence() {
    co_await platform::WaitSeconds(1.0f);
    if (KestrovaCurtain* c = curtain.Get()) c->HideWithDelay();
    co_await platform::WaitSeconds(2.0f);
    // The start-of-run popup rotation joins here once the popups exist.
}

void UIController::ShowBlur() {
    ++showingBlurCount_;
    if (showingBlurCount_ == 1) SetBlursEnabled(true);
}

void UIController::HideBlur(bool forceHideBlur) {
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
    blur->SetEnabled(showingBlurCount_ > 0);
}

void UIController::RemoveCameraBlur(platform::Ref<platform::BlurEffect> cameraBlur) {
    if (platform::BlurEffect* blur = cameraBlur.Get()) blur->SetEnabled(false);
    std::erase(camerasBlur_, cameraBlur);
    DropLostBlurs();
}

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
