// The dovrel executable: reads the command line and runs the game windowed or headless.
#include <cstdio>
#include <string>

#include "app_options.h"
#include "game_app.h"
#include "platform/device/device_info.h"

int main(int argc, char** argv) {
    // Line by line, so the log reads in order even when the process ends abruptly.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    dovrel::AppOptions options;
    std::string error;
    if (!dovrel::ParseAppOptions(argc, argv, options, &error)) {
        std::fprintf(stderr, "dovrel: %s (dovrel --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(dovrel::UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("dovrel %.*s\n", static_cast<int>(platform::ApplicationVersion().size()),
                    platform::ApplicationVersion().data());
        return 0;
    }
    return dovrel::RunGame(options);
}
