#pragma once
// The game's run: devices chosen, the world assembled, the frame loop, the closing screenshot.
#include "app_options.h"

namespace dovrel {

/// Runs the game as options say; returns the process exit code.
int RunGame(const AppOptions& options);

}  // namespace dovrel
