/*
 * Connects the screen buttons of the play scene to the game state. Taps mostly request a new state
 * from GameManager, and OnGameStateChanged, subscribed in Start, then adjusts the buttons and the
 * day/night selector to it. The letterbox bars run the other way: hiding them ends in
 * OnIntroBarsHidden, which itself requests Playing. isFirstTime_ ties the two together, deciding
 * whether the play button leads to the introduction or straight to play.
 */
#include "ui/game_ui_manager.h"

#include "camera/ambient_light.h"
#include "camera/camera_group_controller.h"
#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "core/sound_kit.h"
#include "dock/character_selection_dock.h"
#include "navigation/location_navigation_controller.h"
#include "navigation/scene_navigation_controller.h"
#include "platform/input/raycasters.h"
#include "platform/tween/tween.h"
#include "ui/android_button_controller.h"
#include "ui/introduction.h"
#include "ui/parental_control.h"
#include "ui/parental_gate.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {

void GameUIManager::Describe(platform::Schema<GameUIManager>& s) {
    s.Field("MenuButton", &GameUIManager::MenuButton, "the home button");
    s.Field("cameraButton", &GameUIManager::cameraButton, "the camera button");
    s.Field("GameTitleGroup", &GameUIManager::GameTitleGroup, "the title screen's interface group");
    s.Field("GameIntroGroup", &GameUIManager::GameIntroGroup, "the letterbox bars' group");
    s.Field("GameIntroLowerBar", &GameUIManager::GameIntroLowerBar, "the lower letterbox bar");
    s.Field("GameIntroUpperBar", &GameUIManager::GameIntroUpperBar, "the upper letterbox bar");
    s.Field("cameraGroupController", &GameUIManager::cameraGroupController, "photo mode");
    s.Field("backLocationButton", &GameUIManager::backLocationButton, "the back-location button");
    s.Field("ambientLightSelector", &GameUIManager::ambientLightSelector, "the day/night selector");
    s.Field("characterSelectionDock", &GameUIManager::characterSelectionDock, "the character dock");
    s.Method("OnTapOnPlayButton", &GameUIManager::OnTapOnPlayButton);
    s.Method("OnTapOnHomeButton", &GameUIManager::OnTapOnHomeButton);
    s.Method("OnTapOnCameraButton", &GameUIManager::OnTapOnCameraButton);
    s.Method("OnTapOnParentalControlButton", &GameUIManager::OnTapOnParentalControlButton);
}

// Scene references may be unset or their objects gone, so the callers can pass them without
// checking; an empty one is skipped.
void GameUIManager::SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* o = object.Get()) o->SetActive(active);
}

void GameUIManager::Awake() {
    // The introduction is for the very first play; later runs go straight to play.
    if (IntroductionAlreadyShown(GetWorld())) isFirstTime_ = false;
    SetActive(MenuButton, false);
    SetActive(cameraButton, false);
    SetActive(GameTitleGroup, false);
    SetActive(GameIntroGroup, false);
}

void GameUIManager::Start() {
    if (platform::Ref<GameManager> manager = GameManager::instance()) {
        manager->gameStateChanged.Subscribe(*this, &GameUIManager::OnGameStateChanged);
    }
    // The subscription reports only later changes, so the handler is called once by hand to catch
    // up with the state already set.
    OnGameStateChanged();
    // These two hides come after the catch-up call and therefore win over it: even if the state is
    // already Playing, the back-location button and the selector start hidden until a later state
    // change shows them.
    HideBackLocationButton();
    if (AmbientLightSelectionUI* selector = ambientLightSelector.Get()) selector->Hide();
}

void GameUIManager::OnGameStateChanged() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
        case GameState::Intro:
            // The first play counts as used when the introduction begins, not when it ends. The
            // member covers this run and the stored mark covers later ones, where Awake reads it
            // back, so an introduction broken off halfway is not offered again.
            isFirstTime_ = false;
            RememberIntroductionShown(GetWorld());
            break;
        case GameState::GameTitle:
            HideMenuButtonForIntroduction();
            if (AmbientLightSelectionUI* selector = ambientLightSelector.Get()) selector->Hide();
            HideBackLocationButton();
            break;
        case GameState::Playing:
            // Playing only ever adds the back-location button. Without a back location it is left
            // as it was, and hiding it is up to the title state or an explicit
            // HideBackLocationButton call.
            if (HasBackLocation()) ShowBackLocationButton();
            if (AmbientLightSelectionUI* selector = ambientLightSelector.Get()) selector->Show();
            break;
        case GameState::Paused:
            // Pausing takes away the selector alone; the menu, camera and back-location buttons
            // keep their present visibility.
            if (AmbientLightSelectionUI* selector = ambientLightSelector.Get()) selector->Hide();
            break;
        case GameState::AppStart:
            break;
    }
}

