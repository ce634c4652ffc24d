/*
 * Checks scalar, vector and angle helpers at inputs where they are easiest to get wrong: exact
 * halves, steps longer than the distance left, angles across 0/360, and interpolation outside its
 * range. The tests call free functions on literal values, so they share no state and can run in
 * any order.
 */
#include "platform/math/functions.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(FunctionsTest, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    const std::pair<float, float> cases[] = {
        {0.5f, 0.0f},   {1.5f, 2.0f}, {2.5f, 2.0f}, {3.5f, 4.0f},   {-0.5f, 0.0f}, {-1.5f, -2.0f},
        {-2.5f, -2.0f}, {2.4f, 2.0f}, {2.6f, 3.0f}, {-2.6f, -3.0f}, {7.0f, 7.0f}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
    EXPECT_EQ(RoundHalfEvenToInt(4.5f), 4);
    // Values too big for int saturate and NaN gives 0, because a plain cast would be undefined for
    // both.
    EXPECT_EQ(RoundHalfEvenToInt(1e20f), INT_MAX);
    EXPECT_EQ(RoundHalfEvenToInt(std::nanf("")), 0);
}

TEST(FunctionsTest, MoveTowardsStepsByAtMostTheLimitAndNeverOvershoots) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // The distance is 5, so a step of 2.5 goes half way on both axes.
    const Vec3 moved = MoveTowards(Vec3(0.0f), Vec3(3.0f, 4.0f, 0.0f), 2.5f);
    EXPECT_NEAR(moved.x, 1.5f, 1e-6f);
    EXPECT_NEAR(moved.y, 2.0f, 1e-6f);
    EXPECT_EQ(MoveTowards(Vec3(1.0f), Vec3(1.0f), 0.0f), Vec3(1.0f));
    EXPECT_EQ(MoveTowards(Vec2(0.0f), Vec2(1.0f, 0.0f), 5.0f), Vec2(1.0f, 0.0f));
}

TEST(FunctionsTest, AnglesTakeTheShortWayRound) {
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(FunctionsTest, InterpolationHelpersClampWhereTheirNamesSay) {
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(Repeat(-1.0f, 3.0f), 2.0f);
    // Up to 3, then 1 back down, gives 2.
    EXPECT_FLOAT_EQ(PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
}

}  // namespace
