/*
 * Turns script text into time-ordered input events and plays them into an IScriptInput. Parse cuts
 * the text into lines and words, checks them, and fills the event list, the recorded frame lengths
 * and the header values. FeedUntil then walks the sorted list with a cursor that only moves
 * forward, and holds the drags in progress in a list of their own, merging the two by time. Parse
 * resets all of this state first, so it has to come before any feeding.
 */
#include "pointer_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace dovrel {
namespace {

// A tap's release comes one 60 Hz frame after its press, so the press is seen on its own frame.
constexpr std::int64_t kTapUs = 16'667;
// A drag moves in steps of this length.
constexpr std::int64_t kDragStepUs = 16'667;
// The longest frame a recording may hold.
constexpr std::int64_t kLongestRecordedFrameUs = 1'000'000;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Splits at blanks, counting '\r' as one so that files with CRLF line ends parse alike. The words
// are views into the caller's text, which must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave i equal to start, so no empty word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The whole text must be a number: "12px" stops from_chars early and fails. On failure out keeps
// its old value.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // from_chars also reads "inf" and "nan", and a NaN would slip through range checks written as
    // value < low || value > high.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

bool ParseFinger(std::string_view text, int& out) {
    int value = 0;
    if (!ParseNumber(text, value) || value < 0 || value > 63) return false;
    out = value;
    return true;
}

}  // namespace

