/*
 * Turns log calls into records and hands each one to the registered sinks in list order, starting
 * with a built-in sink that writes to stderr. The plain level functions go straight to Emit, while
 * WarningOnce first looks in a set of key hashes paired with object ids. Sinks, set and pruning
 * threshold live in one LogState reached through State(). Colour tags stay in the record's text;
 * the terminal sink converts or drops them as it writes, and both paths share the ScanTags parser.
 */
#include "platform/scene/log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "platform/scene/scene_object.h"

namespace platform {

namespace {

struct NamedColor {
    std::string_view name;
    std::string_view ansi;
};

// The colour names rich text uses, mapped to the nearest terminal colours.
constexpr NamedColor kColors[] = {
    {"black", "\x1b[30m"},  {"red", "\x1b[31m"},     {"green", "\x1b[32m"},  {"yellow", "\x1b[33m"},
    {"blue", "\x1b[34m"},   {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},   {"white", "\x1b[37m"},
    {"grey", "\x1b[90m"},   {"gray", "\x1b[90m"},    {"orange", "\x1b[33m"}, {"lime", "\x1b[92m"},
    {"purple", "\x1b[35m"}, {"brown", "\x1b[33m"},   {"aqua", "\x1b[96m"},   {"teal", "\x1b[36m"},
    {"navy", "\x1b[34m"},   {"olive", "\x1b[33m"},   {"maroon", "\x1b[31m"}, {"silver", "\x1b[37m"},
};
constexpr std::string_view kReset = "\x1b[0m";

// Expects the leading '#' to have been checked by the caller. "#ff8000" gives channels 255, 128
// and 0, and so "\x1b[38;2;255;128;0m"; in the nine-character form the last two digits are
// ignored. A wrong length or a bad digit among the first six yields an empty string, which prints
// as no colour change.
std::string AnsiForHex(std::string_view hex) {
    // "#rrggbb" or "#rrggbbaa" -> 24-bit colour escape.
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() != 7 && hex.size() != 9) return {};
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = nibble(hex[1 + i * 2]);
        const int lo = nibble(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return {};
        channel[i] = hi * 16 + lo;
    }
    return "\x1b[38;2;" + std::to_string(channel[0]) + ";" + std::to_string(channel[1]) + ";" +
           std::to_string(channel[2]) + "m";
}

std::string AnsiForColor(std::string_view value) {
    // Strips one pair of matching quotes, so "red" in quotes is looked up as red. The size test
    // keeps a lone quote character from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') return AnsiForHex(value);
    // The match is exact and case-sensitive; an unlisted name falls through to the empty string.
    for (const NamedColor& c : kColors) {
        if (c.name == value) return std::string(c.ansi);
    }
    return {};
}

// Walks text, handing each colour tag to onTag (opening: value; closing: empty) and the rest to
// onText.
template <class OnText, class OnTag>
void ScanTags(std::string_view text, OnText onText, OnTag onTag) {
    constexpr std::string_view open = "<color=";
    constexpr std::string_view close = "</color>";
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            onText(text.substr(i));
            return;
        }
        // This piece is empty when a tag starts right at i, so onText has to accept empty text.
        onText(text.substr(i, lt - i));
        const std::string_view rest = text.substr(lt);
        if (rest.starts_with(close)) {
            onTag(std::string_view{}, true);
            i = lt + close.size();
            continue;
        }
        if (rest.starts_with(open)) {
            const std::size_t gt = rest.find('>');
            if (gt != std::string_view::npos) {
                // For "<color=red>" the prefix is 7 long and gt is 10, so the value is the 3
                // characters "red" and scanning resumes at lt + 11.
                onTag(rest.substr(open.size(), gt - open.size()), false);
                i = lt + gt + 1;
                continue;
            }
        }
        // Other markup, and an opening colour tag with no '>', is ordinary text. Passing on just
        // the '<' and moving one character guarantees progress: "a<b>" arrives as "a", "<" and
        // "b>".
        onText(text.substr(lt, 1));
        i = lt + 1;
    }
}

