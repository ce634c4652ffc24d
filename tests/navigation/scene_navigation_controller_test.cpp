// Moves between locations through the real frame loop and scripted fingers: input locked during a
// move, the locations swapped, the time spent recorded, the back button and the back-transfer
// receiver following the current location.
#include "navigation/scene_navigation_controller.h"

#include <gtest/gtest.h>

#include "navigation/location_navigation_button.h"
#include "navigation/navigation_scene.h"
#include "platform/math/euler.h"
#include "platform/render/light.h"
#include "platform/render/render_service.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

// A street with a door into a home, and the home with a way back out. The home is far along x so
// that the two are never in view together.
const std::string kStreetAndHome = "," + LocationJson("Street", {0, 0, 0}, R"(, "followPath": true)", R"(,
     {"name": "Door", "transform": {"position": [0, 1, 0]}, "components": [
       {"type": "BoxCollider", "size": [2, 2, 0.5]},
       {"type": "LocationNavigationButton", "locationEntryPoint": "Home/Entry"},
       {"type": "NavigationStepEnterLocationFromOutdoors", "pathIndexGoal": 1, "delayForNextStep": 0.5}]},
     {"name": "Entry", "transform": {"position": [0, 1, 0]}, "components": [
       {"type": "LocationEntryPoint", "location": "Street"},
       {"type": "NavigationStepEntryPointOutdoors", "location": "Street", "pathIndexGoal": 1, "light": "Light"}]},
     {"name": "Transfer", "children": [{"name": "Receiver", "layer": 13, "components": [
       {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "TransferCharacterToLocation"}]}]})") +
                                   "," +
                                   LocationJson("Home", {100, 0, 0},
                                                R"(, "allowScroll": true, "backLocationNavigationButton": "Home/Exit",
                                                   "transferCharacterBackGroup": "Home/BackGroup")",
                                                R"(,
     {"name": "Entry", "components": [
       {"type": "LocationEntryPoint", "location": "Home"},
       {"type": "NavigationStepEntryPointIndoors", "location": "Home", "lightColor": "#FFEEDD", "light": "Light"}]},
     {"name": "Exit", "transform": {"position": [0, 1, 0]}, "components": [
       {"type": "BoxCollider", "size": [2, 2, 0.5]},
       {"type": "LocationNavigationButton", "locationEntryPoint": "Street/Entry"},
       {"type": "NavigationStepExitToOutdoors"}]},
     {"name": "BackGroup", "children": [{"name": "BackReceiver", "layer": 13, "components": [
       {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "TransferCharacterToLocation"}]}]})");

