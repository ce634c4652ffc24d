// Arrows in the scene that lead to another location, and the in-game back button.
#include "navigation/location_navigation_button.h"

#include <gtest/gtest.h>

#include "navigation/navigation_scene.h"
#include "platform/render/mesh_renderer.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

TEST(LocationNavigationButtonTest, TheArrowFadesInWithinReachOfTheCameraAndATapFromFurtherIsIgnored) {
    NavigationScene s("Hall", "," + LocationJson("Hall", {0, 0, 0}, "", R"(,
     {"name": "Arrow", "transform": {"position": [0, 2, 10]}, "components": [
       {"type": "BoxCollider", "size": [2, 2, 0.2]}, {"type": "MeshRenderer"},
       {"type": "LocationNavigationButton", "locationEntryPoint": "Garden/Entry", "arrowSprite": "Hall/Arrow"}]})") +
                                  "," + LocationJson("Garden", {30, 0, 0}, "", R"(,
     {"name": "Entry", "components": [{"type": "LocationEntryPoint", "location": "Garden"}]})"));
    const LocationNavigationButton& arrow = s.Get<LocationNavigationButton>("Hall/Arrow");
    // The rig starts at z -10 and the arrow is at z 10. Six frames are enough for one reach check
    // to have run.
    s.world.Step(6);
    EXPECT_FALSE(arrow.isShowingButton()) << "20 units away: beyond the 15 of reach";
    s.Tap("Hall/Arrow");
    EXPECT_FALSE(s.Navigation().isNavigating());

    // Now 14 units away, just inside the reach of 15.
    s.Rig().SetPosition({0, 2, -4});
    s.world.Step(6);
    EXPECT_TRUE(arrow.isShowingButton()) << "checked every sixth frame";
    s.Rig().SetPosition({0, 2, -30});
    // At 40 units the arrow must hide. The time covers the wait for the next reach check as well
    // as the fade that follows it.
    s.world.StepSeconds(0.4);
    EXPECT_FALSE(arrow.isShowingButton());
    EXPECT_NEAR(s.Get<platform::MeshRenderer>("Hall/Arrow").TweenAlpha(), 0.0f, 1e-4f) << "faded out";
    s.Rig().SetPosition({0, 2, -4});
    s.world.StepSeconds(0.4);
    EXPECT_NEAR(s.Get<platform::MeshRenderer>("Hall/Arrow").TweenAlpha(), 1.0f, 1e-4f) << "faded in";
    // The same tap that was ignored from 20 units now starts the move, so distance made the
    // difference and not a badly placed collider.
    s.Tap("Hall/Arrow");
    EXPECT_TRUE(s.Navigation().isNavigating());
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(s.Navigation().actualLocation().Get(), &s.Location("Garden"));
}

TEST(TransferTapEventTest, ATapOnItsColliderReachesTheTargetAsATap) {
    NavigationScene s("Hall", "," + LocationJson("Hall", {0, 0, 0}, "", R"(,
     {"name": "Door", "transform": {"position": [3, 1, 4]}, "components": [
       {"type": "NavigationButton", "buttonDestination": "Garden/Entry"}]},
     {"name": "Big Sign", "transform": {"position": [0, 1, 2]}, "components": [
       {"type": "BoxCollider", "size": [3, 2, 0.2]}, {"type": "TransferTapEvent", "transferTarget": "Hall/Door"}]})") +
                                  "," + LocationJson("Garden", {30, 0, 0}, "", R"(,
     {"name": "Entry", "components": [{"type": "LocationEntryPoint", "location": "Garden"}]})"));
    // The door has no collider and cannot be hit itself, so a move can start here only if the sign
    // hands its tap on.
    s.Tap("Hall/Big Sign");
    EXPECT_TRUE(s.Navigation().isNavigating()) << "the door, which has no collider, took the tap";
    // Finishing the move shows that the door's own destination was used, since the sign names
    // none.
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(s.Navigation().actualLocation().Get(), &s.Location("Garden"));
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
