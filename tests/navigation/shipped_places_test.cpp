// The shipped street and home, played as the game plays them: every way between the places, tapped
// where it shows, leads where it says and gives input back, only the place and what is seen from it
// stay active, every prop that answers a tap answers with a sound, the street's night and the home's
// mirror and television.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "interaction/shipped_play_scene.h"
#include "camera/ambient_light.h"
#include "camera/reflect.h"
#include "navigation/location_navigation_button.h"
#include "navigation/navigation_button.h"
#include "places/tap_reaction.h"
#include "platform/audio/audio_service.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/raycasters.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

using Kestrova::Quennet::testing::ShippedPlayScene;

struct ShippedPlaces : ShippedPlayScene {
    /// Takes the way at path, checking at every frame of the move that what the camera looks into
    /// is shown.
    void Take(const std::string& path) {
        ShippedPlayScene::Take(path, [&] { ExpectWhatTheCameraShowsIsShown(path); });
    }

    /// While the curtain is open, a room the camera stands in front of (within its scroll range, at
    /// its height) is shown: a slide into a room never looks into emptiness.
    void ExpectWhatTheCameraShowsIsShown(const std::string& way) {
        if (Navigation().locationCurtain->Alpha() > 0.5f) return;
        const platform::Vec3 camera = Navigation().cameraTransform->Position();
        for (const platform::Ref<LocationNavigationController>& location : All<LocationNavigationController>()) {
            if (location->followPath) continue;
            const float height = location->GetNode().Position().y;
            const bool inFront = camera.x > location->locationMinCameraDistance - 0.5f &&
                                 camera.x < location->locationMaxCameraDistance + 0.5f && std::abs(camera.y - height) < 15.0f;
            EXPECT_TRUE(!inFront || location->Object().ActiveInHierarchy())
                << location->Object().Name() << " is hidden while the camera looks into it, taking " << way;
        }
    }
};

/// The local pose of every node under root, in hierarchy order.
struct Pose {
    platform::Vec3 position, scale;
    platform::Quat rotation;
};
void PoseOf(const platform::Node& root, std::vector<Pose>& poses) {
    poses.push_back({root.LocalPosition(), root.LocalScale(), root.LocalRotation()});
    for (const platform::Node* child : root.Children()) PoseOf(*child, poses);
}
bool Moved(const std::vector<Pose>& before, const std::vector<Pose>& now) {
    if (before.size() != now.size()) return true;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (glm::length(before[i].position - now[i].position) > 1e-3f || glm::length(before[i].scale - now[i].scale) > 1e-3f ||
            std::abs(glm::dot(before[i].rotation, now[i].rotation)) < 1.0f - 1e-5f) {
            return true;
        }
    }
    return false;
}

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

