/*
 * Polls the back key on every update and turns a press into at most one action, tried in a fixed
 * order. A loading window swallows the press, an open popup is closed by it, and only when neither
 * is there does the game state decide. Quitting takes two steps: the title state opens a dialog,
 * and its affirmative button calls back into QuitGame.
 */
#include "ui/android_button_controller.h"

#include "core/game_manager.h"
#include "core/language_kit.h"
#include "platform/device/device_service.h"
#include "platform/input/event_system.h"
#include "platform/input/raycasters.h"
#include "platform/scene/world.h"
#include "ui/info_window.h"
#include "ui/loading_window.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {

namespace {
// A text that was never assigned gives an empty string, so the dialog can still be shown.
std::string TextOf(const platform::Asset<KestrovaKit::LocalizedTextCollection>& texts) {
    return texts ? texts->localizedText() : std::string();
}
}  // namespace

// Also false when there is no delegate or it has no ray caster, and then the back key does not
// leave play.
bool PlaySceneTouchInputOn() {
    const platform::Ref<GameDelegate> delegate = GameDelegate::instance();
    return delegate && delegate->touchRaycaster && delegate->touchRaycaster->Enabled();
}

void AndroidButtonController::Describe(platform::Schema<AndroidButtonController>& s) {
    s.Field("quitGameTitle", &AndroidButtonController::quitGameTitle, "the quit dialog's title");
    s.Field("quitGameQuestion", &AndroidButtonController::quitGameQuestion,
            "the quit dialog's question");
    s.Field("quitGameAffirmative", &AndroidButtonController::quitGameAffirmative,
            "the button that quits");
    s.Field("quitGameNegative", &AndroidButtonController::quitGameNegative,
            "the button that stays");
}

void AndroidButtonController::Update() {
    if (platform::EventSystem::Of(GetWorld()).BackKeyPressed()) OnBackKey();
}

void AndroidButtonController::OnBackKey() {
    const platform::Ref<UIController> ui = UIController::instance();
    if (!ui) return;
    if (const LoadingWindow* loading = ui->loadingWindow.Get();
        loading != nullptr && loading->isLoading())
        return;
    // Returning here keeps one press to one step: the popup closes and the game state stays as it
    // is.
    if (PopupUIManagerWindowBase* top = ui->actualPopup().Get()) {
        top->Close(true);
        return;
    }
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
        case GameState::Playing:
            // Like the home button: not while a move between places holds the input.
            if (PlaySceneTouchInputOn()) manager->SetGameState(GameState::GameTitle);
            break;
        case GameState::GameTitle:
            if (InfoWindow* dialog = ui->infoTextWindow.Get()) {
                // The empty braces are the callback of the negative button, so declining runs
                // nothing of this class.
                dialog->Show(TextOf(quitGameTitle), TextOf(quitGameQuestion),
                             TextOf(quitGameNegative), {}, TextOf(quitGameAffirmative),
                             platform::Callback<>(*this, &AndroidButtonController::QuitGame));
            }
            break;
        case GameState::AppStart:
        case GameState::Intro:
        case GameState::Paused:
            break;
    }
}

// Does nothing when the world has no device service.
void AndroidButtonController::QuitGame() {
    if (auto* device = GetWorld().Service<platform::DeviceService>()) device->Info().Quit();
}

}  // namespace Kestrova::Quennet
