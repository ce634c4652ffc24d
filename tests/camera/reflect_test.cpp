// Mirrors: what a reflection shows (drawn by the GL backend and read back), the reflection
// cameras and texture a mirror keeps, and the throttled camera.
#include "camera/reflect.h"

#include <gtest/gtest.h>

#include <tuple>

#include "camera/gl_scene.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rendering.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

// Mesa, LLVM and SDL2 keep allocations for the whole process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:libSDL2\n";
}

namespace Kestrova::Quennet {
namespace {

using platform::Color;
using platform::Vec3;

constexpr int kSize = 64;

// A camera at z = -5 looking along +Z at a 4 x 4 mirror in the plane z = 0 facing it; a red cube in
// front of the mirror, off to the right; a one-sided yellow poster facing the mirror (so the camera
// sees only its back, which is not drawn); a green cube behind the mirror, off to the left.
// Everything unlit, so colours read back exactly.
constexpr const char* kMirrorRoomText = R"({"objects": [
  {"name": "Camera", "transform": {"position": [0, 0, -5]},
   "components": [{"type": "Camera"}, {"type": "CameraRendering", "clear": "SolidColor", "backgroundColor": "#0000FF"}]},
  {"name": "Mirror", "layer": 4, "transform": {"rotation": [-90, 0, 0]},
   "components": [{"type": "Reflect", "m_TextureSize": 128},
                  {"type": "MeshRenderer", "kit": {"shape": "RoundedPlane", "size": [4, 0, 4]}}]},
  {"name": "Front", "transform": {"position": [1, 0, -2.5]}, "components": [{"type": "MeshRenderer", "shape": "Box"}]},
  {"name": "Poster", "transform": {"position": [-1, 1.2, -2.5], "rotation": [90, 0, 0]},
   "components": [{"type": "MeshRenderer", "kit": {"shape": "RoundedPlane", "size": [1, 0, 1]}}]},
  {"name": "Behind", "transform": {"position": [-1, 0, 1]}, "components": [{"type": "MeshRenderer", "shape": "Box"}]}
]})";

/// The mirror room with its materials: white glass, a red and a green unlit cube.
platform::Scene& LoadMirrorRoom(platform::testing::TestWorld& world) {
    platform::Scene& scene = world.LoadSceneText(kMirrorRoomText);
    const auto paint = [&scene](const char* path, const char* shader, Color color) {
        platform::Asset<platform::Material> material = platform::Material::Create(shader);
        material->SetMainColor(color);
        scene.FindByPath(path)->GetComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
    };
    paint("Mirror", "Mirror", Color(1.0f));
    paint("Front", "Unlit", Color(1.0f, 0.0f, 0.0f));
    paint("Poster", "Unlit", Color(1.0f, 1.0f, 0.0f));
    paint("Behind", "Unlit", Color(0.0f, 1.0f, 0.0f));
    return scene;
}

/// The screen pixel (x, y) where the camera sees world point p.
platform::Vec2 ScreenOf(platform::Scene& scene, Vec3 p) {
    const platform::Vec3 s = scene.FindByPath("Camera")->GetComponent<platform::Camera>()->WorldToScreenPoint(p);
    return {s.x, s.y};
}

void ExpectNear(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 0.08f) << what;
    EXPECT_NEAR(actual.g, expected.g, 0.08f) << what;
    EXPECT_NEAR(actual.b, expected.b, 0.08f) << what;
}

