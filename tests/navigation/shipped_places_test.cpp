// The shipped street and home, played as the game plays them: every way between the places, tapped
// where it shows, leads where it says and gives input back, only the place and what is seen from it
// stay active, every prop that answers a tap answers with a sound, the street's night and the home's
// mirror and television; what a child sees answers where it shows: each room's sign out whole at
// every window shape, the front door and whoever is seated before it, the back button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "interaction/shipped_play_scene.h"
#include "camera/ambient_light.h"
#include "camera/reflect.h"
#include "characters/character_captor.h"
#include "navigation/location_navigation_button.h"
#include "navigation/navigation_button.h"
#include "places/tap_reaction.h"
#include "platform/audio/audio_service.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/input/raycasters.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/particle_system.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

using Kestrova::Quennet::testing::ShippedPlayScene;

struct ShippedPlaces : ShippedPlayScene {
    using ShippedPlayScene::ShippedPlayScene;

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

/// What the main camera draws of the play scene: its active, enabled mesh renderers on layers the
/// camera sees.
std::vector<const platform::MeshRenderer*> Drawn(ShippedPlaces& game) {
    std::vector<platform::Ref<platform::MeshRenderer>> all;
    for (platform::SceneObject* root : game.play->Roots()) root->GetComponentsInChildren<platform::MeshRenderer>(all);
    const std::uint32_t seen = game.world->Service<platform::RenderService>()->RenderingOf(game.Camera()).cullingMask;
    std::vector<const platform::MeshRenderer*> drawn;
    for (const platform::Ref<platform::MeshRenderer>& renderer : all) {
        if (renderer->IsActiveAndEnabled() && renderer->GetMesh() != nullptr && (seen & (1u << renderer->Object().Layer())) != 0)
            drawn.push_back(renderer.Get());
    }
    return drawn;
}

/// Where a ray meets the renderer's triangles first, as a multiple of its direction; infinity when
/// it misses them.
float FirstHit(const platform::MeshRenderer& renderer, const platform::Ray& ray) {
    constexpr float kMiss = std::numeric_limits<float>::infinity();
    const platform::Mesh& mesh = *renderer.GetMesh();
    const platform::Mat4 toLocal = glm::inverse(renderer.GetNode().LocalToWorld());
    const platform::Vec3 o(toLocal * platform::Vec4(ray.origin, 1.0f)), d(toLocal * platform::Vec4(ray.direction, 0.0f));
    // The mesh's bounds first: most renderers are nowhere near the ray.
    float enter = 0.0f, leave = kMiss;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = mesh.BoundsMin()[axis] - 1e-3f, hi = mesh.BoundsMax()[axis] + 1e-3f;
        if (std::abs(d[axis]) < 1e-9f) {
            if (o[axis] < lo || o[axis] > hi) return kMiss;
            continue;
        }
        float a = (lo - o[axis]) / d[axis], b = (hi - o[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return kMiss;
    }
    float nearest = kMiss;
    const std::vector<platform::Vec3>& p = mesh.Positions();
    const std::vector<std::uint32_t>& index = mesh.Indices();
    for (std::size_t i = 0; i + 2 < index.size(); i += 3) {
        const platform::Vec3 a = p[index[i]], e1 = p[index[i + 1]] - a, e2 = p[index[i + 2]] - a;
        const platform::Vec3 q = glm::cross(d, e2);
        const float det = glm::dot(e1, q);
        if (std::abs(det) < 1e-12f) continue;
        const platform::Vec3 s = o - a;
        const float u = glm::dot(s, q) / det;
        if (u < 0.0f || u > 1.0f) continue;
        const platform::Vec3 r = glm::cross(s, e1);
        const float v = glm::dot(d, r) / det;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float t = glm::dot(e2, r) / det;
        if (t > 0.0f) nearest = std::min(nearest, t);
    }
    return nearest;
}

/// The renderer a child sees at screen: the first whose triangles the ray through it meets.
const platform::MeshRenderer* SeenAt(ShippedPlaces& game, const std::vector<const platform::MeshRenderer*>& drawn,
                                     platform::Vec2 screen) {
    const platform::Ray ray = game.Camera().ScreenPointToRay(screen);
    const platform::MeshRenderer* seen = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (const platform::MeshRenderer* renderer : drawn) {
        const float t = FirstHit(*renderer, ray);
        if (t < nearest) {
            nearest = t;
            seen = renderer;
        }
    }
    return seen;
}

/// The screen rectangle that the drawn parts of root cover (from the corners of their bounds), and
/// whether all of it lies in front of the camera.
struct ScreenBox {
    platform::Vec2 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
    bool inFront = true;
};
ScreenBox ScreenBoxOf(ShippedPlaces& game, const std::vector<const platform::MeshRenderer*>& drawn, const platform::Node& root) {
    ScreenBox box;
    for (const platform::MeshRenderer* renderer : drawn) {
        if (!renderer->GetNode().IsChildOf(root)) continue;
        const platform::Mesh& mesh = *renderer->GetMesh();
        const platform::Mat4& toWorld = renderer->GetNode().LocalToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            const platform::Vec3 local((corner & 1) ? mesh.BoundsMax().x : mesh.BoundsMin().x,
                                       (corner & 2) ? mesh.BoundsMax().y : mesh.BoundsMin().y,
                                       (corner & 4) ? mesh.BoundsMax().z : mesh.BoundsMin().z);
            const platform::Vec3 screen = game.Camera().WorldToScreenPoint(platform::Vec3(toWorld * platform::Vec4(local, 1.0f)));
            box.inFront = box.inFront && screen.z > 0.0f;
            box.min = glm::min(box.min, platform::Vec2(screen));
            box.max = glm::max(box.max, platform::Vec2(screen));
        }
    }
    return box;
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

// The sign back out of each room stands whole inside the view the child arrives at, at every window
// shape from 4:3 to 21:9 (the camera's height and field of view stay; only the sides of the view move).
TEST(ShippedPlacesTest, EachRoomsSignOutShowsWholeWhereTheChildArrivesAtEveryWindowShape) {
    struct Shape {
        const char* name;
        int width, height;
    };
    const Shape shapes[] = {{"4:3", 1024, 768}, {"16:10", 1280, 800}, {"16:9", 1280, 720}, {"21:9", 2560, 1080}};
    struct Room {
        const char* way;
        const char* place;  // nullptr: only passed through
        const char* sign;
    };
    const Room rooms[] = {
        {"Home/LivingRoom/Kitchen Doorway", "Kitchen", "Kitchen/Navigation/To Living Room"},
        {"Kitchen/Navigation/To Living Room", nullptr, nullptr},
        {"Home/LivingRoom/Stairs", "Bedroom", "Bedroom/Navigation/Stairs Down"},
        {"Bedroom/Bathroom Door", "Bathroom", "Bathroom/Navigation/To Bedroom"},
    };
    for (const Shape& shape : shapes) {
        ShippedPlaces game({.screenWidth = shape.width, .screenHeight = shape.height});
        ASSERT_NE(game.play, nullptr) << shape.name;
        for (const Room& room : rooms) {
            game.Take(room.way);
            if (room.place == nullptr) continue;
            ASSERT_EQ(game.Location().Object().Name(), room.place) << shape.name;
            const ScreenBox box = ScreenBoxOf(game, Drawn(game), game.Find(room.sign).GetNode());
            const float margin = 0.02f * static_cast<float>(shape.height);  // clear of the very edge
            EXPECT_TRUE(box.inFront) << room.sign << " at " << shape.name;
            EXPECT_GE(box.min.x, margin) << room.sign << " at " << shape.name;
            EXPECT_GE(box.min.y, margin) << room.sign << " at " << shape.name;
            EXPECT_LE(box.max.x, static_cast<float>(shape.width) - margin) << room.sign << " at " << shape.name;
            EXPECT_LE(box.max.y, static_cast<float>(shape.height) - margin) << room.sign << " at " << shape.name;
        }
    }
}

/// The spots, a few pixels apart over the screen rectangle of parts, where a child sees one of parts
/// (the first thing the camera meets there), leaving out those within two spots of anything else: a
/// finger there is plainly on them.
std::vector<platform::Vec2> SpotsShowing(ShippedPlaces& game, const std::vector<const platform::MeshRenderer*>& drawn,
                                         const std::vector<const platform::Node*>& parts) {
    ScreenBox box;
    for (const platform::Node* part : parts) {
        const ScreenBox own = ScreenBoxOf(game, drawn, *part);
        box.min = glm::min(box.min, own.min);
        box.max = glm::max(box.max, own.max);
        box.inFront = box.inFront && own.inFront;
    }
    std::vector<platform::Vec2> spots;
    if (!box.inFront) return spots;
    constexpr float kStep = 4.0f;
    const int columns = static_cast<int>((box.max.x - box.min.x) / kStep) + 1;
    const int rows = static_cast<int>((box.max.y - box.min.y) / kStep) + 1;
    const auto spot = [&](int column, int row) { return box.min + kStep * platform::Vec2(column, row); };
    std::vector<char> shows(static_cast<std::size_t>(columns * rows), 0);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const platform::MeshRenderer* seen = SeenAt(game, drawn, spot(column, row));
            shows[row * columns + column] = seen != nullptr && std::any_of(parts.begin(), parts.end(), [&](const platform::Node* part) {
                return seen->GetNode().IsChildOf(*part);
            });
        }
    }
    const auto showsAt = [&](int column, int row) {
        return column >= 0 && row >= 0 && column < columns && row < rows && shows[row * columns + column] != 0;
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            bool inside = true;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) inside = inside && showsAt(column + dx, row + dy);
            }
            if (inside) spots.push_back(spot(column, row));
        }
    }
    return spots;
}

