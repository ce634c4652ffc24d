/*
 * Checks what tweens write to nodes and components: Euler and quaternion rotations, jumps, shakes,
 * paths and values reached through interfaces or getter and setter pairs. Each test starts a tween
 * on the fixture's node or probe, steps the world by 20 ms frames, and compares the pose with one
 * worked out separately. Durations are whole numbers of frames, so a given frame falls on a known
 * fraction of the tween. Where a test runs several cases on the same node, each case sets the pose
 * again and lets its tween finish first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/euler.h"
#include "platform/tween/tween.h"
#include "tween_fixture.h"

namespace {
using platform::Ease;
using platform::Quat;
using platform::RotateMode;
using platform::Vec3;
using tween_test::Probe;
using TweenTargets = tween_test::TweenTest;

// Rotations are equal when they turn every vector the same way (q and -q included).
void ExpectSameRotation(Quat a, Quat b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so the
    // tolerance of 1e-4 still lets through a difference of about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << "angle " << platform::Angle(a, b);
}

TEST_F(TweenTargets, EulerRotationsTakeTheShortestWayOrGoBeyond360) {
    struct Case {
        RotateMode mode;
        float startY;
        float targetY;
        float halfwayY;  // read back in [0, 360)
    };
    const Case cases[] = {
        {RotateMode::Shortest, 350.0f, 10.0f, 0.0f},      // +20 through 0, not -340
        {RotateMode::Shortest, 10.0f, 350.0f, 0.0f},
        {RotateMode::Beyond360, 0.0f, 720.0f, 0.0f},      // two full turns: half way is one turn
        {RotateMode::Beyond360, 0.0f, 540.0f, 270.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetY);
        node.SetLocalEulerAngles(Vec3(0.0f, c.startY, 0.0f));
        std::vector<float> samples;
        const auto h = tweens.LocalRotate(node, Vec3(0.0f, c.targetY, 0.0f), {.duration = 0.08f, .ease = Ease::Linear}, c.mode)
                           .OnUpdate(probe, [this, &samples] { samples.push_back(node.LocalEulerAngles().y); });
        (void)h;
        Frames(2);
        // Adding 1 before the remainder and taking it off after turns a reading just under a full
        // turn into a small negative one: 359.995 becomes -0.005, which is near the expected 0.
        EXPECT_NEAR(std::fmod(node.LocalEulerAngles().y + 1.0f, 360.0f) - 1.0f, c.halfwayY, 1e-2f);
        Frames(2);
        // The reading wraps at a full turn, so the target does too: 540 is compared as 180.
        EXPECT_NEAR(std::fmod(node.LocalEulerAngles().y, 360.0f), std::fmod(c.targetY, 360.0f), 1e-2f);
    }
}

// A turn about one axis, the usual spin, is written from the fixed axes' rotation worked out once;
// every frame must show what the Euler rotation of the blended angles shows, in the order Z, X, Y,
// past 360 and backwards too, and it ends on exactly that rotation, under a new parent as well.
TEST_F(TweenTargets, ATurnAboutOneAxisShowsTheEulerRotationOfItsAnglesEveryFrame) {
    struct Case {
        Vec3 start;
        Vec3 turn;  // one axis only: added to the angles read back at the start
        bool reparent;  // moved under a turned parent half way (keeping its world pose)
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 360.0f, 0.0f}, false},
        {{0.0f, 0.0f, 0.0f}, {0.0f, -720.0f, 0.0f}, false},
        {{30.0f, 10.0f, 45.0f}, {0.0f, 990.0f, 0.0f}, false},
        {{-20.0f, 60.0f, 15.0f}, {220.0f, 0.0f, 0.0f}, false},
        {{25.0f, 70.0f, 0.0f}, {0.0f, 0.0f, -450.0f}, false},
        {{20.0f, 0.0f, 35.0f}, {0.0f, 360.0f, 0.0f}, true},
    };
    // The parent is turned about all three axes, so a world rotation mistaken for a local one
    // would show.
    platform::Node& parent = scene.CreateObject("Turned parent").GetNode();
    parent.SetLocalEulerAngles(Vec3(10.0f, 40.0f, 80.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << c.turn.x << " " << c.turn.y << " " << c.turn.z);
        // Undoes the parenting an earlier case may have left, so that the angles set next are
        // local to no parent.
        node.SetParent(nullptr);
        node.SetLocalEulerAngles(c.start);
        // The start is read back instead of reusing c.start, because the same rotation may read as
        // other angles, such as 340 for -20, and the turn is added to what is read.
        const Vec3 from = node.LocalEulerAngles();
        const Vec3 to = from + c.turn;
        tweens.LocalRotate(node, to, {.duration = 0.2f, .ease = Ease::Linear}, RotateMode::Beyond360);
        for (int frame = 1; frame <= 10; ++frame) {
            // Keeping the world pose changes the local rotation at this moment, but the tween
            // writes local angles, so the expected local rotation stays on its line from the next
            // frame on.
            if (c.reparent && frame == 5) node.SetParent(&parent);
            Frames(1);
            // The progress is the share of 200000 microseconds that has passed, 0.3 after three
            // frames. It reaches exactly 1 at frame 10, which the exact comparison there relies
            // on.
            const auto eased = static_cast<float>(static_cast<double>(frame * platform::kFixedStepUs) / 200000.0);
            const Quat expected = platform::Euler(from + (to - from) * eased);
            const Quat shown = node.LocalRotation();
            SCOPED_TRACE(frame);
            if (frame == 10) {
                EXPECT_EQ(shown, expected);  // the end: the very rotation of the target angles
            } else {
                // Comparing the four components also fixes the sign of the quaternion, which
                // ExpectSameRotation ignores.
                for (int i = 0; i < 4; ++i) EXPECT_NEAR(shown[i], expected[i], 2e-6f);
            }
            if (c.reparent && frame >= 5) ExpectSameRotation(node.Rotation(), parent.Rotation() * expected);
        }
        EXPECT_EQ(tweens.ActiveTweens(), 0);
    }
}

TEST_F(TweenTargets, AdditiveRotationsTurnAboutLocalOrWorldAxes) {
    // The start is tilted by 90 degrees about Z so that the two modes give different results. From
    // an unturned start, local and world axes would agree.
    const Quat start = platform::Euler(0.0f, 0.0f, 90.0f);
    for (const RotateMode mode : {RotateMode::LocalAxisAdd, RotateMode::WorldAxisAdd}) {
        SCOPED_TRACE(static_cast<int>(mode));
        node.SetRotation(start);
        tweens.Rotate(node, Vec3(0.0f, 450.0f, 0.0f), {.duration = 0.04f}, mode);
        // Two frames complete the 0.04 s, so the ease plays no part in the result.
        Frames(2);
        const Quat turn = platform::Euler(0.0f, 450.0f, 0.0f);
        // Multiplying on the right turns about the node's own axes, on the left about the world's.
        // The 450 degrees end where 90 would.
        ExpectSameRotation(node.Rotation(), mode == RotateMode::LocalAxisAdd ? start * turn : turn * start);
    }
}

TEST_F(TweenTargets, QuaternionRotationsSlerpTheShortArc) {
    node.SetRotation(platform::Euler(0.0f, 0.0f, 0.0f));
    tweens.Rotate(node, platform::Euler(0.0f, 90.0f, 0.0f), {.duration = 0.04f, .ease = Ease::Linear});
    Frames(1);
    ExpectSameRotation(node.Rotation(), platform::Euler(0.0f, 45.0f, 0.0f));
}

TEST_F(TweenTargets, AJumpHopsTheGivenHeightAndLandsOnTheTarget) {
    node.SetPosition(Vec3(0.0f));
    // The two hops share four frames, so each takes two: frames one and three catch the tops,
    // frames two and four the landings.
    tweens.Jump(node, Vec3(4.0f, 0.0f, 0.0f), {.height = 2.0f, .jumps = 2}, {.duration = 0.08f, .ease = Ease::Linear});
    std::vector<float> heights;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        heights.push_back(node.Position().y);
    }
    // Quarter time: the top of the first hop; half time: on the line between the hops.
    EXPECT_NEAR(heights[0], 2.0f, 1e-4f);
    EXPECT_NEAR(heights[1], 0.0f, 1e-4f);
    EXPECT_NEAR(heights[2], 2.0f, 1e-4f);
    EXPECT_NEAR(node.Position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(heights[3], 0.0f, 1e-5f);
}

TEST_F(TweenTargets, AShakeStaysWithinItsStrengthAndEndsAtTheStart) {
    const Quat start = platform::Euler(10.0f, 20.0f, 30.0f);
    node.SetLocalRotation(start);
    tweens.ShakeRotation(node, {.strength = Vec3(0.0f, 0.0f, 30.0f), .vibrato = 20, .randomness = 45.0f}, {.duration = 0.5f, .ease = Ease::Linear});
    float largest = 0.0f;
    // The shake lasts 25 frames. The loop measures the first 24, and the one after it must bring
    // back the start.
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        largest = std::max(largest, platform::Angle(node.LocalRotation(), start));
    }
    // The lower bound shows that the node shook at all; without it a tween that wrote nothing
    // would pass.
    EXPECT_GT(largest, 5.0f);
    EXPECT_LE(largest, 30.0f + 1e-3f);
    Frames(1);
    ExpectSameRotation(node.LocalRotation(), start);
}

TEST_F(TweenTargets, APathRunsAtConstantSpeedThroughItsPointsLapAfterLap) {
    // A closed diamond whose last point repeats the first: the repeat adds no length and no pause.
    const Vec3 points[] = {{0.0f, 0.1f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.0f, -0.1f, 0.0f}, {-0.1f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f}};
    // A lap takes 0.16 s, which is eight frames, and three laps take 24.
    tweens.Path(node, points, {.local = true}, {.duration = 0.16f, .ease = Ease::Linear, .loops = 3})
        .OnLoop(probe, &Probe::Looped);
    std::vector<float> steps;
    Vec3 last = node.LocalPosition();
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        steps.push_back(glm::length(node.LocalPosition() - last));
        last = node.LocalPosition();
        if (i == 1) {  // a quarter of the lap: the second point, by symmetry
            EXPECT_NEAR(node.LocalPosition().x, 0.1f, 2e-3f);
            EXPECT_NEAR(node.LocalPosition().y, 0.0f, 2e-3f);
        }
    }
    // The first step is left out because it also holds the jump from the node's old place at the
    // origin onto the path.
    const auto [shortest, longest] = std::minmax_element(steps.begin() + 1, steps.end());
    // The steps are straight distances between frames, slightly shorter where the path bends, so
    // the ratio is given 5 percent of room.
    EXPECT_LT(*longest / *shortest, 1.05f);
    EXPECT_NEAR(node.LocalPosition().y, 0.1f, 1e-4f);  // one lap: back at the start
    EXPECT_EQ(probe.Count("loop"), 1);
    Frames(16);
    // The end of the last lap counts as a loop as well, so 24 frames give three calls.
    EXPECT_EQ(probe.Count("loop"), 3);
}

TEST_F(TweenTargets, APathTurnsItsForwardAxisAlongTheWayAndKeepsLockedAxes) {
    struct Case {
        Vec3 forwardAxis;
        Vec3 expectedForward;  // the node's +Z in the world
    };
    // The path runs along +X. With +Z as the forward axis the node must turn to it; with +X as the
    // forward axis it already points the right way, so its +Z stays put.
    const Case cases[] = {{{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}}, {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    for (const Case& c : cases) {
        node.SetPosition(Vec3(0.0f, 5.0f, 0.0f));
        node.SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        const Vec3 points[] = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
        tweens.Path(node, points,
                    {.closed = false, .orientation = platform::PathOrientation::ToPath, .forwardAxis = c.forwardAxis,
                     .lockPosition = platform::kAxisY},
                    {.duration = 0.1f, .ease = Ease::Linear});
        Frames(2);
        // Two of five frames cover 40 percent of the 10 units. The height stays at 5 although the
        // path lies at 0, because Y is locked.
        EXPECT_NEAR(node.Position().x, 4.0f, 5e-3f);
        EXPECT_FLOAT_EQ(node.Position().y, 5.0f);
        const Vec3 forward = node.Forward();
        EXPECT_NEAR(forward.x, c.expectedForward.x, 1e-4f);
        EXPECT_NEAR(forward.z, c.expectedForward.z, 1e-4f);
        // Three frames would finish the tween; it must be over before the next case sets the pose
        // again.
        Frames(4);
    }
}

TEST_F(TweenTargets, APathKeepsLockedRotationAxes) {
    node.SetEulerAngles(Vec3(30.0f, 0.0f, 0.0f));
    const Vec3 points[] = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
    tweens.Path(node, points,
                {.closed = false, .orientation = platform::PathOrientation::ToPath, .lockRotation = platform::kAxisX},
                {.duration = 0.1f, .ease = Ease::Linear});
    Frames(2);
    // The locked X keeps its 30 degrees while the heading along +X, a turn of 90 about Y, is still
    // applied.
    EXPECT_NEAR(node.EulerAngles().x, 30.0f, 1e-3f);
    EXPECT_NEAR(node.EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(TweenTargets, APathTweenCanGoToATime) {
    const Vec3 points[] = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}};
    const auto h = tweens.Path(node, points, {.closed = false, .catmullRom = false}, {.duration = 1.0f, .ease = Ease::Linear});
    // Goto writes the pose inside the call, so no frame is run: a quarter of the second is 2.5 of
    // the 10 units.
    h.Goto(0.25f, false);
    EXPECT_NEAR(node.Position().x, 2.5f, 1e-4f);
}

// Holds an alpha that Fade reads and writes through IAlphaTweenTarget, without knowing the
// component's type.
class Fader : public platform::Component, public platform::IAlphaTweenTarget {
public:
    float alpha = 1.0f;
    float TweenAlpha() const override { return alpha; }
    void SetTweenAlpha(float a) override { alpha = a; }
};

TEST_F(TweenTargets, TargetInterfacesAndGetterSetterPairsTweenAnyValue) {
    Fader& fader = *object.AddComponent<Fader>();
    // The Ref joins the interface pointer to the handle of the component behind it, and the kill
    // by fader at the end finds the tween that way.
    tweens.Fade(platform::Ref<platform::IAlphaTweenTarget>(&fader, fader.Handle()), 0.0f, {.duration = 0.04f, .ease = Ease::Linear});
    // The setter adds red and alpha into one float, so a single reading checks both channels.
    tweens.TweenColor(platform::Ref<Probe>(&probe, probe.Handle()),
                      [](const Probe& p) { return platform::Color(p.level); },
                      [](Probe& p, platform::Color c) { p.level = c.r + c.a; }, platform::Color(1.0f, 0.0f, 0.0f, 0.0f),
                      {.duration = 0.04f, .ease = Ease::Linear});
    Frames(1);
    EXPECT_NEAR(fader.alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(probe.level, 0.5f + 0.5f, 1e-5f);  // r 0 -> 1 and a 1 -> 0, half way each
    // Only the fade counts: the colour tween belongs to the probe, another component on the same
    // object.
    EXPECT_EQ(tweens.KillTweensOf(fader), 1);
}

}  // namespace
