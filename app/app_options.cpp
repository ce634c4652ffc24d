/*
 * Turns argv into an AppOptions in one pass from left to right, and holds the text for --help.
 * Each argument is matched against a chain of names; options with a value pull the following
 * argument through a local lambda, and numbers pass through ParseInt with the range allowed for
 * that option. The first problem ends the pass with one line in error. Fields set before that
 * point keep their new values, so options is only meaningful when the result is true.
 */
#include "app_options.h"

#include <charconv>
#include <string_view>

namespace dovrel {
namespace {

// from_chars takes no leading space or plus sign and reports a number too large for int as an
// error, so " 5", "+5" and an empty text are refused. The bounds are inclusive, and out is written
// only on success, so a default survives a refusal.
bool ParseInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For "60fps" from_chars succeeds with 60 and stops at the "f"; comparing end with the end of
    // the text is what refuses it.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage: dovrel [OPTION]...\n"
           "A pretend-play city for young children.\n"
           "\n"
           "  --headless            no window and no sound device; offscreen GL when possible\n"
           "  --frames N            quit after N frames\n"
           "  --script FILE         play timed pointer actions or a recorded session from FILE\n"
           "  --record FILE         write every pointer and key event of the run to FILE\n"
           "  --screenshot FILE     save the last frame as a PNG before quitting\n"
           "  --screenshot-every N DIR\n"
           "                        save a numbered PNG into DIR every N frames\n"
           "  --scene NAME          start in the scene NAME of the scene list (default Start)\n"
           "  --assets DIR          read scenes and assets from DIR\n"
           "  --size WxH            screen size in pixels (headless) or window size in points\n"
           "  --quality Q           0: no shadows, fewer particles; 1: everything (default: "
           "chosen\n"
           "                        by the game)\n"
           "  --fullscreen          start fullscreen (F11 switches)\n"
           "  --debug               print the game's debug lines\n"
           "  --bench-frames N      render N frames as fast as possible and print frame times\n"
           "  --help                show this text and quit\n"
           "  --version             show the version and quit\n"
           "\n"
           "Exit status: 0 when the game ended normally, 1 when something failed while it ran\n"
           "(a screenshot or a recording that could not be written, no OpenGL), 2 for a bad "
           "command\n"
           "line, no display or missing assets.\n";
}

bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string* error) {
    // Returns false so a caller can write "return fail(...)"; with a null error the reason is
    // dropped but the result is the same.
    auto fail = [error](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        // A null argument becomes an empty flag, which matches no option and ends in the
        // unknown-option branch.
        const std::string_view flag = argv[i] != nullptr ? argv[i] : "";
        // Each value is the next argument; a missing or empty one is refused by name.
        auto value = [&](std::string_view& out) {
            // A value may start with a dash: "--frames -1" hands "-1" to ParseInt, whose lower
            // bound then refuses it.
            if (i + 1 >= argc || argv[i + 1] == nullptr || argv[i + 1][0] == '\0') {
                return fail(std::string(flag) + " needs a value");
            }
            // Stepping i here consumes the value, so the loop does not read it again as an option.
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--fullscreen") {
            options.fullscreen = true;
        } else if (flag == "--debug") {
            options.debug = true;
        } else if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--version") {
            options.version = true;
        } else if (flag == "--frames") {
            if (!value(text)) return false;
            // 0 is a valid count and differs from the default -1, which sets no count.
            if (!ParseInt(text, 0, 100'000'000, options.frames))
                return fail("--frames takes a count of frames");
        } else if (flag == "--bench-frames") {
            if (!value(text)) return false;
            if (!ParseInt(text, 1, 1'000'000, options.benchFrames))
                return fail("--bench-frames takes a count of frames");
        } else if (flag == "--quality") {
            if (!value(text)) return false;
            if (!ParseInt(text, 0, 1, options.quality)) return fail("--quality takes 0 or 1");
        } else if (flag == "--screenshot-every") {
            if (!value(text)) return false;
            if (!ParseInt(text, 1, 1'000'000, options.screenshotEvery)) {
                return fail("--screenshot-every takes a count of frames and a folder");
            }
            // The second value: for "--screenshot-every 30 shots" this call moves i on to "shots".
            // Its message replaces the one from value, to name both parts.
            if (!value(text))
                return fail("--screenshot-every takes a count of frames and a folder");
            options.screenshotDir = std::string(text);
        } else if (flag == "--script" || flag == "--record" || flag == "--screenshot" ||
                   flag == "--scene" || flag == "--assets") {
            if (!value(text)) return false;
            // --screenshot takes the last arm, so an option added to the condition above needs an
            // arm of its own here or it would write to screenshot.
            std::string& target = flag == "--script"   ? options.script
                                  : flag == "--record" ? options.record
                                  : flag == "--scene"  ? options.scene
                                  : flag == "--assets" ? options.assets
                                                       : options.screenshot;
            target = std::string(text);
        } else if (flag == "--size") {
            if (!value(text)) return false;
            // "1280x720" splits at index 4 into "1280" and "720". In "1280x720x2" the second part
            // is "720x2", which ParseInt refuses.
            const std::size_t x = text.find('x');
            if (x == std::string_view::npos ||
                !ParseInt(text.substr(0, x), 16, 16384, options.width) ||
                !ParseInt(text.substr(x + 1), 16, 16384, options.height)) {
                return fail("--size takes WIDTHxHEIGHT, each 16 to 16384");
            }
            // Needed because an explicit 1280x720 equals the defaults and could not be told from
            // no --size at all.
            options.sizeGiven = true;
        } else {
            return fail("unknown option " + std::string(flag));
        }
    }
    // Tested after the loop because the two options can come in either order.
    if (!options.script.empty() && !options.record.empty() && options.script == options.record) {
        return fail("--record would overwrite the --script it plays");
    }
    return true;
}

}  // namespace dovrel