// Each place in turn, every prop in it tapped by a finger where it shows: the tap reaches it (nothing
// in front swallows it), and it answers with a sound and with something of it moving. What stands
// behind a door (the wardrobe's shelves, the toilet in its cubicle) is reached once the props tapped
// before it have opened the way, as a child would open it: when a round reaches nothing new, every
// prop is tapped once more (doors slide back) and the rest tried again. The traffic comes and goes on
// its own and is left out, and so are tap reactions switched off.
TEST(ShippedPlacesTest, EveryPropInEveryPlaceAnswersARealTapWithASoundAndAMotion) {
    ShippedPlaces game;
    ASSERT_NE(game.play, nullptr);
    struct Visit {
        const char* way;  // taken to get there; nullptr where play begins
        const char* place;
    };
    const Visit visits[] = {
        {nullptr, "Home"},
        {"Home/LivingRoom/Kitchen Doorway", "Kitchen"},
        {"Kitchen/Navigation/To Living Room", nullptr},
        {"Home/LivingRoom/Stairs", "Bedroom"},
        {"Bedroom/Bathroom Door", "Bathroom"},
        {"Bathroom/Navigation/To Bedroom", nullptr},
        {"Bedroom/Navigation/Stairs Down", nullptr},
        {"Home/LivingRoom/Front Door", "Street"},
    };
    platform::RecordingAudioBackend& recorder = *game.world->Service<platform::AudioService>()->Recorder();
    std::size_t answered = 0;
    // Taps prop where a touch reaches it; false when nothing of it can be touched.
    const auto tap = [&](const platform::Ref<TapReaction>& prop, const char* place) {
        platform::SceneObject& object = prop->Object();
        const std::optional<platform::Vec2> at = game.DragTowards(object, [&] {
            return game.TouchPointOn(object, [&](const platform::SceneObject& hit) { return hit.GetComponentInParent<TapReaction>() == prop; });
        });
        if (!at.has_value()) return false;
        const std::string path = object.Path();
        prop->EndCooldown();
        std::vector<Pose> before, now;
        PoseOf(object.GetNode(), before);
        const std::size_t sounds = recorder.Plays().size();
        game.finger.Tap(*at);
        EXPECT_TRUE(prop->isPlayingFeedback()) << path << " did not take the tap";
        bool moved = false;
        for (int frame = 0; frame < 40 && !moved; ++frame) {
            game.world.Step(1);
            now.clear();
            PoseOf(object.GetNode(), now);
            moved = Moved(before, now);
        }
        EXPECT_TRUE(moved) << path << " in the " << place << " answered a tap without moving";
        game.world.StepSeconds(0.5);
        EXPECT_GT(recorder.Plays().size(), sounds) << path << " in the " << place << " answered a tap without a sound";
        game.world.StepSeconds(1.0);
        return true;
    };
    for (const Visit& visit : visits) {
        if (visit.way != nullptr) game.Take(visit.way);
        if (visit.place == nullptr) continue;
        ASSERT_EQ(game.Location().Object().Name(), visit.place);
        std::vector<platform::Ref<TapReaction>> props, reached, waiting;
        game.Location().Object().GetComponentsInChildren<TapReaction>(props);
        for (const platform::Ref<TapReaction>& prop : props) {
            // Switched off: scenery out of sight or behind a prop that answers instead.
            if (!prop->Enabled()) continue;
            if (prop->Object().Path().find("/Traffic/") == std::string::npos) waiting.push_back(prop);
        }
        EXPECT_FALSE(waiting.empty()) << visit.place;
        for (bool retapped = false; !waiting.empty();) {
            std::vector<platform::Ref<TapReaction>> still;
            for (const platform::Ref<TapReaction>& prop : waiting) {
                if (tap(prop, visit.place)) {
                    reached.push_back(prop);
                } else {
                    still.push_back(prop);
                }
            }
            const bool progressed = still.size() < waiting.size();
            waiting = std::move(still);
            if (progressed) {
                retapped = false;
            } else if (!retapped) {
                for (const platform::Ref<TapReaction>& prop : reached) tap(prop, visit.place);
                retapped = true;
            } else {
                break;
            }
        }
        for (const platform::Ref<TapReaction>& prop : waiting) {
            ADD_FAILURE() << prop->Object().Path() << " in the " << visit.place << " cannot be tapped: something else takes every touch on it";
        }
        answered += reached.size();
    }
    EXPECT_GE(answered, 30u);
}

