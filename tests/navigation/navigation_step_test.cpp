// How lists of navigation steps run: one after the other, each step once, timed steps by their
// delay and self-ending steps at their own pace; the path glide; props put back after a visit; a
// step without its references letting the move finish.
#include "navigation/navigation_step.h"

#include <gtest/gtest.h>

#include "navigation/camera_navigation_steps.h"
#include "navigation/location_navigation_button.h"
#include "navigation/navigation_scene.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

/// Every probe step's start, by label, in call order.
std::vector<std::string>& StepLog() {
    static std::vector<std::string> log;
    return log;
}

/// A step that logs its start and, when asked, hands over inside its own start (as a step whose
/// work is already done would).
class ProbeStep final : public LocationNavigationStep {
public:
    static void Describe(platform::Schema<ProbeStep>& s) {
        s.Base<LocationNavigationStep>();
        s.Field("label", &ProbeStep::label, "name in the log");
        s.Field("handOverAtOnce", &ProbeStep::handOverAtOnce, "hand over inside PlayStepTransition");
    }
    void PlayStepTransition() override {
        StepLog().push_back(label);
        if (handOverAtOnce) CompleteTransition();
    }
    std::string label = "step";
    bool handOverAtOnce = false;
};

void RegisterProbe(platform::Registry& registry) {
    if (registry.Find("ProbeStep") == nullptr) registry.Add<ProbeStep>("ProbeStep");
}

/// A room with a button whose steps are buttonSteps, leading to a second room whose entry point
/// carries entrySteps (each list of components starting with a comma).
std::string TwoRooms(const std::string& buttonSteps, const std::string& entrySteps, const std::string& extra = "") {
    return "," + LocationJson("RoomA", {0, 0, 0}, "", R"(,
     {"name": "Button", "transform": {"position": [0, 1, 0]}, "components": [
       {"type": "LocationNavigationButton", "locationEntryPoint": "RoomB/Entry"})" + buttonSteps + "]}" + extra) +
           "," + LocationJson("RoomB", {30, 0, 0}, "", R"(,
     {"name": "Entry", "components": [{"type": "LocationEntryPoint", "location": "RoomB"})" + entrySteps + "]}");
}

