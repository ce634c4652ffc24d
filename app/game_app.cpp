#include "game_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame_stats.h"
#include "game_components.h"
#include "platform/data/registry.h"
#include "platform/data/scene_data.h"
#include "platform/engine/engine.h"
#include "platform/input/event_system.h"
#include "platform/render/render_service.h"
#include "platform/scene/world.h"
#include "platform/window/game_window.h"
#include "platform/window/gl_context.h"
#include "platform/window/gl_render_backend.h"
#include "platform/window/png_file.h"
#include "pointer_script.h"

namespace dovrel {
namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

// Headless frames are a fixed 60 Hz of game time, so scripted runs repeat exactly.
constexpr std::int64_t kHeadlessFrameUs = 16'667;
constexpr std::int64_t kTargetFrameUs = 16'667;
constexpr std::int64_t kLongestFrameUs = 100'000;
constexpr const char* kDefaultScene = "Start";
// Frames drawn before the benchmark starts timing (shader and upload warm-up).
constexpr int kBenchWarmupFrames = 10;

// Window events into the pointer system and the world.
class WindowInput final : public IWindowEvents {
public:
    explicit WindowInput(World& world) : world_(&world), input_(world.Service<EventSystem>()) {}
    void OnFingerDown(int finger, float x, float y) override {
        if (input_ != nullptr) input_->Press(finger, Vec2(x, y));
    }
    void OnFingerMove(int finger, float x, float y) override {
        if (input_ != nullptr) input_->Move(finger, Vec2(x, y));
    }
    void OnFingerUp(int finger, float x, float y) override {
        if (input_ == nullptr) return;
        input_->Move(finger, Vec2(x, y));
        input_->Release(finger);
    }
    void OnBackKey() override {
        if (input_ != nullptr) input_->PressBack();
    }
    void OnResize(int width, int height) override { world_->SetScreenSize(width, height); }

private:
    World* world_;
    EventSystem* input_;
};

bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    out = text.str();
    return true;
}

bool SaveScreenshot(RenderService& render, const std::string& path) {
    const int width = render.ScreenWidth();
    const int height = render.ScreenHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (!render.Backend().ReadPixels(0, 0, width, height, pixels.data())) {
        std::fprintf(stderr, "dovrel: no frame was drawn, so there is no screenshot\n");
        return false;
    }
    std::string error;
    if (!WritePng(path, pixels.data(), width, height, &error)) {
        std::fprintf(stderr, "dovrel: the screenshot was not saved: %s\n", error.c_str());
        return false;
    }
    std::printf("dovrel: screenshot %dx%d saved to %s\n", width, height, path.c_str());
    return true;
}

// Waits for the draw of the frame so a benchmark times the whole of it.
void FinishFrame(RenderService& render) {
    std::uint8_t pixel[4];
    render.Backend().ReadPixels(0, 0, 1, 1, pixel);
}

}  // namespace

void InstallGame(World& world, bool headless, const std::string& dataDir) {
    InstallEngineServices(world, {.headless = headless, .assetsDir = {}, .dataDir = dataDir});
    Registry& registry = SceneData::Of(world)->Components();
    RegisterEngineComponents(registry);
    Kestrova::Quennet::RegisterGameComponents(registry);
}