class TerminalSink final : public LogSink {
public:
    void Write(const LogRecord& record) override {
        // Asked on every write, so the output form follows wherever stderr points at that moment.
        const bool tty = isatty(fileno(stderr)) != 0;
        std::string line;
        switch (record.level) {
            case LogLevel::Info:
                break;
            case LogLevel::Warning:
                line += tty ? "\x1b[33mwarning:\x1b[0m " : "warning: ";
                break;
            case LogLevel::Error:
                line += tty ? "\x1b[31merror:\x1b[0m " : "error: ";
                break;
        }
        line += tty ? Log::TagsToAnsi(record.text) : Log::StripTags(record.text);
        if (!record.objectPath.empty()) {
            line += " (";
            line += record.objectPath;
            line += ")";
        }
        line += '\n';
        // The line is assembled first and handed over in one call, so prefix, text and path are
        // not separate writes.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
};

// sinks starts with a pointer to the terminal member of this same object, so a copied or moved
// LogState would still point at the old one.
struct LogState {
    TerminalSink terminal;
    std::vector<LogSink*> sinks{&terminal};
    // (hash of the call-site key, object id): a repeated call looks up without allocating.
    std::set<std::pair<std::uint64_t, std::uint64_t>> once;
    std::size_t prunePast = 1024;  // the set's size at which destroyed objects' entries go
};

LogState& State() {
    // Built on first use, so logging also works from the initialisers of other static objects.
    static LogState state;
    return state;
}

// Because of the snapshot, a sink removed by an earlier sink still gets this record and must
// outlive the loop; a sink added meanwhile starts with the next record.
void Emit(LogLevel level, std::string_view text, const SceneObject* context) {
    LogRecord record{level, std::string(text),
                     context != nullptr ? context->Path() : std::string()};
    // A sink may remove itself while writing; walk a snapshot.
    const std::vector<LogSink*> sinks = State().sinks;
    for (LogSink* sink : sinks) sink->Write(record);
}

}  // namespace

namespace Log {

void Info(std::string_view text, const SceneObject* context) {
    Emit(LogLevel::Info, text, context);
}
void Warning(std::string_view text, const SceneObject* context) {
    Emit(LogLevel::Warning, text, context);
}
void Error(std::string_view text, const SceneObject* context) {
    Emit(LogLevel::Error, text, context);
}

void WarningOnce(std::string_view key, std::string_view text, const SceneObject* context) {
    std::uint64_t id = 0;
    if (context != nullptr) {
        const SlotHandle h = context->Handle();
        // Packs the handle into one number: slot 5 with generation 3 becomes 0x0000000300000005.
        // Generation 0 is never handed out, so id 0 is free to mean "no object".
        id = (static_cast<std::uint64_t>(h.generation) << 32) | h.slot;
    }
    // Only the hash is remembered, so two keys with equal hashes would count as the same call
    // site.
    std::uint64_t keyHash = 14695981039346656037ull;  // FNV-1a
    for (const char c : key) keyHash = (keyHash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    auto& once = State().once;
    const std::pair<std::uint64_t, std::uint64_t> entry{keyHash, id};
    if (once.find(entry) != once.end()) return;
    if (once.size() >= State().prunePast) {
        // Entries of destroyed objects can never match again (generations are never reused).
        std::erase_if(once, [](const std::pair<std::uint64_t, std::uint64_t>& e) {
            // Undoes the packing above: low half slot, high half generation. Entries with id 0
            // belong to no object and survive pruning.
            const SlotHandle h{static_cast<std::uint32_t>(e.second & 0xffffffffu), static_cast<std::uint32_t>(e.second >> 32)};
            return e.second != 0 && !detail::SlotTable::IsAlive(h);
        });
        // Doubling keeps a set full of live objects from being rescanned at each insert: 1500
        // survivors put the next pruning at 3000, while 400 leave it at 1024.
        State().prunePast = std::max<std::size_t>(1024, once.size() * 2);
    }
    // Recorded before emitting, so a sink that triggers the same warning from Write returns early
    // instead of recursing.
    once.insert(entry);
    Emit(LogLevel::Warning, text, context);
}

void ResetOnce() {
    State().once.clear();
}

std::size_t OnceEntryCount() { return State().once.size(); }

// Null and already registered sinks are ignored, so a sink gets each record once. The pointer has
// to stay valid until RemoveSink.
void AddSink(LogSink* sink) {
    if (sink == nullptr) return;
    auto& sinks = State().sinks;
    if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

// Removing first makes repeated enabling harmless: the terminal is listed at most once, and it
// goes to the front, ahead of sinks added before.
void SetTerminalEnabled(bool enabled) {
    RemoveSink(&State().terminal);
    if (enabled) State().sinks.insert(State().sinks.begin(), &State().terminal);
}

bool TerminalEnabled() {
    const auto& sinks = State().sinks;
    return std::find(sinks.begin(), sinks.end(), &State().terminal) != sinks.end();
}

std::string StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ScanTags(
        text, [&](std::string_view part) { out += part; }, [](std::string_view, bool) {});
    return out;
}

// Keeps a stack of open colours because an ANSI reset ends the colour altogether, not just the
// innermost one. For "<color=red>a<color=blue>b</color>c</color>", the first close emits a reset
// and then red again, so c is red; the second emits only a reset.
std::string TagsToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::vector<std::string> stack;
    ScanTags(
        text, [&](std::string_view part) { out += part; },
        [&](std::string_view value, bool closing) {
            if (closing) {
                if (!stack.empty()) stack.pop_back();
                out += kReset;
                if (!stack.empty()) out += stack.back();
                return;
            }
            // An unknown colour pushes an empty string, so its closing tag pops that entry and not
            // the enclosing colour.
            stack.push_back(AnsiForColor(value));
            out += stack.back();
        });
    return out;
}

}  // namespace Log

}  // namespace platform
