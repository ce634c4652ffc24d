#pragma once
// Timed pointer actions for headless and scripted runs, and recorded sessions.
//
// One action per line; '#' starts a comment; a UTF-8 byte-order mark is allowed. Times are seconds
// since the run started, positions screen pixels from the bottom-left corner:
//   0.5 tap X Y                      press and release finger 1 (released one frame later)
//   1.0 press FINGER X Y
//   1.1 move FINGER X Y
//   1.2 release FINGER
//   2.0 drag X0 Y0 X1 Y1 SECONDS     finger 1 from (X0, Y0) to (X1, Y1), then released
//   3.0 back                         the device back key
//   3.5 resize WIDTH HEIGHT          the screen changed size, in pixels
//   4.0 quit                         ends the run
// A recorded session (dovrel --record) adds one line per frame and a header before the first
// action:
//   screen WIDTH HEIGHT              the screen size the session started with
//   player-data FOLDER               the player data the session started from (relative to the
//   file) scene NAME                       the first scene, when it was not the default 0.016667
//   frame MICROSECONDS      the next frame's length
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/pointer_event_data.h"
#include "platform/math/types.h"

namespace dovrel {

/// Where a script's events go: the pointer system, and the screen for resizes.
class IScriptInput : public platform::PointerInput {
public:
    /// The screen changed size, in pixels.
    virtual void Resize(int width, int height) = 0;
};

/// One raw input event at a time; a drag is kept whole and stepped while it plays.
struct ScriptEvent {
    enum class Kind { Press, Move, Release, Back, Resize, Drag, Quit };
    std::int64_t timeUs = 0;
    Kind kind = Kind::Press;
    int finger = 1;
    /// Press, move, drag start; resize: width and height.
    platform::Vec2 position{0.0f};
    /// Drag: where it ends, and how long it takes.
    platform::Vec2 to{0.0f};
    std::int64_t durationUs = 0;
};

/// The largest script file read, in bytes.
inline constexpr std::size_t kMaxScriptBytes = 64u << 20;

/// Reads a script file: a regular file of at most kMaxScriptBytes, opened without blocking on a
/// FIFO or device; false (with error set) otherwise.
bool ReadScriptFile(const std::string& path, std::string& text, std::string* error);

/// A parsed script: raw events in time order, handed out as time passes.
class PointerScript {
public:
    /// Parses script text; false (with error naming the line) on the first bad line.
    bool Parse(std::string_view text, std::string* error);
    /// Every event as written, in time order (equal times keep script order); drags stay whole.
    const std::vector<ScriptEvent>& Events() const { return events_; }
    /// Feeds every event due at or before nowUs to input, drag steps included; true once a quit
    /// event was reached.
    bool FeedUntil(std::int64_t nowUs, IScriptInput& input);
    /// True when every event has been fed.
    bool Finished() const { return next_ >= events_.size() && drags_.empty(); }
    /// Time of the last event.
    std::int64_t EndUs() const { return endUs_; }

    /// The recorded frame lengths, in order (empty for a hand-written script).
    const std::vector<std::int64_t>& FrameLengths() const { return frames_; }
    /// The recorded screen size; 0 when the script does not say.
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    /// The recorded player-data folder, as written; empty when the script does not say.
    const std::string& PlayerData() const { return playerData_; }
    /// The recorded first scene; empty when the script does not say.
    const std::string& Scene() const { return scene_; }

private:
    struct ActiveDrag {
        ScriptEvent drag;
        std::int64_t steps = 1;
        std::int64_t done = 0;
        std::int64_t NextUs() const { return drag.timeUs + drag.durationUs * (done + 1) / steps; }
    };
    void Clear();

    std::vector<ScriptEvent> events_;
    std::vector<ActiveDrag> drags_;
    std::vector<std::int64_t> frames_;
    std::size_t next_ = 0;
    std::int64_t endUs_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::string playerData_;
    std::string scene_;
};

}  // namespace dovrel
