/*
 * Runs one session of the game, from parsed options to an exit status. RunGame settles assets,
 * script, screen size, scene and player data first, then builds the World, gives its renderer an
 * OpenGL backend where it can, and steps frames until a limit, the script, the window or the world
 * ends the run. Window events and script actions go into one IScriptInput, which is either
 * GameInput or a SessionRecorder built on it. The world lives in an inner block, so what it uses
 * from outside, such as the window and the temporary data folder, outlives it.
 */
#include "game_app.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "asset_paths.h"
#include "frame_stats.h"
#include "game_components.h"
#include "platform/data/registry.h"
#include "platform/data/scene_data.h"
#include "platform/device/device_service.h"
#include "platform/device/player_paths.h"
#include "platform/engine/engine.h"
#include "platform/input/event_system.h"
#include "platform/render/render_service.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/window/game_window.h"
#include "platform/window/gl_context.h"
#include "platform/window/gl_render_backend.h"
#include "platform/window/png_file.h"
#include "pointer_script.h"
#include "session_recorder.h"

namespace dovrel {
namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Headless frames are a fixed 60 Hz of game time, so scripted runs repeat exactly.
constexpr std::int64_t kHeadlessFrameUs = 16'667;
// The pace of a window without vsync, about 60 frames a second.
constexpr std::int64_t kTargetFrameUs = 16'667;
// The most game time one measured or hook-supplied frame may cover: after a two-second stall the
// game moves on by 0.1 s. Recorded frame lengths are not capped.
constexpr std::int64_t kLongestFrameUs = 100'000;
// Used when neither --scene nor the script names a scene; a recording of this scene stores an
// empty name.
constexpr const char* kDefaultScene = "Start";
// Frames drawn before the benchmark starts timing (shader and upload warm-up).
constexpr int kBenchWarmupFrames = 10;
// The player-data file a recording keeps a copy of: the only one the game reads back.
constexpr const char* kPreferencesFile = "preferences.json";

// Script and window events into the pointer system and the world.
class GameInput final : public IScriptInput {
public:
    // Looks the EventSystem up once, so the engine services must be installed before this is
    // built. Without one, pointer and back events are dropped while resizes still reach the world.
    explicit GameInput(World& world) : world_(&world), input_(world.Service<EventSystem>()) {}
    void Press(int finger, Vec2 screen) override {
        if (input_ != nullptr) input_->Press(finger, screen);
    }
    void Move(int finger, Vec2 screen) override {
        if (input_ != nullptr) input_->Move(finger, screen);
    }
    void Release(int finger) override {
        if (input_ != nullptr) input_->Release(finger);
    }
    void PressBack() override {
        if (input_ != nullptr) input_->PressBack();
    }
    void Resize(int width, int height) override { world_->SetScreenSize(width, height); }

private:
    World* world_;
    EventSystem* input_;
};

// The window's fingers and keys as script events, so a recording sees exactly what the game sees.
class WindowInput final : public IWindowEvents {
public:
    explicit WindowInput(IScriptInput& input) : input_(&input) {}
    void OnFingerDown(int finger, float x, float y) override { input_->Press(finger, Vec2(x, y)); }
    void OnFingerMove(int finger, float x, float y) override { input_->Move(finger, Vec2(x, y)); }
    void OnFingerUp(int finger, float x, float y) override {
        // Release carries no position, so the place where the finger lifted is passed on as a move
        // first.
        input_->Move(finger, Vec2(x, y));
        input_->Release(finger);
    }
    void OnBackKey() override { input_->PressBack(); }
    void OnResize(int width, int height) override { input_->Resize(width, height); }

private:
    // Not owned; it must outlive this object.
    IScriptInput* input_;
};

// A folder of this run's own that is removed with it.
struct TempFolder {
    // Empty until Make succeeds, which is how the destructor knows there is nothing to remove.
    fs::path path;
    TempFolder() = default;
    // A copy would make two destructors remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // The error_code overload keeps remove_all from throwing out of a destructor; a folder
        // that cannot be removed is left behind.
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    bool Make() {
        std::error_code ec;
        // mkdtemp creates the folder and writes its unique name over the X's in this buffer, so
        // the string must be writable and holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path(ec) / "dovrel-replay-XXXXXX").string();
        if (ec || ::mkdtemp(pattern.data()) == nullptr) return false;
        path = pattern;
        return true;
    }
};

// Reads the whole screen at four bytes a pixel (1280x720 needs 3,686,400 bytes) and writes it as a
// PNG. quiet drops only the success line; failures are still printed.
bool SaveScreenshot(RenderService& render, const std::string& path, bool quiet) {
    const int width = render.ScreenWidth();
    const int height = render.ScreenHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height) * 4);
    if (!render.Backend().ReadPixels(0, 0, width, height, pixels.data())) {
        std::fprintf(stderr, "dovrel: no frame was drawn, so there is no screenshot\n");
        return false;
    }
    std::string error;
    if (!WritePng(path, pixels.data(), width, height, &error)) {
        std::fprintf(stderr, "dovrel: the screenshot was not saved: %s\n", error.c_str());
        return false;
    }
    if (!quiet) std::printf("dovrel: screenshot %dx%d saved to %s\n", width, height, path.c_str());
    return true;
}

