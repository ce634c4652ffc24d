/*
 * Checks colour blending, byte conversion and gradient evaluation against values worked out by
 * hand.
 */
#include "platform/math/color.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// The tolerance absorbs rounding in the blends and in the division by 255.
void ExpectNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(ColorTest, LerpClampsAndLerpUnclampedDoesNot) {
    const Color black(0.0f, 0.0f, 0.0f, 0.0f);
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    ExpectNear(Lerp(black, white, 0.25f), {0.25f, 0.25f, 0.25f, 0.25f});
    ExpectNear(Lerp(black, white, 2.0f), white);
    ExpectNear(LerpUnclamped(black, white, 2.0f), {2.0f, 2.0f, 2.0f, 2.0f});
    // 51 / 255 is 0.2, and the alpha left out counts as full.
    ExpectNear(Color32(255, 0, 51), {1.0f, 0.0f, 0.2f, 1.0f});
    EXPECT_EQ(Color(1.0f), Color::White());
}

TEST(GradientTest, BlendsColourAndAlphaKeysSeparately) {
    Gradient g;
    g.colorKeys = {{Color(0.0f, 0.0f, 1.0f), 1.0f},
                   {Color(1.0f, 0.0f, 0.0f), 0.0f}};  // unsorted on purpose
    g.alphaKeys = {{1.0f, 0.0f}, {0.0f, 0.5f}};
    // Colour is halfway between its keys, while alpha has already reached its last key at 0.5.
    ExpectNear(g.Evaluate(0.5f), {0.5f, 0.0f, 0.5f, 0.0f});
    // Colour is a quarter of the way from red to blue; alpha is halfway from 1 to 0.
    ExpectNear(g.Evaluate(0.25f), {0.75f, 0.0f, 0.25f, 0.5f});
    ExpectNear(g.Evaluate(-1.0f), {1.0f, 0.0f, 0.0f, 1.0f});
    ExpectNear(g.Evaluate(1.0f), {0.0f, 0.0f, 1.0f, 0.0f});
}

TEST(GradientTest, FixedModeHoldsEachKeyUpToItsTimeAndEmptyKeysAreWhite) {
    Gradient g;
    g.mode = GradientMode::Fixed;
    g.colorKeys = {{Color(1.0f, 0.0f, 0.0f), 0.3f}, {Color(0.0f, 1.0f, 0.0f), 1.0f}};
    ExpectNear(g.Evaluate(0.1f), {1.0f, 0.0f, 0.0f, 1.0f});
    // Just past the key at 0.3, the next key's colour applies at once, without a blend.
    ExpectNear(g.Evaluate(0.31f), {0.0f, 1.0f, 0.0f, 1.0f});
    ExpectNear(Gradient{}.Evaluate(0.5f), Color::White());
}

}  // namespace
