// Recorded sessions: a session recorded with uneven frames replays headless to the same end state.
#include "session_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "device/temp_dir.h"
#include "game_app.h"
#include "platform/device/device_service.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace dovrel {
namespace {

using device_test::ReadText;
using device_test::TempDir;
using device_test::WriteText;

// Where every object of the loaded scenes is, path by path.
struct ObjectState {
    std::string path;
    bool active = false;
    platform::Vec3 position{0.0f};
    platform::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

void Collect(const platform::SceneObject& object, std::vector<ObjectState>& out) {
    out.push_back({object.Path(), object.ActiveInHierarchy(), object.GetNode().Position(),
                   object.GetNode().Rotation()});
    for (const platform::Node* child : object.GetNode().Children()) Collect(child->Object(), out);
}

std::vector<ObjectState> EndState(platform::World& world) {
    std::vector<ObjectState> state;
    for (const platform::Scene* scene : world.Scenes().LoadedScenes()) {
        for (const platform::SceneObject* root : scene->Roots()) Collect(*root, state);
    }
    return state;
}

// The largest distance between the same object in two end states; infinity when they hold different
// objects.
float LargestDifference(const std::vector<ObjectState>& a, const std::vector<ObjectState>& b) {
    if (a.size() != b.size()) return INFINITY;
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].path != b[i].path || a[i].active != b[i].active) return INFINITY;
        largest = std::max(largest, glm::length(a[i].position - b[i].position));
        largest = std::max(largest, 1.0f - std::abs(glm::dot(a[i].rotation, b[i].rotation)));
    }
    return largest;
}

// The start of the game, the play button, then toys dragged by one and two fingers in the play
// room.
constexpr const char* kSession =
    "11 tap 640 50\n"
    "21 drag 413 260 700 150 0.8\n"
    "22.5 press 2 865 255\n"
    "22.6 press 3 640 255\n"
    "22.7 move 2 900 200\n"
    "22.9 move 3 300 200\n"
    "23.3 release 2\n"
    "23.4 release 3\n"
    "24 drag 755 255 755 400 0.5\n"
    "25 back\n";

TEST(SessionRecorderTest, ARecordedSessionReplaysToTheSameEndState) {
    TempDir dir;
    WriteText(dir / "session.txt", kSession);
    WriteText(dir / "player/preferences.json", R"({"values": {"ApplicationSessions": 3}})");
    AppOptions recordRun;
    recordRun.headless = true;
    recordRun.offscreenGl = false;
    recordRun.assets = DOVREL_ASSETS_DIR;
    recordRun.dataDir = dir / "player";
    recordRun.script = dir / "session.txt";
    recordRun.record = dir / "recorded.txt";
    recordRun.frames = 1'500;
    RunHooks hooks;
    // Uneven frames, as a real window has them: the replay must take them from the recording.
    hooks.frameLengthUs = [](int frame) { return std::int64_t{9'000} + (frame * 7'919) % 17'000; };
    std::vector<ObjectState> recorded;
    std::int64_t recordedEndUs = 0;
    hooks.atEnd = [&](platform::World& world) {
        recorded = EndState(world);
        recordedEndUs = world.Time().unscaledUs;
    };
    ASSERT_EQ(RunGame(recordRun, hooks), 0);

    const std::string text = ReadText(dir / "recorded.txt");
    EXPECT_NE(text.find("\nplayer-data recorded.txt.player-data\n"), std::string::npos);
    EXPECT_NE(text.find(" frame 9000\n"), std::string::npos);
    EXPECT_NE(text.find(" press 3 640 255\n"), std::string::npos);
    EXPECT_EQ(ReadText(dir / "recorded.txt.player-data/preferences.json"),
              R"({"values": {"ApplicationSessions": 3}})");
    const std::string afterRecording = ReadText(dir / "player/preferences.json");

    AppOptions replayRun;
    replayRun.headless = true;
    replayRun.offscreenGl = false;
    replayRun.assets = DOVREL_ASSETS_DIR;
    replayRun.script = dir / "recorded.txt";
    std::vector<ObjectState> replayed;
    std::int64_t replayedEndUs = 0;
    RunHooks replayHooks;
    replayHooks.atEnd = [&](platform::World& world) {
        replayed = EndState(world);
        replayedEndUs = world.Time().unscaledUs;
    };
    ASSERT_EQ(RunGame(replayRun, replayHooks), 0);

    ASSERT_GT(recorded.size(), 50u);
    EXPECT_EQ(replayedEndUs, recordedEndUs);  // every frame, the last one too
    EXPECT_LT(LargestDifference(recorded, replayed), 1e-4f);
    // The replay ran on a copy: neither the snapshot nor the player's own data changed.
    EXPECT_EQ(ReadText(dir / "recorded.txt.player-data/preferences.json"),
              R"({"values": {"ApplicationSessions": 3}})");
    EXPECT_EQ(ReadText(dir / "player/preferences.json"), afterRecording);

    // The same frames without the player's touches end elsewhere, so the comparison above is not
    // idle.
    WriteText(dir / "untouched.txt", "screen 1280 720\n");
    AppOptions untouched = recordRun;
    untouched.script = dir / "untouched.txt";
    untouched.record.clear();
    untouched.dataDir = dir / "recorded.txt.player-data";
    std::vector<ObjectState> idle;
    RunHooks idleHooks = hooks;
    idleHooks.atEnd = [&](platform::World& world) { idle = EndState(world); };
    ASSERT_EQ(RunGame(untouched, idleHooks), 0);
    EXPECT_GT(LargestDifference(recorded, idle), 0.1f);
}

TEST(SessionRecorderTest, StampsEventsWithTheEndOfTheirFrameExactly) {
    struct Case {
        std::int64_t us;
        const char* text;
    };
    for (const Case c :
         {Case{0, "0.000000"}, Case{16'667, "0.016667"}, Case{3'600'000'001, "3600.000001"}}) {
        EXPECT_EQ(ScriptTime(c.us), c.text);
    }
}

}  // namespace
}  // namespace dovrel