TEST(ReflectPictureTest, AMirrorShowsWhatIsInFrontOfItAndNothingBehindIt) {
    platform::testing::TestWorld world({.screenWidth = kSize, .screenHeight = kSize, .dataDir = {}});
    std::string why;
    if (!testing::UseGlBackend(world.GetWorld(), kSize, kSize, &why)) GTEST_SKIP() << "no OpenGL: " << why;
    platform::Scene& scene = LoadMirrorRoom(world);
    world.Step(2);

    // The red cube's mirror image lies as far behind the glass as the cube is in front of it.
    const platform::Vec2 image = ScreenOf(scene, {1.0f, 0.0f, 2.5f});
    ExpectNear(testing::FramePixel(world.GetWorld(), static_cast<int>(image.x), static_cast<int>(image.y)),
               Color(1.0f, 0.0f, 0.0f), "the cube in front, in the glass");
    const platform::Vec2 cube = ScreenOf(scene, {1.0f, 0.0f, -2.5f});
    ExpectNear(testing::FramePixel(world.GetWorld(), static_cast<int>(cube.x), static_cast<int>(cube.y)),
               Color(1.0f, 0.0f, 0.0f), "the cube itself");

    // The mirror flips handedness: without inverted culling the poster's face would be culled.
    const platform::Vec2 poster = ScreenOf(scene, {-1.0f, 1.2f, 2.5f});
    ExpectNear(testing::FramePixel(world.GetWorld(), static_cast<int>(poster.x), static_cast<int>(poster.y)),
               Color(1.0f, 1.0f, 0.0f), "the poster's face, in the glass");

    // Without the oblique near plane the green cube behind the wall would show where its mirror
    // image falls, in front of the glass.
    const platform::Vec2 behind = ScreenOf(scene, {-1.0f, 0.0f, -1.0f});
    ExpectNear(testing::FramePixel(world.GetWorld(), static_cast<int>(behind.x), static_cast<int>(behind.y)),
               Color(0.0f, 0.0f, 1.0f), "the reflection's background, not the cube behind the glass");
    ExpectNear(testing::FramePixel(world.GetWorld(), 1, kSize / 2), Color(0.0f, 0.0f, 1.0f), "beside the glass");
}

TEST(ReflectPictureTest, AFloorMirrorSeenFromAboveShowsWhatStandsOnIt) {
    // A camera above the floor looking down at 30 degrees; a red cube standing on a mirror floor.
    platform::testing::TestWorld world({.screenWidth = kSize, .screenHeight = kSize, .dataDir = {}});
    std::string why;
    if (!testing::UseGlBackend(world.GetWorld(), kSize, kSize, &why)) GTEST_SKIP() << "no OpenGL: " << why;
    platform::Scene& scene = world.LoadSceneText(R"({"objects": [
      {"name": "Camera", "transform": {"position": [0, 3, -5], "rotation": [30, 0, 0]},
       "components": [{"type": "Camera"}, {"type": "CameraRendering", "clear": "SolidColor", "backgroundColor": "#0000FF"}]},
      {"name": "Floor", "layer": 4,
       "components": [{"type": "Reflect", "m_TextureSize": 128},
                      {"type": "MeshRenderer", "kit": {"shape": "RoundedPlane", "size": [12, 0, 12]}}]},
      {"name": "Cube", "transform": {"position": [0, 0.5, 0]}, "components": [{"type": "MeshRenderer", "shape": "Box"}]}
    ]})");
    for (const auto& [path, shader, color] : {std::tuple{"Floor", "Mirror", Color(1.0f)},
                                              std::tuple{"Cube", "Unlit", Color(1.0f, 0.0f, 0.0f)}}) {
        platform::Asset<platform::Material> material = platform::Material::Create(shader);
        material->SetMainColor(color);
        scene.FindByPath(path)->GetComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
    }
    world.Step(2);
    // The cube's mirror image hangs below the floor; its middle is half a unit down.
    const platform::Vec2 image = ScreenOf(scene, {0.0f, -0.6f, 0.0f});
    ExpectNear(testing::FramePixel(world.GetWorld(), static_cast<int>(image.x), static_cast<int>(image.y)),
               Color(1.0f, 0.0f, 0.0f), "the cube, in the floor");
}

/// A mirror on the null renderer, which visits renderers the way the GL backend does.
class ReflectTest : public ::testing::Test {
protected:
    ReflectTest() : scene(LoadMirrorRoom(world)) { world.Step(); }
    Reflect& Mirror() { return *scene.FindByPath("Mirror")->GetComponent<Reflect>(); }
    int ReflectionCameraObjects() {
        int count = 0;
        for (const platform::SceneObject* root : scene.Roots()) {
            count += root->IsAlive() && root->Name().starts_with("Mirror Refl Camera") ? 1 : 0;
        }
        return count;
    }

    platform::testing::TestWorld world;
    platform::Scene& scene;
};

