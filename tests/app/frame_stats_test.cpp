/*
 * Checks the percentiles, mean and report text that FrameStats gives for a known set of frame
 * times and for none.
 */
#include "frame_stats.h"

#include <gtest/gtest.h>

namespace dovrel {
namespace {

TEST(FrameStatsTest, PercentilesUseTheNearestRankOfTheSortedFrames) {
    FrameStats stats;
    for (double ms : {9.0, 1.0, 5.0, 3.0, 7.0, 2.0, 10.0, 4.0, 8.0, 6.0}) stats.Add(ms);
    // Of ten sorted frames, 0.5 picks the 5th and 0.9 the 9th; 0.0 gives the smallest rather than
    // a rank of zero.
    EXPECT_DOUBLE_EQ(stats.Percentile(0.5), 5.0);
    EXPECT_DOUBLE_EQ(stats.Percentile(0.9), 9.0);
    EXPECT_DOUBLE_EQ(stats.Percentile(1.0), 10.0);
    EXPECT_DOUBLE_EQ(stats.Percentile(0.0), 1.0);
    EXPECT_DOUBLE_EQ(stats.Mean(), 5.5);
}

TEST(FrameStatsTest, NoFramesReportZeroInsteadOfReadingPastTheEnd) {
    const FrameStats stats;
    EXPECT_DOUBLE_EQ(stats.Percentile(0.5), 0.0);
    EXPECT_DOUBLE_EQ(stats.Mean(), 0.0);
    EXPECT_NE(stats.Report(1280, 720, "llvmpipe").find("0 frames at 1280x720 on llvmpipe"),
              std::string::npos);
}

}  // namespace
}  // namespace dovrel
