#include "app_options.h"

#include <charconv>
#include <string_view>

namespace dovrel {
namespace {

bool ParseInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage: dovrel [--headless] [--frames N] [--script FILE] [--screenshot FILE.png] [--scene NAME]\n"
           "              [--bench-frames N] [--size WIDTHxHEIGHT] [--quality 0|1] [--fullscreen]\n"
           "  --headless        no window and no sound device; offscreen GL when possible\n"
           "  --frames N        quit after N frames\n"
           "  --script FILE     play timed pointer actions from FILE\n"
           "  --screenshot FILE save the last frame as a PNG before quitting\n"
           "  --scene NAME      start in the scene NAME of assets/scenes.json\n"
           "  --bench-frames N  render N frames as fast as possible and print frame times\n"
           "  --size WxH        screen size in pixels (headless) or window size in points\n"
           "  --quality Q       0: no shadows, fewer particles; 1: everything (default)\n"
           "  --fullscreen      start fullscreen (F11 switches)\n";
}

bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string* error) {
    auto fail = [error](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i] != nullptr ? argv[i] : "";
        const bool hasValue = i + 1 < argc && argv[i + 1] != nullptr;
        auto value = [&]() -> std::string_view { return hasValue ? std::string_view(argv[++i]) : std::string_view(); };
        auto needValue = [&]() { return hasValue ? true : fail(std::string(flag) + " needs a value"); };
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--fullscreen") {
            options.fullscreen = true;
        } else if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--frames") {
            if (!needValue()) return false;
            if (!ParseInt(value(), 0, 100'000'000, options.frames)) return fail("--frames takes a count of frames");
        } else if (flag == "--bench-frames") {
            if (!needValue()) return false;
            if (!ParseInt(value(), 1, 1'000'000, options.benchFrames)) return fail("--bench-frames takes a count of frames");
        } else if (flag == "--quality") {
            if (!needValue()) return false;
            if (!ParseInt(value(), 0, 1, options.quality)) return fail("--quality takes 0 or 1");
        } else if (flag == "--script" || flag == "--screenshot" || flag == "--scene") {
            if (!needValue()) return false;
            const std::string_view text = value();
            if (text.empty()) return fail(std::string(flag) + " needs a value");
            std::string& target = flag == "--script" ? options.script : flag == "--screenshot" ? options.screenshot : options.scene;
            target = std::string(text);
        } else if (flag == "--size") {
            if (!needValue()) return false;
            const std::string_view text = value();
            const std::size_t x = text.find('x');
            if (x == std::string_view::npos || !ParseInt(text.substr(0, x), 16, 16384, options.width) ||
                !ParseInt(text.substr(x + 1), 16, 16384, options.height)) {
                return fail("--size takes WIDTHxHEIGHT, each 16 to 16384");
            }
        } else {
            return fail("unknown option " + std::string(flag));
        }
    }
    return true;
}

}  // namespace dovrel
