/*
 * Fills a component registry with the game's component classes, family by family. The core and UI
 * families are listed here; the others are added by the function that each family supplies. One
 * public overload takes the registry, and the other finds it through the current world and passes
 * it on. The GameManager entry doubles as the mark that a registry is already filled, so a second
 * call on the same registry returns at once.
 */
#include "game_components.h"

#include "camera/camera_components.h"
#include "characters/character_components.h"
#include "city/city_components.h"
#include "core/analytics_kit.h"
#include "core/effects_controller.h"
#include "core/game_manager.h"
#include "core/language_kit.h"
#include "core/scene_sound.h"
#include "core/sound_kit.h"
#include "dock/dock_components.h"
#include "interaction/interaction_components.h"
#include "navigation/navigation_components.h"
#include "places/places_components.h"
#include "platform/data/scene_data.h"
#include "platform/scene/world.h"
#include "ui/ad_bundle_loader.h"
#include "ui/android_button_controller.h"
#include "ui/button_feedback.h"
#include "ui/game_title_controller.h"
#include "ui/game_ui_manager.h"
#include "ui/intro.h"
#include "ui/info_window.h"
#include "ui/introduction.h"
#include "ui/kestrova_curtain.h"
#include "ui/loading_window.h"
#include "ui/more_apps_popup.h"
#include "ui/parental_control.h"
#include "ui/parental_gate.h"
#include "ui/rate_this_app.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {

namespace {
void RegisterCoreComponents(platform::Registry& r) {
    // RegisterGameComponents looks this exact name up to tell whether a registry is filled. If it
    // is renamed here, the lookup there must change too, or each further call adds everything
    // again.
    r.Add<GameManager>("GameManager");
    r.Add<GameDelegate>("GameDelegate");
    r.Add<LoadSceneOnStart>("LoadSceneOnStart");
    r.Add<TimeSpeed>("TimeSpeed");
    r.Add<KestrovaKit::SoundKit>("SoundKit");
    r.Add<SceneSound>("SceneSound");
    r.Add<KestrovaKit::LanguageKit>("LanguageKit");
    r.Add<KestrovaKit::ChangeTextWithLanguage>("ChangeTextWithLanguage");
    r.Add<KestrovaKit::ChangeImageWithLanguage>("ChangeImageWithLanguage");
    r.Add<KestrovaKit::AnalyticsKit>("AnalyticsKit");
    r.Add<EffectsController>("EffectsController");
}

void RegisterUiComponents(platform::Registry& r) {
    r.Add<UIController>("UIController");
    r.Add<KestrovaCurtain>("KestrovaCurtain");
    r.Add<Intro>("Intro");
    r.Add<GameUIManager>("GameUIManager");
    r.Add<GameTitleController>("GameTitleController");
    r.Add<Introduction>("Introduction");
    r.Add<CameraIntroHelper>("CameraIntroHelper");
    r.Add<AdBundleLoader>("AdBundleLoader");
    r.Add<InfoWindow>("InfoWindow");
    r.Add<LoadingWindow>("LoadingWindow");
    r.Add<ParentalGate>("ParentalGate");
    r.Add<ParentalControl>("ParentalControl");
    r.Add<RateThisApp>("RateThisApp");
    r.Add<MoreAppsPopup>("MoreAppsPopup");
    r.Add<FullScreenPopup>("FullScreenPopup");
    r.Add<AndroidButtonController>("AndroidButtonController");
    r.Add<ButtonFeedback>("ButtonFeedback");
    r.Add<AnimateUI_UV>("AnimateUI_UV");
    r.Add<OscillateAlpha>("OscillateAlpha");
    r.Add<DestroyOnAndroid>("DestroyOnAndroid");
}
}  // namespace

void RegisterGameComponents(platform::Registry& registry) {
    // A registry that already holds GameManager is left as it is, whoever added it. Code that adds
    // GameManager by itself beforehand therefore keeps all the other families out.
    if (registry.Find("GameManager") != nullptr) return;
    RegisterCoreComponents(registry);
    RegisterInteractionComponents(registry);
    RegisterCharacterComponents(registry);
    RegisterNavigationComponents(registry);
    RegisterDockComponents(registry);
    RegisterCameraComponents(registry);
    RegisterPlacesComponents(registry);
    RegisterCityComponents(registry);
    RegisterUiComponents(registry);
}

void RegisterGameComponents() {
    platform::World* world = platform::World::Current();
    // Either step can come up empty: with no current world, or a world without scene data, data
    // stays null and the call ends with nothing registered and no message.
    platform::SceneData* data = world != nullptr ? platform::SceneData::Of(*world) : nullptr;
    if (data != nullptr) RegisterGameComponents(data->Components());
}

}  // namespace Kestrova::Quennet
