// The demo scene drawn by the real renderer: offscreen here, or the windowed smoke run's screenshot
// when DOVREL_SMOKE_SCREENSHOT names it.
#include "game_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/window/gl_context.h"

// Mesa, LLVM, X11, SDL2 and OpenAL keep allocations for the whole process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\n"
           "leak:libX11\nleak:libSDL2\nleak:libopenal\nleak:libdbus\nleak:libglapi\n";
}

namespace dovrel {
namespace {

using namespace platform;

// Where the main camera of the demo scene puts the centre of an object, in screen pixels.
bool ScreenPointOf(const std::string& path, int width, int height,
                   const std::filesystem::path& dataDir, Vec3& screen) {
    World world(WorldSettings{.screenWidth = width, .screenHeight = height});
    InstallGame(world, true, dataDir.string());
    world.Scenes().LoadSceneAsync("Demo");
    world.RunFrame(16'667);
    if (world.Scenes().LoadedScenes().empty()) return false;
    const SceneObject* object = world.Scenes().LoadedScenes().front()->FindByPath(path);
    const Ref<Camera> camera = world.FindFirstActive<Camera>();
    if (object == nullptr || !camera) return false;
    screen = camera->WorldToScreenPoint(object->GetNode().Position());
    return true;
}

std::unique_ptr<Texture> DemoScreenshot(const std::filesystem::path& dataDir, std::string& skip) {
    if (const char* given = std::getenv("DOVREL_SMOKE_SCREENSHOT");
        given != nullptr && *given != '\0') {
        std::string error;
        auto shot = Texture::LoadFile(given, &error);
        EXPECT_NE(shot, nullptr) << given << ": " << error;
        return shot;
    }
    std::string why;
    if (CreateOffscreenGlContext(&why) == nullptr) {
        skip = "no offscreen OpenGL context: " + why;
        return nullptr;
    }
    const std::filesystem::path file = dataDir / "demo.png";
    AppOptions options;
    options.dataDir = dataDir.string();
    options.headless = true;
    options.scene = "Demo";
    options.frames = 120;
    options.width = 640;
    options.height = 360;
    options.screenshot = file.string();
    options.assets = DOVREL_ASSETS_DIR;
    EXPECT_EQ(RunGame(options), 0);
    std::string error;
    auto shot = Texture::LoadFile(file.string(), &error);
    EXPECT_NE(shot, nullptr) << error;
    return shot;
}

TEST(DemoScreenshotTest, ShowsTheSceneWithTheYellowBallWhereTheCameraPutsIt) {
    // Player data and the picture go to a folder of this test's own.
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / "dovrel-demo-screenshot-test";
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    struct RemoveAfter {
        std::filesystem::path path;
        ~RemoveAfter() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removeAfter{dataDir};
    std::string skip;
    const std::unique_ptr<Texture> shot = DemoScreenshot(dataDir, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_NE(shot, nullptr);

    // Not blank: the sky, the grass and the props give many different colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < shot->Height(); y += 7) {
        for (int x = 0; x < shot->Width(); x += 7) {
            const Color c = shot->GetPixel(x, y);
            colours.insert((static_cast<std::uint32_t>(c.r * 15.0f) << 8) |
                           (static_cast<std::uint32_t>(c.g * 15.0f) << 4) |
                           static_cast<std::uint32_t>(c.b * 15.0f));
        }
    }
    EXPECT_GE(colours.size(), 12u);

    Vec3 ball;
    ASSERT_TRUE(ScreenPointOf("Yellow Ball", shot->Width(), shot->Height(), dataDir, ball));
    ASSERT_GT(ball.z, 0.0f);
    const Color c = shot->GetPixel(static_cast<int>(ball.x), static_cast<int>(ball.y));
    EXPECT_GT(c.r, 0.6f);
    EXPECT_GT(c.g, 0.45f);
    EXPECT_LT(c.b, 0.4f);
    EXPECT_GT(c.r - c.b, 0.4f);

    // The top of the picture is sky, not the clear colour.
    const Color sky = shot->GetPixel(shot->Width() / 2, shot->Height() - 2);
    EXPECT_GT(sky.b, 0.6f);
}

}  // namespace
}  // namespace dovrel
