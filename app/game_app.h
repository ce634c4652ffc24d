#pragma once
// The game's run: devices chosen, the world assembled, the frame loop, the closing screenshot.
#include <cstdint>
#include <functional>
#include <string>

#include "app_options.h"

namespace platform {
class World;
}

namespace dovrel {

/// Puts the engine and the game into world: every service (headless: no sound device) and every
/// component class in the registry. Player data goes to dataDir (empty: the XDG folders), scenes
/// and assets come from assetsDir (empty: the engine's built-in folder, for tests).
void InstallGame(platform::World& world, bool headless, const std::string& dataDir = {},
                 const std::string& assetsDir = {});

/// What a caller of RunGame may add to the run (tests).
struct RunHooks {
    /// Called after the last frame, while the world still stands.
    std::function<void(platform::World&)> atEnd;
    /// Headless frame lengths in microseconds, by frame number, for a script that records none;
    /// empty: a fixed 1/60 s.
    std::function<std::int64_t(int frame)> frameLengthUs;
};

/// Runs the game as options say; returns the process exit code (0 done, 1 failed while running,
/// 2 bad command line, no display or no assets).
int RunGame(const AppOptions& options, const RunHooks& hooks = {});

}  // namespace dovrel
