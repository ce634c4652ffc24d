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

struct ShippedPlaces : ShippedPlayScene {
    platform::SceneObject& Find(const std::string& path) {
        platform::SceneObject* found = play != nullptr ? play->FindByPath(path) : nullptr;
        if (found == nullptr) {
            ADD_FAILURE() << "no object at " << path;
            return world.Spawn("Missing " + path);
        }
        return *found;
    }
    SceneNavigationController& Navigation() { return *SceneNavigationController::instance(); }

    /// Where on screen a touch lands on the object at path first: of points spread over its
    /// collider, the first (from the middle out) where nothing else is in the way; nullopt if none.
    std::optional<platform::Vec2> TouchPointOf(const std::string& path) {
        platform::SceneObject& button = Find(path);
        const platform::Ref<platform::Collider> collider = button.GetComponent<platform::Collider>();
        if (!collider) return std::nullopt;
        const platform::WorldBounds bounds = collider->Bounds();
        const platform::Vec3 half = 0.35f * (bounds.max - bounds.min);
        const platform::WorldSettings& screen = world->Settings();
        for (const float fy : {0.0f, 1.0f, -1.0f}) {
            for (const float fx : {0.0f, 1.0f, -1.0f}) {
                for (const float fz : {0.0f, -1.0f, 1.0f}) {
                    const platform::Vec2 at = ScreenOf(bounds.Center() + half * platform::Vec3(fx, fy, fz));
                    if (at.x <= 0.0f || at.y <= 0.0f || at.x >= screen.screenWidth || at.y >= screen.screenHeight) continue;
                    const platform::SceneObject* hit = TouchedAt(at);
                    for (const platform::Node* n = hit != nullptr ? &hit->GetNode() : nullptr; n != nullptr; n = n->Parent()) {
                        if (n == &button.GetNode()) return at;
                    }
                }
            }
        }
        return std::nullopt;
    }

    /// Taps the button at path as a child would, on screen where a touch reaches it, and plays the
    /// move to its end.
    void Take(const std::string& path) {
        std::optional<platform::Vec2> at = TouchPointOf(path);
        // Out of sight along the street: drag the view towards it (the world follows the finger)
        // until it shows.
        const platform::WorldSettings& screen = world->Settings();
        const platform::Vec2 middle(0.5f * screen.screenWidth, 0.3f * screen.screenHeight);
        for (int drag = 0; drag < 40 && !at.has_value(); ++drag) {
            const platform::Node& rig = *Navigation().cameraTransform;
            const float side = glm::dot(Find(path).GetNode().Position() - rig.Position(), rig.Right());
            const float way = side > 0.0f ? -1.0f : 1.0f;
            finger.Drag(middle, middle + platform::Vec2(way * 0.3f * screen.screenWidth, 0.0f), 12);
            world.StepSeconds(0.5);
            at = TouchPointOf(path);
        }
        if (!at.has_value()) {
            const platform::Ref<platform::Collider> collider = Find(path).GetComponent<platform::Collider>();
            const platform::SceneObject* hit = collider ? TouchedAt(ScreenOf(collider->Bounds().Center())) : nullptr;
            FAIL() << path << " cannot be touched from where the camera is; its middle is under "
                   << (hit != nullptr ? hit->Path() : std::string("nothing"));
        }
        finger.Tap(*at);
        ASSERT_TRUE(Navigation().isNavigating()) << path << " started no move";
        ASSERT_TRUE(StepUntil([&] { return !Navigation().isNavigating(); }, 10.0)) << path << " never arrived";
        world.StepSeconds(1.0);
    }
};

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