// The whole round trip: out of the street by a tap on the door, back by the in-game back button.
// Each half checks the state during the move, then the state after it, so a lock that is never
// taken and one that is never released both fail.
TEST(SceneNavigationTest, AMoveIntoTheHomeAndBackLocksInputOnlyWhileItRunsAndRecordsEachStay) {
    NavigationScene s("Street", kStreetAndHome);
    SceneNavigationController& navigation = s.Navigation();
    ASSERT_EQ(navigation.actualLocation().Get(), &s.Location("Street"));
    EXPECT_FALSE(s.Active("Home"));
    EXPECT_FLOAT_EQ(s.Curtain().Alpha(), 0.0f);
    s.world.StepSeconds(0.5);

    s.Tap("Street/Door");
    EXPECT_TRUE(navigation.isNavigating());
    // The destination is known from the tap on, while the current location changes only later in
    // the move. The door names just an entry point, Home/Entry, and that entry point names the
    // location.
    EXPECT_EQ(navigation.nextLocation().Get(), &s.Location("Home"));
    // Touch ray casts and dragging are two separate locks. Both have to be taken here and both
    // given back after the move, or the player could still drag during it or be left without input
    // afterwards.
    EXPECT_FALSE(s.Raycaster().Enabled());
    EXPECT_FALSE(s.Get<GameDelegate>("Game").allowDrag);
    EXPECT_FALSE(s.Active("UI/Back"));
    ASSERT_TRUE(s.FinishMove());

    EXPECT_EQ(navigation.actualLocation().Get(), &s.Location("Home"));
    EXPECT_EQ(navigation.previousLocation().Get(), &s.Location("Street"));
    // A finished move clears the next location, so a set value here would mean a move that is
    // still pending.
    EXPECT_FALSE(navigation.nextLocation());
    EXPECT_TRUE(s.Raycaster().Enabled());
    EXPECT_TRUE(s.Get<GameDelegate>("Game").allowDrag);
    EXPECT_TRUE(s.Active("Home"));
    EXPECT_FALSE(s.Active("Street"));
    EXPECT_TRUE(s.Active("UI/Back")) << "the home has a back button";
    // The indoor arrival: the rig glided down and in from the entry point, the light dimmed, the
    // day/night selector taken away.
    s.world.StepSeconds(1.0);
    const Vec3 rig = s.Rig().Position();
    // Home stands at x = 100 and its Entry has no offset of its own, so the rig must end at x =
    // 100 exactly in front of it.
    EXPECT_NEAR(rig.x, 100.0f, 1e-3f);
    EXPECT_NEAR(rig.y, 4.9f, 1e-3f);
    EXPECT_NEAR(rig.z, -10.0f, 1e-3f);
    EXPECT_NEAR(s.Rig().LocalEulerAngles().x, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s.Get<platform::Light>("Light").intensity, 0.2f);
    const platform::Color ambient = s.world->Service<platform::RenderService>()->Environment().ambientColor;
    // The expected colour is the entry step's lightColor, #FFEEDD, split into bytes over 255: FF
    // gives 1.0, EE gives 238 / 255, about 0.933, and DD gives 221 / 255, about 0.867.
    EXPECT_NEAR(ambient.r, 1.0f, 1e-3f);
    EXPECT_NEAR(ambient.g, 0xEE / 255.0f, 1e-3f);
    EXPECT_NEAR(ambient.b, 0xDD / 255.0f, 1e-3f);
    EXPECT_FALSE(s.Active("UI/Selector"));
    EXPECT_NEAR(s.Curtain().Alpha(), 0.0f, 1e-4f);

    std::vector<std::string> lines = s.AnalyticsLines();
    // One move writes one line. The line written by the move into the home carries Home as its
    // location, and the one written on the way back carries Street.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("event":"TimeSpentInRoom")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("Location":"Home")"), std::string::npos) << lines[0];
    // The search matches a prefix, so the value must not begin with 0 at all: both 0 and 0.5 would
    // be found and fail the test.
    EXPECT_EQ(lines[0].find(R"("TimeSpent":0)"), std::string::npos) << "a positive time: " << lines[0];

    // Back out through the in-game back button.
    s.finger.Tap(s.UiCentre("UI/Back"));
    // The back button has no destination of its own here: it follows the current location's
    // backLocationNavigationButton, Home/Exit, which leads to Street/Entry.
    EXPECT_TRUE(navigation.isNavigating());
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(navigation.actualLocation().Get(), &s.Location("Street"));
    EXPECT_TRUE(s.Active("Street"));
    EXPECT_FALSE(s.Active("Home"));
    EXPECT_FALSE(s.Active("UI/Back")) << "the street has no back button";
    EXPECT_TRUE(s.Active("UI/Selector"));
    EXPECT_FLOAT_EQ(s.Get<platform::Light>("Light").intensity, 0.5f);
    lines = s.AnalyticsLines();
    // AnalyticsLines gives the whole log again, oldest first, so the new line is the one at index
    // 1.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(R"("Location":"Street")"), std::string::npos) << lines[1];
}

// The buttons are called directly because a finger could not reach them: the ray caster is off
// during a move. That leaves the navigation's own refusal as the only thing under test.
TEST(SceneNavigationTest, ATapOnAnotherButtonDuringAMoveIsIgnoredAndTheFirstMoveCompletes) {
    NavigationScene s("Street", kStreetAndHome);
    s.Tap("Street/Door");
    ASSERT_TRUE(s.Navigation().isNavigating());
    // Exit leads back to the street, so if this call took effect the move would not end in the
    // home.
    s.Get<LocationNavigationButton>("Home/Exit").NavigationButtonTapped();
    s.Get<LocationNavigationButton>("Street/Door").NavigationButtonTapped();
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(s.Navigation().actualLocation().Get(), &s.Location("Home"));
    // Two more seconds would expose a tap that was queued instead of dropped. A second move would
    // also have added a second analytics line.
    s.world.StepSeconds(2.0);
    EXPECT_FALSE(s.Navigation().isNavigating());
    EXPECT_EQ(s.AnalyticsLines().size(), 1u);
}

TEST(SceneNavigationTest, TheBackTransferReceiverSitsAtTheAnchorWhileItsLocationIsCurrent) {
    NavigationScene s("Street", kStreetAndHome);
    // Held by reference across the moves, because the receiver changes parent and its path changes
    // with it.
    platform::Node& receiver = s.Find("Home/BackGroup/BackReceiver").GetNode();
    s.Tap("Street/Door");
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(receiver.Parent(), &s.Find("Anchor").GetNode());
    // Changing the parent alone is not enough: the local position must be zero for the receiver to
    // sit exactly on the anchor.
    EXPECT_EQ(receiver.LocalPosition(), Vec3(0.0f));

    s.Get<LocationNavigationButton>("Home/Exit").NavigationButtonTapped();
    // No frame has run since the button call, so the return to the group must happen inside that
    // call and not at the end of the move.
    EXPECT_EQ(receiver.Parent(), &s.Find("Home/BackGroup").GetNode()) << "given back as the move starts";
    EXPECT_EQ(receiver.LocalPosition(), Vec3(0.0f));
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(receiver.Parent(), &s.Find("Home/BackGroup").GetNode()) << "the street has no back group";
}