// Waits for the draw of the frame so a benchmark times the whole of it.
void FinishFrame(RenderService& render) {
    // Reading a pixel back cannot finish before the GPU has drawn it, so with OpenGL this call
    // blocks until the frame is done. The value itself is not used.
    std::uint8_t pixel[4];
    render.Backend().ReadPixels(0, 0, 1, 1, pixel);
}

// True when nothing tells SDL where a display is, so a window could only be an invisible one.
bool NoDisplayNamed() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return value != nullptr && *value != '\0';
    };
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
}

// A failure the player may never see in a terminal: a message box too when launched from the
// desktop.
void ReportStartFailure(const std::string& message) {
    std::fprintf(stderr, "dovrel: %s\n", message.c_str());
    // A pipe or log file fails the isatty test just as a desktop launch does, so setting this
    // variable to something non-empty lets such runs go without the box.
    const char* noBox = std::getenv("DOVREL_NO_MESSAGE_BOX");
    if (::isatty(STDERR_FILENO) == 0 && (noBox == nullptr || *noBox == '\0')) {
        GameWindow::ShowErrorBox("Dovrel cannot start", message);
    }
}

// The assets folder, or empty after one line saying where it was looked for.
std::string FindAssetsOrSayWhy(const std::string& overrideDir) {
    std::vector<std::string> tried;
    // getenv returns null for an unset variable, and a std::string cannot be built from null; the
    // empty string put in its place selects the default folders.
    const char* xdgDataDirs = std::getenv("XDG_DATA_DIRS");
    const std::string assets =
        FindAssetsDir({.overrideDir = overrideDir,
                       .executableDir = ExecutableDir(),
                       .xdgDataDirs = xdgDataDirs != nullptr ? xdgDataDirs : ""},
                      &tried);
    if (!assets.empty()) return assets;
    if (!overrideDir.empty()) {
        std::fprintf(stderr, "dovrel: --assets %s: not an assets folder (it has no scenes.json)\n",
                     overrideDir.c_str());
    } else {
        std::string list;
        for (const std::string& dir : tried) list += (list.empty() ? "" : ", ") + dir;
        std::fprintf(stderr,
                     "dovrel: the game's assets are missing (looked in %s); reinstall dovrel or "
                     "use --assets DIR\n",
                     list.c_str());
    }
    return {};
}

// True when the scene list has name; otherwise one line naming the scenes it has. Only the scene
// list is read, before any service that logs starts.
bool SceneIsListed(const std::string& assets, const std::string& name) {
    // A throwaway world that gets only the scene data and is gone when the function returns.
    World probe;
    InstallSceneData(probe, assets);
    if (probe.Scenes().BuildIndexOf(name) >= 0) return true;
    std::string names;
    for (const auto& [scene, file] : probe.Scenes().SceneList()) {
        names += (names.empty() ? "" : ", ") + scene;
    }
    std::fprintf(stderr, "dovrel: --scene %s: no such scene (the scenes are %s)\n", name.c_str(),
                 names.c_str());
    return false;
}

