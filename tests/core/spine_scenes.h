#pragma once
// Small start and play scenes in text for the spine's tests.
#include <string>

namespace Kestrova::Quennet::testing {

/// The start scene's manager, kits, interface with its curtain, and an (inactive) intro root.
/// allowDebug and firstSceneName are spliced in. The manager comes last: text built into a running
/// scene activates its roots one by one, and the manager activates the two roots before it.
inline std::string StartSceneText(bool allowDebug = false, const std::string& firstSceneName = "") {
    return R"({"objects": [
  {"name": "Kit", "components": [{"type": "SoundKit", "debugSoundKit": true},
    {"type": "LanguageKit", "debugLanguageKit": true}, {"type": "AdBundleLoader", "debugAdBundleLoader": true}]},
  {"name": "Interface", "active": false,
   "components": [{"type": "UIController", "curtain": "Interface/Curtain", "debugUIController": true}],
   "children": [{"name": "Curtain", "components": [{"type": "KestrovaCurtain", "curtainRootGroup": "Interface/Curtain/Root"}],
                 "children": [{"name": "Root"}]}]},
  {"name": "IntroRoot", "active": false},
  {"name": "Manager", "components": [{"type": "GameManager", "allowDebug": )" +
           std::string(allowDebug ? "true" : "false") + R"(, "firstSceneName": ")" + firstSceneName + R"(",
    "soundKit": "Kit", "languageKit": "Kit", "adBundleLoader": "Kit",
    "userInterface": "Interface", "kestrovaIntro": "IntroRoot"}]}
]})";
}

/// A play scene with the delegate, the interface manager, the title and the scene sounds.
inline std::string PlaySceneText() {
    return R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster3D"}, {"type": "PhysicsRaycaster2D"},
                                    {"type": "BlurEffect", "enabled": false}]},
  {"name": "Game", "components": [
    {"type": "GameDelegate", "GameTitle": "Title", "touchRaycaster": "Camera", "touchRaycaster2D": "Camera",
     "mainCamera": "Camera", "mainCameraBlur": "Camera"},
    {"type": "GameUIManager", "MenuButton": "Menu", "cameraButton": "CameraButton"},
    {"type": "SceneSound", "GenericButton": "sounds/GenericButton.wav", "CloseWindow": "sounds/CloseWindow.wav",
     "OpenWindow": "sounds/OpenWindow.wav",
     "backgroundMusics": ["sounds/music/Music1.wav", "sounds/music/Music2.wav", "sounds/music/Music3.wav"]}]},
  {"name": "Title", "components": [{"type": "GameTitleController"}]},
  {"name": "Menu"},
  {"name": "CameraButton"}
]})";
}

}  // namespace Kestrova::Quennet::testing