TEST(ShippedPlacesTest, TheStreetAtNightLightsTheLampsAndWindowsAndPutsTheDaytimeThingsAway) {
    ShippedPlaces game;
    ASSERT_NE(game.play, nullptr);
    game.Take("Home/LivingRoom/Front Door");
    AmbientLight& light = *GameUIManager::instance()->ambientLightSelector->ambientLight;
    const std::vector<platform::Ref<AmbientLightReaction>> lit = game.All<AmbientLightReaction>();
    const std::vector<platform::Ref<AmbientLightDisable>> byDay = game.All<AmbientLightDisable>();
    EXPECT_GE(lit.size(), 7u + 20u) << "every lamp and most windows";
    EXPECT_GE(byDay.size(), 3u);
    ASSERT_EQ(light.outdoorSunbeams.size(), 3u);
    for (const auto& sunbeam : light.outdoorSunbeams) ASSERT_TRUE(sunbeam) << "a sunbeam the light names is missing";

    struct Time {
        float dayTime;
        bool lampsOn;
        float sunbeamAlpha;
    };
    for (const Time& time : {Time{1.0f, true, 0.0f}, Time{0.0f, false, AmbientLight::kSunbeamAlpha}}) {
        light.UpdateLight(time.dayTime);
        game.world.Step(1);
        for (const auto& reaction : lit) {
            EXPECT_EQ(reaction->target->ActiveSelf(), time.lampsOn) << reaction->Object().Path() << " at " << time.dayTime;
        }
        for (const auto& disable : byDay) {
            EXPECT_EQ(disable->target->ActiveSelf(), !time.lampsOn) << disable->Object().Path() << " at " << time.dayTime;
        }
        for (const auto& sunbeam : light.outdoorSunbeams) {
            EXPECT_NEAR(sunbeam->startColor.a, time.sunbeamAlpha, 1e-4f) << sunbeam->Object().Path();
        }
    }
    EXPECT_EQ(game.world.LogSink().Count("no object at path"), 0);
}

TEST(ShippedPlacesTest, OnTheStreetATapOnTheSunAndMoonOpensTheTimeOfDaySelectorForAWhile) {
    ShippedPlaces game;
    ASSERT_NE(game.play, nullptr);
    game.Take("Home/LivingRoom/Front Door");
    AmbientLightSelectionUI& selector = *GameUIManager::instance()->ambientLightSelector;
    ASSERT_TRUE(selector.isCollapsed());
    const platform::SceneObject& icon = game.Find("Interface/Day And Night/Track/Icon");
    ASSERT_TRUE(icon.ActiveInHierarchy()) << "the selector shows on the street";
    platform::Vec3 corners[4];
    icon.GetComponent<platform::RectTransform>()->WorldCorners(corners);
    const platform::Vec2 middle = 0.5f * (platform::Vec2(corners[0]) + platform::Vec2(corners[2]));
    game.finger.Tap(middle);
    game.world.StepSeconds(1.0);
    EXPECT_FALSE(selector.isCollapsed()) << "a tap at " << middle.x << ", " << middle.y << " opened nothing";
    game.world.StepSeconds(AmbientLightSelectionUI::kCollapseSeconds + 1.0);
    EXPECT_TRUE(selector.isCollapsed()) << "left alone, it folds away again";
}

TEST(ShippedPlacesTest, TheBathroomMirrorReflectsAndTheTelevisionShowsItsCamerasPicture) {
    ShippedPlaces game;
    ASSERT_NE(game.play, nullptr);
    game.Take("Home/LivingRoom/Stairs");
    const std::vector<platform::Ref<CameraScreen>> screens = game.All<CameraScreen>();
    ASSERT_EQ(screens.size(), 1u);
    const CameraScreen& screen = *screens[0];
    ASSERT_NE(screen.Picture().Get(), nullptr);
    EXPECT_EQ(game.world->Service<platform::RenderService>()->RenderingOf(*screen.screenCamera).targetTexture.Get(),
              screen.Picture().Get());
    EXPECT_EQ(game.world->Service<platform::RenderService>()->RenderingOf(*screen.screenCamera).cullingMask &
                  (1u << screen.Object().Layer()),
              0u)
        << "the camera never draws the screen it draws into";

    game.Take("Bedroom/Bathroom Door");
    const std::vector<platform::Ref<Reflect>> mirrors = game.All<Reflect>();
    ASSERT_GE(mirrors.size(), 2u) << "the bathroom mirror and the kitchen's floor";
    bool bathroomMirror = false;
    for (const platform::Ref<Reflect>& mirror : mirrors) {
        if (!mirror->Object().Path().starts_with("Bathroom/")) continue;
        bathroomMirror = true;
        EXPECT_EQ(mirror->ReflectionCameraCount(), 1u) << "the play camera sees the mirror";
        EXPECT_NE(mirror->ReflectionTexture().Get(), nullptr);
    }
    EXPECT_TRUE(bathroomMirror);
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
