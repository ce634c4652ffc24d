#pragma once
// The game state machine, the long-lived kits, play-scene replacement behind the curtain, and the
// play scene's per-scene delegate that switches touch input with the state.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/singleton.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/callback.h"
#include "platform/time/routine.h"

namespace platform {
class SceneObject;
class Camera;
class BlurEffect;
class PhysicsRaycaster3D;
class PhysicsRaycaster2D;
}  // namespace platform

namespace KestrovaKit {
class SoundKit;
class LanguageKit;
class AnalyticsKit;
}  // namespace KestrovaKit

namespace Kestrova::Quennet {

class AdBundleLoader;
class GameTitleController;
class Introduction;

/// Where the application is between launch and play.
enum class GameState : std::int32_t {
    AppStart = 0,   ///< the logo sequence runs; no touch input reaches the scene
    Intro = 1,      ///< the first-play introduction runs
    GameTitle = 2,  ///< the title screen is shown over the play scene
    Playing = 3,    ///< normal play; touch input reaches the scene
    Paused = 4,     ///< photo mode is open; no touch input reaches the scene
};

/// The state's name ("Playing"), or "Unknown" for a value outside the enumeration.
std::string_view GameStateName(GameState state);

/// The app's identity data, a data asset.
struct AppDefinition {
    static void Describe(platform::Schema<AppDefinition>& s);
    /// This app's id in the cross-promotion catalogue.
    std::string appNameID;
    /// The app's display name.
    std::string appNameString;
    /// The app's id in the platform's app store.
    std::string appID;
};

/// Holds the game state, the kits and the scene names; lives in the start scene for the whole run.
class GameManager final : public KestrovaKit::Singleton<GameManager> {
public:
    static void Describe(platform::Schema<GameManager>& s);

    void Awake() override;
    void Start() override;

    /// Stores the state, notifies gameStateChanged (even when the state is unchanged) and logs the
    /// change when debugging is allowed.
    void SetGameState(GameState newState);
    /// The current state.
    GameState gameState() const { return gameState_; }
    /// Replaces the play scene behind the curtain. An empty or unknown name is refused with a
    /// warning, so the curtain never closes for a load that cannot happen. Asked for while the
    /// logo still holds the first play scene back, it waits for that one and then replaces it.
    void LoadScene(std::string sceneName);
    /// The scene requested by LoadScene and still waiting for the curtain ("" when none).
    const std::string& newSceneName() const { return newSceneName_; }
    /// The load LoadScene started last (empty before the first).
    const platform::Ref<platform::AsyncOperation>& sceneLoader() const { return sceneLoader_; }

    bool allowDebug = false;
    platform::Ref<KestrovaKit::SoundKit> soundKit;
    platform::Ref<KestrovaKit::AnalyticsKit> analyticsKit;
    platform::Ref<KestrovaKit::LanguageKit> languageKit;
    platform::Ref<AdBundleLoader> adBundleLoader;
    platform::Asset<AppDefinition> appDefinition;
    platform::Ref<platform::SceneObject> userInterface;
    platform::Ref<platform::SceneObject> kestrovaIntro;
    std::string firstSceneName;
    /// Invoked after every state change; subscribers read gameState() in their handler. A
    /// subscription ends with its owner.
    platform::CallbackList<> gameStateChanged;

    /// Tween capacity raised on the first frame.
    static constexpr int kTweenCapacity = 500;
    static constexpr int kSequenceCapacity = 50;

private:
    void AfterCurtainShow();
    /// True while the intro's first play scene is loading or held back behind the logo.
    bool FirstLoadPending() const;
    platform::Routine LoadSceneRoutine();

    GameState gameState_ = GameState::AppStart;
    std::string newSceneName_;
    platform::Ref<platform::AsyncOperation> sceneLoader_;
};

/// The play scene's delegate: switches the touch ray casters with the game state and shows the
/// title screen or the introduction.
class GameDelegate final : public KestrovaKit::Singleton<GameDelegate> {
public:
    static void Describe(platform::Schema<GameDelegate>& s);

    void Start() override;

    /// Plays the generic button sound on the effects channel.
    void PlayGame();
    /// Does nothing; kept for bindings in scene data.
    void OnGameStartedAfterIntroduction() {}
    /// Applies GameManager's current state.
    void OnGameStateChanged();

    platform::Ref<GameTitleController> GameTitle;
    platform::Ref<platform::PhysicsRaycaster3D> touchRaycaster;
    platform::Ref<platform::PhysicsRaycaster2D> touchRaycaster2D;
    platform::Ref<platform::Camera> mainCamera;
    platform::Ref<platform::BlurEffect> mainCameraBlur;
    /// Reserved message ids; nothing posts them.
    static constexpr int kMessageLocationChanged = 50001;
    static constexpr int kMessageLocationFinishedTransition = 50002;
    /// Global drag permission; a drag event received while false cancels that drag.
    bool allowDrag = true;
    /// The first-play introduction on the same object, found on the first frame.
    platform::Ref<Introduction> introduction;

private:
    void SetTouchInput(bool enabled);
    void DeactivateTitle();
};

/// Starts loading a scene additively on its first frame, without waiting for it.
class LoadSceneOnStart final : public platform::Component {
public:
    static void Describe(platform::Schema<LoadSceneOnStart>& s);
    void Start() override;
    std::string sceneName;
};

/// Holds the global time scale at Speed, every frame.
class TimeSpeed final : public platform::Component {
public:
    static void Describe(platform::Schema<TimeSpeed>& s);
    void Start() override;
    void Update() override;
    float Speed = 0.5f;
};

}  // namespace Kestrova::Quennet

namespace platform {
template <>
struct EnumNames<Kestrova::Quennet::GameState> {
    static constexpr std::array<std::pair<std::string_view, int>, 5> values{
        {{"AppStart", 0}, {"Intro", 1}, {"GameTitle", 2}, {"Playing", 3}, {"Paused", 4}}};
};
}  // namespace platform
