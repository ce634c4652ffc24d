/*
 * Opens an SDL2 window with an OpenGL 3.3 core context and turns SDL's event queue into finger,
 * back-key and resize calls. Open builds up in a fixed order and undoes the earlier steps when a
 * later one fails, so a GameWindow is handed out only with both its window and its context.
 * PumpEvents converts positions through the sizes that UpdateSize caches, and keeps press state
 * between calls: mouseDown_ for the mouse and the fingers_ table for touches.
 */
#include "platform/window/game_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "platform/window/gl_context.h"
#include "platform/window/x11_errors.h"

namespace platform {
namespace {

// The names must match exactly. A null driver, which SDL reports when no video driver is
// initialised, counts as not invisible.
bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

bool GameWindow::ShowErrorBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string* error, WindowFailure* failure) {
    auto fail = [error, failure](WindowFailure kind, std::string why) -> std::unique_ptr<GameWindow> {
        if (error != nullptr) *error = std::move(why);
        if (failure != nullptr) *failure = kind;
        return nullptr;
    };
    // Reset first, so a caller that reuses its variable does not read an earlier failure after a
    // success; error is written only on failure.
    if (failure != nullptr) *failure = WindowFailure::None;
    // A finger is never also a mouse, and the mouse is never also a finger: each is fed once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail(WindowFailure::NoDisplay, std::string("no display for a window: ") + SDL_GetError());
    }
    // The driver SDL settled on is compared with the one asked for. With SDL_VIDEODRIVER unset,
    // "offscreen" is refused; with SDL_VIDEODRIVER=offscreen it is let through, because the whole
    // value equals the driver's name.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsInvisibleDriver(driver) && !(asked != nullptr && std::strcmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(WindowFailure::NoDisplay, std::string("no display for a window (only SDL's ") + driver +
                                                  " driver, which shows nothing)");
    }
    // The handlers go in once SDL has its display and before the window is made, so X errors
    // caused by making the window already reach them.
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        InstallX11ErrorHandlers();
    }
    // SDL reads these attributes while it creates the window and the context, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // This is a minimum: zero means none is required, and the driver may still give the default
    // framebuffer a depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(WindowFailure::NoWindow, std::string("the window could not be opened: ") + SDL_GetError());
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(WindowFailure::NoOpenGl, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    }
    // The constructor is private, which rules out make_unique. From here on the destructor
    // releases the window, the context and SDL, so no step below needs its own cleanup.
    std::unique_ptr<GameWindow> result(new GameWindow());
    result->window_ = window;
    result->context_ = context;
    // Records what the driver granted, not what was asked for: a refused swap interval leaves this
    // false and the window still opens.
    result->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    result->renderer_ = renderer != nullptr ? renderer : "unknown";
    // Fills the sizes before the first event is read; PumpEvents calls OnResize only for changes
    // after this.
    result->UpdateSize();
    KeepGlDriversLoaded();
    return result;
}

