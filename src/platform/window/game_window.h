#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, touch fingers and the mouse as fingers.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

/// What the window reports while its events are read. Positions are drawable pixels from the
/// bottom-left corner, y up (screen pixels of the engine).
class IWindowEvents {
public:
    virtual ~IWindowEvents() = default;
    /// A finger touched down (the mouse's left button is finger kMouseFinger; touch fingers are
    /// numbered from 1, each number reused once its finger has lifted).
    virtual void OnFingerDown(int finger, float x, float y) = 0;
    virtual void OnFingerMove(int finger, float x, float y) = 0;
    virtual void OnFingerUp(int finger, float x, float y) = 0;
    /// The device back key (Escape).
    virtual void OnBackKey() = 0;
    /// The drawable changed size, in pixels.
    virtual void OnResize(int width, int height) = 0;
};

/// Settings of the window.
struct WindowOptions {
    std::string title = "Dovrel";
    int width = 1280;   ///< window size in screen points (HiDPI screens have more pixels)
    int height = 720;
    bool vsync = true;
    bool fullscreen = false;
};

/// The finger id the mouse acts as.
inline constexpr int kMouseFinger = 0;
/// Touch fingers followed at once; more are ignored until one lifts.
inline constexpr int kMaxTouchFingers = 10;

/// Why a window could not be opened.
enum class WindowFailure {
    None,
    NoDisplay,  ///< no display server to show a window on (the caller may run headless instead)
    NoWindow,   ///< the display refused the window
    NoOpenGl,   ///< the window opened but the driver gave no OpenGL 3.3 core context
};

/// A resizable SDL2 window with a current OpenGL 3.3 core context (through libepoxy).
class GameWindow {
public:
    /// Opens the window; nullptr (with error and failure set) when no display or no GL 3.3 context
    /// is available. SDL's invisible offscreen and dummy drivers count as no display unless
    /// SDL_VIDEODRIVER names them. Errors the X server reports later are logged, never fatal.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string* error,
                                            WindowFailure* failure = nullptr);
    /// Shows a message box with an error where the desktop can show one; false when it cannot.
    static bool ShowErrorBox(const std::string& title, const std::string& message);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Reads every pending event into events; false once the window was asked to close.
    bool PumpEvents(IWindowEvents& events);
    /// Shows the frame drawn into the default framebuffer.
    void Present();
    /// Switches between a window and desktop fullscreen (F11 does it too).
    void ToggleFullscreen();
    /// The drawable size in pixels.
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    /// True when the driver waits for the display's refresh on Present.
    bool HasVsync() const { return vsync_; }
    /// The GL renderer string.
    const std::string& RendererName() const { return renderer_; }

private:
    GameWindow() = default;
    void UpdateSize();
    /// The finger number of a touch-device finger id; -1 when all are taken (down: claims one).
    int FingerNumber(std::int64_t touchId, bool claim);

    struct TouchFinger {
        bool used = false;
        std::int64_t touchId = 0;
    };
    TouchFinger fingers_[kMaxTouchFingers];

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    int pointWidth_ = 1;
    int pointHeight_ = 1;
    bool vsync_ = false;
    bool mouseDown_ = false;
    std::string renderer_;
};

}  // namespace platform