/// Taps at spots that land on something owner does not accept, counted by what they land on; each
/// one a failure.
template <class Accepts>
void ExpectEveryTapGoesTo(ShippedPlaces& game, const std::vector<platform::Vec2>& spots, const std::string& owner, Accepts accepts) {
    struct Taker {
        std::string path;
        int taps;
        platform::Vec2 first;
    };
    std::vector<Taker> takers;
    for (const platform::Vec2 spot : spots) {
        const platform::SceneObject* touched = game.TouchedAt(spot);
        if (touched != nullptr && accepts(*touched)) continue;
        const std::string taker = touched != nullptr ? touched->Path() : std::string("nothing");
        const auto known = std::find_if(takers.begin(), takers.end(), [&](const Taker& t) { return t.path == taker; });
        if (known == takers.end()) {
            takers.push_back({taker, 1, spot});
        } else {
            ++known->taps;
        }
    }
    for (const Taker& taker : takers) {
        ADD_FAILURE() << taker.path << " takes " << taker.taps << " of " << spots.size() << " taps on " << owner
                      << ", the first at " << taker.first.x << ", " << taker.first.y;
    }
}

// Where play begins, every spot of the front door that shows (its frame and its leaf, the first thing
// the camera meets there) takes a tap there to the door: no touch area of what stands before it
// reaches over it (Juna lies in the bed in front of it). And a tap where anyone seated or lying shows
// picks them.
TEST(ShippedPlacesTest, ATapAnywhereTheFrontDoorShowsGoesToTheDoorAndOneOnAnyoneSeatedToThem) {
    ShippedPlaces game;
    ASSERT_NE(game.play, nullptr);
    ASSERT_EQ(game.Location().Object().Name(), "Home");
    const std::vector<const platform::MeshRenderer*> drawn = Drawn(game);
    const platform::SceneObject& door = game.Find("Home/LivingRoom/Front Door");
    const std::vector<platform::Vec2> onDoor = SpotsShowing(
        game, drawn, {&game.Find("Home/LivingRoom/Front Door/Frame").GetNode(), &game.Find("Home/LivingRoom/Front Door/Leaf").GetNode()});
    EXPECT_GT(onDoor.size(), 100u) << "too little of the door shows";
    ExpectEveryTapGoesTo(game, onDoor, "the front door",
                         [&](const platform::SceneObject& touched) { return touched.GetNode().IsChildOf(door.GetNode()); });

    // Whoever sits or lies on a seat: a tap where they show picks them, or the seat's touch area,
    // which hands the touch on to them.
    std::vector<platform::Ref<CharacterCaptor>> seats;
    game.Location().Object().GetComponentsInChildren<CharacterCaptor>(seats);
    int seated = 0;
    for (const platform::Ref<CharacterCaptor>& seat : seats) {
        if (!seat->characterCaptured()) continue;
        ++seated;
        const platform::SceneObject& character = seat->characterCaptured()->Object();
        const platform::SceneObject* view = seat->characterCaptured()->view().Get();
        ASSERT_NE(view, nullptr) << character.Name();
        const std::vector<platform::Vec2> onCharacter = SpotsShowing(game, drawn, {&view->GetNode()});
        ExpectEveryTapGoesTo(game, onCharacter, character.Name() + " on " + seat->Object().Path(),
                             [&](const platform::SceneObject& touched) {
                                 return touched.GetNode().IsChildOf(character.GetNode()) ||
                                        (touched.GetNode().IsChildOf(seat->GetNode()) &&
                                         touched.GetComponent<CharacterCaptorTouchDetector>());
                             });
    }
    EXPECT_GE(seated, 4) << "the living room's seats are taken at start";
}