// The order matters: the X display is looked up while the window still exists, the context goes
// before its window, and the sync runs before SDL shuts its video side down.
GameWindow::~GameWindow() {
    void* display = X11DisplayOf(window_);
    if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    // A window the display already took away makes these calls fail; hear about it while the
    // game's own handlers are still in place.
    SyncX11(display);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

// Reads both sizes because they differ on HiDPI screens: 1280 by 720 points can be 2560 by 1440
// pixels. The floor of 1 keeps PumpEvents from dividing by zero when a size is reported as 0.
void GameWindow::UpdateSize() {
    auto* window = static_cast<SDL_Window*>(window_);
    SDL_GL_GetDrawableSize(window, &pixelWidth_, &pixelHeight_);
    SDL_GetWindowSize(window, &pointWidth_, &pointHeight_);
    if (pixelWidth_ < 1) pixelWidth_ = 1;
    if (pixelHeight_ < 1) pixelHeight_ = 1;
    if (pointWidth_ < 1) pointWidth_ = 1;
    if (pointHeight_ < 1) pointHeight_ = 1;
}

// The desktop fullscreen flag includes the plain fullscreen bit, so the nonzero test holds for
// either kind. The cached sizes are left alone here; they follow when the size event reaches
// PumpEvents.
void GameWindow::ToggleFullscreen() {
    auto* window = static_cast<SDL_Window*>(window_);
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Drains the whole queue even after SDL_QUIT, so events behind it are still delivered and the
// close shows only in the result.
bool GameWindow::PumpEvents(IWindowEvents& events) {
    bool open = true;
    // Mouse positions come in window points, top-left origin; the engine wants drawable pixels, bottom-left.
    auto mousePixels = [this](int x, int y, float& px, float& py) {
        // The half aims at the middle of the point. With 1280x720 points on 2560x1440 pixels, x =
        // 10 gives 10.5 * 2 = 21, and y = 0 gives 1440 - 0.5 * 2 = 1439, just under the top edge.
        px = (static_cast<float>(x) + 0.5f) * static_cast<float>(pixelWidth_) / static_cast<float>(pointWidth_);
        py = static_cast<float>(pixelHeight_) -
             (static_cast<float>(y) + 0.5f) * static_cast<float>(pixelHeight_) / static_cast<float>(pointHeight_);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        float x = 0.0f;
        float y = 0.0f;
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                // SDL can send both events for one resize; comparing with the old pixel size
                // reports it once.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
                    const int oldWidth = pixelWidth_;
                    const int oldHeight = pixelHeight_;
                    UpdateSize();
                    if (oldWidth != pixelWidth_ || oldHeight != pixelHeight_) events.OnResize(pixelWidth_, pixelHeight_);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    // A press that leaves with the focus would otherwise never be released.
                    mouseDown_ = false;
                    int mx = 0;
                    int my = 0;
                    SDL_GetMouseState(&mx, &my);
                    mousePixels(mx, my, x, y);
                    events.OnFingerUp(kMouseFinger, x, y);
                }
                break;
            case SDL_KEYDOWN:
                // A held key repeats; skipping repeats makes one press one back step or one
                // fullscreen switch.
                if (event.key.repeat != 0) break;
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) events.OnBackKey();
                if (event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A press while one is already held is dropped, so downs and ups of the mouse
                // finger strictly alternate.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
                mouseDown_ = true;
                mousePixels(event.button.x, event.button.y, x, y);
                events.OnFingerDown(kMouseFinger, x, y);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                mousePixels(event.motion.x, event.motion.y, x, y);
                events.OnFingerMove(kMouseFinger, x, y);
                break;
            case SDL_MOUSEBUTTONUP:
                // An up whose press was already ended by the loss of focus finds mouseDown_ false
                // and is not reported again.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                mousePixels(event.button.x, event.button.y, x, y);
                events.OnFingerUp(kMouseFinger, x, y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are 0..1 of the window, top-left origin.
                x = event.tfinger.x * static_cast<float>(pixelWidth_);
                // Flips y: a touch a quarter of the way down a 1440 pixel drawable lands at 0.75 *
                // 1440 = 1080.
                y = (1.0f - event.tfinger.y) * static_cast<float>(pixelHeight_);
                const auto touchId = static_cast<std::int64_t>(event.tfinger.fingerId);
                const int finger = FingerNumber(touchId, event.type == SDL_FINGERDOWN);
                // Negative for a touch beyond the last free slot, and then for its moves and its
                // lift too, since only a down can claim a number.
                if (finger < 0) break;
                if (event.type == SDL_FINGERDOWN) events.OnFingerDown(finger, x, y);
                if (event.type == SDL_FINGERMOTION) events.OnFingerMove(finger, x, y);
                if (event.type == SDL_FINGERUP) {
                    // Slot 0 holds finger 1, as number 0 belongs to the mouse. Freeing the slot
                    // lets the next touch take this number.
                    fingers_[finger - 1].used = false;
                    events.OnFingerUp(finger, x, y);
                }
                break;
            }
            default: break;
        }
    }
    return open;
}

// Searches the used slots first, so a touch keeps its number for as long as it is down. A new
// touch takes the lowest free slot: with fingers 1 and 3 down, it becomes 2.
int GameWindow::FingerNumber(std::int64_t touchId, bool claim) {
    for (int i = 0; i < kMaxTouchFingers; ++i) {
        if (fingers_[i].used && fingers_[i].touchId == touchId) return i + 1;
    }
    if (!claim) return -1;
    for (int i = 0; i < kMaxTouchFingers; ++i) {
        if (!fingers_[i].used) {
            fingers_[i] = {true, touchId};
            return i + 1;
        }
    }
    return -1;
}

void GameWindow::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace platform
