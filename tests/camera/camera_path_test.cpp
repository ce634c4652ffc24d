// The street camera's closed path: the fractional point index and its wrapping, the position and
// rotation along a segment, and playing the path over time.
#include "camera/camera_path.h"

#include <sstream>

#include <gtest/gtest.h>

#include "navigation/navigation_context.h"
#include "platform/math/euler.h"
#include "platform/scene/scene.h"
#include "support/test_world.h"

namespace Kestrova::Quennet {
namespace {

using platform::Vec3;

/// A rig with the main camera, navigation naming it, and a path with the given settings.
struct PathScene {
    // Each PathScene has a world of its own, so two of them in one test share neither time nor
    // objects. The scene pointer below refers into this world and is good only as long as it
    // lives.
    platform::testing::TestWorld world;
    platform::Scene* scene = nullptr;

    // Both strings are pasted into the JSON as they are. pathSettings follows the type's value, so
    // it must be empty or begin with a comma; navigation follows a comma already written, so it
    // must have at least one setting and no leading comma.
    explicit PathScene(const std::string& pathSettings, const std::string& navigation = R"("cameraTransform": "Rig", "mainCamera": "Rig")") {
        scene = &world.LoadSceneText(R"({"objects": [
  {"name": "Rig", "components": [{"type": "Camera"}]},
  {"name": "Target", "transform": {"position": [0, 0, 50]}},
  {"name": "Navigation", "components": [{"type": "SceneNavigationController", )" + navigation + R"(}]},
  {"name": "Path", "components": [{"type": "CP_CameraPath")" + pathSettings + R"(}]}]})");
        // The components get one frame to set themselves up before a test touches the path. The
        // setup test counts its log messages straight after this, without stepping again.
        world.Step(1);
    }
    CP_CameraPath& Path() { return *scene->FindByPath("Path")->GetComponent<CP_CameraPath>(); }
    platform::Node& Rig() { return scene->FindByPath("Rig")->GetNode(); }
};

/// count points along x, 10 units apart, with zero-length handles (straight segments).
std::string StraightPoints(int count, const std::string& pointSettings = "") {
    std::ostringstream json;
    json << R"(, "points": [)";
    for (int i = 0; i < count; ++i) {
        // The leading comma of the whole string lets it follow the component's type or another
        // setting. Two points give positions (0, 2, -10) and (10, 2, -10), so at a whole index x
        // is ten times that index.
        json << (i > 0 ? ", " : "") << R"({"position": [)" << i * 10 << R"(, 2, -10], "handleprev": [0, 0, 0], "handlenext": [0, 0, 0])"
             << pointSettings << "}";
    }
    json << "]";
    return json.str();
}

TEST(CameraPathIndexTest, AnyIndexWrapsOntoThePath) {
    struct Case {
        float set;
        float wantIndex;
        int wantWaypoint;
    };
    // Forty points wrap with a period of 39.99, not 40. So -1 becomes 39.99 - 1 = 38.99, 41
    // becomes 41 - 39.99 = 1.01, -81 gains three laps of 39.99 to give 38.97, and 123.4 loses
    // three to give 3.43.
    const Case cases[] = {
        {12.25f, 12.25f, 12},   // inside
        {-1.0f, 38.99f, 38},    // below 0: between point 38 and 39
        {41.0f, 1.01f, 1},      // past the end
        {39.995f, 0.005f, 0},   // past the last index 39.99
        {-81.0f, 38.97f, 38},   // laps away, below
        {123.4f, 3.43f, 3},     // laps away, above
    };
    PathScene s(StraightPoints(40));
    for (const Case& c : cases) {
        s.Path().SetPositionInPath(c.set);
        EXPECT_NEAR(s.Path().GetCurrentCameraIndex(), c.wantIndex, 1e-3f) << c.set;
        EXPECT_EQ(s.Path().GetCurrentWayPoint(), c.wantWaypoint) << c.set;
        // The time in the waypoint is the fraction left after the whole index: 38.99 is waypoint
        // 38 at 0.99.
        EXPECT_NEAR(s.Path().GetCurrentTimeInWaypoint(), c.wantIndex - static_cast<float>(c.wantWaypoint), 1e-3f) << c.set;
    }
    // The rig is placed on point 5, at x = 50, so the index change that follows would show as x
    // near 45 if it also moved the camera.
    s.Path().SetPositionInPath(5.0f);
    EXPECT_NEAR(s.Path().UpdatePathIndex(0.5f), 4.5f, 1e-5f) << "moves by minus the delta";
    EXPECT_EQ(s.Rig().Position(), Vec3(50, 2, -10)) << "without moving the camera";
}

