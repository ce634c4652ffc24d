#pragma once
// Frame-time figures for --bench-frames.
#include <string>
#include <vector>

namespace dovrel {

/// Collects frame times and reports their spread.
class FrameStats {
public:
    void Add(double milliseconds) { samples_.push_back(milliseconds); }
    int Count() const { return static_cast<int>(samples_.size()); }
    /// The value below which fraction (0..1) of the frames fall (nearest rank); 0 with no frames.
    double Percentile(double fraction) const;
    double Mean() const;
    /// One line: frames, size, renderer, cores, median, 90th percentile, mean, worst.
    std::string Report(int width, int height, const std::string& renderer) const;

private:
    std::vector<double> samples_;
};

}  // namespace dovrel