TEST_F(ReflectTest, TwoLookingCamerasKeepTwoReflectionCamerasAndShareOneTexture) {
    EXPECT_EQ(Mirror().ReflectionCameraCount(), 1u);
    const platform::RenderTexture* texture = Mirror().ReflectionTexture().Get();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 128);

    platform::SceneObject& second = world.Spawn("Second Camera", {0.5f, 0.0f, -6.0f});
    second.AddComponent<platform::Camera>();
    world.Step(3);
    EXPECT_EQ(Mirror().ReflectionCameraCount(), 2u);
    EXPECT_EQ(ReflectionCameraObjects(), 2);
    EXPECT_EQ(Mirror().ReflectionTexture().Get(), texture);
    const auto& block = scene.FindByPath("Mirror")->GetComponent<platform::MeshRenderer>()->PropertyBlock();
    EXPECT_EQ(block.Properties().GetTexture("_ReflectionTex"), texture) << "the surface shows it";

    world->Destroy(second);
    world.Step(2);
    EXPECT_EQ(ReflectionCameraObjects(), 1) << "a gone camera's reflection camera goes too";

    scene.FindByPath("Mirror")->SetActive(false);
    world.Step();
    EXPECT_EQ(ReflectionCameraObjects(), 0);
    EXPECT_EQ(Mirror().ReflectionTexture().Get(), nullptr);
}

TEST_F(ReflectTest, ANewTextureSizeRemakesTheTextureAndNoSizeMeansNoReflection) {
    Mirror().m_TextureSize = 64;
    world.Step();
    ASSERT_NE(Mirror().ReflectionTexture().Get(), nullptr);
    EXPECT_EQ(Mirror().ReflectionTexture()->Width(), 64);

    Mirror().m_TextureSize = 0;
    scene.FindByPath("Mirror")->SetActive(false);
    scene.FindByPath("Mirror")->SetActive(true);
    world.Step(2);
    EXPECT_EQ(Mirror().ReflectionTexture().Get(), nullptr);
    EXPECT_EQ(ReflectionCameraObjects(), 0);
    EXPECT_EQ(world.LogSink().Count("texture size is 0 or less"), 1) << "warned once";
}

TEST_F(ReflectTest, AMirrorSeenInAnotherMirrorsReflectionIsNotUpdatedFromThere) {
    // A second mirror facing the first, 4 units in front of it: each is in the other's picture.
    platform::SceneObject& facing = world.Spawn("Facing Mirror", {0.0f, 0.0f, -4.0f});
    facing.GetNode().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    facing.SetLayer(5);
    facing.AddComponent<Reflect>();
    platform::MeshRenderer& glass = *facing.AddComponent<platform::MeshRenderer>();
    glass.kit = scene.FindByPath("Mirror")->GetComponent<platform::MeshRenderer>()->kit;
    glass.SetSharedMaterial(scene.FindByPath("Mirror")->GetComponent<platform::MeshRenderer>()->SharedMaterial());
    scene.FindByPath("Camera")->GetComponent<platform::CameraRendering>()->cullingMask = ~(1u << 5);
    world.Step(2);
    // The main camera sees only the first mirror; the facing one appears only in its reflection,
    // where it is drawn with what it had: it made no reflection camera of its own.
    EXPECT_EQ(Mirror().ReflectionCameraCount(), 1u);
    EXPECT_EQ(facing.GetComponent<Reflect>()->ReflectionCameraCount(), 0u);
}

// A screen at the origin facing the camera at z = -5; off to the side, a second camera looks at a
// presenter. The screen shows the second camera's picture; a screen without a size shows nothing.
constexpr const char* kTelevisionText = R"({"objects": [
  {"name": "Camera", "transform": {"position": [0, 0, -5]},
   "components": [{"type": "Camera"}, {"type": "CameraRendering", "clear": "SolidColor", "backgroundColor": "#0000FF"}]},
  {"name": "Screen", "transform": {"rotation": [-90, 0, 0]},
   "components": [{"type": "MeshRenderer", "kit": {"shape": "RoundedPlane", "size": [4, 0, 4]}},
                  {"type": "CameraScreen", "screenCamera": "Studio Camera", "textureWidth": 32, "textureHeight": 32}]},
  {"name": "Blank Screen", "transform": {"position": [0, 0, 40]},
   "components": [{"type": "MeshRenderer", "kit": {"shape": "RoundedPlane", "size": [1, 0, 1]}},
                  {"type": "CameraScreen", "screenCamera": "Studio Camera", "textureWidth": 0}]},
  {"name": "Studio Camera", "transform": {"position": [10, 0, -3]},
   "components": [{"type": "Camera"}, {"type": "CameraRendering", "clear": "SolidColor", "backgroundColor": "#00FF00",
                                       "depth": -1}]},
  {"name": "Presenter", "transform": {"position": [10, 1, 0], "scale": [2, 2, 1]},
   "components": [{"type": "MeshRenderer", "shape": "Box"}]},
  {"name": "Presenter's Feet", "transform": {"position": [10, -1, 0], "scale": [2, 2, 1]},
   "components": [{"type": "MeshRenderer", "shape": "Box"}]},
  {"name": "Presenter's Hand", "transform": {"position": [11.75, 0, 0], "scale": [1.5, 4, 1]},
   "components": [{"type": "MeshRenderer", "shape": "Box"}]}
]})";

