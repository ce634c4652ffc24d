// The shipped street and home, played as the game plays them: every way between the places, tapped
// where it shows, leads where it says and gives input back, only the place and what is seen from it
// stay active, and every prop that answers a tap answers with a sound.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "interaction/shipped_play_scene.h"
#include "navigation/location_navigation_button.h"
#include "navigation/navigation_button.h"
#include "places/tap_reaction.h"
#include "platform/audio/audio_service.h"
#include "platform/canvas/graphic.h"
#include "platform/input/raycasters.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

using Kestrova::Quennet::testing::ShippedPlayScene;

using ShippedPlaces = ShippedPlayScene;

TEST(ShippedPlacesTest, EveryWayBetweenThePlacesLeadsWhereItSaysAndGivesInputBack) {
    ShippedPlaces game;
    ASSERT_NE(game.play, nullptr);
    struct Way {
        const char* button;
        const char* arrivesIn;
    };
    const Way ways[] = {
        {"Home/LivingRoom/Kitchen Doorway", "Kitchen"},
        {"Kitchen/Navigation/To Living Room", "Home"},
        {"Home/LivingRoom/Stairs", "Bedroom"},
        {"Bedroom/Bathroom Door", "Bathroom"},
        {"Bathroom/Navigation/Leave Bathroom", "Bedroom"},
        {"Bedroom/Bathroom Door", "Bathroom"},
        {"Bathroom/Navigation/To Bedroom", "Bedroom"},
        {"Bedroom/Navigation/Stairs Down", "Home"},
        {"Home/LivingRoom/Front Door", "Street"},
        {"Street/Navigation/East Corner", "Street"},
        {"Street/Navigation/West Corner", "Street"},
        {"Street/Near Side/Home/Home Door", "Home"},
    };
    const std::vector<platform::Ref<LocationNavigationController>> locations = game.All<LocationNavigationController>();
    for (const Way& way : ways) {
        game.Take(way.button);
        const LocationNavigationController& here = *game.Navigation().actualLocation();
        EXPECT_EQ(here.Object().Name(), way.arrivesIn) << way.button;
        EXPECT_TRUE(GameDelegate::instance()->touchRaycaster->Enabled()) << way.button;
        EXPECT_NEAR(game.Navigation().locationCurtain->Alpha(), 0.0f, 1e-3f) << way.button;
        EXPECT_EQ(GameUIManager::instance()->backLocationButton->ActiveSelf(), static_cast<bool>(here.backLocationNavigationButton))
            << way.button;
        for (const platform::Ref<LocationNavigationController>& location : locations) {
            bool seen = location.Get() == &here;
            for (const platform::Ref<LocationNavigationController>& visible : here.visibleLocations) {
                seen = seen || visible == location;
            }
            EXPECT_EQ(location->Object().ActiveInHierarchy(), seen) << location->Object().Name() << " after " << way.button;
        }
    }
    EXPECT_EQ(game.world.LogSink().Count(" needs "), 0) << "a step or transition lacks a setting";
}

TEST(ShippedPlacesTest, EveryPropThatAnswersATapAnswersWithASound) {
    ShippedPlaces game;
    ASSERT_NE(game.play, nullptr);
    const std::vector<platform::Ref<TapReaction>> props = game.All<TapReaction>();
    EXPECT_GE(props.size(), 30u);
    platform::RecordingAudioBackend& recorder = *game.world->Service<platform::AudioService>()->Recorder();
    for (const platform::Ref<TapReaction>& prop : props) {
        const std::size_t before = recorder.Plays().size();
        prop->TriggerTapReaction(nullptr);
        game.world.StepSeconds(0.7);
        EXPECT_GT(recorder.Plays().size(), before) << prop->Object().Path() << " answered without a sound";
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
