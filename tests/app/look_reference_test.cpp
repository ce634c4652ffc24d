// The title and the play room drawn by the real renderer offscreen, compared with committed
// reference pictures; and the play button fully on screen at every window shape.
//
// After a change that is meant to alter the picture, look at the new one and refresh the
// references with DOVREL_UPDATE_REFERENCES=1 (the test then writes them and passes).
#include "game_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/canvas/rect_transform.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/window/gl_context.h"

namespace dovrel {
namespace {

using namespace platform;

const std::filesystem::path kReferences = std::filesystem::path(DOVREL_TESTS_DIR) / "app/reference";

/// Runs scene headless at 640 x 360 for frames frames and loads the last frame; nullptr with skip
/// set when no offscreen GL context can be made.
std::unique_ptr<Texture> Screenshot(const std::string& name, const std::string& scene, int frames, std::string& skip) {
    std::string why;
    if (CreateOffscreenGlContext(&why) == nullptr) {
        skip = "no offscreen OpenGL context: " + why;
        return nullptr;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dovrel-look-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AppOptions options;
    options.headless = true;
    options.frames = frames;
    options.scene = scene;
    options.width = 640;
    options.height = 360;
    options.dataDir = dir.string();
    options.screenshot = (dir / (name + ".png")).string();
    options.assets = DOVREL_ASSETS_DIR;
    EXPECT_EQ(RunGame(options), 0);
    std::string error;
    auto shot = Texture::LoadFile(options.screenshot, &error);
    EXPECT_NE(shot, nullptr) << error;
    if (shot != nullptr && std::getenv("DOVREL_UPDATE_REFERENCES") != nullptr) {
        std::filesystem::copy_file(options.screenshot, kReferences / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return shot;
}

/// The picture against its reference, both averaged over blocks of 10 x 10 pixels: software
/// rendering noise and a pixel's shift stay well inside the tolerance, a changed shader, colour,
/// layout or a missing part does not.
void ExpectLikeReference(const Texture& shot, const std::string& name) {
    std::string error;
    const auto reference = Texture::LoadFile((kReferences / (name + ".png")).string(), &error);
    ASSERT_NE(reference, nullptr) << error;
    ASSERT_EQ(shot.Width(), reference->Width());
    ASSERT_EQ(shot.Height(), reference->Height());
    constexpr int kBlock = 10;
    float worst = 0.0f;
    double total = 0.0;
    int blocks = 0;
    for (int by = 0; by + kBlock <= shot.Height(); by += kBlock) {
        for (int bx = 0; bx + kBlock <= shot.Width(); bx += kBlock) {
            Vec3 a(0.0f), b(0.0f);
            for (int y = by; y < by + kBlock; ++y) {
                for (int x = bx; x < bx + kBlock; ++x) {
                    const Color p = shot.GetPixel(x, y), q = reference->GetPixel(x, y);
                    a += Vec3(p.r, p.g, p.b);
                    b += Vec3(q.r, q.g, q.b);
                }
            }
            const Vec3 d = glm::abs(a - b) / static_cast<float>(kBlock * kBlock);
            const float difference = std::max({d.x, d.y, d.z});
            worst = std::max(worst, difference);
            total += difference;
            ++blocks;
        }
    }
    EXPECT_LT(worst, 0.12f) << name << ": a region of the picture changed";
    EXPECT_LT(total / blocks, 0.012) << name << ": the picture as a whole changed";
}

TEST(LookReferenceTest, TheTitleLooksAsItsReference) {
    std::string skip;
    // From launch: the logo, the curtain, and the title animated in by 8 s.
    const auto shot = Screenshot("title", "Start", 480, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_NE(shot, nullptr);
    ExpectLikeReference(*shot, "title");
}

TEST(LookReferenceTest, ThePlayRoomLooksAsItsReference) {
    std::string skip;
    // The play scene opened by itself: the room with its toys settled after 3 s.
    const auto shot = Screenshot("playroom", "Play", 180, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_NE(shot, nullptr);
    ExpectLikeReference(*shot, "playroom");
}

TEST(LookReferenceTest, ThePlayButtonIsFullyOnScreenAtEveryWindowShape) {
    struct Case {
        const char* shape;
        int width;
        int height;
    };
    const Case cases[] = {{"4:3", 1024, 768}, {"16:9", 1280, 720}, {"21:9", 2560, 1080}, {"16:10", 1280, 800}};
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dovrel-look-button";
    for (const Case& c : cases) {
        World world(WorldSettings{.screenWidth = c.width, .screenHeight = c.height});
        InstallGame(world, true, dir.string());
        world.Scenes().LoadSceneAsync("Play");
        world.RunFrame(16'667);
        ASSERT_FALSE(world.Scenes().LoadedScenes().empty());
        SceneObject* title = world.Scenes().LoadedScenes().front()->FindByPath("Interface/Title");
        ASSERT_NE(title, nullptr);
        title->SetActive(true);
        for (int i = 0; i < 90; ++i) world.RunFrame(16'667);
        SceneObject* button = title->GetScene().FindByPath("Interface/Title/PlayButton");
        ASSERT_NE(button, nullptr);
        Vec3 corners[4];
        button->GetComponent<RectTransform>()->WorldCorners(corners);
        const float margin = 0.02f * static_cast<float>(c.height);  // clear of the very edge
        for (const Vec3& corner : corners) {
            EXPECT_GE(corner.x, margin) << c.shape;
            EXPECT_LE(corner.x, static_cast<float>(c.width) - margin) << c.shape;
            EXPECT_GE(corner.y, margin) << c.shape;
            EXPECT_LE(corner.y, static_cast<float>(c.height) - margin) << c.shape;
        }
        // A finger-sized target: at least 9 mm on a 10-inch tablet, about 96 pixels at 720p.
        EXPECT_GE(corners[2].y - corners[0].y, 96.0f * static_cast<float>(c.height) / 720.0f) << c.shape;
    }
}

}  // namespace
}  // namespace dovrel
