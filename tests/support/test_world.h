#pragma once
// The headless test world: a World with a fixed frame step, every engine service, a recording log
// and a temporary player-data folder. One per test.
//
//   platform::testing::TestWorld world;
//   auto& cup = world.Spawn("Cup", {0, 1, 0});
//   auto mover = cup.AddComponent<Mover>();
//   world.Step(10);
//   EXPECT_GT(cup.GetNode().Position().x, 0.0f);
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/random.h"
#include "platform/scene/log.h"
#include "platform/scene/world.h"

namespace platform::testing {

/// Records every log line for assertions; the text and the object path are kept apart.
class RecordingLogSink final : public LogSink {
public:
    void Write(const LogRecord& record) override { records_.push_back(record); }
    const std::vector<LogRecord>& Records() const { return records_; }
    /// True when some record's text contains text (colour tags included, exactly as logged).
    bool Contains(std::string_view text) const;
    /// Records whose text contains text.
    int Count(std::string_view text) const;
    /// Records of this level.
    int CountLevel(LogLevel level) const;
    void Clear() { records_.clear(); }

private:
    std::vector<LogRecord> records_;
};

/// Settings of a test world.
struct TestWorldOptions {
    std::int64_t frameUs = 20'000;      ///< length of one Step(): one physics step by default
    std::uint64_t randomSeed = 0x5eed;  ///< seed of the world's and the test's random source
    int screenWidth = 1280;
    int screenHeight = 720;
    bool installServices = true;  ///< add every engine service (InstallEngineServices, headless)
    bool echoLog = false;         ///< also print log lines to the terminal
    /// Player data (preferences ...) in this folder, which outlives the world; empty: a fresh
    /// temporary folder, removed with the world. Two worlds over one folder are two runs of the game.
    std::filesystem::path dataDir{};
};

/// Adds a function each new TestWorld calls first, to clear statics (singleton caches, message
/// tables). Adding the same function twice keeps one.
void AddResetHook(void (*hook)());

class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    World& GetWorld() { return *world_; }
    World* operator->() { return world_.get(); }
    /// The activated scene "Test" that Spawn puts objects in.
    Scene& GetScene() { return *scene_; }

    /// A new active object with no components at position (world units), a root of the test scene
    /// or a child of parent (position is then local).
    SceneObject& Spawn(std::string name, Vec3 position = Vec3(0.0f), Node* parent = nullptr);
    /// The object at path in scene (none when scene is null); a test failure, and a stand-in
    /// object, when there is none.
    SceneObject& FindIn(Scene* scene, std::string_view path);
    /// A child of parent at a local position.
    SceneObject& SpawnChild(SceneObject& parent, std::string name,
                            Vec3 localPosition = Vec3(0.0f)) {
        return Spawn(std::move(name), localPosition, &parent.GetNode());
    }
    /// A new object with components Cs added in order (their Awake and OnEnable run as they are
    /// added).
    template <class... Cs>
    SceneObject& SpawnWith(std::string name, Vec3 position = Vec3(0.0f), Node* parent = nullptr) {
        SceneObject& object = Spawn(std::move(name), position, parent);
        (object.AddComponent<Cs>(), ...);
        return object;
    }

    /// Builds an activated scene from scene text through the data layer's loader (defined with the
    /// data layer's test support, in scene_text.cpp).
    Scene& LoadSceneText(std::string_view json, std::string_view fileName = "test.scene.json");

    /// Runs frames of the fixed frame length.
    void Step(int frames = 1);
    /// Runs whole frames until at least seconds of unscaled time have passed.
    void StepSeconds(double seconds);
    /// Changes the frame length for later steps.
    void SetFrameUs(std::int64_t frameUs) { frameUs_ = frameUs; }
    std::int64_t FrameUs() const { return frameUs_; }

    /// A random source for the test's own data, seeded like the world's.
    Random& TestRandom() { return random_; }

    RecordingLogSink& LogSink() { return log_; }
    bool LogContains(std::string_view text) const { return log_.Contains(text); }

    /// The folder for player data (preferences, analytics, photos): options.dataDir, or a fresh one
    /// removed with the world.
    const std::filesystem::path& DataDir() const { return dataDir_; }

private:
    TestWorldOptions options_;
    bool terminalWasEnabled_;
    std::int64_t frameUs_;
    RecordingLogSink log_;
    Random random_;
    std::filesystem::path dataDir_;
    std::unique_ptr<World> world_;
    Scene* scene_ = nullptr;
};

}  // namespace platform::testing
