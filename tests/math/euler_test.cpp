#include "platform/math/euler.h"

#include <gtest/gtest.h>

#include "platform/math/random.h"

namespace {

using namespace platform;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation: q and -q are equal.
void ExpectSameRotation(Quat a, Quat b, float tolerance = 1e-4f) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, tolerance);
}

const Vec3 kForward{0.0f, 0.0f, 1.0f};
const Vec3 kRight{1.0f, 0.0f, 0.0f};
const Vec3 kUp{0.0f, 1.0f, 0.0f};

TEST(EulerTest, FollowsTheLeftHandedYUpConventions) {
    ExpectNear(Euler(0.0f, 90.0f, 0.0f) * kForward, kRight);  // positive yaw turns right
    ExpectNear(Euler(90.0f, 0.0f, 0.0f) * kForward, -kUp);    // positive pitch looks down
    ExpectNear(Euler(0.0f, 0.0f, 90.0f) * kRight, kUp);       // positive roll lifts +X
}

TEST(EulerTest, AppliesZThenXThenY) {
    // Z then X: +X goes to +Y, then to +Z. (X first would leave it at +X, then send it to +Y.)
    ExpectNear(Euler(90.0f, 0.0f, 90.0f) * kRight, kForward);
    // X then Y: up goes to +Z, then to +X.
    ExpectNear(Euler(90.0f, 90.0f, 0.0f) * kUp, kRight);
}

TEST(EulerTest, ReadsBackTheSameRotationWithEveryAngleInZeroTo360) {
    Random random(7);
    std::vector<Vec3> samples = {{0, 0, 0},     {90, 0, 0},   {-90, 30, 0},
                                 {270, 10, 20}, {90, 45, 45}, {-0.00001f, 0, 0}};
    for (int i = 0; i < 200; ++i) {
        samples.push_back({random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f),
                           random.Range(-720.0f, 720.0f)});
    }
    for (const Vec3& degrees : samples) {
        const Quat q = Euler(degrees);
        const Vec3 back = EulerAngles(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
        ExpectSameRotation(Euler(back), q, 2e-4f);
    }
}

TEST(EulerTest, ReadBackOfSimpleAnglesIsExactToFloatPrecision) {
    ExpectNear(EulerAngles(Euler(10.0f, 20.0f, 30.0f)), {10.0f, 20.0f, 30.0f}, 1e-3f);
    ExpectNear(EulerAngles(Euler(-10.0f, -20.0f, -30.0f)), {350.0f, 340.0f, 330.0f}, 1e-3f);
    EXPECT_FLOAT_EQ(NormalizeAngle(-360.0f), 0.0f);
    EXPECT_FLOAT_EQ(NormalizeAngle(725.0f), 5.0f);
}

TEST(RotationTest, LookRotationPointsForwardAlongTheGivenDirection) {
    ExpectSameRotation(LookRotation(kRight), Euler(0.0f, 90.0f, 0.0f));
    ExpectSameRotation(LookRotation(kForward), Quat(1, 0, 0, 0));
    const Quat down = LookRotation({0.0f, -1.0f, 1.0f});
    ExpectNear(down * kForward, glm::normalize(Vec3(0.0f, -1.0f, 1.0f)));
    EXPECT_GT((down * kUp).y, 0.0f);  // up stays as close to world up as it can
    // Parallel to up still looks along forward; a zero forward is the identity.
    ExpectNear(LookRotation(kUp) * kForward, kUp);
    ExpectSameRotation(LookRotation(Vec3(0.0f)), Quat(1, 0, 0, 0));
}

TEST(RotationTest, SlerpUnclampedGoesPastItsEnds) {
    const Quat a(1, 0, 0, 0);
    const Quat b = AngleAxis(90.0f, kUp);
    ExpectSameRotation(SlerpUnclamped(a, b, 0.5f), AngleAxis(45.0f, kUp));
    ExpectSameRotation(SlerpUnclamped(a, b, 2.0f), AngleAxis(180.0f, kUp));
    ExpectSameRotation(SlerpUnclamped(a, b, -1.0f), AngleAxis(-90.0f, kUp));
    ExpectSameRotation(Slerp(a, b, 2.0f), b);
    // The short way round: b and -b are one rotation.
    ExpectSameRotation(SlerpUnclamped(a, -b, 0.5f), AngleAxis(45.0f, kUp));
}

TEST(RotationTest, AngleBetweenRotationsIsInDegreesUpTo180) {
    EXPECT_NEAR(Angle(Quat(1, 0, 0, 0), AngleAxis(90.0f, kRight)), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(AngleAxis(170.0f, kUp), AngleAxis(-170.0f, kUp)), 20.0f, 1e-2f);
    EXPECT_FLOAT_EQ(Angle(AngleAxis(30.0f, kUp), -AngleAxis(30.0f, kUp)), 0.0f);
    ExpectSameRotation(RotateTowards(Quat(1, 0, 0, 0), AngleAxis(90.0f, kUp), 30.0f),
                       AngleAxis(30.0f, kUp));
    ExpectNear(FromToRotation(kForward, kRight) * kForward, kRight);
    ExpectNear(FromToRotation(kForward, -kForward) * kForward, -kForward);
}

}  // namespace
