// A steady frame of the play scene, idle and while a finger drags a toy, allocates nothing: with the
// null renderer and with OpenGL on an offscreen context.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_manager.h"
#include "game_app.h"
#include "platform/canvas/button.h"
#include "platform/input/event_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/window/gl_context.h"
#include "platform/window/gl_render_backend.h"
#include "support/alloc/allocation_counter.h"

namespace dovrel {
namespace {

using namespace platform;

// One frame at 60 frames per second, in microseconds.
constexpr std::int64_t kFrameUs = 16'667;

Scene* LoadedScene(World& world, std::string_view name) {
    for (Scene* scene : world.Scenes().LoadedScenes()) {
        if (scene->Name() == name) return scene;
    }
    return nullptr;
}

// Runs the game from launch into play; false when it never got there.
bool IntoPlay(World& world) {
    // Loading is asynchronous, so the loop runs frames until the game gets there. The limit of
    // 1200 frames is about 20 s of game time.
    world.Scenes().LoadSceneAsync("Start");
    for (int i = 0; i < 1200; ++i) {
        world.RunFrame(kFrameUs);
        // Fetched again in each round, since there may be no manager yet in the first frames.
        const Ref<Kestrova::Quennet::GameManager> manager = Kestrova::Quennet::GameManager::instance();
        if (!manager) continue;
        if (manager->gameState() == Kestrova::Quennet::GameState::GameTitle) {
            Scene* play = LoadedScene(world, "Play");
            SceneObject* button = play != nullptr ? play->FindByPath("Interface/Title/PlayButton") : nullptr;
            // The title state can be reached before the button is active, so the lookup is
            // repeated every frame until a click moves the game on.
            if (button != nullptr && button->ActiveInHierarchy()) button->GetComponent<Button>()->Click();
        }
        if (manager->gameState() == Kestrova::Quennet::GameState::Playing) return true;
    }
    return false;
}

// The parameter picks the renderer: true makes an offscreen OpenGL context, false leaves context_
// null and the world without a GL backend.
class SteadyFrameTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The parameter becomes 0 or 1 in the name, so the two variants never share a data folder.
        dataDir_ = std::filesystem::temp_directory_path() / ("dovrel-steady-frame-" + std::to_string(GetParam()));
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        if (GetParam()) {
            std::string why;
            context_ = CreateOffscreenGlContext(&why);
            // A skip in SetUp keeps the test body from running, but TearDown still runs and
            // removes the folder.
            if (context_ == nullptr) GTEST_SKIP() << "no offscreen OpenGL context: " << why;
        }
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    std::filesystem::path dataDir_;
    // Held by the fixture so that it outlives the World in the test body, which takes over the GL
    // backend that needs this context.
    std::unique_ptr<OffscreenGlContext> context_;
};

TEST_P(SteadyFrameTest, APlaySceneFrameAllocatesNothingIdleOrWhileDragging) {
    World world(WorldSettings{.screenWidth = 1280, .screenHeight = 720});
    InstallGame(world, true, dataDir_.string());
    if (context_ != nullptr) {
        std::string why;
        auto backend = CreateGlRenderBackend({.width = 1280, .height = 720}, &why);
        ASSERT_NE(backend, nullptr) << why;
        world.Service<RenderService>()->SetBackend(std::move(backend));
    }
    ASSERT_TRUE(IntoPlay(world));
    for (int i = 0; i < 240; ++i) world.RunFrame(kFrameUs);  // the toys settle, the caches fill

    {
        platform::testing::AllocationCounter idle;
        for (int i = 0; i < 60; ++i) world.RunFrame(kFrameUs);
        EXPECT_EQ(idle.Count(), 0u) << "idle frames";
    }

    Scene* play = LoadedScene(world, "Play");
    ASSERT_NE(play, nullptr);
    SceneObject* apple = play->FindByPath("Home/Playroom/Props/Apple");
    ASSERT_NE(apple, nullptr);
    const Ref<Camera> camera = world.FindFirstActive<Camera>();
    ASSERT_TRUE(camera);
    // The press has to land on the apple, so its place in the world is projected to the screen
    // instead of using fixed pixels.
    const Vec3 at = camera->WorldToScreenPoint(apple->GetNode().Position());
    const float restingHeight = apple->GetNode().Position().y;
    EventSystem& input = *world.Service<EventSystem>();
    input.Press(1, Vec2(at));
    Vec2 finger(at);
    // Up into the free air above the room, then to and fro there.
    const auto drag = [&](int frames, Vec2 step) {
        // The direction turns every 20 frames: with a step of 3 pixels the finger goes 60 pixels
        // out and 60 back. The 120 frames below make three round trips and end where they began.
        for (int i = 0; i < frames; ++i) {
            finger += (i / 20) % 2 == 0 ? step : -step;
            input.Move(1, finger);
            world.RunFrame(kFrameUs);
        }
    };
    // 40 steps of 5 pixels lift the finger by 200 pixels.
    for (int i = 0; i < 40; ++i) {
        finger += Vec2(0.0f, 5.0f);
        input.Move(1, finger);
        world.RunFrame(kFrameUs);
    }
    // The same motion runs once unmeasured, so storage that grows on first use is not counted
    // below.
    drag(120, Vec2(3.0f, 0.0f));
    // Proves that the press caught the apple. Otherwise the measurement below would only be a
    // second idle one.
    ASSERT_GT(apple->GetNode().Position().y, restingHeight + 0.2f) << "the apple is held up in the air";
    {
        platform::testing::AllocationCounter dragging;
        drag(60, Vec2(3.0f, 0.0f));
        EXPECT_EQ(dragging.Count(), 0u) << "frames while dragging";
    }
    input.Release(1);
    world.RunFrame(kFrameUs);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SteadyFrameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OpenGL" : "NullRenderer"; });

}  // namespace
}  // namespace dovrel
