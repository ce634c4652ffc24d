/*
 * Builds a disposable headless world around one test and clears up after it. The constructor runs
 * the registered reset hooks and attaches the recording log before it creates the world, so
 * start-up messages are captured too; services and the "Test" scene follow. Step drives frames of
 * the current length, and the destructor takes these pieces down in nearly the reverse order.
 */
#include "support/test_world.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace platform::testing {

namespace {
// Being a function-local static, the list exists from its first use, so a hook can be added even
// during static initialisation of another file.
std::vector<void (*)()>& ResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

std::filesystem::path MakeDataDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp overwrites the six X characters in place, hence a mutable string; when it fails, the
    // empty path tells the destructor that there is nothing to delete.
    std::string pattern = (base / "dovrel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}
}  // namespace

bool RecordingLogSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int RecordingLogSink::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(
        records_.begin(), records_.end(),
        [text](const LogRecord& r) { return r.text.find(text) != std::string::npos; }));
}

int RecordingLogSink::CountLevel(LogLevel level) const {
    return static_cast<int>(
        std::count_if(records_.begin(), records_.end(),
                      [level](const LogRecord& r) { return r.level == level; }));
}

void AddResetHook(void (*hook)()) {
    auto& hooks = ResetHooks();
    if (hook != nullptr && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

TestWorld::TestWorld(TestWorldOptions options)
    : options_(options),
      terminalWasEnabled_(Log::TerminalEnabled()),
      frameUs_(options.frameUs),
      random_(options.randomSeed),
      dataDir_(options.dataDir.empty() ? MakeDataDir() : options.dataDir) {
    for (auto* hook : ResetHooks()) hook();
    Log::ResetOnce();
    Log::SetTerminalEnabled(options_.echoLog);
    Log::AddSink(&log_);
    world_ = std::make_unique<World>(WorldSettings{.randomSeed = options_.randomSeed,
                                                   .screenWidth = options_.screenWidth,
                                                   .screenHeight = options_.screenHeight});
    if (options_.installServices) {
        InstallEngineServices(*world_,
                              {.headless = true, .assetsDir = {}, .dataDir = dataDir_.string()});
    }
    scene_ = &world_->CreateScene("Test");
}

TestWorld::~TestWorld() {
    // The world goes first, while the sink and the data folder still exist, so its teardown can
    // log and write files.
    world_.reset();
    Log::RemoveSink(&log_);
    Log::SetTerminalEnabled(terminalWasEnabled_);
    if (!dataDir_.empty() && options_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

SceneObject& TestWorld::FindIn(Scene* scene, std::string_view path) {
    if (scene != nullptr) {
        if (SceneObject* found = scene->FindByPath(path)) return *found;
    }
    ADD_FAILURE() << "no object at " << path;
    // The caller needs a valid reference even after the failure is recorded, so the test carries
    // on with a placeholder.
    return Spawn("Missing " + std::string(path));
}

SceneObject& TestWorld::Spawn(std::string name, Vec3 position, Node* parent) {
    SceneObject& object = scene_->CreateObject(std::move(name), parent);
    object.GetNode().SetLocalPosition(position);
    return object;
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->RunFrame(frameUs_);
}

void TestWorld::StepSeconds(double seconds) {
    if (frameUs_ <= 0 || seconds <= 0.0) return;
    // At 20,000 us a frame, 0.05 s is 2.5 frames and rounds up to 3. The small subtraction keeps a
    // quotient a hair above 5 from becoming 6.
    const double frames = std::ceil(seconds * 1e6 / static_cast<double>(frameUs_) - 1e-9);
    Step(static_cast<int>(frames));
}

}  // namespace platform::testing