// Copies the preferences the recorded session starts from to the snapshot folder beside the
// recording.
bool SnapshotPlayerData(const std::string& dataDir, const fs::path& snapshot, std::string& error) {
    std::error_code ec;
    // Only the snapshot's own folder is made: a recording into a folder that is not there fails.
    fs::create_directory(snapshot, ec);
    if (ec) {
        error = "cannot create " + snapshot.string() + ": " + ec.message();
        return false;
    }
    // A copy left by an earlier recording to the same name must not outlive the player's own file.
    fs::remove(snapshot / kPreferencesFile, ec);
    const fs::path preferences = fs::path(dataDir) / kPreferencesFile;
    // A player without a preferences file is a normal case: nothing is copied and the snapshot
    // still succeeds.
    if (fs::is_regular_file(preferences, ec)) {
        fs::copy_file(preferences, snapshot / kPreferencesFile,
                      fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + preferences.string() + " to " + snapshot.string() + ": " +
                    ec.message();
            return false;
        }
    }
    return true;
}

// Fills a replay's own player-data folder from the snapshot a recording names; the snapshot
// itself and the player's real data are never written.
void RestorePlayerData(const fs::path& snapshot, const fs::path& into) {
    std::error_code ec;
    const fs::path preferences = snapshot / kPreferencesFile;
    // A missing snapshot only warns; the caller goes on with the folder as it is.
    if (!fs::is_directory(snapshot, ec)) {
        std::fprintf(
            stderr,
            "dovrel: the recorded player data %s is missing; replaying from fresh preferences\n",
            snapshot.c_str());
        return;
    }
    if (fs::is_regular_file(preferences, ec))
        fs::copy_file(preferences, into / kPreferencesFile, ec);
    if (ec)
        std::fprintf(stderr, "dovrel: cannot copy %s: %s\n", preferences.c_str(),
                     ec.message().c_str());
}

}  // namespace

void InstallGame(World& world, bool headless, const std::string& dataDir,
                 const std::string& assetsDir) {
    InstallEngineServices(world,
                          {.headless = headless, .assetsDir = assetsDir, .dataDir = dataDir});
    // The services go in first because the registry belongs to the scene data looked up in the
    // world here. RunGame asks for its first scene only after this function, when both component
    // sets are registered.
    Registry& registry = SceneData::Of(world)->Components();
    RegisterEngineComponents(registry);
    Kestrova::Quennet::RegisterGameComponents(registry);
}

