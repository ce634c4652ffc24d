#pragma once
// The screen buttons over the play scene: play, home, camera, settings, the back-location button
// and the introduction's letterbox bars.
#include "core/singleton.h"
#include "platform/data/registry.h"

namespace Kestrova::Quennet {

class AmbientLightSelectionUI;
class CameraGroupController;
class CharacterSelectionDock;

/// The in-game interface of a play scene.
class GameUIManager final : public KestrovaKit::Singleton<GameUIManager> {
public:
    static void Describe(platform::Schema<GameUIManager>& s);

    /// Hides the menu and camera buttons and both groups.
    void Awake() override;
    /// Subscribes to the game state, applies it once and hides the back-location button.
    void Start() override;

    /// Intro on the first tap of the first play on this device, Playing on every later one.
    void OnTapOnPlayButton();
    /// Back to the title; only while touch input is on (no move between places is running).
    void OnTapOnHomeButton();
    /// Photo mode, with the open sound; only while touch input is on.
    void OnTapOnCameraButton();
    /// The parental gate, with the settings panel behind it.
    void OnTapOnParentalControlButton();
    /// Shows the menu and camera buttons.
    void HideGameTitle();
    /// Hides the menu and camera buttons.
    void HideMenuButtonForIntroduction();
    /// Shows or hides the back-location button.
    void ShowBackLocationButton();
    void HideBackLocationButton();
    /// Shows the letterbox bars (scaling their height to 1 over 0.5 s).
    void ShowGameIntroBars();
    /// Hides the letterbox bars, then sets Playing.
    void HideGameIntroBars();
    /// False once the introduction has started, in this run or an earlier one.
    bool isFirstTime() const { return isFirstTime_; }

    platform::Ref<platform::SceneObject> MenuButton;
    platform::Ref<platform::SceneObject> cameraButton;
    platform::Ref<platform::SceneObject> GameTitleGroup;
    platform::Ref<platform::SceneObject> GameIntroGroup;
    platform::Ref<platform::Node> GameIntroLowerBar;
    platform::Ref<platform::Node> GameIntroUpperBar;
    platform::Ref<CameraGroupController> cameraGroupController;
    platform::Ref<platform::SceneObject> backLocationButton;
    platform::Ref<AmbientLightSelectionUI> ambientLightSelector;
    /// The scene's character dock; its buttons register there.
    platform::Ref<CharacterSelectionDock> characterSelectionDock;

private:
    void OnGameStateChanged();
    void OnIntroBarsHidden();
    static void SetActive(const platform::Ref<platform::SceneObject>& object, bool active);
    void OpenSettings();
    bool HasBackLocation() const;

    bool isFirstTime_ = true;
};

}  // namespace Kestrova::Quennet
