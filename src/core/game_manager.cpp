/*
 * Runs the application's state and the replacement of play scenes. GameManager stores the state
 * and notifies its subscribers; GameDelegate is one of them and answers by switching the ray
 * casters, the title screen and the introduction. A scene change goes from LoadScene through the
 * curtain to AfterCurtainShow, which starts LoadSceneRoutine; the name travels between them in
 * newSceneName_. The routine waits for the intro's own load, unloads the old play scene, starts
 * the new one and lets the curtain open. Two small components at the end load a scene at start and
 * hold the time scale.
 */
#include "core/game_manager.h"

#include "core/analytics_kit.h"
#include "core/language_kit.h"
#include "core/scene_sound.h"
#include "core/sound_kit.h"
#include "platform/device/device_service.h"
#include "platform/input/raycasters.h"
#include "platform/render/camera.h"
#include "platform/render/post_effects.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "ui/ad_bundle_loader.h"
#include "ui/game_title_controller.h"
#include "ui/game_ui_manager.h"
#include "ui/intro.h"
#include "ui/introduction.h"
#include "ui/kestrova_curtain.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {

std::string_view GameStateName(GameState state) {
    // Searches the same name table that EnumNames offers for GameState, so a new state needs an
    // entry there or it is reported as "Unknown".
    for (const auto& [name, value] : platform::EnumNames<GameState>::values) {
        if (value == static_cast<int>(state)) return name;
    }
    return "Unknown";
}

void AppDefinition::Describe(platform::Schema<AppDefinition>& s) {
    s.Field("appNameID", &AppDefinition::appNameID, "this app's id in the cross-promotion catalogue");
    s.Field("appNameString", &AppDefinition::appNameString, "the app's display name");
    s.Field("appID", &AppDefinition::appID, "the app's id in the platform's app store");
}

// --- GameManager ------------------------------------------------------------------------------

void GameManager::Describe(platform::Schema<GameManager>& s) {
    s.Field("allowDebug", &GameManager::allowDebug, "master switch for the debug lines of every kit");
    s.Field("soundKit", &GameManager::soundKit, "the audio channel manager");
    s.Field("analyticsKit", &GameManager::analyticsKit, "analytics events");
    s.Field("languageKit", &GameManager::languageKit, "the current language");
    s.Field("adBundleLoader", &GameManager::adBundleLoader, "the cross-promotion catalogue loader");
    s.Field("appDefinition", &GameManager::appDefinition, "the app's identity data");
    s.Field("userInterface", &GameManager::userInterface, "root of the start scene's interface; activated at creation");
    s.Field("kestrovaIntro", &GameManager::kestrovaIntro, "root of the logo sequence; activated at creation");
    s.Field("firstSceneName", &GameManager::firstSceneName, "name of the play scene the intro loads");
    s.Method("LoadScene", &GameManager::LoadScene);
}

// The device's request is read before the early return because it can raise allowDebug. The kits'
// flags are only ever cleared here: with allowDebug on, each kit keeps the flag it already had.
void GameManager::Awake() {
    if (platform::SceneObject* ui = userInterface.Get()) ui->SetActive(true);
    if (platform::SceneObject* intro = kestrovaIntro.Get()) intro->SetActive(true);
    // A bug report's run (dovrel --debug) turns the debug lines on whatever the scene says.
    if (auto* device = GetWorld().Service<platform::DeviceService>();
        device != nullptr && device->Info().DebugLinesRequested()) {
        allowDebug = true;
    }
    if (allowDebug) return;
    if (KestrovaKit::SoundKit* kit = soundKit.Get()) kit->debugSoundKit = false;
    if (KestrovaKit::LanguageKit* kit = languageKit.Get()) kit->debugLanguageKit = false;
    if (AdBundleLoader* loader = adBundleLoader.Get()) loader->debugAdBundleLoader = false;
}

void GameManager::Start() {
    if (!allowDebug) {
        if (platform::Ref<UIController> ui = UIController::instance()) ui->debugUIController = false;
    }
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) tweens->SetCapacity(kTweenCapacity, kSequenceCapacity);
}

