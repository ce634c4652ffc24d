#pragma once
// The frame clocks. Everything counts 64-bit integer microseconds; seconds are derived.
#include <cstdint>

namespace platform {

/// Length of one fixed physics step: exactly 20,000 us of game time (50 Hz).
inline constexpr std::int64_t kFixedStepUs = 20'000;
/// A frame runs at most this many fixed steps; the rest of the backlog is dropped (logged once).
inline constexpr int kMaxFixedStepsPerFrame = 5;

/// The clocks of one world, read by everything that needs time. Only the frame loop writes them.
struct Clock {
    std::int64_t gameUs = 0;           ///< game time, scaled by timeScale
    std::int64_t unscaledUs = 0;       ///< real time since the world started
    std::int64_t deltaUs = 0;          ///< game time of the current frame
    std::int64_t unscaledDeltaUs = 0;  ///< real time of the current frame
    std::int64_t fixedUs = 0;          ///< game time reached by the fixed steps
    std::int64_t frameCount = 0;       ///< frames completed before the current one
    float timeScale = 1.0f;            ///< global time scale (0 pauses game time)
    /// True during a fixed step; deltaUs then reads kFixedStepUs.
    bool inFixedStep = false;

    double GameSeconds() const { return static_cast<double>(gameUs) * 1e-6; }
    double UnscaledSeconds() const { return static_cast<double>(unscaledUs) * 1e-6; }
    float DeltaSeconds() const { return static_cast<float>(deltaUs) * 1e-6f; }
    float UnscaledDeltaSeconds() const { return static_cast<float>(unscaledDeltaUs) * 1e-6f; }
    static constexpr float FixedDeltaSeconds() { return static_cast<float>(kFixedStepUs) * 1e-6f; }
};

}  // namespace platform
