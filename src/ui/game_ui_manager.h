#pragma once
// The screen buttons over the play scene: play, home, the back-location button and the
// introduction's letterbox bars. This first form covers what the start-up and the title need.
#include "core/singleton.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

class AmbientLightSelectionUI;

/// The in-game interface of a play scene.
class GameUIManager final : public KestrovaKit::Singleton<GameUIManager> {
public:
    static void Describe(platform::Schema<GameUIManager>& s);

    /// Hides the menu and camera buttons and both groups.
    void Awake() override;
    /// Subscribes to the game state, applies it once and hides the back-location button.
    void Start() override;

    /// Intro on the first tap since the play scene was loaded, Playing on every later one.
    void OnTapOnPlayButton();
    /// Back to the title; only while touch input is on.
    void OnTapOnHomeButton();
    /// Shows the menu and camera buttons.
    void HideGameTitle();
    /// Hides the menu and camera buttons.
    void HideMenuButtonForIntroduction();
    void ShowBackLocationButton();
    void HideBackLocationButton();
    /// Shows the letterbox bars (scaling their height to 1 over 0.5 s).
    void ShowGameIntroBars();
    /// Hides the letterbox bars, then sets Playing.
    void HideGameIntroBars();
    /// False once the introduction has started since the play scene was loaded.
    bool isFirstTime() const { return isFirstTime_; }

    platform::Ref<platform::SceneObject> MenuButton;
    platform::Ref<platform::SceneObject> cameraButton;
    platform::Ref<platform::SceneObject> GameTitleGroup;
    platform::Ref<platform::SceneObject> GameIntroGroup;
    platform::Ref<platform::Node> GameIntroLowerBar;
    platform::Ref<platform::Node> GameIntroUpperBar;
    platform::Ref<platform::SceneObject> backLocationButton;
    platform::Ref<AmbientLightSelectionUI> ambientLightSelector;

private:
    void OnGameStateChanged();
    void OnIntroBarsHidden();
    static void SetActive(const platform::Ref<platform::SceneObject>& object, bool active);

    bool isFirstTime_ = true;
};

}  // namespace Kestrova::Quennet
