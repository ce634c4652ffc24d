#pragma once
// Timed pointer actions for headless and scripted runs.
//
// One action per line; '#' starts a comment. Times are seconds since the run started, positions
// screen pixels from the bottom-left corner:
//   0.5 tap X Y                      press and release finger 1 (released one frame later)
//   1.0 press FINGER X Y
//   1.1 move FINGER X Y
//   1.2 release FINGER
//   2.0 drag X0 Y0 X1 Y1 SECONDS     finger 1 from (X0, Y0) to (X1, Y1), then released
//   3.0 back                         the device back key
//   4.0 quit                         ends the run
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"

namespace platform {
class PointerInput;
}

namespace dovrel {

/// One raw input event at a time.
struct ScriptEvent {
    enum class Kind { Press, Move, Release, Back, Quit };
    std::int64_t timeUs = 0;
    Kind kind = Kind::Press;
    int finger = 1;
    platform::Vec2 position{0.0f};
};

/// A parsed script: raw events in time order, handed out as time passes.
class PointerScript {
public:
    /// Parses script text; false (with error naming the line) on the first bad line.
    bool Parse(std::string_view text, std::string* error);
    /// Every event, in time order (equal times keep script order).
    const std::vector<ScriptEvent>& Events() const { return events_; }
    /// Feeds every event due at or before nowUs to input; true once a quit event was reached.
    bool FeedUntil(std::int64_t nowUs, platform::PointerInput& input);
    /// True when every event has been fed.
    bool Finished() const { return next_ >= events_.size(); }
    /// Time of the last event.
    std::int64_t EndUs() const { return events_.empty() ? 0 : events_.back().timeUs; }

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace dovrel
