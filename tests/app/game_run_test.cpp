// The game's run as a player's command line starts it: what it refuses and how it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "device/temp_dir.h"
#include "game_app.h"
#include "platform/device/device_service.h"
#include "platform/render/render_service.h"
#include "platform/scene/log.h"
#include "platform/scene/world.h"

namespace dovrel {
namespace {

using device_test::TempDir;
using device_test::WriteText;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Copies the old value before changing the variable, because setenv or unsetenv may invalidate
    // the pointer that getenv returned. A null value removes the variable for the test. Only the
    // pointer to the name is kept, so the name must outlive this object, as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::string old_;
    // Tells a variable that was unset from one set to an empty string: the destructor removes the
    // first and restores the second.
    bool had_ = false;
};

// Counts the log lines holding a text while it lives.
class LineCounter final : public platform::LogSink {
public:
    // Registers itself once text_ is set, and the destructor takes it out again, so the log does
    // not keep a pointer to a dead sink.
    explicit LineCounter(std::string text) : text_(std::move(text)) {
        platform::Log::AddSink(this);
    }
    ~LineCounter() override { platform::Log::RemoveSink(this); }
    void Write(const platform::LogRecord& record) override {
        // Adds at most 1 per record, even if the text occurs in it twice.
        count += record.text.find(text_) != std::string::npos;
    }
    int count = 0;

private:
    std::string text_;
};

// A base run that ends with 0: two frames, no window, and player data in the test's own folder.
// Tests change single fields of it.
AppOptions HeadlessRun(const TempDir& data) {
    AppOptions options;
    options.headless = true;
    options.offscreenGl = false;
    options.frames = 2;
    options.dataDir = data.Path();
    options.assets = DOVREL_ASSETS_DIR;
    return options;
}

TEST(GameRunTest, RefusesWhatCannotRunWithTheExitCodeThatSaysWhy) {
    TempDir data;
    WriteText(data / "bad-script.txt", "0 jump\n");
    // Cleared so that the windowed case finds no display even on a desktop machine; the
    // destructors put all three back when the test ends.
    const ScopedEnv noDisplay("DISPLAY", nullptr);
    const ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr);
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the folder comes in as
        // a parameter.
        void (*change)(AppOptions&, const TempDir&);
        int exitCode;
    };
    // The unchanged run comes first and shows that the base options pass, so each later code comes
    // from that case's own change. Code 2 goes with input or a display the run cannot start
    // without, 1 with output that cannot be written.
    const Case cases[] = {
        {"a plain headless run", [](AppOptions&, const TempDir&) {}, 0},
        {"an unknown scene", [](AppOptions& o, const TempDir&) { o.scene = "Nowhere"; }, 2},
        {"a folder without assets", [](AppOptions& o, const TempDir& d) { o.assets = d.Path(); },
         2},
        {"a missing script", [](AppOptions& o, const TempDir& d) { o.script = d / "missing.txt"; },
         2},
        {"a bad script line",
         [](AppOptions& o, const TempDir& d) { o.script = d / "bad-script.txt"; }, 2},
        {"a window with no display", [](AppOptions& o, const TempDir&) { o.headless = false; }, 2},
        {"a screenshot into a missing folder",
         [](AppOptions& o, const TempDir& d) { o.screenshot = d / "no/such/folder/shot.png"; }, 1},
        {"a recording into a missing folder",
         [](AppOptions& o, const TempDir& d) { o.record = d / "no/such/folder/session.txt"; }, 1},
        {"numbered screenshots where a file stands",
         [](AppOptions& o, const TempDir& d) {
             // A picture is due on every frame, but the path names a file, so it cannot serve as
             // the folder.
             o.screenshotEvery = 1;
             o.screenshotDir = d / "bad-script.txt";
         },
         1},
    };
    for (const Case& c : cases) {
        AppOptions options = HeadlessRun(data);
        c.change(options, data);
        EXPECT_EQ(RunGame(options), c.exitCode) << c.name;
    }
}

// With 7 frames and a step of 3, pictures fall on 3 and 6. Comparing the whole list also catches
// an extra one at the start or at the last frame.
TEST(GameRunTest, SavesANumberedScreenshotEveryNFrames) {
    TempDir data;
    AppOptions options = HeadlessRun(data);
    options.frames = 7;
    options.screenshotEvery = 3;
    options.screenshotDir = data / "shots";
    ASSERT_EQ(RunGame(options), 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(options.screenshotDir)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dovrel-000003.png", "dovrel-000006.png"}));
}

TEST(GameRunTest, TheCommandLineQualityOverridesTheGamesOwnChoiceAndDebugTurnsTheLinesOn) {
    TempDir data;
    struct Case {
        int quality;
        bool debug;
        int renderQuality;  // after the intro has made its choice (level 1 on this platform)
    };
    // -1 leaves the game's own choice of 1, and 0 has to beat that choice. The last row asks for
    // the level the game would pick anyway, with debug off.
    for (const Case c : {Case{-1, false, 1}, Case{0, true, 0}, Case{1, false, 1}}) {
        AppOptions options = HeadlessRun(data);
        options.frames = 30;
        options.quality = c.quality;
        options.debug = c.debug;
        // These three start at values that the checks below do not accept, so a hook that never
        // ran makes the test fail.
        int rendered = -1;
        int device = -1;
        bool debugRequested = !c.debug;
        // Made before the run so that it hears lines logged during startup, and anew for each case
        // so that its count starts at 0.
        const LineCounter debugLines("<color=green>Game State Changed : AppStart</color>");
        RunHooks hooks;
        // The services are read inside the hook, where the world is at hand; the results go by
        // reference into locals that outlive the run.
        hooks.atEnd = [&](platform::World& world) {
            rendered = world.Service<platform::RenderService>()->QualityLevel();
            const auto& info = world.Service<platform::DeviceService>()->Info();
            device = info.QualityLevel();
            debugRequested = info.DebugLinesRequested();
        };
        ASSERT_EQ(RunGame(options, hooks), 0);
        EXPECT_EQ(rendered, c.renderQuality) << c.quality;
        EXPECT_EQ(device, c.renderQuality) << c.quality;
        EXPECT_EQ(debugRequested, c.debug) << c.quality;
        // The shipped start scene keeps its debug lines off; --debug turns them on.
        EXPECT_EQ(debugLines.count, c.debug ? 1 : 0) << c.quality;
    }
}

}  // namespace
}  // namespace dovrel