// On failure text may be untouched, or hold the part read so far, so only a true result makes it
// usable.
bool ReadScriptFile(const std::string& path, std::string& text, std::string* error) {
    auto fail = [&](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return false;
    };
    // Without O_NONBLOCK opening a FIFO would wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::string("cannot open it: ") + std::strerror(errno));
    // Closes the descriptor on every return path below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(std::string("cannot read it: ") + std::strerror(errno));
    // Asked of the open descriptor rather than the path, so the answer concerns the very file that
    // is read next.
    if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > kMaxScriptBytes) {
        return fail("it is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB");
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0) {
            // A signal cut the read short before any data came; trying again loses nothing.
            if (errno == EINTR) continue;
            return fail(std::string("cannot read it: ") + std::strerror(errno));
        }
        if (got == 0) break;
        // The file may have grown since fstat.
        if (text.size() + static_cast<std::size_t>(got) > kMaxScriptBytes) {
            return fail("it is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB");
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

void PointerScript::Clear() {
    events_.clear();
    drags_.clear();
    frames_.clear();
    next_ = 0;
    endUs_ = 0;
    screenWidth_ = 0;
    screenHeight_ = 0;
    playerData_.clear();
    scene_.clear();
}

// A failed parse leaves the script empty, never half filled.
bool PointerScript::Parse(std::string_view text, std::string* error) {
    Clear();
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    std::size_t start = 0;
    bool sawAction = false;
    // With <=, text ending in a newline gives one last empty line, which has no words and is
    // skipped. Otherwise the last line sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Kept from before the comment is cut, for the header names below.
        const std::string_view whole = line;
        start = end + 1;
        ++lineNumber;
        // A '#' starts a comment at the start of a line or after a blank; the header's names are
        // read whole, so a folder name may hold one.
        for (std::size_t hash = line.find('#'); hash != std::string_view::npos;
             hash = line.find('#', hash + 1)) {
            if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
                line = line.substr(0, hash);
                break;
            }
        }
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const char* why) {
            if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + why;
            Clear();
            return false;
        };
        if (w[0] == "screen" || w[0] == "player-data" || w[0] == "scene") {
            if (sawAction) return fail("belongs to the header, before the first action");
            if (w[0] == "screen") {
                // The count is tested first, so w[1] and w[2] exist when they are read. A repeated
                // header line replaces the earlier value.
                if (w.size() != 3 || !ParseNumber(w[1], screenWidth_) ||
                    !ParseNumber(w[2], screenHeight_) || screenWidth_ < 16 ||
                    screenWidth_ > 16384 || screenHeight_ < 16 || screenHeight_ > 16384) {
                    return fail("screen takes WIDTH HEIGHT, each 16 to 16384");
                }
            } else {
                // Takes everything after the keyword, inner blanks and '#' included: "scene My
                // Room #2" gives "My Room #2", although the words in w stop before the '#'.
                const std::string_view rest = Trim(Trim(whole).substr(w[0].size()));
                if (rest.empty())
                    return fail(w[0] == "scene" ? "scene takes a NAME"
                                                : "player-data takes a FOLDER");
                // The recording's own snapshot sits beside it: a bare folder name, never a path
                // that could point a replay at another folder.
                if (w[0] == "player-data" &&
                    (rest.find('/') != std::string_view::npos || rest == "." || rest == "..")) {
                    return fail("player-data takes the name of a folder beside the script");
                }
                (w[0] == "scene" ? scene_ : playerData_) = std::string(rest);
            }
            continue;
        }
        sawAction = true;
        double seconds = 0.0;
        // The upper limit keeps times at or below 1e12 microseconds, so adding a drag's length
        // cannot overflow.
        if (!ParseNumber(w[0], seconds) || seconds < 0.0 || seconds > 1e6)
            return fail("starts with a time in seconds");
        if (w.size() < 2) return fail("has no action after the time");
        // Rounded, not truncated: a decimal such as 0.016667 has no exact double, and a product
        // just under 16667 would lose a microsecond.
        const std::int64_t t = std::llround(seconds * 1e6);
        const std::string_view action = w[1];
        float f[5] = {};
        // Reads count numbers into f, starting at word from, and refuses missing or extra words
        // alike: a tap needs exactly four words, its time and name included.
        auto numbers = [&](std::size_t from, std::size_t count) {
            if (w.size() != from + count) return false;
            for (std::size_t i = 0; i < count; ++i) {
                if (!ParseNumber(w[from + i], f[i])) return false;
            }
            return true;
        };
        int finger = 1;
        using Kind = ScriptEvent::Kind;
        if (action == "tap") {
            if (!numbers(2, 2)) return fail("tap takes X Y");
            // Both events keep the default finger 1. A tap at 0.5 is pressed at 500000 and
            // released at 516667.
            events_.push_back({.timeUs = t, .kind = Kind::Press, .position = {f[0], f[1]}});
            events_.push_back(
                {.timeUs = t + kTapUs, .kind = Kind::Release, .position = {f[0], f[1]}});
        } else if (action == "press" || action == "move") {
            if (w.size() != 5 || !ParseFinger(w[2], finger) || !numbers(3, 2)) {
                return fail(action == "press" ? "press takes FINGER X Y" : "move takes FINGER X Y");
            }
            events_.push_back({.timeUs = t,
                               .kind = action == "press" ? Kind::Press : Kind::Move,
                               .finger = finger,
                               .position = {f[0], f[1]}});
        } else if (action == "release") {
            if (w.size() != 3 || !ParseFinger(w[2], finger)) return fail("release takes FINGER");
            events_.push_back({.timeUs = t, .kind = Kind::Release, .finger = finger});
        } else if (action == "drag") {
            if (!numbers(2, 5) || f[4] < 0.0f || f[4] > 600.0f)
                return fail("drag takes X0 Y0 X1 Y1 SECONDS");
            const std::int64_t duration = std::llround(static_cast<double>(f[4]) * 1e6);
            // The steps are made while the drag plays, so a long script costs only its own lines.
            events_.push_back({.timeUs = t,
                               .kind = Kind::Drag,
                               .position = {f[0], f[1]},
                               .to = {f[2], f[3]},
                               .durationUs = duration});
            // One frame after the last step, so the final position is seen before the finger
            // lifts: a 0.5 s drag from 2.0 makes its last move at 2500000 and is released at
            // 2516667.
            events_.push_back(
                {.timeUs = t + duration + kTapUs, .kind = Kind::Release, .position = {f[2], f[3]}});
        } else if (action == "resize") {
            int width = 0;
            int height = 0;
            if (w.size() != 4 || !ParseNumber(w[2], width) || !ParseNumber(w[3], height) ||
                width < 1 || width > 16384 || height < 1 || height > 16384) {
                return fail("resize takes WIDTH HEIGHT, each 1 to 16384");
            }
            // The size travels in position; whole numbers up to 16384 are exact in a float, so
            // FeedUntil gets the same integers back.
            events_.push_back(
                {.timeUs = t,
                 .kind = Kind::Resize,
                 .finger = 0,
                 .position = {static_cast<float>(width), static_cast<float>(height)}});
        } else if (action == "frame") {
            std::int64_t length = 0;
            if (w.size() != 3 || !ParseNumber(w[2], length) || length < 1 ||
                length > kLongestRecordedFrameUs) {
                return fail("frame takes a length in microseconds, 1 to 1000000");
            }
            // Frame lengths stay in script order and are not sorted with the events; the time of
            // the line only helps to set the end.
            frames_.push_back(length);
            endUs_ = std::max(endUs_, t + length);
        } else if (action == "back" || action == "quit") {
            if (w.size() != 2) return fail("back and quit take nothing more");
            events_.push_back(
                {.timeUs = t, .kind = action == "back" ? Kind::Back : Kind::Quit, .finger = 0});
        } else {
            return fail(
                "has an unknown action (tap, press, move, release, drag, back, resize, frame, "
                "quit)");
        }
    }
    // Taps and drags add their release ahead of later lines, so the list can be out of order:
    // after a tap at 0.5, a press at 0.51 must go before the release at 0.516667. FeedUntil relies
    // on this order.
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const ScriptEvent& a, const ScriptEvent& b) { return a.timeUs < b.timeUs; });
    if (!events_.empty()) endUs_ = std::max(endUs_, events_.back().timeUs);
    return true;
}

