// The window's events as the engine sees them, fed through SDL's own queue.
#include "platform/window/game_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// Writes each callback as a line of text in order of arrival, so one comparison of the log checks
// kinds, finger numbers, positions and order together.
class RecordingEvents final : public IWindowEvents {
public:
    void OnFingerDown(int finger, float x, float y) override { Add("down", finger, x, y); }
    void OnFingerMove(int finger, float x, float y) override { Add("move", finger, x, y); }
    void OnFingerUp(int finger, float x, float y) override { Add("up", finger, x, y); }
    void OnBackKey() override { log.push_back("back"); }
    void OnResize(int width, int height) override { log.push_back("resize " + std::to_string(width) + "x" + std::to_string(height)); }
    std::vector<std::string> log;

private:
    void Add(const char* what, int finger, float x, float y) {
        // The casts drop any fraction, so positions are compared as whole pixels.
        log.push_back(std::string(what) + " " + std::to_string(finger) + " " + std::to_string(static_cast<int>(x)) + " " +
                      std::to_string(static_cast<int>(y)));
    }
};

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button data are different members of SDL's event union, so the position has to go
    // into the one that matches the type. SDL measures it in window units from the top left.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// SDL gives touch positions as fractions of the window, from 0 to 1, not in pixels.
void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

TEST(GameWindowTest, MouseAndFingersArriveAsNumberedFingersInPixelsFromTheBottomLeft) {
    // A window without a display server where SDL offers one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    std::unique_ptr<GameWindow> window = GameWindow::Open({.width = 200, .height = 100, .vsync = false}, &why);
    if (window == nullptr) GTEST_SKIP() << why;
    ASSERT_EQ(window->PixelWidth(), 200);
    ASSERT_EQ(window->PixelHeight(), 100);
    RecordingEvents events;
    // Takes out whatever SDL queued while opening the window, so that the log holds just the
    // events pushed below.
    ASSERT_TRUE(window->PumpEvents(events));
    events.log.clear();

    PushMouse(SDL_MOUSEMOTION, 5, 5);  // no button held: not a finger
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 19);
    PushMouse(SDL_MOUSEMOTION, 30, 39);
    PushMouse(SDL_MOUSEBUTTONUP, 30, 39);
    PushFinger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 7002, 0.1f, 0.9f);
    PushFinger(SDL_FINGERUP, 7001, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 7003, 0.75f, 0.5f);  // takes the number 7001 left free
    PushFinger(SDL_FINGERMOTION, 9999, 0.2f, 0.2f);  // never went down: ignored
    PushKey(SDLK_ESCAPE);
    EXPECT_TRUE(window->PumpEvents(events));
    // Mouse y 19 becomes 100 - 1 - 19 = 80, and finger (0.5, 0.25) becomes 200 x 0.5 = 100 and 100
    // x 0.75 = 75. The mouse is finger 0; touches start at 1 even after the mouse is released, and
    // 7003 gets 1 again while 7002 keeps 2.
    const std::vector<std::string> expected = {
        "down 0 10 80", "move 0 30 60", "up 0 30 60", "down 1 100 75", "down 2 20 10", "up 1 100 75",
        "down 1 150 50", "back",
    };
    EXPECT_EQ(events.log, expected);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A quit request shows up as a false return from PumpEvents, not as a callback.
    EXPECT_FALSE(window->PumpEvents(events));
}

}  // namespace
}  // namespace platform
