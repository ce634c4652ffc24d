#pragma once
// The renderer's own quality dial: it hears how long each frame took and picks the resolution
// the scene is drawn at and the size of the sun's shadow map, so a small machine keeps its frame
// rate. Pure bookkeeping, no GL: the GL backend feeds it and applies what it picks.
#include <array>
#include <cstdint>

namespace platform {

/// One setting of the dial.
struct RenderQualityStep {
    float resolutionScale = 1.0f;  ///< the scene is drawn at this fraction of the screen's width and height
    int shadowMapSize = 1024;      ///< pixels on a side of the sun's shadow map
};

/// Picks a quality step from frame times. The frames are judged in windows of kWindowFrames by
/// their median, so a single long frame (a scene loading, a hitch of the system) moves nothing:
/// - a window over the budget (by more than the tolerance) lowers the quality: to the step whose
///   resolution would bring it within the budget if drawing cost went with the pixels, and at
///   least one step;
/// - two windows in a row with 30% of the budget to spare raise it one step;
/// - a step below the best that merely holds the budget tries the next step up now and then (a
///   synced display never shows spare time); when that try misses at once, the quality goes back
///   down and the wait before the next try doubles, so it does not flicker between two steps.
class FrameBudget {
public:
    static constexpr int kWindowFrames = 30;
    static constexpr std::array<RenderQualityStep, 5> kSteps{{
        {1.0f, 1024},
        {0.85f, 1024},
        {0.7f, 512},
        {0.6f, 512},
        {0.5f, 512},
    }};
    static constexpr int kFirstTryWindows = 20;  // about 10 s at 60 frames a second
    static constexpr int kLongestTryWindows = 240;

    /// tolerance: the share by which a window may be over the budget and still hold it (a
    /// display's own timing jitters around its refresh period).
    explicit FrameBudget(double budgetMilliseconds = 1000.0 / 60.0, double tolerance = 0.0)
        : budget_(budgetMilliseconds), tolerance_(tolerance) {}

    /// One frame's time, start to start. True when the step changed.
    bool AddFrame(double milliseconds);

    /// 0 is the best quality; higher steps are cheaper.
    int Step() const { return step_; }
    const RenderQualityStep& Current() const { return kSteps[static_cast<std::size_t>(step_)]; }
    double BudgetMilliseconds() const { return budget_; }
    /// Windows to wait, holding the budget, before trying the next step up.
    int TryWaitWindows() const { return tryWait_; }

private:
    bool JudgeWindow(double median);
    bool ChangeTo(int step);

    double budget_;
    double tolerance_;
    std::array<double, kWindowFrames> window_{};
    int filled_ = 0;
    int step_ = 0;
    int roomyWindows_ = 0;
    int heldWindows_ = 0;
    int tryWait_ = kFirstTryWindows;
    bool justRaised_ = false;
};

}  // namespace platform