// Each pass delivers one event or one drag step, whichever is due first, so a long frame still
// hands over everything in time order.
bool PointerScript::FeedUntil(std::int64_t nowUs, IScriptInput& input) {
    for (;;) {
        // The earliest of the next event and the next step of a drag in progress; a step due at
        // the same time as an event goes first, as it was scheduled earlier.
        ActiveDrag* step = nullptr;
        // The strict comparison lets the drag that started first win when two steps are due
        // together.
        for (ActiveDrag& drag : drags_) {
            if (step == nullptr || drag.NextUs() < step->NextUs()) step = &drag;
        }
        const bool eventDue = next_ < events_.size() && events_[next_].timeUs <= nowUs;
        if (step != nullptr && step->NextUs() <= nowUs &&
            (!eventDue || step->NextUs() <= events_[next_].timeUs)) {
            ++step->done;
            const float k = static_cast<float>(step->done) / static_cast<float>(step->steps);
            const ScriptEvent& d = step->drag;
            // The last step passes the end point itself, as the interpolated sum could miss it by
            // a rounding error.
            input.Move(d.finger,
                       step->done == step->steps ? d.to : d.position + (d.to - d.position) * k);
            // Erasing invalidates step and d, so neither may be used after this.
            if (step->done == step->steps) drags_.erase(drags_.begin() + (step - drags_.data()));
            continue;
        }
        if (!eventDue) return false;
        // The cursor moves on before the event is handled, so a quit is not met again by a later
        // call.
        const ScriptEvent& e = events_[next_++];
        switch (e.kind) {
            case ScriptEvent::Kind::Press:
                input.Press(e.finger, e.position);
                break;
            case ScriptEvent::Kind::Move:
                input.Move(e.finger, e.position);
                break;
            case ScriptEvent::Kind::Release:
                input.Release(e.finger);
                break;
            case ScriptEvent::Kind::Back:
                input.PressBack();
                break;
            case ScriptEvent::Kind::Resize:
                input.Resize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
                break;
            case ScriptEvent::Kind::Drag:
                input.Press(e.finger, e.position);
                // Rounding down makes the steps slightly longer than kDragStepUs: 500000 / 16667
                // gives 29 steps, the first due after 17241 microseconds. The minimum of 1 keeps
                // NextUs from dividing by zero for a very short drag.
                drags_.push_back(
                    {.drag = e, .steps = std::max<std::int64_t>(1, e.durationUs / kDragStepUs)});
                break;
            // Returns at once: later events and unfinished drags stay unfed, so Finished may still
            // be false.
            case ScriptEvent::Kind::Quit:
                return true;
        }
    }
}

}  // namespace dovrel
