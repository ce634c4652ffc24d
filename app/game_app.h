#pragma once
// The game's run: devices chosen, the world assembled, the frame loop, the closing screenshot.
#include <string>

#include "app_options.h"

namespace platform {
class World;
}

namespace dovrel {

/// Puts the engine and the game into world: every service (headless: no sound device) and every
/// component class in the registry. Player data goes to dataDir (empty: the XDG folders).
void InstallGame(platform::World& world, bool headless, const std::string& dataDir = {});

/// Runs the game as options say; returns the process exit code.
int RunGame(const AppOptions& options);

}  // namespace dovrel