TEST(CameraScreenTest, AScreenShowsWhatItsCameraSeesAndAScreenWithoutASizeShowsNothing) {
    platform::testing::TestWorld world({.screenWidth = kSize, .screenHeight = kSize, .dataDir = {}});
    std::string why;
    if (!testing::UseGlBackend(world.GetWorld(), kSize, kSize, &why)) GTEST_SKIP() << "no OpenGL: " << why;
    platform::Scene& scene = world.LoadSceneText(kTelevisionText);
    // The presenter: red above, green below, yellow to the camera's right (+x).
    for (const auto& [path, color] : {std::pair{"Screen", Color(1.0f)}, std::pair{"Presenter", Color(1.0f, 0.0f, 0.0f)},
                                      std::pair{"Presenter's Feet", Color(0.0f, 1.0f, 0.0f)},
                                      std::pair{"Presenter's Hand", Color(1.0f, 1.0f, 0.0f)}}) {
        platform::Asset<platform::Material> material = platform::Material::Create("Unlit");
        material->SetMainColor(color);
        scene.FindByPath(path)->GetComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
    }
    world.Step(2);
    // The screen spans the middle of the frame; its picture is the right way up and round.
    const platform::Vec2 top = ScreenOf(scene, {-0.5f, 0.8f, 0.0f});
    const platform::Vec2 bottom = ScreenOf(scene, {-0.5f, -0.8f, 0.0f});
    const platform::Vec2 right = ScreenOf(scene, {1.8f, 0.0f, 0.0f});
    ExpectNear(testing::FramePixel(world.GetWorld(), static_cast<int>(top.x), static_cast<int>(top.y)),
               Color(1.0f, 0.0f, 0.0f), "the presenter's head at the top of the screen");
    ExpectNear(testing::FramePixel(world.GetWorld(), static_cast<int>(bottom.x), static_cast<int>(bottom.y)),
               Color(0.0f, 1.0f, 0.0f), "the presenter's feet at the bottom");
    ExpectNear(testing::FramePixel(world.GetWorld(), static_cast<int>(right.x), static_cast<int>(right.y)),
               Color(1.0f, 1.0f, 0.0f), "the presenter's hand on the right");
    ExpectNear(testing::FramePixel(world.GetWorld(), 1, kSize / 2), Color(0.0f, 0.0f, 1.0f), "beside the screen");
    const CameraScreen& blank = *scene.FindByPath("Blank Screen")->GetComponent<CameraScreen>();
    EXPECT_EQ(blank.Picture().Get(), nullptr);
    EXPECT_EQ(world.LogSink().Count("picture size is 0 or less"), 1);
}

TEST(ManualCameraRenderTest, ACameraThrottledToFiveFramesASecondDrawsFiveTimesAndNoneAtZero) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(R"({"objects": [
      {"name": "Screen Camera", "components": [{"type": "Camera"},
        {"type": "ManualCameraRender", "renderCam": "Screen Camera"}]},
      {"name": "Off Camera", "components": [{"type": "Camera"},
        {"type": "ManualCameraRender", "renderCam": "Off Camera", "FPS": 0}]}]})");
    auto& backend = static_cast<platform::NullRenderBackend&>(world->Service<platform::RenderService>()->Backend());
    world.Step();
    EXPECT_EQ(backend.CameraPasses(), 1) << "once at once";
    world.Step(50);  // one second
    EXPECT_EQ(backend.CameraPasses(), 6);
    EXPECT_FALSE(scene.FindByPath("Off Camera")->GetComponent<platform::Camera>()->Enabled());
    EXPECT_EQ(world.LogSink().Count("FPS is 0 or less"), 1);
}

}  // namespace
}  // namespace Kestrova::Quennet
