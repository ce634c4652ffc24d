#include "pointer_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/input/pointer_event_data.h"

namespace dovrel {
namespace {

// A tap's release comes one 60 Hz frame after its press, so the press is seen on its own frame.
constexpr std::int64_t kTapUs = 16'667;
// A drag moves in steps of this length.
constexpr std::int64_t kDragStepUs = 16'667;

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseFloat(std::string_view text, float& out) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseFinger(std::string_view text, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 63) return false;
    out = value;
    return true;
}

std::int64_t ToUs(float seconds) { return static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e6)); }

}  // namespace

bool PointerScript::Parse(std::string_view text, std::string* error) {
    events_.clear();
    next_ = 0;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const char* why) {
            if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + why;
            events_.clear();
            return false;
        };
        float seconds = 0.0f;
        if (!ParseFloat(w[0], seconds) || seconds < 0.0f || seconds > 1e6f) return fail("starts with a time in seconds");
        if (w.size() < 2) return fail("has no action after the time");
        const std::int64_t t = ToUs(seconds);
        const std::string_view action = w[1];
        float f[5] = {};
        auto numbers = [&](std::size_t from, std::size_t count) {
            if (w.size() != from + count) return false;
            for (std::size_t i = 0; i < count; ++i) {
                if (!ParseFloat(w[from + i], f[i])) return false;
            }
            return true;
        };
        int finger = 1;
        using Kind = ScriptEvent::Kind;
        if (action == "tap") {
            if (!numbers(2, 2)) return fail("tap takes X Y");
            events_.push_back({t, Kind::Press, 1, {f[0], f[1]}});
            events_.push_back({t + kTapUs, Kind::Release, 1, {f[0], f[1]}});
        } else if (action == "press" || action == "move") {
            if (w.size() != 5 || !ParseFinger(w[2], finger) || !numbers(3, 2)) {
                return fail(action == "press" ? "press takes FINGER X Y" : "move takes FINGER X Y");
            }
            events_.push_back({t, action == "press" ? Kind::Press : Kind::Move, finger, {f[0], f[1]}});
        } else if (action == "release") {
            if (w.size() != 3 || !ParseFinger(w[2], finger)) return fail("release takes FINGER");
            events_.push_back({t, Kind::Release, finger, {}});
        } else if (action == "drag") {
            if (!numbers(2, 5) || f[4] < 0.0f || f[4] > 600.0f) return fail("drag takes X0 Y0 X1 Y1 SECONDS");
            const platform::Vec2 from(f[0], f[1]);
            const platform::Vec2 to(f[2], f[3]);
            const std::int64_t duration = ToUs(f[4]);
            const std::int64_t steps = std::max<std::int64_t>(1, duration / kDragStepUs);
            events_.push_back({t, Kind::Press, 1, from});
            for (std::int64_t i = 1; i <= steps; ++i) {
                const float k = static_cast<float>(i) / static_cast<float>(steps);
                events_.push_back({t + duration * i / steps, Kind::Move, 1, from + (to - from) * k});
            }
            events_.push_back({t + duration + kTapUs, Kind::Release, 1, to});
        } else if (action == "back" || action == "quit") {
            if (w.size() != 2) return fail("back and quit take nothing more");
            events_.push_back({t, action == "back" ? Kind::Back : Kind::Quit, 0, {}});
        } else {
            return fail("has an unknown action (tap, press, move, release, drag, back, quit)");
        }
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.timeUs < b.timeUs; });
    return true;
}

bool PointerScript::FeedUntil(std::int64_t nowUs, platform::PointerInput& input) {
    while (next_ < events_.size() && events_[next_].timeUs <= nowUs) {
        const ScriptEvent& e = events_[next_++];
        switch (e.kind) {
            case ScriptEvent::Kind::Press: input.Press(e.finger, e.position); break;
            case ScriptEvent::Kind::Move: input.Move(e.finger, e.position); break;
            case ScriptEvent::Kind::Release: input.Release(e.finger); break;
            case ScriptEvent::Kind::Back: input.PressBack(); break;
            case ScriptEvent::Kind::Quit: return true;
        }
    }
    return false;
}

}  // namespace dovrel
