/*
 * Provides the interface shell as one JSON text, which test fixtures load into a world and then
 * step once to wake. Components refer to each other by object path, so the manager reaches the
 * kits through Kit and the controller through Interface, and the controller in turn reaches its
 * popups, curtain and background through paths below Interface. The interface and the intro root
 * start inactive. Tests then look up the same paths to drive popups and read their state, so an
 * object's name is shared between this text, its own references and the tests.
 */
#pragma once
// A start scene with the whole interface shell in text: the kits, the controller with its
// background, the information and loading windows, the parental gate, the settings panel, two
// plain popups and the back-key watcher.
#include <string>

namespace Kestrova::Quennet::testing {

/// The shell's start scene. The manager comes last (it activates the interface root before it).
inline std::string ShellStartSceneText() {
    // The raw literal ends at the first closing parenthesis followed by a double quote, so no
    // value may contain that pair. Renaming an object means changing each path that runs through
    // it, for example codeLabel1 when Panel under Gate is renamed. Clip file names matter too,
    // because tests count sounds by looking for OpenWindow or CloseWindow inside them. Rate and
    // MoreApps carry just a UIGroup and their own component, which is enough for stacking; the
    // rating test loads a scene with labels and stars of its own. Background starts inactive and
    // fully transparent, the state it returns to when the last popup closes.
    return R"({"objects": [
  {"name": "Kit", "components": [{"type": "SoundKit"}, {"type": "LanguageKit"}, {"type": "AnalyticsKit"},
                                 {"type": "AdBundleLoader"}]},
  {"name": "Interface", "active": false,
   "components": [{"type": "UIController", "curtain": "Interface/Curtain",
     "openWindowClip": "sounds/OpenWindow.wav", "closeWindowClip": "sounds/CloseWindow.wav",
     "parentalGateWrongButtonClip": "sounds/ParentalGateWrongButton.wav",
     "parentalGateSuccessClip": "sounds/ParentalGateSuccess.wav", "genericButton": "sounds/GenericButton.wav",
     "background": "Interface/Background", "parentalGate": "Interface/Gate", "rateThisApp": "Interface/Rate",
     "infoTextWindow": "Interface/Info", "loadingWindow": "Interface/Loading",
     "moreAppsPopupLandscape": "Interface/MoreApps", "parentalControlLandscape": "Interface/Settings"},
     {"type": "AndroidButtonController", "quitGameTitle": "texts/quit_title.json",
      "quitGameQuestion": "texts/quit_question.json", "quitGameAffirmative": "texts/quit_yes.json",
      "quitGameNegative": "texts/quit_no.json"}],
   "children": [
     {"name": "Background", "active": false, "components": [{"type": "Image", "color": "#00000000"}]},
     {"name": "Curtain", "components": [{"type": "KestrovaCurtain", "curtainRootGroup": "Interface/Curtain/Root"}],
      "children": [{"name": "Root"}]},
     {"name": "Info", "components": [{"type": "UIGroup"}, {"type": "InfoWindow", "titleLabel": "Interface/Info/Title",
        "infoLabel": "Interface/Info/Text", "neutralButton": "Interface/Info/Left",
        "neutralButtonLabel": "Interface/Info/Left/Label", "positiveButton": "Interface/Info/Right",
        "positiveButtonLabel": "Interface/Info/Right/Label"}],
      "children": [{"name": "Title", "components": [{"type": "Text"}]}, {"name": "Text", "components": [{"type": "Text"}]},
        {"name": "Left", "transform": {"position": [5, -120, 3]}, "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
        {"name": "Right", "transform": {"position": [5, -120, 3]}, "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]},
     {"name": "Loading", "components": [{"type": "UIGroup"}, {"type": "LoadingWindow", "background": "Interface/Loading/Dim",
        "gear1": "Interface/Loading/Gear1", "gear2": "Interface/Loading/Gear2", "gear3": "Interface/Loading/Gear3"}],
      "children": [{"name": "Dim", "components": [{"type": "Image", "color": "#2B3A6700"}]},
        {"name": "Gear1"}, {"name": "Gear2"}, {"name": "Gear3"}]},
     {"name": "Gate", "components": [{"type": "UIGroup"}, {"type": "ParentalGate",
        "parentalGateCanvasGroup": "Interface/Gate/Panel", "codeLabel1": "Interface/Gate/Panel/D1",
        "codeLabel2": "Interface/Gate/Panel/D2", "codeLabel3": "Interface/Gate/Panel/D3",
        "codeLabel4": "Interface/Gate/Panel/D4"}],
      "children": [{"name": "Panel", "components": [{"type": "UIGroup"}], "children": [
        {"name": "D1", "components": [{"type": "Text"}]}, {"name": "D2", "components": [{"type": "Text"}]},
        {"name": "D3", "components": [{"type": "Text"}]}, {"name": "D4", "components": [{"type": "Text"}]}]}]},
     {"name": "Settings", "components": [{"type": "UIGroup"}, {"type": "ParentalControl",
        "soundPreferenceBackground": "Interface/Settings/SoundTrack", "soundPreferenceKnob": "Interface/Settings/SoundTrack/Knob",
        "musicPreferenceBackground": "Interface/Settings/MusicTrack", "musicPreferenceKnob": "Interface/Settings/MusicTrack/Knob",
        "rateButton": "Interface/Settings/Rate",
        "supportAddress": "https://support.example.org/dovrel", "newsletterAddress": "https://news.example.org/signup",
        "facebookAppLink": "https://social.example.org/app/dovrel", "facebookAddress": "https://social.example.org/dovrel",
        "twitterAddress": "https://chirp.example.org/dovrel", "youtubeAddress": "https://video.example.org/dovrel"}],
      "children": [{"name": "SoundTrack", "components": [{"type": "Image"}], "children": [{"name": "Knob"}]},
        {"name": "MusicTrack", "components": [{"type": "Image"}], "children": [{"name": "Knob"}]},
        {"name": "Rate"},
        {"name": "Language", "components": [{"type": "Text"}, {"type": "ChangeTextWithLanguage",
          "localizedTextCollection": "texts/settings_language_name.json"}]}]},
     {"name": "Rate", "components": [{"type": "UIGroup"}, {"type": "RateThisApp"}]},
     {"name": "MoreApps", "components": [{"type": "UIGroup"}, {"type": "MoreAppsPopup"}]}]},
  {"name": "IntroRoot", "active": false},
  {"name": "Manager", "components": [{"type": "GameManager", "soundKit": "Kit", "languageKit": "Kit",
    "analyticsKit": "Kit", "adBundleLoader": "Kit", "appDefinition": "data/app_definition.json",
    "userInterface": "Interface", "kestrovaIntro": "IntroRoot"}]}
]})";
}

}  // namespace Kestrova::Quennet::testing