TEST(CameraPathIndexTest, APathWithoutPointsIgnoresIndexCallsAndOnePointStaysOnIt) {
    PathScene empty("");
    // The rig is moved off the origin first, so a path that wrote a default position would be
    // noticed.
    empty.Rig().SetPosition({1, 2, 3});
    empty.Path().SetPositionInPath(5.0f);
    EXPECT_EQ(empty.Path().UpdatePathIndex(2.0f), 0.0f);
    EXPECT_EQ(empty.Path().GetCurrentCameraIndex(), 0.0f);
    EXPECT_EQ(empty.Rig().Position(), Vec3(1, 2, 3));

    PathScene one(StraightPoints(1));
    // The only segment leads from the point back to itself, so the rig stands on that point
    // whatever fraction the index wraps to. That is why the index is checked only for its range, 0
    // to 0.99.
    one.Path().SetPositionInPath(7.3f);
    EXPECT_GE(one.Path().GetCurrentCameraIndex(), 0.0f);
    EXPECT_LE(one.Path().GetCurrentCameraIndex(), 0.99f);
    EXPECT_EQ(one.Rig().Position(), Vec3(0, 2, -10));
}

TEST(CameraPathPoseTest, SegmentsFollowTheirHandlesAndTheLastLeadsBackToTheFirst) {
    // Handles of zero length give a straight segment that eases out of one point and into the next.
    PathScene straight(StraightPoints(40));
    straight.Path().SetPositionInPath(3.5f);
    EXPECT_NEAR(glm::distance(straight.Rig().Position(), Vec3(35, 2, -10)), 0.0f, 1e-4f);
    // At t = 0.25 the easing gives 0.1875 - 0.03125 = 0.15625, and 30 + 10 * 0.15625 = 31.5625.
    straight.Path().SetPositionInPath(3.25f);
    EXPECT_NEAR(glm::distance(straight.Rig().Position(), Vec3(31.5625f, 2, -10)), 0.0f, 1e-4f) << "3t^2 - 2t^3 along it";
    straight.Path().SetPositionInPath(39.5f);
    EXPECT_NEAR(glm::distance(straight.Rig().Position(), Vec3(195, 2, -10)), 0.0f, 1e-3f) << "halfway from point 39 back to 0";
    // Handles a third of the way along make the speed constant.
    PathScene even(R"(, "points": [{"position": [0, 0, 0], "handlenext": [3, 0, 0]}, {"position": [9, 0, 0], "handleprev": [-3, 0, 0]}])");
    // Handles are offsets from their own point, so the control points lie at x = 0, 3, 6 and 9.
    // Evenly spaced, they reduce the curve to x = 9t, which is 2.25 at a quarter.
    even.Path().SetPositionInPath(0.25f);
    EXPECT_NEAR(glm::distance(even.Rig().Position(), Vec3(2.25f, 0, 0)), 0.0f, 1e-4f);
}

TEST(CameraPathPoseTest, TheRotationBlendEasesInAndOutTheShortWayRound) {
    const std::string turning = R"(, "points": [{"position": [0, 0, 0], "rotation": [0, 10, 0]}, {"position": [10, 0, 0], "rotation": [0, 350, 0]},
                                                 {"position": [20, 0, 0], "rotation": [0, 90, 0]}])";
    PathScene eased(turning);
    // Only the first point is set to Linear, which is enough because the test samples segment 0,
    // the one starting there.
    PathScene linear(R"(, "points": [{"position": [0, 0, 0], "rotation": [0, 10, 0], "curveTypeRotation": "Linear"},
                                     {"position": [10, 0, 0], "rotation": [0, 350, 0]}, {"position": [20, 0, 0], "rotation": [0, 90, 0]}])");
    // Brings a yaw just under 360 down to just under 0, so that 359.999 compares as -0.001 and
    // passes a check for nearly 0.
    const auto yaw = [](platform::Quat q) {
        const float y = platform::EulerAngles(q).y;
        return y > 180.0f ? y - 360.0f : y;
    };
    EXPECT_NEAR(yaw(eased.Path().GetLerpRotation(0, 0.5f)), 0.0f, 1e-3f) << "from 10 to -10 through 0, not through 180";
    // 3(0.25)^2 - 2(0.25)^3 = 0.15625 of the way at a quarter of the segment.
    EXPECT_NEAR(glm::dot(eased.Path().GetLerpRotation(0, 0.25f), linear.Path().GetLerpRotation(0, 0.15625f)), 1.0f, 1e-5f);
    eased.Path().SetPositionInPath(0.5f);
    EXPECT_NEAR(yaw(eased.Rig().Rotation()), 0.0f, 1e-3f) << "the rig takes the rotation";
}