// No move leads into the starting location, so the receiver has to be placed by the start of play
// itself. Finding it under Anchor straight after loading is already the proof, and leaving must
// give it back as after an ordinary arrival.
TEST(SceneNavigationTest, PlayBeginningInALocationWithABackGroupPutsItsReceiverAtTheAnchorAtOnce) {
    NavigationScene s("Home", kStreetAndHome);
    platform::Node& receiver = s.Find("Anchor/BackReceiver").GetNode();
    EXPECT_EQ(receiver.LocalPosition(), Vec3(0.0f));
    s.Get<LocationNavigationButton>("Home/Exit").NavigationButtonTapped();
    EXPECT_EQ(receiver.Parent(), &s.Find("Home/BackGroup").GetNode()) << "given back as the move starts";
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(receiver.Parent(), &s.Find("Home/BackGroup").GetNode());
}

// The scene is loaded and stepped by hand so that frames are counted from the load. Garden is
// listed in Hall's visibleLocations and Cellar is not, which makes Cellar the control: it must
// stay hidden when Garden appears.
TEST(SceneNavigationTest, TheStartingLocationsNeighboursAreShownFromTheThirdEndOfFrame) {
    const std::string rooms = "," + LocationJson("Hall", {0, 0, 0}, R"(, "visibleLocations": ["Garden"])") + "," +
                              LocationJson("Garden", {20, 0, 0}) + "," + LocationJson("Cellar", {40, 0, 0});
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(NavigationSceneJson("Hall", rooms));
    const auto active = [&](const char* path) { return scene.FindByPath(path)->ActiveInHierarchy(); };
    world.Step(1);
    EXPECT_TRUE(active("Hall"));
    EXPECT_FALSE(active("Garden"));
    EXPECT_FALSE(active("Cellar"));
    // Frames one and two must both leave Garden hidden; the third step below is the first after
    // which it shows.
    world.Step(1);
    EXPECT_FALSE(active("Garden"));
    world.Step(1);
    EXPECT_TRUE(active("Hall"));
    EXPECT_TRUE(active("Garden"));
    EXPECT_FALSE(active("Cellar"));
    // Showing a neighbour must not make it the current location.
    EXPECT_EQ(scene.FindByPath("Navigation")->GetComponent<SceneNavigationController>()->actualLocation().Get(),
              scene.FindByPath("Hall")->GetComponent<LocationNavigationController>().Get());
}

// A move normally switches the ray caster back on when it ends. If the game has been paused
// meanwhile, it must leave it off, and the return to Playing switches it on instead.
TEST(SceneNavigationTest, AMoveEndingOutsidePlayLeavesTheTouchRayCastersToTheGameState) {
    NavigationScene s("Street", kStreetAndHome);
    s.Tap("Street/Door");
    // A second finger opens photo mode while the move runs.
    s.Manager().SetGameState(GameState::Paused);
    ASSERT_TRUE(s.FinishMove());
    EXPECT_FALSE(s.Raycaster().Enabled());
    s.Manager().SetGameState(GameState::Playing);
    // No step lies between the state change and this check, so the ray caster has to come back
    // within SetGameState.
    EXPECT_TRUE(s.Raycaster().Enabled());
}

// The selector counts its locks and shows only at zero. The navigation may hold one lock at most,
// however often the same setting is repeated, so that its calls neither pile up nor release a lock
// held by someone else.
TEST(SceneNavigationTest, TwoIndoorArrivalsInARowTakeTheSelectorOnceAndOneOutdoorArrivalGivesItBack) {
    NavigationScene s("Street", kStreetAndHome);
    AmbientLightSelectionUI& selector = s.Get<AmbientLightSelectionUI>("UI/Selector");
    s.Navigation().SetAmbientLightIndoors(true);
    s.Navigation().SetAmbientLightIndoors(true);
    EXPECT_EQ(selector.numLocks(), 1);
    EXPECT_FALSE(s.Active("UI/Selector"));
    s.Navigation().SetAmbientLightIndoors(false);
    s.Navigation().SetAmbientLightIndoors(false);
    // The repeated outdoor call must not release a second time: the count ends at 0, not below it.
    EXPECT_EQ(selector.numLocks(), 0);
    EXPECT_TRUE(s.Active("UI/Selector"));
    // Photo mode's own lock still counts.
    selector.DisableGroup();
    s.Navigation().SetAmbientLightIndoors(true);
    s.Navigation().SetAmbientLightIndoors(false);
    // Traced through: DisableGroup makes one lock, going indoors makes two, going outdoors takes
    // one away. One is left, so the selector stays hidden until EnableGroup below brings the count
    // to zero.
    EXPECT_FALSE(s.Active("UI/Selector"));
    selector.EnableGroup();
    EXPECT_TRUE(s.Active("UI/Selector"));
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
