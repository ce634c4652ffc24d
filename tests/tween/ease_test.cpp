/*
 * Pins down the shape of the easing curves through EvaluateEase alone. The ends are checked for
 * every ease in the enum's name table, single points against values worked out from the formulas,
 * and the in-out family by its mirror symmetry. The last test ties Ease::Default to kDefaultEase.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

namespace {
using platform::Ease;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walking the name table means an ease added to it is covered here without touching the test.
    for (const auto& [name, value] : platform::EnumNames<Ease>::values) {
        SCOPED_TRACE(std::string(name));
        const auto ease = static_cast<Ease>(value);
        EXPECT_FLOAT_EQ(platform::EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(platform::EvaluateEase(ease, 1.0f), 1.0f);
        // Times outside 0 to 1 hold the end values, even for eases that overshoot in between.
        EXPECT_FLOAT_EQ(platform::EvaluateEase(ease, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(platform::EvaluateEase(ease, 1.5f), 1.0f);
    }
}

TEST(EaseTest, EasesTakeTheirKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the usual formulas: InQuad at 0.5 is 0.5 squared, OutQuad is 1 minus
    // that, and InExpo is 2 to the power -5 = 0.03125. Back and elastic eases leave the range 0 to
    // 1 on purpose. OutBounce at 1/2.75 is its first landing, hence 1.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},  {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},   {Ease::OutCirc, 0.5f, 0.8660254f},  {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(platform::EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, InOutEasesAreSymmetricAboutTheMiddle) {
    const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce};
    for (const Ease ease : inOut) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(platform::EvaluateEase(ease, 0.5f), 0.5f, 1e-5f);
        // The second half mirrors the first, so the values at t and 1 - t must add up to 1.
        EXPECT_NEAR(platform::EvaluateEase(ease, 0.3f) + platform::EvaluateEase(ease, 0.7f), 1.0f, 1e-5f);
    }
}

TEST(EaseTest, TheDefaultEaseIsTheCommonOne) {
    for (const float t : {0.1f, 0.5f, 0.9f}) {
        // Exact equality is asked for because both must evaluate the same curve.
        EXPECT_EQ(platform::EvaluateEase(Ease::Default, t), platform::EvaluateEase(platform::kDefaultEase, t));
    }
}

}  // namespace
