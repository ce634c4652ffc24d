/*
 * Checks curve evaluation between, at and beyond the keys, and the order in which keys are kept.
 */
#include "platform/math/curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::Curve;
using platform::Keyframe;

TEST(CurveTest, EvaluatesHermiteSegmentsAtKnownPoints) {
    const Curve linear = Curve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 5.0f);
    const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    // A bump from its tangents alone: h10(0.5) * slope = 0.125.
    const Curve bump({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.125f);
    // Tangents scale with the segment length.
    const Curve wide({{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    // The same bump over a segment of length 2: 0.125 * 2.
    EXPECT_FLOAT_EQ(wide.Evaluate(1.0f), 0.25f);
}

TEST(CurveTest, HoldsTheEndValuesOutsideItsKeysAndStepsOnInfiniteTangents) {
    const Curve c({{1.0f, 2.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}});  // sorted on construction
    EXPECT_FLOAT_EQ(c.Evaluate(-5.0f), -1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(5.0f), 2.0f);
    EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.3f), 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // The fourth value is the tangent leaving the key; when infinite, it holds the key's value
    // until the next key's time.
    const Curve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 3.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 3.0f);
}

TEST(CurveTest, AddKeyKeepsTimeOrder) {
    Curve c;
    c.AddKey({2.0f, 20.0f});
    c.AddKey({0.0f, 0.0f});
    // The returned value is the index where the key landed, here between the keys at 0 and 2.
    EXPECT_EQ(c.AddKey({1.0f, 10.0f}), 1);
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_FLOAT_EQ(c.keys[2].time, 2.0f);
}

}  // namespace
