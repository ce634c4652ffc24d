#include "platform/window/x11_errors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/scene/log.h"

namespace platform {
namespace {

// Xlib's own handler ends the process on any protocol error, which a buggy driver can cause at any
// draw; one bad request is not worth a child's game.
int LogXError(Display* display, XErrorEvent* event) {
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof(text));
    static int logged = 0;
    if (logged < 10) {
        ++logged;
        Log::Warning(std::string("the X server refused a request (") + text + ", request " +
                     std::to_string(event->request_code) + "." + std::to_string(event->minor_code) +
                     "); the game goes on");
    }
    return 0;
}

// A lost display connection cannot be survived; say so plainly instead of Xlib's raw report.
int ExitOnXConnectionLost(Display*) {
    std::fputs("dovrel: the connection to the display was lost\n", stderr);
    std::_Exit(1);
}

}  // namespace

void InstallX11ErrorHandlers() {
    XSetErrorHandler(LogXError);
    XSetIOErrorHandler(ExitOnXConnectionLost);
}

void* X11DisplayOf(void* sdlWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdlWindow == nullptr ||
        SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

void SyncX11(void* display) {
    if (display != nullptr) XSync(static_cast<Display*>(display), False);
}

}  // namespace platform