TEST(CameraPathPoseTest, LookingAtATargetReplacesThePointsRotations) {
    PathScene s(R"(, "lookAtTarget": true, "target": "Target")" + StraightPoints(3));
    s.Path().SetPositionInPath(1.0f);
    const Vec3 forward = s.Rig().Forward();
    // The dot product of two unit vectors is 1 only when they point the same way. This checks the
    // viewing direction from (10, 2, -10) to the target but not the roll about it.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(Vec3(0, 0, 50) - Vec3(10, 2, -10))), 1.0f, 1e-4f);
}

TEST(CameraPathSetupTest, MissingCamerasAndTargetsAreLoggedAndCorrected) {
    struct Case {
        std::string settings, navigation, message;
    };
    // In turn: navigation names no main camera, the path declines the main camera without naming
    // another, and looking at a target is asked for without a target.
    const Case cases[] = {
        {"", R"("cameraTransform": "Rig")", "There is no main camera in the scene!"},
        {R"(, "useMainCamera": false)", R"("cameraTransform": "Rig", "mainCamera": "Rig")",
         "No camera selected for following path, defaulting to main camera"},
        {R"(, "lookAtTarget": true)", R"("cameraTransform": "Rig", "mainCamera": "Rig")",
         "No target selected to look at, defaulting to normal rotation"},
    };
    for (const Case& c : cases) {
        PathScene s(c.settings + StraightPoints(3), c.navigation);
        EXPECT_EQ(s.world.LogSink().Count(c.message), 1) << c.message;
        // Only the last case switches this on, so there the check proves that the path switched it
        // off again; in the other two it was never set.
        EXPECT_FALSE(s.Path().lookAtTarget);
        s.Path().SetPositionInPath(2.0f);
        EXPECT_EQ(s.Rig().Position(), Vec3(20, 2, -10)) << "the rig still follows: " << c.message;
    }
}

TEST(CameraPathPlayTest, APlayOverTimeWalksEverySegmentAndStopsOnTheLastPoint) {
    PathScene s(StraightPoints(5));
    // Five points without looping make four segments, so 8 seconds give 2 to each. After 3 seconds
    // the play is halfway along the second, between x = 10 and 20.
    s.Path().PlayPath(8.0f);
    EXPECT_FLOAT_EQ(s.Path().timePerSegment(), 2.0f);
    s.world.StepSeconds(3.0);
    EXPECT_TRUE(s.Path().IsPlaying());
    EXPECT_NEAR(s.Rig().Position().x, 15.0f, 0.3f) << "halfway along the second segment";
    s.Path().PausePath();
    // Had the play gone on, this second would have brought the rig to about x = 20, well outside
    // the tolerance.
    s.world.StepSeconds(1.0);
    EXPECT_NEAR(s.Rig().Position().x, 15.0f, 0.3f) << "paused";
    s.Path().ResumePath();
    // Paused time does not count: 3 + 4.9 = 7.9 seconds played is just short of the end, and the
    // next 0.2 passes it.
    s.world.StepSeconds(4.9);
    EXPECT_TRUE(s.Path().IsPlaying());
    s.world.StepSeconds(0.2);
    EXPECT_FALSE(s.Path().IsPlaying());
    EXPECT_EQ(s.Rig().Position(), Vec3(40, 2, -10));
}

TEST(CameraPathPlayTest, ALoopedPathGoesOnOrStopsAtTheFirstPointAndOnePointStopsAtOnce) {
    PathScene goesOn(R"(, "looped": true)" + StraightPoints(4));
    // Looping adds the segment from the last point back to the first, so four points make four
    // segments of one second. 5.5 seconds are one lap and a half segment more, which puts x
    // between 10 and 20.
    goesOn.Path().PlayPath(4.0f);
    goesOn.world.StepSeconds(5.5);
    EXPECT_TRUE(goesOn.Path().IsPlaying());
    // Each segment restarts at its beginning, so the play drifts by up to a frame a segment.
    EXPECT_GT(goesOn.Rig().Position().x, 10.0f) << "round again, on the second segment";
    EXPECT_LT(goesOn.Rig().Position().x, 20.0f) << "round again, on the second segment";

    PathScene stops(R"(, "looped": true, "afterLoop": "Stop")" + StraightPoints(4));
    stops.Path().PlayPath(4.0f);
    // The 0.2 seconds beyond the lap leave room for the drift of up to a frame a segment.
    stops.world.StepSeconds(4.2);
    EXPECT_FALSE(stops.Path().IsPlaying());
    EXPECT_EQ(stops.Rig().Position(), Vec3(0, 2, -10));

    // Without looping, a single point has no segment to walk, so the play must end within two
    // frames in spite of its 3 seconds.
    PathScene one(StraightPoints(1));
    one.Path().PlayPath(3.0f);
    one.world.Step(2);
    EXPECT_FALSE(one.Path().IsPlaying());
}

}  // namespace
}  // namespace Kestrova::Quennet
