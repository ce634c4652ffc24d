// Navigation buttons on doors and stairs: pre-transitions before the move, transitions in order,
// the sideways slide to the door, the washroom door closed on the way out.
#include "navigation/navigation_button.h"

#include <gtest/gtest.h>

#include "navigation/navigation_button_transitions.h"
#include "navigation/navigation_scene.h"
#include "places/toggle_feedback_actions.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

/// A room with a door (a navigation button with transitions spliced in) into a second room whose
/// scroll range is -2 ... 2 on a 2.16:1 screen and whose camera position is at x = cameraX.
std::string RoomWithDoor(const std::string& transitions, float cameraX = 0.0f, const std::string& extra = "") {
    // Both rooms start with a comma because the text is spliced into the scene's root list behind
    // other objects. transitions lands inside the Door's component list and extra among RoomA's
    // children, so each non-empty value must begin with a comma too.
    return "," + LocationJson("RoomA", {0, 0, 0}, "", R"(,
     {"name": "Door", "transform": {"position": [0, 1, 0]}, "components": [
       {"type": "BoxCollider", "size": [2, 2, 0.5]},
       {"type": "NavigationButton", "buttonDestination": "RoomB/Entry"})" + transitions + "]}" + extra) +
           "," +
           LocationJson("RoomB", {30, 0, 0}, R"(, "locationCameraPosition": [)" + std::to_string(cameraX) + R"(, 0, 0])",
                        R"(,
     {"name": "Entry", "components": [{"type": "LocationEntryPoint", "location": "RoomB"}]})");
}

// 2160 / 1000 gives the 2.16:1 ratio on which RoomB's limits of -2 ... 2 depend; another ratio
// would change where the clamped case below ends.
platform::testing::TestWorldOptions WideScreen() { return {.screenWidth = 2160, .screenHeight = 1000}; }

