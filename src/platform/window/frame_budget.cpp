#include "platform/window/frame_budget.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kRoomy = 0.7;  // a window faster than this share of the budget has room for the next step up
constexpr int kRoomyWindowsToRaise = 2;
}  // namespace

bool FrameBudget::AddFrame(double milliseconds) {
    if (!std::isfinite(milliseconds) || milliseconds < 0.0) return false;
    window_[static_cast<std::size_t>(filled_++)] = milliseconds;
    if (filled_ < kWindowFrames) return false;
    filled_ = 0;
    auto middle = window_.begin() + kWindowFrames / 2;
    std::nth_element(window_.begin(), middle, window_.end());
    return JudgeWindow(*middle);
}

bool FrameBudget::JudgeWindow(double median) {
    const bool raisedLastWindow = justRaised_;
    justRaised_ = false;
    if (median > budget_ * (1.0 + tolerance_)) {
        roomyWindows_ = heldWindows_ = 0;
        // The step just tried costs too much: stay below it for longer before the next try.
        if (raisedLastWindow) tryWait_ = std::min(tryWait_ * 2, kLongestTryWindows);
        const double wanted = kSteps[static_cast<std::size_t>(step_)].resolutionScale * std::sqrt(budget_ / median);
        int step = step_ + 1;
        while (step + 1 < static_cast<int>(kSteps.size()) && kSteps[static_cast<std::size_t>(step)].resolutionScale > wanted) {
            ++step;
        }
        return ChangeTo(step);
    }
    if (step_ == 0) return false;
    if (median < budget_ * kRoomy) {
        heldWindows_ = 0;
        if (++roomyWindows_ < kRoomyWindowsToRaise) return false;
    } else {
        roomyWindows_ = 0;
        if (++heldWindows_ < tryWait_) return false;
    }
    roomyWindows_ = heldWindows_ = 0;
    justRaised_ = true;
    return ChangeTo(step_ - 1);
}

bool FrameBudget::ChangeTo(int step) {
    step = std::clamp(step, 0, static_cast<int>(kSteps.size()) - 1);
    if (step == step_) return false;
    step_ = step;
    return true;
}

}  // namespace platform