TEST(NavigationStepListTest, TimedStepsWithNoDelayRunOneAfterTheOtherEachOnceAndTheMoveReportsNoDuration) {
    StepLog().clear();
    NavigationScene s("RoomA", TwoRooms(R"(, {"type": "ProbeStep", "label": "a"}, {"type": "ProbeStep", "label": "b", "handOverAtOnce": true},
                                           {"type": "ProbeStep", "label": "c"})",
                                        R"(, {"type": "ProbeStep", "label": "d", "handOverAtOnce": true}, {"type": "ProbeStep", "label": "e"})"),
                      &RegisterProbe);
    float reported = -1.0f;
    s.Navigation().navigationMovementStarted.Subscribe(s.Navigation(), [&reported](float d) { reported = d; });
    s.Get<LocationNavigationButton>("RoomA/Button").NavigationButtonTapped();
    EXPECT_FLOAT_EQ(reported, 0.0f);
    // A zero delay hands over in the next frame, never inside the call that scheduled it; a step
    // that hands over inside its own start starts the next one, not itself again.
    EXPECT_EQ(StepLog(), (std::vector<std::string>{"a"}));
    s.world.Step(1);
    EXPECT_EQ(StepLog(), (std::vector<std::string>{"a", "b", "c"}));
    s.world.Step(1);
    EXPECT_EQ(StepLog(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(StepLog().size(), 5u);
}

TEST(NavigationStepListTest, ASelfEndingStepEndsAtItsOwnPaceWhileItsDelayStillCountsInTheDuration) {
    // The glide lasts 0.05 s per unit between the step and the rig: 20 units, 1 s.
    NavigationScene s("RoomA", R"(,)" + LocationJson("RoomA", {0, 0, 0}, "", R"(,
     {"name": "Button", "transform": {"position": [0, 2, 10]}, "components": [
       {"type": "LocationNavigationButton", "locationEntryPoint": "RoomB/Entry"},
       {"type": "NavigationStepCameraHorizontalPathMovement", "pathIndexGoal": 2, "delayForNextStep": 5}]})") +
                                         "," +
                                         LocationJson("RoomB", {30, 0, 0}, "", R"(,
     {"name": "Entry", "components": [{"type": "LocationEntryPoint", "location": "RoomB"}]})"));
    float reported = -1.0f;
    s.Navigation().navigationMovementStarted.Subscribe(s.Navigation(), [&reported](float d) { reported = d; });
    s.Path().SetPositionInPath(1.0f);
    s.Get<LocationNavigationButton>("RoomA/Button").NavigationButtonTapped();
    EXPECT_FLOAT_EQ(reported, 5.0f);
    s.world.StepSeconds(0.9);
    EXPECT_TRUE(s.Navigation().isNavigating());
    EXPECT_GT(s.Path().GetCurrentCameraIndex(), 1.8f);
    EXPECT_LT(s.Path().GetCurrentCameraIndex(), 2.0f);
    s.world.StepSeconds(0.3);
    EXPECT_NEAR(s.Path().GetCurrentCameraIndex(), 2.0f, 1e-4f);
    EXPECT_EQ(s.Rig().Position(), Vec3(8.0f, 2.0f, -10.0f)) << "the camera stands on path point 2";
    EXPECT_TRUE(s.FinishMove(10)) << "over within a few frames of the glide's end, not after 5 s";
}

TEST(PathGlideTest, GoesTheShortWayRoundTheClosedPath) {
    struct Case {
        float start, goal;
        int points;
        float wantStart, wantGoal;
    };
    const Case cases[] = {
        {2, 30, 40, 42, 30},  // down through 0
        {30, 2, 40, 30, 42},  // up through the end
        {5, 12, 40, 5, 12},   // straight
        {5, 17, 40, 5, 17},   // 12 points apart is still shorter straight on a 40-point path
        {1, 3, 4, 1, 3},      // exactly half a lap: straight
    };
    for (const Case& c : cases) {
        const auto [start, goal] = PathGlideNavigationStep::GlideRange(c.start, c.goal, c.points);
        EXPECT_FLOAT_EQ(start, c.wantStart) << c.start << " -> " << c.goal;
        EXPECT_FLOAT_EQ(goal, c.wantGoal) << c.start << " -> " << c.goal;
    }
}

TEST(NavigationStepTest, PropsMovedForAVisitArePutBackWhenTheirLocationIsHidden) {
    NavigationScene s("RoomA", TwoRooms(R"(, {"type": "NavigationStepMoveTarget", "target": "RoomA/Drawer",
                                             "targetPositionOnStartTransition": [0, 0, 0], "targetPositionOnTransition": [0, 0, -1],
                                             "duration": 2},
                                           {"type": "NavigationStepRotateTarget", "target": "RoomA/Door",
                                             "targetRotationOnTransition": [0, 90, 0], "duration": 2})",
                                        "", R"(,
     {"name": "Drawer", "transform": {"position": [2, 1, 0]}}, {"name": "Door", "transform": {"rotation": [0, 10, 0]}})"));
    platform::Node& drawer = s.Find("RoomA/Drawer").GetNode();
    platform::Node& door = s.Find("RoomA/Door").GetNode();
    s.Get<LocationNavigationButton>("RoomA/Button").NavigationButtonTapped();
    s.world.Step(2);
    EXPECT_LT(drawer.LocalPosition().z, 0.0f) << "moving during the move";
    ASSERT_TRUE(s.FinishMove());
    EXPECT_FALSE(s.Active("RoomA"));
    s.world.StepSeconds(2.5);
    EXPECT_EQ(drawer.LocalPosition(), Vec3(2, 1, 0)) << "back, and its tween no longer writes";
    EXPECT_NEAR(door.LocalEulerAngles().y, 10.0f, 1e-3f);
}

TEST(NavigationStepTest, StepsWithoutTheirReferencesWarnOnceAndTheMoveStillEnds) {
    NavigationScene s("RoomA", TwoRooms(R"(, {"type": "NavigationStepFadeCurtain", "delayForNextStep": 0.1},
                                           {"type": "NavigationStepMoveTarget"}, {"type": "NavigationStepRotateTarget"},
                                           {"type": "NavigationStepSetBackButton"}, {"type": "NavigationStepSetLightShadows"},
                                           {"type": "NavigationStepElevator"}, {"type": "NavigationStepOpenBankSewer"},
                                           {"type": "NavigationStepOpenAlleySewer"})",
                                        R"(, {"type": "NavigationStepEntryPointIndoors", "delayForNextStep": 0.2})"));
    // The scene loses its camera path and curtain: the self-ending steps fall back on their delays.
    s.CameraNavigation().cameraPath = {};
    s.Navigation().locationCurtain = {};
    s.Get<LocationNavigationButton>("RoomA/Button").NavigationButtonTapped();
    ASSERT_TRUE(s.FinishMove(60));
    EXPECT_EQ(s.Navigation().actualLocation().Get(), &s.Location("RoomB"));
    EXPECT_TRUE(s.Raycaster().Enabled());
    for (const char* missing : {"NavigationStepFadeCurtain needs target", "NavigationStepMoveTarget needs target",
                                "NavigationStepSetBackButton needs location", "NavigationStepSetLightShadows needs light",
                                "the metro lift is not in this build", "the bank's carpet is not in this build",
                                "the alley's sewer is not in this build", "NavigationStepEntryPointIndoors needs the scene's curtain"}) {
        EXPECT_EQ(s.world.LogSink().Count(missing), 1) << missing;
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