TEST(NavigationButtonTest, ATapStartsTheMoveAndTheTransitionsRunInOrder) {
    NavigationScene s("RoomA", RoomWithDoor(R"(,
       {"type": "NavigationButtonTransitionSetNextLocationVisible", "delayForNextTransition": 0.2},
       {"type": "NavigationButtonTransitionSetCurtainVisible", "delayForNextTransition": 0.3},
       {"type": "NavigationButtonTransitionPlayAudioClip", "clip": "sounds/slidingDoor.wav"})"));
    // No real duration is negative, so -1 still standing after the tap would mean the event never
    // fired.
    float reported = -1.0f;
    s.Navigation().navigationMovementStarted.Subscribe(s.Navigation(), [&reported](float d) { reported = d; });
    s.Tap("RoomA/Door");
    EXPECT_TRUE(s.Navigation().isNavigating());
    // The reported duration is the sum of the delays: 0.2 + 0.3, with nothing added by the sound,
    // which sets no delay.
    EXPECT_FLOAT_EQ(reported, 0.5f);
    EXPECT_TRUE(s.Active("RoomB")) << "shown before the camera gets there";
    // 0.25 s falls between the first hand-over at 0.2 s and the second at 0.5 s.
    s.world.StepSeconds(0.25);
    EXPECT_GT(s.Curtain().Alpha(), 0.0f) << "the curtain closes after the first 0.2 s";
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(s.Navigation().actualLocation().Get(), &s.Location("RoomB"));
}

TEST(NavigationButtonTest, AButtonWithoutADestinationIgnoresTheTapWithOneWarning) {
    NavigationScene s("RoomA", RoomWithDoor(""));
    // The scene text always names RoomB/Entry, so the reference is cleared after loading.
    s.Get<NavigationButton>("RoomA/Door").buttonDestination = {};
    s.Tap("RoomA/Door");
    // The second tap is what proves that the warning is not repeated.
    s.Tap("RoomA/Door");
    EXPECT_FALSE(s.Navigation().isNavigating());
    EXPECT_TRUE(s.Raycaster().Enabled());
    EXPECT_EQ(s.world.LogSink().Count("Navigation Button has no destination"), 1);
}

TEST(HorizontalMovementTest, SlidesTheRigToTheDestinationsCameraPositionForAsLongAsTheDistanceNeeds) {
    // wantSeconds is 0.25 x sqrt(distance), capped at 0.5: for 16 units the root gives 1 s, cut to
    // 0.5. Only the override is clamped: cameraX values of 4 and 16 lie outside -2 ... 2 and are
    // still reached, while an override of 10 ends at 2 and takes 0.25 x 1.414 s.
    struct Case {
        bool overridden;
        float overrideX, cameraX;
        float wantX, wantSeconds;
    };
    const Case cases[] = {
        {false, 0.0f, 4.0f, 4.0f, 0.5f},    // 0.25 x sqrt(4)
        {false, 0.0f, 1.0f, 1.0f, 0.25f},   // 0.25 x sqrt(1)
        {false, 0.0f, 16.0f, 16.0f, 0.5f},  // at most half a second
        {true, 10.0f, 0.0f, 2.0f, 0.3536f}, // the override is kept within the destination's limits
    };
    // Each case loads a fresh scene, so the rig starts from x = 0 and the distance equals wantX.
    for (const Case& c : cases) {
        // The 2 s delay outlasts the longest slide, so both position checks fall inside it.
        NavigationScene s("RoomA", RoomWithDoor(R"(, {"type": "NavigationButtonTransitionHorizontalMovement", "overrideHorizontalCameraPosition": )" +
                                                    std::string(c.overridden ? "true" : "false") +
                                                    R"(, "overridenHorizontalCameraPosition": )" + std::to_string(c.overrideX) +
                                                    R"(, "delayForNextTransition": 2})",
                                                c.cameraX),
                          nullptr, WideScreen());
        EXPECT_NEAR(NavigationButtonTransitionHorizontalMovement::SlideSeconds(c.wantX), c.wantSeconds, 1e-4f);
        s.Tap("RoomA/Door");
        // The two checks bracket the end of the slide by 0.05 s on either side: for 0.25 s they
        // read the rig at 0.20 s and 0.30 s, so a slide clearly too fast fails the first and one
        // too slow the second.
        s.world.StepSeconds(c.wantSeconds - 0.05);
        EXPECT_LT(std::abs(s.Rig().LocalPosition().x), std::abs(c.wantX)) << "still sliding towards " << c.wantX;
        s.world.StepSeconds(0.1);
        EXPECT_NEAR(s.Rig().LocalPosition().x, c.wantX, 1e-4f) << "arrived at " << c.wantX;
    }
}

TEST(HorizontalMovementTest, ASlideShorterThanEightTenthsIsSkippedAndTheNextTransitionStartsAtOnce) {
    // The camera position of 0.5 is below the 0.8 threshold. RoomC serves only as a signal: it
    // becomes active when the second transition runs.
    NavigationScene s("RoomA", RoomWithDoor(R"(,
       {"type": "NavigationButtonTransitionHorizontalMovement", "delayForNextTransition": 3},
       {"type": "NavigationButtonTransitionSetLocationVisible", "locations": ["RoomC"]})", 0.5f) +
                                   "," + LocationJson("RoomC", {60, 0, 0}));
    // Calling the handler directly keeps the frame count exact: RoomC is still hidden when the
    // call returns and shown one frame later.
    s.Get<NavigationButton>("RoomA/Door").NavigationButtonTapped();
    EXPECT_FALSE(s.Active("RoomC"));
    s.world.Step(1);
    EXPECT_TRUE(s.Active("RoomC")) << "the next transition did not wait 3 s";
    EXPECT_EQ(s.Rig().LocalPosition().x, 0.0f) << "the rig stays";
}

TEST(CloseWashroomTest, LeavingWithTheDoorOpenClosesItAndHidesTheRoomHalfASecondLater) {
    // The washroom door stands at x = 4, clear of the 2-unit-wide room door at x = 0, so each tap
    // hits its own collider.
    const std::string washroom = R"(,
     {"name": "WcDoor", "transform": {"position": [4, 1, 0]}, "components": [
       {"type": "BoxCollider", "size": [1, 2, 0.2]}, {"type": "TapReaction"},
       {"type": "FeedbackActionTogglePosition", "target": "RoomA/WcDoor/Leaf", "positionOnEnabled": [1, 0, 0],
        "tweenerTimeOnEnabled": 0.2, "tweenerTimeOnDisabled": 0.2}],
      "children": [{"name": "Leaf"}]},
     {"name": "WcGroup"})";
    // The curtain's 2 s delay keeps the move running past the 0.6 s that the checks below need.
    const std::string closeWc = R"(, {"type": "NavigationButtonPreTransitionCloseWC", "wcDoorTapReaction": "RoomA/WcDoor",
       "wcDoorMoveTransform": "RoomA/WcDoor", "wcGroup": "RoomA/WcGroup", "locationNavigationController": "RoomA"},
       {"type": "NavigationButtonTransitionSetCurtainVisible", "delayForNextTransition": 2})";
    NavigationScene s("RoomA", RoomWithDoor(closeWc, 0.0f, washroom));
    FeedbackActionTogglePosition& door = s.Get<FeedbackActionTogglePosition>("RoomA/WcDoor");
    s.Tap("RoomA/WcDoor");
    // 0.3 s outlasts the 0.2 s opening tween, so the leaf is at rest at x = 1 before the player
    // leaves.
    s.world.StepSeconds(0.3);
    ASSERT_TRUE(door.isEnabled());
    EXPECT_NEAR(s.Find("RoomA/WcDoor/Leaf").GetNode().LocalPosition().x, 1.0f, 1e-4f);

    s.Tap("RoomA/Door");
    EXPECT_FALSE(door.isEnabled()) << "closed by code, with no cooldown";
    s.world.StepSeconds(0.4);
    // ActiveSelf reads the group's own flag, so hiding the whole of RoomA could not pass for
    // hiding the group.
    EXPECT_TRUE(s.Find("RoomA/WcGroup").ActiveSelf());
    // The checks at 0.4 s and 0.6 s enclose the half second; by then the 0.2 s closing tween has
    // also brought the leaf back to 0.
    s.world.StepSeconds(0.2);
    EXPECT_FALSE(s.Find("RoomA/WcGroup").ActiveSelf());
    EXPECT_NEAR(s.Find("RoomA/WcDoor/Leaf").GetNode().LocalPosition().x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
