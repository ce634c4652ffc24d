// The renderer's quality dial: which frame times lower, raise or keep the drawing quality.
#include "platform/window/frame_budget.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

constexpr double kBudget = 16.0;

// Feeds whole windows of frames of one time; returns the step after them.
int Feed(FrameBudget& budget, double milliseconds, int windows) {
    for (int i = 0; i < windows * FrameBudget::kWindowFrames; ++i) budget.AddFrame(milliseconds);
    return budget.Step();
}

TEST(FrameBudgetTest, SlowFramesLowerTheQualityAsFarAsThePixelsSuggestWhileOneLongFrameMovesNothing) {
    FrameBudget budget(kBudget, 0.05);
    // A scene loading: one frame of half a second among quick ones.
    budget.AddFrame(500.0);
    EXPECT_EQ(Feed(budget, 10.0, 3), 0);
    EXPECT_EQ(Feed(budget, 16.5, 3), 0) << "within the tolerance the budget holds";

    EXPECT_EQ(Feed(budget, 17.0, 1), 1) << "just over: one step";
    EXPECT_FLOAT_EQ(budget.Current().resolutionScale, 0.85f);
    EXPECT_EQ(Feed(budget, 25.0, 1), 3) << "0.85 x sqrt(16 / 25) = 0.68: the first step at or below it";
    EXPECT_EQ(budget.Current().shadowMapSize, 512);
    const int cheapest = static_cast<int>(FrameBudget::kSteps.size()) - 1;
    EXPECT_EQ(Feed(budget, 100.0, 1), cheapest);
    EXPECT_EQ(Feed(budget, 100.0, 3), cheapest);
    EXPECT_FLOAT_EQ(budget.Current().resolutionScale, 0.5f);
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(budget.AddFrame(bad));
    }
}

TEST(FrameBudgetTest, FramesWithRoomRaiseAStepAfterTwoWindowsUpToTheBest) {
    FrameBudget budget(kBudget);
    ASSERT_EQ(Feed(budget, 30.0, 3), 4);
    EXPECT_EQ(Feed(budget, 8.0, 1), 4) << "one roomy window is not enough";
    EXPECT_EQ(Feed(budget, 8.0, 1), 3);
    EXPECT_EQ(Feed(budget, 8.0, 6), 0);
    EXPECT_EQ(Feed(budget, 8.0, 4), 0);
    EXPECT_FLOAT_EQ(budget.Current().resolutionScale, 1.0f);
    EXPECT_EQ(budget.Current().shadowMapSize, 1024);
}

TEST(FrameBudgetTest, AStepThatOnlyHoldsTheBudgetTriesTheNextNowAndThenAndWaitsLongerEachTimeItMisses) {
    FrameBudget budget(kBudget);
    constexpr double kJustOver = 17.5;
    Feed(budget, kJustOver, 1);
    ASSERT_EQ(budget.Step(), 1);
    // A synced display: every frame takes the budget, spare time or not.
    EXPECT_EQ(Feed(budget, 16.0, FrameBudget::kFirstTryWindows - 1), 1);
    EXPECT_EQ(Feed(budget, 16.0, 1), 0) << "the try";
    EXPECT_EQ(Feed(budget, kJustOver, 1), 1) << "the try missed at once";
    EXPECT_EQ(budget.TryWaitWindows(), 2 * FrameBudget::kFirstTryWindows);
    EXPECT_EQ(Feed(budget, 16.0, 2 * FrameBudget::kFirstTryWindows - 1), 1);
    EXPECT_EQ(Feed(budget, 16.0, 1), 0);
    // This time the best step holds: it stays, and a later slow spell lowers it without doubling.
    EXPECT_EQ(Feed(budget, 16.0, 3), 0);
    EXPECT_EQ(Feed(budget, kJustOver, 1), 1);
    EXPECT_EQ(budget.TryWaitWindows(), 2 * FrameBudget::kFirstTryWindows);
    for (int i = 0; i < 10; ++i) {
        Feed(budget, 16.0, budget.TryWaitWindows());
        Feed(budget, kJustOver, 1);
    }
    EXPECT_EQ(budget.TryWaitWindows(), FrameBudget::kLongestTryWindows);
}

}  // namespace
}  // namespace platform
