// Touch reactions that move parts of a held interactable, and the return to the start after a drop.
#include "interaction/motion_touch_reactions.h"

#include <gtest/gtest.h>

#include "interaction/play_room.h"
#include "platform/math/euler.h"

namespace Kestrova::Quennet::testing {
namespace {

// Two components of the same type sit on one object, each with its own target. The first gives no
// scale and uses its default; the second asks for double size. Neither may replace or stop the
// other.
TEST(MotionTouchReactionsTest, TwoBouncesOnOneObjectBothBounceAtDragBeginAndSpringBack) {
    PlayRoom room("," + InteractableJson("Duck", {0, 0.5f, 0},
                                         R"(, {"type": "BounceOnTouchEvents", "target": "Duck/View"},
                                             {"type": "BounceOnTouchEvents", "target": "Duck/View/Body", "scaleBounce": [2, 2, 2]})"));
    room.BeginDrag("Duck");
    // Body is a child of View, so the local scales are read. The parent's squash to 0.8 would
    // otherwise show in the child, as 0.8 * 2 = 1.6 in height.
    EXPECT_NEAR(room.Find("Duck/View").GetNode().LocalScale().y, 0.8f, 0.05f);
    EXPECT_NEAR(room.Find("Duck/View/Body").GetNode().LocalScale().x, 2.0f, 0.1f);
    room.world.StepSeconds(0.6);
    EXPECT_NEAR(room.Find("Duck/View").GetNode().LocalScale().y, 1.0f, 1e-4f);
    EXPECT_NEAR(room.Find("Duck/View/Body").GetNode().LocalScale().x, 1.0f, 1e-4f);
}

// One component moves the body between heights 1 and 2 while another swings the view between -20
// and 20 degrees, each taking 0.2 s one way. The drop has to end both at zero, which is neither
// the start nor the end value of either motion.
TEST(MotionTouchReactionsTest, MovingAndRotatingPartsSwingWhileHeldAndRestAtZeroAfterTheDrop) {
    PlayRoom room("," + InteractableJson("Robot", {0, 0.5f, 0},
                                         R"(, {"type": "MoveOnTouchEvents", "target": "Robot/View/Body", "startPosition": [0, 1, 0],
                                               "endPosition": [0, 2, 0], "duration": 0.2, "stepAudioClip": "sounds/servoMovement1.wav"},
                                             {"type": "RotateOnTouchEvents", "target": "Robot/View", "startRotation": [0, 0, -20],
                                               "endRotation": [0, 0, 20], "duration": 0.2})"));
    platform::Node& body = room.Find("Robot/View/Body").GetNode();
    platform::Node& view = room.Find("Robot/View").GetNode();
    // Euler angles can come back as 0 to 360, so a roll of -20 reads as 340. Taking off 360 gives
    // -20 again, and the minimum and maximum below then work across zero.
    const auto roll = [&] {
        const float z = view.LocalEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    };
    room.BeginDrag("Robot");
    EXPECT_NEAR(roll(), -20.0f, 0.5f) << "the swing starts at its start rotation";
    float highest = 0.0f;
    // Both starting values lie outside the swing of 20 degrees either way, so the first sample
    // replaces them and a swing that never happens cannot pass.
    float rightmost = -90.0f;
    float backAfterRight = 90.0f;
    // At 0.02 s a step, 25 steps are half a second: the swing reaches the right at 0.2 s, is back
    // at 0.4 s and is on its way again when the loop ends.
    for (int i = 0; i < 25; ++i) {
        room.world.Step(1);
        highest = std::max(highest, body.LocalPosition().y);
        EXPECT_GE(body.LocalPosition().y, 1.0f - 1e-4f);
        rightmost = std::max(rightmost, roll());
        // Recorded only once the right end has been reached. The swing begins at -20, so without
        // this condition the starting position would count as the way back.
        if (rightmost > 19.5f) backAfterRight = std::min(backAfterRight, roll());
        EXPECT_LE(std::abs(roll()), 20.0f + 0.01f);
        EXPECT_NEAR(view.LocalEulerAngles().x, 0.0f, 0.01f);
    }
    EXPECT_NEAR(highest, 2.0f, 0.05f);
    EXPECT_NEAR(rightmost, 20.0f, 0.5f);
    EXPECT_NEAR(backAfterRight, -20.0f, 0.5f) << "and swings back";
    // Two loops of 0.2 s each ended within the half second.
    EXPECT_EQ(room.Plays("servoMovement1"), 2);
    room.finger.Release();
    room.world.Step(5);
    EXPECT_EQ(body.LocalPosition(), Vec3(0.0f)) << "at zero, not at the start position";
    EXPECT_NEAR(platform::Angle(room.Find("Robot/View").GetNode().LocalRotation(), platform::Quat(1, 0, 0, 0)), 0.0f, 0.01f);
    // Still 2 after the release and five more steps: the step sound stops together with the
    // motion.
    EXPECT_EQ(room.Plays("servoMovement1"), 2);
}

// The part has one angle for being held and another for after the drop, and it keeps the second
// instead of going back to zero.
TEST(MotionTouchReactionsTest, SetRotationTurnsToOneAngleWhileHeldAndAnotherAfterTheDrop) {
    PlayRoom room("," + InteractableJson("Lamp", {0, 0.5f, 0},
                                         R"(, {"type": "SetRotationOnTouchEvents", "target": "Lamp/View/Body",
                                               "startedRotation": [0, 0, 45], "endedRotation": [0, 0, 10]})"));
    platform::Node& body = room.Find("Lamp/View/Body").GetNode();
    room.BeginDrag("Lamp");
    // Half a second lets the turn finish before the angle is compared.
    room.world.StepSeconds(0.5);
    EXPECT_NEAR(body.LocalEulerAngles().z, 45.0f, 0.01f);
    room.finger.Release();
    room.world.StepSeconds(0.5);
    EXPECT_NEAR(body.LocalEulerAngles().z, 10.0f, 0.01f);
}

// The object counts as busy for the length of the return, which is what keeps a finger from
// catching it on the way.
TEST(MotionTouchReactionsTest, BackToPositionReturnsToTheStartWithoutGravityAndIsBusyMeanwhile) {
    PlayRoom room("," + InteractableJson("Clock", {1, 0.5f, 0}, R"(, {"type": "BackToPositionAndRotationOnDropTouchEvent"})"));
    Interactable& clock = room.InteractableOf("Clock");
    const Vec3 start = clock.GetNode().Position();
    room.BeginDrag("Clock");
    room.finger.MoveTo({300.0f, 500.0f}, 10);
    room.world.Step(10);
    // The clock must really have been carried away, or coming back to the start would prove
    // nothing.
    ASSERT_GT(glm::distance(clock.GetNode().Position(), start), 1.0f);
    room.finger.Release();
    EXPECT_TRUE(clock.isBusy());
    EXPECT_FALSE(clock.interactableRigidbody()->UseGravity());

    // A drag during the return is ignored.
    room.BeginDrag("Clock");
    EXPECT_FALSE(clock.isDragging());
    room.finger.Release();

    room.world.StepSeconds(0.6);
    EXPECT_FALSE(clock.isBusy());
    // Runs on after the return has ended, so that a body left with gravity or leftover speed would
    // have time to drift away from its start.
    room.world.Step(20);
    EXPECT_NEAR(glm::distance(clock.GetNode().Position(), start), 0.0f, 1e-3f) << "no gravity pulls it off";
}

// Makes the return as hard as possible: the clock is flung when released and a crate stands partly
// on its place. It must still arrive, stop and not be pushed off.
TEST(MotionTouchReactionsTest, BackToPositionEndsTheReturnAtRestAndHoldsStillUntilTheNextDrag) {
    PlayRoom room("," + InteractableJson("Clock", {1, 0.5f, 0}, R"(, {"type": "BackToPositionAndRotationOnDropTouchEvent"})") +
                  "," + InteractableJson("Crate", {-3, 0.5f, 0}));
    Interactable& clock = room.InteractableOf("Clock");
    // The clock settles first, so that the start compared below is the place where the drag really
    // picks it up.
    room.world.Step(10);
    const Vec3 start = clock.GetNode().Position();
    room.BeginDrag("Clock");
    room.finger.MoveTo({900.0f, 300.0f}, 10);
    room.finger.MoveTo({600.0f, 350.0f}, 4);  // flung: the release throws it
    // Meanwhile a crate was pushed half onto the spot it returns to.
    room.Find("Crate").GetNode().SetPosition(start + Vec3(0.6f, 0.0f, 0.0f));
    // The crate is 0.6 to the side of the start by now, near enough for the two bodies to press on
    // each other when the clock returns.
    room.finger.Release();
    room.world.StepSeconds(0.6);
    ASSERT_FALSE(clock.isBusy());
    // Compared exactly: neither the throw nor the contact with the crate may leave any speed
    // behind.
    EXPECT_EQ(clock.interactableRigidbody()->Velocity(), Vec3(0.0f)) << "the return ends at rest";
    // Three seconds are 150 steps in which the crate could slowly push the clock aside.
    room.world.StepSeconds(3.0);
    EXPECT_NEAR(glm::distance(clock.GetNode().Position(), start), 0.0f, 1e-3f) << "held still where it started";

    // The next drag picks it up as usual, and it follows the finger.
    room.BeginDrag("Clock");
    room.finger.MoveTo({300.0f, 400.0f}, 10);
    room.world.Step(10);
    // Holding still must not outlast the next pick-up: a body that stayed fixed would remain
    // within 1 unit of its start.
    EXPECT_GT(glm::distance(clock.GetNode().Position(), start), 1.0f);
    room.finger.Release();
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
