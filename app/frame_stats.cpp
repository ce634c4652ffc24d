/*
 * Computes the mean and nearest-rank percentiles of the collected frame times and formats them as
 * one line.
 */
#include "frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace dovrel {

double FrameStats::Percentile(double fraction) const {
    if (samples_.empty()) return 0.0;
    // Sorts a copy, so the samples stay in the order they were added.
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // For 5 samples and fraction 0.5 the rank is ceil(2.5) = 3, so index 2. Fraction 0 gives rank
    // 0, which is raised to 1 to keep the index from wrapping.
    const double rank =
        std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return sorted[index];
}

double FrameStats::Mean() const {
    if (samples_.empty()) return 0.0;
    double sum = 0.0;
    for (double s : samples_) sum += s;
    return sum / static_cast<double>(samples_.size());
}

std::string FrameStats::Report(int width, int height, const std::string& renderer) const {
    char line[512];
    std::snprintf(line, sizeof(line),
                  "dovrel bench: %d frames at %dx%d on %s, %u cores: median %.2f ms, p90 %.2f ms, "
                  "mean %.2f ms, "
                  "worst %.2f ms",
                  Count(), width, height, renderer.c_str(), std::thread::hardware_concurrency(),
                  Percentile(0.5), Percentile(0.9), Mean(), Percentile(1.0));
    return line;
}

}  // namespace dovrel