void GameManager::SetGameState(GameState newState) {
    // Stored before the callbacks run, because handlers take no argument and read gameState()
    // themselves. A handler that sets another state nests inside this call, and the log below
    // still names the state this call was given.
    gameState_ = newState;
    if (!gameStateChanged.Empty()) gameStateChanged.Invoke();
    if (allowDebug) {
        platform::Log::Info("<color=green>Game State Changed : " + std::string(GameStateName(newState)) + "</color>",
                            &Object());
    }
}

void GameManager::LoadScene(std::string sceneName) {
    // A name that cannot load would leave the screen covered for good, so it never closes the curtain.
    if (sceneName.empty() || GetWorld().Scenes().BuildIndexOf(sceneName) < 0) {
        platform::Log::Warning("GameManager.LoadScene: \"" + sceneName +
                                   "\" is not in the scene list (assets/scenes.json); nothing is loaded",
                               &Object());
        return;
    }
    const platform::Ref<UIController> ui = UIController::instance();
    KestrovaCurtain* curtain = ui ? ui->curtain.Get() : nullptr;
    // Set before either path below, since AfterCurtainShow takes no argument and finds the scene
    // to load in this member. Without a curtain it is called at once.
    newSceneName_ = std::move(sceneName);
    if (curtain == nullptr) {
        AfterCurtainShow();
        return;
    }
    curtain->Show(platform::Callback<>(*this, &GameManager::AfterCurtainShow));
}

void GameManager::AfterCurtainShow() {
    // With no name waiting, a callback from the curtain starts no routine.
    if (newSceneName_.empty()) return;
    platform::StartRoutine(*this, &GameManager::LoadSceneRoutine);
}

// Follows the chain from intro object to Intro component to its load operation. A missing link
// counts as nothing pending, so LoadSceneRoutine goes on without waiting.
bool GameManager::FirstLoadPending() const {
    const platform::SceneObject* introObject = kestrovaIntro.Get();
    const platform::Ref<Intro> intro = introObject != nullptr ? introObject->GetComponent<Intro>() : platform::Ref<Intro>();
    const platform::AsyncOperation* load = intro ? intro->sceneLoader().Get() : nullptr;
    return load != nullptr && !load->Done();
}

platform::Routine GameManager::LoadSceneRoutine() {
    // The intro's first play scene may still be held back behind the logo: it comes first and is
    // then replaced like any other, so there is never a second play scene.
    const platform::WaitUntil firstLoadDone{[this] { return !FirstLoadPending(); }};
    co_await firstLoadDone;
    platform::SceneManager& scenes = GetWorld().Scenes();
    // Only a play scene is unloaded: when the last loaded scene is the start scene, this only loads.
    const auto& loaded = scenes.LoadedScenes();
    // The last entry is compared with the scene that holds this manager. With start and play
    // scenes loaded, the play scene is unloaded; with the start scene alone, nothing is, and this
    // manager survives.
    if (!loaded.empty() && loaded.back() != &Object().GetScene()) {
        const platform::Ref<platform::AsyncOperation> unload = scenes.UnloadSceneAsync(loaded.back()->BuildIndex());
        // Waiting here finishes the unload before the new load begins, so the two play scenes do
        // not overlap.
        co_await platform::WaitUntilDone(unload);
    }
    // The load is started with false and released later: the curtain receives the operation
    // through Hide, and without a curtain the branch below calls AllowSceneActivation itself. If
    // neither happened, the final wait could hang on a scene held back.
    sceneLoader_ = scenes.LoadSceneAsync(newSceneName_, false);
    const platform::Ref<UIController> ui = UIController::instance();
    if (KestrovaCurtain* curtain = ui ? ui->curtain.Get() : nullptr) {
        curtain->Hide(sceneLoader_);
    } else if (platform::AsyncOperation* loader = sceneLoader_.Get()) {
        loader->AllowSceneActivation();
    }
    // Cleared only after LoadSceneAsync has been given the name; from here newSceneName() reports
    // that nothing is waiting.
    newSceneName_.clear();
    co_await platform::WaitUntilDone(sceneLoader_);
}

// --- GameDelegate -----------------------------------------------------------------------------