// The back button shows wherever the place has a way back, and a tap on it takes that way, with a
// sound, and hides it for the move; on the street, where no way leads back, it does not show.
TEST(ShippedPlacesTest, TheBackButtonShowsWhereAWayLeadsBackAndATapOnItTakesIt) {
    ShippedPlaces game;
    ASSERT_NE(game.play, nullptr);
    const std::vector<platform::Ref<BackLocationButtonTap>> buttons = game.All<BackLocationButtonTap>();
    ASSERT_EQ(buttons.size(), 1u);
    platform::SceneObject& button = buttons[0]->Object();
    platform::RecordingAudioBackend& recorder = *game.world->Service<platform::AudioService>()->Recorder();
    struct Stop {
        const char* way;     // taken first; nullptr: stay
        const char* place;   // where the child is
        bool shown;          // whether the back button shows there
        const char* backTo;  // where a tap on it leads; nullptr: not tapped
    };
    const Stop stops[] = {
        {nullptr, "Home", true, "Street"},  // out through the front door
        {nullptr, "Street", false, nullptr},
        {"Street/Near Side/Home/Home Door", "Home", true, nullptr},
        {"Home/LivingRoom/Kitchen Doorway", "Kitchen", true, "Home"},
        {"Home/LivingRoom/Stairs", "Bedroom", true, nullptr},
        {"Bedroom/Bathroom Door", "Bathroom", true, "Bedroom"},
        {nullptr, "Bedroom", true, "Home"},
    };
    for (const Stop& stop : stops) {
        if (stop.way != nullptr) game.Take(stop.way);
        ASSERT_EQ(game.Location().Object().Name(), stop.place);
        EXPECT_EQ(button.ActiveInHierarchy(), stop.shown) << stop.place;
        if (stop.backTo == nullptr) continue;
        platform::Vec3 corners[4];
        button.GetComponent<platform::RectTransform>()->WorldCorners(corners);
        const std::size_t sounds = recorder.Plays().size();
        game.finger.Tap(0.5f * (platform::Vec2(corners[0]) + platform::Vec2(corners[2])));
        EXPECT_TRUE(game.Navigation().isNavigating()) << "the back button in the " << stop.place << " started no move";
        EXPECT_GT(recorder.Plays().size(), sounds) << "the back button in the " << stop.place << " made no sound";
        EXPECT_FALSE(button.ActiveInHierarchy()) << "the back button stays during the move from the " << stop.place;
        ASSERT_TRUE(game.StepUntil([&] { return !game.Navigation().isNavigating(); }, 10.0)) << stop.place;
        game.world.StepSeconds(1.0);
        EXPECT_EQ(game.Location().Object().Name(), stop.backTo) << "back from the " << stop.place;
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