int RunGame(const AppOptions& options) {
    const bool headless = options.headless;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<OffscreenGlContext> offscreen;
    std::string glName;
    std::string why;
    if (!headless) {
        window = GameWindow::Open({.width = options.width, .height = options.height, .vsync = options.benchFrames == 0,
                                   .fullscreen = options.fullscreen},
                                  &why);
        if (window == nullptr) {
            std::fprintf(stderr, "dovrel: %s\n(run `dovrel --headless` to play without a window)\n", why.c_str());
            return 1;
        }
        glName = window->RendererName();
    } else {
        offscreen = CreateOffscreenGlContext(&why);
        if (offscreen == nullptr) {
            std::fprintf(stderr, "dovrel: no offscreen OpenGL context (%s); drawing with the null renderer, "
                                 "so screenshots are flat pictures\n", why.c_str());
        } else {
            glName = offscreen->RendererName();
        }
    }
    const int width = window != nullptr ? window->PixelWidth() : options.width;
    const int height = window != nullptr ? window->PixelHeight() : options.height;

    PointerScript script;
    if (!options.script.empty()) {
        std::string text;
        if (!ReadTextFile(options.script, text)) {
            std::fprintf(stderr, "dovrel: cannot read the script %s\n", options.script.c_str());
            return 1;
        }
        if (!script.Parse(text, &why)) {
            std::fprintf(stderr, "dovrel: %s: %s\n", options.script.c_str(), why.c_str());
            return 1;
        }
    }

    int exitCode = 0;
    {
        World world(WorldSettings{.screenWidth = width, .screenHeight = height});
        InstallGame(world, headless, options.dataDir);
        RenderService* render = world.Service<RenderService>();
        if (render == nullptr) {
            std::fprintf(stderr, "dovrel: the engine was built without its render service\n");
            return 1;
        }
        if (window != nullptr || offscreen != nullptr) {
            auto backend = CreateGlRenderBackend(
                {.width = width, .height = height, .presentToWindow = window != nullptr, .adaptiveResolution = true}, &why);
            if (backend != nullptr) {
                render->SetBackend(std::move(backend));
                std::printf("dovrel: drawing %s with OpenGL on %s\n", window != nullptr ? "in a window" : "offscreen",
                            glName.c_str());
            } else {
                std::fprintf(stderr, "dovrel: the OpenGL renderer could not start (%s); drawing with the null renderer\n",
                             why.c_str());
            }
        }
        render->SetQualityLevel(options.quality);

        world.Scenes().LoadSceneAsync(options.scene.empty() ? kDefaultScene : options.scene);

        WindowInput windowInput(world);
        EventSystem* input = world.Service<EventSystem>();
        const bool bench = options.benchFrames > 0;
        int frameLimit = options.frames;
        if (bench) {
            frameLimit = options.benchFrames + kBenchWarmupFrames;
        } else if (frameLimit < 0 && headless) {
            // Without a count a headless run plays its script to the end, else draws one frame.
            frameLimit = static_cast<int>(script.EndUs() / kHeadlessFrameUs) + 2;
        }
        FrameStats stats;
        Clock::time_point last = Clock::now();
        for (int frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
            const Clock::time_point start = Clock::now();
            if (window != nullptr && !window->PumpEvents(windowInput)) break;
            std::int64_t frameUs = kHeadlessFrameUs;
            if (window != nullptr && !bench) {
                frameUs = std::chrono::duration_cast<std::chrono::microseconds>(start - last).count();
                frameUs = std::clamp<std::int64_t>(frameUs, 1, kLongestFrameUs);
            }
            last = start;
            if (input != nullptr && script.FeedUntil(world.Time().unscaledUs + frameUs, *input)) break;
            world.RunFrame(frameUs);
            if (bench) {
                FinishFrame(*render);
                if (frame >= kBenchWarmupFrames) {
                    stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
            }
            if (window != nullptr) window->Present();
            if (world.QuitRequested()) break;
            if (window != nullptr && !bench && !window->HasVsync()) {
                const auto due = start + std::chrono::microseconds(kTargetFrameUs);
                std::this_thread::sleep_until(due);
            }
        }
        if (bench) {
            std::printf("%s\n", stats.Report(width, height, glName.empty() ? "the null renderer" : glName).c_str());
            const RenderQuality quality = render->Backend().Quality();
            std::printf("dovrel bench: the renderer settled on resolution scale %.2f (%dx%d), shadow map %d\n",
                        quality.resolutionScale, static_cast<int>(std::lround(width * quality.resolutionScale)),
                        static_cast<int>(std::lround(height * quality.resolutionScale)), quality.shadowMapSize);
        }
        if (!options.screenshot.empty() && !SaveScreenshot(*render, options.screenshot)) exitCode = 1;
    }
    return exitCode;
}

}  // namespace dovrel