void GameDelegate::Describe(platform::Schema<GameDelegate>& s) {
    s.Field("GameTitle", &GameDelegate::GameTitle, "the title screen");
    s.Field("touchRaycaster", &GameDelegate::touchRaycaster, "routes touches to the play scene's colliders; on while touch input is on");
    s.Field("touchRaycaster2D", &GameDelegate::touchRaycaster2D, "the same for 2D colliders");
    s.Field("mainCamera", &GameDelegate::mainCamera, "the play scene's main camera");
    s.Field("mainCameraBlur", &GameDelegate::mainCameraBlur, "the main camera's blur, handed to UIController for popups");
    s.Field("allowDrag", &GameDelegate::allowDrag, "global drag permission");
    s.Method("PlayGame", &GameDelegate::PlayGame);
    s.Method("OnGameStartedAfterIntroduction", &GameDelegate::OnGameStartedAfterIntroduction);
}

// The order matters. The introduction is looked up before OnGameStateChanged is called, because
// the Intro state uses it. That direct call applies a state set before this delegate subscribed,
// which would otherwise go unnoticed until the next change.
void GameDelegate::Start() {
    if (platform::Ref<UIController> ui = UIController::instance()) ui->AddCameraBlur(mainCameraBlur);
    if (platform::Ref<GameManager> manager = GameManager::instance()) {
        manager->gameStateChanged.Subscribe(*this, &GameDelegate::OnGameStateChanged);
    }
    // Hidden whatever the state; if the state is GameTitle, the call at the end shows it again.
    DeactivateTitle();
    introduction = Object().GetComponent<Introduction>();
    OnGameStateChanged();
}

void GameDelegate::SetTouchInput(bool enabled) {
    if (platform::PhysicsRaycaster3D* caster = touchRaycaster.Get()) caster->SetEnabled(enabled);
    if (platform::PhysicsRaycaster2D* caster = touchRaycaster2D.Get()) caster->SetEnabled(enabled);
}

void GameDelegate::DeactivateTitle() {
    if (GameTitleController* title = GameTitle.Get()) title->Object().SetActive(false);
}

// Reads the state from the manager, so it serves both as the subscriber and as the first call from
// Start. Since SetGameState also notifies when the state is unchanged, a repeated Intro or
// GameTitle runs its Show call again.
void GameDelegate::OnGameStateChanged() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (!manager) return;
    switch (manager->gameState()) {
        case GameState::AppStart:
        // Pausing leaves the title as it is and only turns touch off.
        case GameState::Paused:
            SetTouchInput(false);
            break;
        case GameState::Intro:
            SetTouchInput(false);
            DeactivateTitle();
            if (Introduction* intro = introduction.Get()) intro->ShowIntroduction();
            break;
        case GameState::GameTitle:
            SetTouchInput(false);
            if (GameTitleController* title = GameTitle.Get()) title->Show();
            break;
        case GameState::Playing:
            DeactivateTitle();
            // The only state that turns the ray casters on; the other four turn them off.
            SetTouchInput(true);
            if (platform::Ref<GameUIManager> ui = GameUIManager::instance()) ui->HideGameTitle();
            break;
    }
}

void GameDelegate::PlayGame() {
    const platform::Ref<GameManager> manager = GameManager::instance();
    const platform::Ref<SceneSound> sounds = SceneSound::instance();
    if (!manager || !manager->soundKit || !sounds) return;
    manager->soundKit->PlayClip(sounds->GenericButton, KestrovaKit::SoundKitChannel::SFX_CHANNEL);
}

// --- LoadSceneOnStart, TimeSpeed --------------------------------------------------------------

void LoadSceneOnStart::Describe(platform::Schema<LoadSceneOnStart>& s) {
    s.Field("sceneName", &LoadSceneOnStart::sceneName, "the scene loaded additively on the first frame");
}

// The returned operation is dropped, so nothing here follows the load's progress or its end.
void LoadSceneOnStart::Start() { GetWorld().Scenes().LoadSceneAsync(sceneName, true); }

void TimeSpeed::Describe(platform::Schema<TimeSpeed>& s) {
    s.Field("Speed", &TimeSpeed::Speed, "the global time scale held every frame");
}

void TimeSpeed::Start() { GetWorld().SetTimeScale(Speed); }

// Written again every frame, so a time scale set elsewhere lasts only until the next update, and a
// changed Speed takes effect without a restart.
void TimeSpeed::Update() { GetWorld().SetTimeScale(Speed); }

}  // namespace Kestrova::Quennet
