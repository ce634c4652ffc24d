#pragma once
// What the game does with errors the X server reports (internal to the window service).

namespace platform {

/// Replaces Xlib's handlers, which end the process: a refused request is logged (the first ten)
/// and the game goes on; a lost connection ends the game with one plain line and exit code 1.
/// Call once SDL's X11 driver is up, so its own handler is not put back over these.
void InstallX11ErrorHandlers();

}  // namespace platform