// Looks through the current location for a living back button. A missing navigation controller, a
// missing location and a destroyed button all count as having no way back.
bool GameUIManager::HasBackLocation() const {
    const auto navigation = Navigation::SceneNavigationController::instance();
    const Navigation::LocationNavigationController* location = navigation ? navigation->actualLocation().Get() : nullptr;
    return location != nullptr && location->backLocationNavigationButton.IsAlive();
}

void GameUIManager::OnTapOnPlayButton() {
    if (platform::Ref<GameManager> manager = GameManager::instance()) {
        // The flag is read before the state changes. Entering Intro clears it in
        // OnGameStateChanged, so the first tap gives Intro and a later one gives Playing.
        manager->SetGameState(isFirstTime_ ? GameState::Intro : GameState::Playing);
    }
    PlaySceneSoundClip(&SceneSound::GenericButton);
}

void GameUIManager::OnTapOnHomeButton() {
    // Checked before the sound, so a refused tap is silent as well as without effect.
    if (!PlaySceneTouchInputOn()) return;
    PlaySceneSoundClip(&SceneSound::CloseWindow);
    if (platform::Ref<GameManager> manager = GameManager::instance())
        manager->SetGameState(GameState::GameTitle);
}

void GameUIManager::OnTapOnCameraButton() {
    if (!PlaySceneTouchInputOn()) return;
    PlaySceneSoundClip(&SceneSound::OpenWindow);
    if (CameraGroupController* photo = cameraGroupController.Get()) photo->ShowCameraGroup();
}

void GameUIManager::OnTapOnParentalControlButton() {
    const platform::Ref<UIController> ui = UIController::instance();
    ParentalGate* gate = ui ? ui->parentalGate.Get() : nullptr;
    // The settings are reached only through the gate: without one the tap does nothing, instead of
    // opening the panel directly.
    if (gate == nullptr) return;
    gate->Show("ParentalControl", platform::Callback<>(*this, &GameUIManager::OpenSettings));
}

// Runs later, as the callback given to the parental gate, so it looks the controller and panel up
// afresh instead of relying on what existed at the tap.
void GameUIManager::OpenSettings() {
    const platform::Ref<UIController> ui = UIController::instance();
    if (ParentalControl* panel = ui ? ui->parentalControl().Get() : nullptr) panel->Show();
}

// Touches just the two buttons; GameTitleGroup keeps its state.
void GameUIManager::HideGameTitle() {
    SetActive(MenuButton, true);
    SetActive(cameraButton, true);
}

void GameUIManager::HideMenuButtonForIntroduction() {
    SetActive(MenuButton, false);
    SetActive(cameraButton, false);
}

void GameUIManager::ShowBackLocationButton() {
    SetActive(backLocationButton, true);
}

void GameUIManager::HideBackLocationButton() {
    SetActive(backLocationButton, false);
}

void GameUIManager::ShowGameIntroBars() {
    // The group is activated before the service check, so without tweens the bars still appear, at
    // whatever scale they last had.
    SetActive(GameIntroGroup, true);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    const platform::TweenDef def{.duration = 0.5f, .ease = platform::Ease::InOutQuint};
    if (platform::Node* bar = GameIntroLowerBar.Get())
        tweens->Scale(*bar, platform::Vec3(1.0f), def);
    if (platform::Node* bar = GameIntroUpperBar.Get())
        tweens->Scale(*bar, platform::Vec3(1.0f), def);
}

// Flattens both bars to zero height over the same 0.5 s. The lower bar's tween also serves as the
// clock for what follows, so Playing is requested once, whereas a missing upper bar is simply
// skipped.
void GameUIManager::HideGameIntroBars() {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    const platform::TweenDef def{.duration = 0.5f, .ease = platform::Ease::InOutQuint};
    if (platform::Node* bar = GameIntroUpperBar.Get(); bar != nullptr && tweens != nullptr) {
        tweens->Scale(*bar, {1.0f, 0.0f, 1.0f}, def);
    }
    platform::Node* lower = GameIntroLowerBar.Get();
    if (lower == nullptr || tweens == nullptr) {
        // Without the bar's tween to wait for, play still begins.
        OnIntroBarsHidden();
        return;
    }
    tweens->Scale(*lower, {1.0f, 0.0f, 1.0f}, def)
        .OnComplete(*this, &GameUIManager::OnIntroBarsHidden);
}

// The group may go only now, when the bars have no height left; deactivating it along with the
// start of the tweens would make them vanish at once. Requesting Playing comes last, so its
// subscribers find the bars already gone.
void GameUIManager::OnIntroBarsHidden() {
    SetActive(GameIntroGroup, false);
    if (platform::Ref<GameManager> manager = GameManager::instance())
        manager->SetGameState(GameState::Playing);
}

}  // namespace Kestrova::Quennet