// Returns 2 for a bad script, missing assets, an unknown scene or no display, and 1 for other
// failures. Both hooks are optional and are tested before use. The checks that need no window come
// first, so a mistyped option ends the run before one opens.
int RunGame(const AppOptions& options, const RunHooks& hooks) {
    const bool headless = options.headless;
    const std::string assets = FindAssetsOrSayWhy(options.assets);
    if (assets.empty()) return 2;

    PointerScript script;
    std::string why;
    if (!options.script.empty()) {
        std::string text;
        // Both steps put their reason in why, and Parse runs only when the file could be read.
        if (!ReadScriptFile(options.script, text, &why) || !script.Parse(text, &why)) {
            std::fprintf(stderr, "dovrel: --script %s: %s\n", options.script.c_str(), why.c_str());
            return 2;
        }
    }
    // A recorded session replays on the screen, scene and player data it was recorded with.
    int width = options.width;
    int height = options.height;
    // A width above 0 means the script carries a screen size; an explicit --size still wins over
    // it.
    if (!options.sizeGiven && script.ScreenWidth() > 0) {
        width = script.ScreenWidth();
        height = script.ScreenHeight();
    }
    // The first name that is not empty wins: the option, then the script, then the default.
    const std::string sceneName = !options.scene.empty()    ? options.scene
                                  : !script.Scene().empty() ? script.Scene()
                                                            : std::string(kDefaultScene);
    std::string dataDir = options.dataDir;
    // Declared outside the world's block, so the folder is removed only after the world that uses
    // it is gone.
    TempFolder replayData;
    // A data folder given in the options wins over the recorded snapshot. Otherwise the replay
    // works on a temporary copy, which keeps its writes out of the snapshot and the player's own
    // folder.
    if (dataDir.empty() && !script.PlayerData().empty()) {
        if (!replayData.Make()) {
            std::fprintf(stderr, "dovrel: cannot make a folder for the replay's player data\n");
            return 1;
        }
        // The snapshot's name is taken relative to the script's folder, so a recording and its
        // snapshot can be moved together.
        RestorePlayerData(fs::path(options.script).parent_path() / script.PlayerData(),
                          replayData.path);
        dataDir = replayData.path.string();
    }

    if (!SceneIsListed(assets, sceneName)) return 2;
    if (!headless && NoDisplayNamed()) {
        std::fprintf(stderr, "dovrel: no display: set DISPLAY or use --headless\n");
        return 2;
    }

    // Failures from the frame loop onwards set this instead of returning, so the recording is
    // still closed and the end hook still runs.
    int exitCode = 0;
    // The window and the GL context outlive the world, whose renderer frees its GL objects last.
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<OffscreenGlContext> offscreen;
    {
        World world(WorldSettings{.screenWidth = width, .screenHeight = height});
        InstallGame(world, headless, dataDir, assets);
        RenderService* render = world.Service<RenderService>();
        DeviceService* device = world.Service<DeviceService>();
        if (render == nullptr || device == nullptr) {
            std::fprintf(stderr,
                         "dovrel: the engine was built without its render or device service\n");
            return 1;
        }
        // -1 leaves the level to the device service; 0 or 1 fixes it before the backend is
        // created.
        if (options.quality >= 0) device->Info().FixQualityLevel(options.quality);
        device->Info().RequestDebugLines(options.debug);

        std::string glName;
        if (!headless) {
            WindowFailure failure = WindowFailure::None;
            // Vsync is off for a benchmark, since waiting for the display would hide how fast
            // frames are drawn.
            window = GameWindow::Open({.width = width,
                                       .height = height,
                                       .vsync = options.benchFrames == 0,
                                       .fullscreen = options.fullscreen},
                                      &why, &failure);
            // Without a display a message box could not be shown either, so this case only prints
            // a line and returns 2, while the other window failures go through ReportStartFailure.
            if (window == nullptr && failure == WindowFailure::NoDisplay) {
                std::fprintf(stderr, "dovrel: no display: set DISPLAY or use --headless (%s)\n",
                             why.c_str());
                return 2;
            }
            if (window == nullptr) {
                ReportStartFailure(failure == WindowFailure::NoOpenGl
                                       ? "Dovrel needs OpenGL 3.3, and this computer's graphics "
                                         "driver cannot give it (" +
                                             why + ")."
                                       : why);
                return 1;
            }
            glName = window->RendererName();
            // The window was asked for in points, and its pixel size can differ on a high-density
            // display. From here on width and height are pixels, as the backend, the recording and
            // the benchmark report need them.
            width = window->PixelWidth();
            height = window->PixelHeight();
            world.SetScreenSize(width, height);
        } else if (options.offscreenGl) {
            offscreen = CreateOffscreenGlContext(&why);
            // Not fatal: a headless run goes on with the renderer the service already has.
            if (offscreen == nullptr) {
                std::fprintf(
                    stderr,
                    "dovrel: no offscreen OpenGL context (%s); drawing with the null renderer, "
                    "so screenshots are flat pictures\n",
                    why.c_str());
            } else {
                glName = offscreen->RendererName();
            }
        }
        if (window != nullptr || offscreen != nullptr) {
            // Needs the GL context made above. A failure ends a windowed run, since there would be
            // nothing to show, but a headless one falls back to the null renderer.
            auto backend = CreateGlRenderBackend(
                {.width = width,
                 .height = height,
                 .presentToWindow = window != nullptr,
                 // A window or a bench run trades pixels for pace; a headless run for tests and
                 // scripted pictures draws every frame at its best, so its pictures repeat.
                 .adaptiveResolution = window != nullptr || options.benchFrames > 0},
                &why);
            if (backend != nullptr) {
                render->SetBackend(std::move(backend));
                std::printf("dovrel: drawing %s with OpenGL on %s\n",
                            window != nullptr ? "in a window" : "offscreen", glName.c_str());
            } else if (window != nullptr) {
                ReportStartFailure("the OpenGL renderer could not start (" + why + ")");
                return 1;
            } else {
                std::fprintf(stderr,
                             "dovrel: the OpenGL renderer could not start (%s); drawing with the "
                             "null renderer\n",
                             why.c_str());
            }
        }

        GameInput gameInput(world);
        // Built in every run but opened only for --record; otherwise events go straight to
        // gameInput.
        SessionRecorder recorder(gameInput);
        const bool recording = !options.record.empty();
        if (recording) {
            // Recording to "run.txt" puts the snapshot in "run.txt.player-data" beside it. Only
            // that last name is stored in the recording, and a replay joins it to the script's
            // folder again.
            const fs::path snapshot = options.record + ".player-data";
            // An empty dataDir stands for the player's usual folder, which has to be resolved here
            // to copy from it.
            const std::string playerData = dataDir.empty() ? ResolvePlayerPaths().dataDir : dataDir;
            // The snapshot is taken before the first frame, so it holds the preferences the
            // session starts from. If it fails, the recording is not opened.
            if (!SnapshotPlayerData(playerData, snapshot, why) ||
                !recorder.Open(options.record,
                               {.screenWidth = width,
                                .screenHeight = height,
                                .playerData = snapshot.filename().string(),
                                .scene = sceneName == kDefaultScene ? std::string() : sceneName},
                               &why)) {
                std::fprintf(stderr, "dovrel: --record %s: %s\n", options.record.c_str(),
                             why.c_str());
                return 1;
            }
        }
        // The cast gives both arms of the conditional the same type. Window and script events both
        // go through this reference, so a recording gets both.
        IScriptInput& input = recording ? static_cast<IScriptInput&>(recorder) : gameInput;
        WindowInput windowInput(input);
        if (options.screenshotEvery > 0) {
            std::error_code ec;
            // Made before the first frame, so an unusable path ends the run at once. Missing
            // parent folders are created too.
            fs::create_directories(options.screenshotDir, ec);
            if (ec) {
                std::fprintf(stderr, "dovrel: --screenshot-every: cannot create %s: %s\n",
                             options.screenshotDir.c_str(), ec.message().c_str());
                return 1;
            }
        }

        // The first scene is requested only once the renderer, the input and the recording are in
        // place.
        world.Scenes().LoadSceneAsync(sceneName);

        const std::vector<std::int64_t>& recordedFrames = script.FrameLengths();
        const bool bench = options.benchFrames > 0;
        // Negative means no limit. A headless script without recorded frames that ends at
        // 1,000,000 us gets 1,000,000 / 16,667 + 2 = 61 frames, enough to carry game time past its
        // end.
        int frameLimit = options.frames;
        if (bench) {
            // Takes the place of --frames. With --bench-frames 100 the loop runs 110 frames and
            // times those with index 10 to 109.
            frameLimit = options.benchFrames + kBenchWarmupFrames;
        } else if (frameLimit < 0 && headless) {
            // Without a count a headless run plays its script to the end, else draws one frame.
            frameLimit = !recordedFrames.empty()
                             ? static_cast<int>(recordedFrames.size())
                             : static_cast<int>(script.EndUs() / kHeadlessFrameUs) + 2;
        }
        FrameStats stats;
        Clock::time_point last = Clock::now();
        for (int frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
            const Clock::time_point start = Clock::now();
            // Window events are delivered before the script's events of the same frame; a false
            // result ends the run.
            if (window != nullptr && !window->PumpEvents(windowInput)) break;
            // The frame's game time comes from the first source that applies: the recorded length,
            // the real clock in a window, the hook, or this fixed step. Once a recording runs out
            // of lengths, the later sources take over.
            std::int64_t frameUs = kHeadlessFrameUs;
            if (static_cast<std::size_t>(frame) < recordedFrames.size()) {
                frameUs = recordedFrames[static_cast<std::size_t>(frame)];
            } else if (window != nullptr && !bench) {
                // Measured from one frame's start to the next, so drawing and sleeping are
                // included. The lower bound of 1 keeps game time moving even when two starts fall
                // in the same microsecond.
                frameUs =
                    std::chrono::duration_cast<std::chrono::microseconds>(start - last).count();
                frameUs = std::clamp<std::int64_t>(frameUs, 1, kLongestFrameUs);
            } else if (hooks.frameLengthUs) {
                frameUs = std::clamp<std::int64_t>(hooks.frameLengthUs(frame), 1, kLongestFrameUs);
            }
            last = start;
            const std::int64_t nowUs = world.Time().unscaledUs;
            // Feeds what is due by the end of this frame before the world runs it. When it returns
            // true the loop ends without running the frame.
            if (script.FeedUntil(nowUs + frameUs, input)) break;
            // Called after the frame's events have been fed and before RunFrame moves the clock,
            // so nowUs is still the time at which the frame began.
            if (recording) recorder.EndFrame(nowUs, frameUs);
            world.RunFrame(frameUs);
            if (bench) {
                // Without this wait the time taken below could cover only the sending of the GL
                // commands.
                FinishFrame(*render);
                if (frame >= kBenchWarmupFrames) {
                    stats.Add(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
            }
            // Counts from 1: with N = 30 the first picture comes after the frame with index 29 and
            // is named dovrel-000030.png.
            if (options.screenshotEvery > 0 && (frame + 1) % options.screenshotEvery == 0) {
                char name[32];
                std::snprintf(name, sizeof(name), "dovrel-%06d.png", frame + 1);
                if (!SaveScreenshot(*render, (fs::path(options.screenshotDir) / name).string(),
                                    true)) {
                    exitCode = 1;
                    break;
                }
            }
            if (window != nullptr) window->Present();
            // Tested after Present, so the frame in which the game asked to quit is still shown.
            if (world.QuitRequested()) break;
            // Without vsync nothing else holds the loop back. The wait is counted from the frame's
            // start, so 5 ms of work leaves about 11.7 ms of sleep, and a frame that is already
            // late does not wait.
            if (window != nullptr && !bench && !window->HasVsync()) {
                const auto due = start + std::chrono::microseconds(kTargetFrameUs);
                std::this_thread::sleep_until(due);
            }
        }
        // Reached however the loop ended, with the world's clock as the end time of the recording.
        if (recording && !recorder.Close(world.Time().unscaledUs, &why)) {
            std::fprintf(stderr, "dovrel: %s\n", why.c_str());
            exitCode = 1;
        }
        if (bench) {
            std::printf(
                "%s\n",
                stats.Report(width, height, glName.empty() ? "the null renderer" : glName).c_str());
            // A scale of 0.75 at 1280x720 is reported as 960x540.
            const RenderQuality quality = render->Backend().Quality();
            std::printf(
                "dovrel bench: the renderer settled on resolution scale %.2f (%dx%d), shadow map %d\n",
                quality.resolutionScale, static_cast<int>(std::lround(width * quality.resolutionScale)),
                static_cast<int>(std::lround(height * quality.resolutionScale)), quality.shadowMapSize);
        }
        // Runs while the world is still alive and before the final screenshot is saved.
        if (hooks.atEnd) hooks.atEnd(world);
        // Has to happen inside the block, as the renderer belongs to the world. A failure turns
        // the status to 1, and a success leaves an earlier 1 in place.
        if (!options.screenshot.empty() && !SaveScreenshot(*render, options.screenshot, false))
            exitCode = 1;
    }
    return exitCode;
}

}  // namespace dovrel
