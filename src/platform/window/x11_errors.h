#pragma once
// What the game does with errors the X server reports (internal to the window service).

namespace platform {

/// Replaces Xlib's handlers, which end the process: a refused request is logged (the first ten)
/// and the game goes on; a lost connection ends the game with one plain line and exit code 1.
/// Call once SDL's X11 driver is up, so its own handler is not put back over these.
void InstallX11ErrorHandlers();

/// The X11 display of an SDL window (an SDL_Window*), or nullptr when it is not on X11.
void* X11DisplayOf(void* sdlWindow);

/// Waits until the X server has answered every request sent on display (an X11 Display*), so
/// errors about a window that is already gone reach these handlers, not the one SDL puts back
/// when it shuts down. Does nothing for nullptr.
void SyncX11(void* display);

}  // namespace platform
