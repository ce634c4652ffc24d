// The GL backend drawing small scenes offscreen; each test reads back the pixels it drew.
#include "platform/window/gl_render_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "platform/scene/scene_object.h"
#include "platform/window/frame_budget.h"
#include "platform/window/gl_context.h"
#include "platform/window/png_file.h"
#include "support/test_world.h"

// Mesa, LLVM and SDL2 keep allocations for the whole process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its exact name, so it needs C linkage and stays outside
    // the namespaces. A leak whose stack matches one of the newline-separated patterns is not
    // reported.
    return "leak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:libSDL2\n";
}

namespace platform {
namespace {

// Several tests use fixed positions that suit a 64-pixel screen, such as (48, 48) and (52, 24), so
// changing this means working those out again.
constexpr int kSize = 64;

// Shares one GL context among all the tests, while each test gets a world, a render service setup
// and a backend of its own. Tests change the scene, step the world so that a frame is drawn, then
// read pixels back.
class GlRenderBackendTest : public ::testing::Test {
protected:
    // The raw static pointer takes over ownership here. When no context can be made it stays null,
    // why_ holds the reason, and SetUp skips each test instead of failing it.
    static void SetUpTestSuite() { context_ = CreateOffscreenGlContext(&why_).release(); }
    static void TearDownTestSuite() {
        // Runs after the last test's TearDown has destroyed its world, so the context outlives
        // everything that was drawn with it. Deleting a null pointer does nothing, which covers
        // the case where creation failed.
        delete context_;
        context_ = nullptr;
    }

    // Also called in the middle of a test, by Restart and by the shadow cases, so everything a
    // test relies on must be built here anew. A skip or a failed assertion returns from this
    // function only.
    void SetUp() override {
        if (context_ == nullptr) GTEST_SKIP() << "no offscreen OpenGL context: " << why_;
        // The world's screen and the backend get the same size, so a position from
        // WorldToScreenPoint can be passed straight to Pixel.
        world_ = std::make_unique<testing::TestWorld>(
            testing::TestWorldOptions{.screenWidth = size_, .screenHeight = size_});
        render_ = (*world_)->Service<RenderService>();
        // A world that already has a render service keeps it; a second one is not added.
        if (render_ == nullptr) render_ = &(*world_)->AddService<RenderService>(world_->GetWorld());
        std::string error;
        auto backend = CreateGlRenderBackend({.width = size_, .height = size_}, &error);
        ASSERT_NE(backend, nullptr) << error;
        // The local pointer is empty from here on; tests reach the backend through
        // render_->Backend().
        render_->SetBackend(std::move(backend));
        // White ambient light is the starting point. Tests that compare lit and dark places lower
        // it first, since full ambient would leave little room for a difference.
        render_->Environment().ambientColor = Color(1.0f);
    }
    // Resetting an empty pointer is harmless, so this also works after a skipped SetUp. render_
    // belongs to the world just destroyed and must not be used until SetUp has looked it up again.
    void TearDown() override { world_.reset(); }

    /// A camera at z = -5 looking along +Z, clearing to solid blue.
    Camera& AddCamera(const char* name = "Camera", Vec3 position = Vec3(0.0f, 0.0f, -5.0f)) {
        SceneObject& object = world_->Spawn(name, position);
        Camera& camera = *object.AddComponent<Camera>();
        CameraRendering& rendering = *object.AddComponent<CameraRendering>();
        rendering.clear = CameraClear::SolidColor;
        rendering.backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
        return camera;
    }
    // Creates a separate material for every shape, so a test can change SharedMaterial() on one
    // without touching the others. Tests that need a common material assign it afterwards.
    MeshRenderer& AddShape(const char* name, PrimitiveShape shape, Vec3 position, Color color,
                           const char* shader = "Unlit") {
        SceneObject& object = world_->Spawn(name, position);
        MeshRenderer& renderer = *object.AddComponent<MeshRenderer>();
        renderer.shape = shape;
        Asset<Material> material = Material::Create(shader);
        material->SetMainColor(color);
        renderer.SetSharedMaterial(material);
        return renderer;
    }
    // Reads one pixel of the last frame drawn, with y counted up from the bottom edge, and maps
    // bytes to 0..1, so 51 becomes 0.2. A failed read is reported but does not stop the test.
    Color Pixel(int x, int y) {
        std::uint8_t rgba[4] = {};
        EXPECT_TRUE(render_->Backend().ReadPixels(x, y, 1, 1, rgba));
        return Color(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
    }
    // Uses kSize, not size_, so this is the centre only on the default screen; after Restart(720)
    // it would read (32, 32), close to a corner.
    Color Centre() { return Pixel(kSize / 2, kSize / 2); }

    /// Starts the test over on a square screen of size pixels.
    void Restart(int size) {
        // The order matters: the old world goes first, then the size changes, because SetUp reads
        // size_ for both the screen and the backend. Anything spawned earlier is gone, and
        // references to it are dead. The GL context is kept.
        TearDown();
        size_ = size;
        SetUp();
    }

    // Owned by the suite: set in SetUpTestSuite and deleted in TearDownTestSuite. Null means that
    // every test is skipped.
    static OffscreenGlContext* context_;
    static std::string why_;
    // GoogleTest builds a new fixture object for each test, so a size set by Restart does not
    // carry over to the next one.
    int size_ = kSize;
    std::unique_ptr<testing::TestWorld> world_;
    // Not owned; refers to the service inside world_ and is set again by every SetUp that gets
    // that far.
    RenderService* render_ = nullptr;
};

OffscreenGlContext* GlRenderBackendTest::context_ = nullptr;
std::string GlRenderBackendTest::why_;

// Allows 0.05 per channel, about 12 steps of 255, for rounding and blending. Alpha is not
// compared, so the alpha of the expected colour has no effect.
void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 0.05f) << what;
    EXPECT_NEAR(actual.g, expected.g, 0.05f) << what;
    EXPECT_NEAR(actual.b, expected.b, 0.05f) << what;
}

TEST_F(GlRenderBackendTest, DrawsAMeshInItsColourWhereTheCameraLooksAndClearsTheRest) {
    AddCamera();
    AddShape("Box", PrimitiveShape::Box, Vec3(0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    world_->Step();
    ExpectColor(Centre(), Color(1.0f, 0.0f, 0.0f, 1.0f), "the box");
    ExpectColor(Pixel(1, 1), Color(0.0f, 0.0f, 1.0f, 1.0f), "the clear colour");
}

TEST_F(GlRenderBackendTest, APropertyBlockColourWinsOverTheSharedMaterial) {
    // The material stays red throughout, so green in the centre can only come from the block.
    AddCamera();
    MeshRenderer& box = AddShape("Box", PrimitiveShape::Box, Vec3(0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(0.0f, 1.0f, 0.0f, 1.0f));
    box.SetPropertyBlock(block);
    world_->Step();
    ExpectColor(Centre(), Color(0.0f, 1.0f, 0.0f, 1.0f), "the block's colour");
}

TEST_F(GlRenderBackendTest, TheOnTopLayerDrawsOverNearerObjects) {
    AddCamera();
    // Both boxes sit on the camera's axis, this one 3 units from the camera and the other 7. Depth
    // alone would leave green in the centre; red shows only because layer 31 is drawn on top.
    AddShape("Near", PrimitiveShape::Box, Vec3(0.0f, 0.0f, -2.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));
    MeshRenderer& far = AddShape("Far", PrimitiveShape::Box, Vec3(0.0f, 0.0f, 2.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    far.Object().SetLayer(31);
    world_->Step();
    ExpectColor(Centre(), Color(1.0f, 0.0f, 0.0f, 1.0f), "the on-top object");
}

TEST_F(GlRenderBackendTest, TheCullingMaskHidesLayersAndDisabledCamerasDrawNothing) {
    Camera& camera = AddCamera();
    MeshRenderer& box = AddShape("Box", PrimitiveShape::Box, Vec3(0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    box.Object().SetLayer(5);
    // All bits set except bit 5, the box's layer. The camera still runs and clears, so the centre
    // is blue rather than black.
    camera.Object().GetComponent<CameraRendering>()->cullingMask = ~(1u << 5);
    world_->Step();
    ExpectColor(Centre(), Color(0.0f, 0.0f, 1.0f, 1.0f), "the hidden layer");

    // With the only camera off, nothing clears to blue. The black centre also proves that the
    // picture of the previous frame is not left standing.
    camera.SetEnabled(false);
    world_->Step();
    ExpectColor(Centre(), Color(0.0f, 0.0f, 0.0f, 1.0f), "no camera: the black frame");
}

TEST_F(GlRenderBackendTest, ACameraDrawsIntoARenderTextureThatAMaterialShows) {
    AddCamera();
    // Stands 100 units to the side with nothing in front of it, so its whole picture is its clear
    // colour, yellow.
    Camera& screenCamera = AddCamera("Screen Camera", Vec3(100.0f, 0.0f, 0.0f));
    CameraRendering& rendering = *screenCamera.Object().GetComponent<CameraRendering>();
    rendering.backgroundColor = Color(1.0f, 1.0f, 0.0f, 1.0f);
    // The lower depth makes this camera draw first, so its texture is already filled when the quad
    // is drawn in the same single step.
    rendering.depth = -1.0f;
    // Four samples per pixel, so the test also covers showing a multisampled target as an ordinary
    // texture.
    rendering.targetTexture = RenderTexture::Create({.width = 32, .height = 32, .depthBits = 16, .antiAliasing = 4, .name = {}});
    // White leaves the texture's colours unchanged when they are multiplied by it. At scale 3 the
    // quad covers the centre but leaves the corner pixel free for the background check.
    MeshRenderer& quad = AddShape("Screen", PrimitiveShape::Quad, Vec3(0.0f), Color(1.0f));
    quad.Object().GetNode().SetLocalScale(Vec3(3.0f));
    quad.SharedMaterial()->SetTexture("_MainTex", rendering.targetTexture);
    world_->Step();
    ExpectColor(Centre(), Color(1.0f, 1.0f, 0.0f, 1.0f), "the render texture's picture");
    ExpectColor(Pixel(1, 1), Color(0.0f, 0.0f, 1.0f, 1.0f), "around the quad");
}

TEST_F(GlRenderBackendTest, AVignetteDarkensTheCornersAndLeavesTheCentre) {
    Camera& camera = AddCamera();
    // An empty white picture: whatever is darker than 1.0 afterwards was darkened by the effect
    // and not by an object.
    camera.Object().GetComponent<CameraRendering>()->backgroundColor = Color(1.0f);
    PostProcessVolume& post = *camera.Object().AddComponent<PostProcessVolume>();
    post.layers.push_back({.kind = PostEffectKind::Vignette, .intensity = 1.0f, .smoothness = 0.5f});
    world_->Step();
    ExpectColor(Centre(), Color(1.0f), "the centre");
    // The corner pixel is the farthest from the centre, where the vignette is strongest.
    EXPECT_LT(Pixel(0, 0).r, 0.3f);
}

TEST_F(GlRenderBackendTest, OverlayUiQuadsDrawOverEveryCameraInSortingOrder) {
    AddCamera();
    world_->Step();
    // The list is filled by hand after the step and drawn by calling DrawFrame directly, so the
    // world does not run again between filling and drawing.
    UiDrawList& ui = render_->Ui();
    ui.Clear();
    UiQuad quad;
    quad.corners[0] = Vec2(0.0f, 0.0f);
    quad.corners[1] = Vec2(32.0f, 0.0f);
    quad.corners[2] = Vec2(32.0f, 32.0f);
    quad.corners[3] = Vec2(0.0f, 32.0f);
    quad.color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    // The red layer with order 1 is added before the green one with order 0. Drawing in order of
    // adding would leave green on top, so red at (8, 8) shows that the layers are sorted.
    ui.AddLayer({}, 1).quads.push_back(quad);
    quad.color = Color(0.0f, 1.0f, 0.0f, 1.0f);
    ui.AddLayer({}, 0).quads.push_back(quad);
    render_->Backend().DrawFrame(*render_);
    ExpectColor(Pixel(8, 8), Color(1.0f, 0.0f, 0.0f, 1.0f), "the higher sorting order");
    ExpectColor(Pixel(48, 48), Color(0.0f, 0.0f, 1.0f, 1.0f), "outside the quad");
}

TEST_F(GlRenderBackendTest, FramesThatMissTheirBudgetDrawTheSceneSmallerWhileEveryPictureStaysInPlace) {
    std::string error;
    // A budget no frame can meet: each window of frames lowers the quality one step.
    auto backend = CreateGlRenderBackend(
        {.width = kSize, .height = kSize, .adaptiveResolution = true, .frameBudgetMs = 1e-6}, &error);
    ASSERT_NE(backend, nullptr) << error;
    // Takes the place of the backend from SetUp, which has neither adaptive resolution nor this
    // budget.
    render_->SetBackend(std::move(backend));
    Camera& camera = AddCamera();
    AddShape("Box", PrimitiveShape::Box, Vec3(0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    world_->Step();
    // A single frame does not fill a window, so the scale has not moved yet.
    EXPECT_FLOAT_EQ(render_->Backend().Quality().resolutionScale, 1.0f);

    UiDrawList& ui = render_->Ui();
    ui.Clear();
    auto square = [](float x0, float y0, float x1, float y1, Color color) {
        UiQuad quad;
        quad.corners[0] = Vec2(x0, y0);
        quad.corners[1] = Vec2(x1, y0);
        quad.corners[2] = Vec2(x1, y1);
        quad.corners[3] = Vec2(x0, y1);
        quad.color = color;
        return quad;
    };
    // Over the screen: a green square whose edge falls between two pixels.
    ui.AddLayer({}, 0).quads.push_back(square(0.0f, 0.0f, 21.0f, 21.0f, Color(0.0f, 1.0f, 0.0f, 1.0f)));
    // In the camera's picture, laid out in screen pixels like every canvas.
    ui.AddLayer(Ref<Camera>(&camera, camera.Handle()), 0).quads.push_back(square(40.0f, 0.0f, 64.0f, 16.0f, Color(1.0f, 1.0f, 0.0f, 1.0f)));
    // Four full windows of missed budgets are enough to reach the scale of 0.5 checked below, and
    // the extra frame keeps the reading from falling right on the end of a window. DrawFrame alone
    // keeps the hand-filled UI list in place.
    for (int frame = 0; frame < 4 * FrameBudget::kWindowFrames + 1; ++frame) render_->Backend().DrawFrame(*render_);

    const RenderQuality quality = render_->Backend().Quality();
    EXPECT_FLOAT_EQ(quality.resolutionScale, 0.5f);
    ExpectColor(Centre(), Color(1.0f, 0.0f, 0.0f, 1.0f), "the box, drawn at half size and scaled up");
    ExpectColor(Pixel(2, 60), Color(0.0f, 0.0f, 1.0f, 1.0f), "the clear colour");
    // At half scale the 64-pixel picture is 32 pixels wide, so the square from 40 to 64 has to be
    // drawn at 20 to 32. Without that it would lie outside the picture and this pixel would not be
    // yellow.
    ExpectColor(Pixel(52, 6), Color(1.0f, 1.0f, 0.0f, 1.0f), "the camera's canvas where it was laid out");
    // Had the square kept its height of 16 in the half-size picture, scaling up would stretch it
    // to 32 and cover this pixel at y = 24.
    ExpectColor(Pixel(52, 24), Color(0.0f, 0.0f, 1.0f, 1.0f), "above the camera's canvas");
    // The overlay is drawn at full size: its edge stays exact to the pixel.
    ExpectColor(Pixel(20, 10), Color(0.0f, 1.0f, 0.0f, 1.0f), "the overlay's last column");
    // The edge at 21 would fall at 10.5 in a half-size picture, in the middle of a pixel that
    // scales up to columns 20 and 21. Both would then get the same or a mixed colour, so the two
    // checks together rule out a scaled overlay.
    ExpectColor(Pixel(21, 10), Color(0.0f, 0.0f, 1.0f, 1.0f), "just past the overlay");

    // Across the middle row the box's edges blur when scaled up; a frame asked for at full
    // resolution (a photo's) has none, and the quality stays where it was for the next.
    const auto blurredAcross = [&] {
        // Counts the pixels of row 32 that are neither nearly pure red nor nearly pure blue; a mix
        // such as (0.5, 0, 0.5) counts as blurred. The row lies above both UI squares, which end
        // at 21 and 16, so only the box and the clear colour are on it.
        int blurred = 0;
        for (int x = 0; x < kSize; ++x) {
            const Color c = Pixel(x, kSize / 2);
            const bool red = c.r > 0.95f && c.b < 0.05f, blue = c.b > 0.95f && c.r < 0.05f;
            if (!red && !blue) ++blurred;
        }
        return blurred;
    };
    EXPECT_GT(blurredAcross(), 0) << "the scaled-up picture";
    // The request holds for one frame: the next step draws sharp, and the step after that is
    // blurred again without any call to undo it.
    render_->DrawFullResolutionThisFrame();
    world_->Step();
    EXPECT_EQ(blurredAcross(), 0) << "the frame drawn at full resolution";
    // The reported scale is still the adaptive one, even though the frame just drawn was at full
    // resolution.
    EXPECT_FLOAT_EQ(render_->Backend().Quality().resolutionScale, 0.5f);
    world_->Step();
    EXPECT_GT(blurredAcross(), 0) << "the frame after";
}

TEST_F(GlRenderBackendTest, SpritesAndParticlesDrawAsTexturedQuadsFacingTheCamera) {
    AddCamera();
    SceneObject& flag = world_->Spawn("Flag", Vec3(-1.5f, 0.0f, 0.0f));
    SpriteRenderer& sprite = *flag.AddComponent<SpriteRenderer>();
    Asset<Texture> picture = Texture::Create(2, 2);
    picture->Fill(Color(1.0f, 0.0f, 0.0f, 1.0f));
    picture->Apply();
    sprite.sprite = Sprite::Create(picture, Rect{0.0f, 0.0f, 2.0f, 2.0f}, Vec2(0.5f), 1.0f);

    SceneObject& spark = world_->Spawn("Spark", Vec3(1.5f, 0.0f, 0.0f));
    ParticleSystem& particles = *spark.AddComponent<ParticleSystem>();
    // With automatic play off, Emit(1) gives the one particle in the scene. The point shape and
    // zero speed keep it on the emitter, and the long life without fading keeps it fully green
    // when it is drawn.
    particles.playOnAwake = false;
    particles.shape = ParticleShape::Point;
    particles.startSpeed = 0.0f;
    particles.startSize = 2.0f;
    particles.startLifetime = 100.0f;
    particles.fadeOut = false;
    particles.startColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    particles.Emit(1);
    world_->Step();

    const Camera& camera = *world_->GetWorld().FindFirstActive<Camera>();
    // Projecting the world position keeps the test free of assumptions about the field of view.
    // The casts below cut off the fraction, which gives the pixel containing the point: 20.7
    // becomes 20.
    const Vec3 flagPixel = camera.WorldToScreenPoint(Vec3(-1.5f, 0.0f, 0.0f));
    const Vec3 sparkPixel = camera.WorldToScreenPoint(Vec3(1.5f, 0.0f, 0.0f));
    ExpectColor(Pixel(static_cast<int>(flagPixel.x), static_cast<int>(flagPixel.y)), Color(1.0f, 0.0f, 0.0f, 1.0f),
                "the sprite");
    ExpectColor(Pixel(static_cast<int>(sparkPixel.x), static_cast<int>(sparkPixel.y)), Color(0.0f, 1.0f, 0.0f, 1.0f),
                "the particle's centre");
}

// A picture read from a file lets go of its decoded pixels once the GPU has them, keeps showing,
// reads them back when asked, and shows an edit made after that.
TEST_F(GlRenderBackendTest, APictureFromAFileLetsGoOfItsPixelsOnceDrawnAndStillShowsAndTakesEdits) {
    const std::uint8_t red[2 * 2 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const std::string path = ::testing::TempDir() + "gl_backend_red.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, red, 2, 2, &error)) << error;
    std::unique_ptr<Texture> loaded = Texture::LoadFile(path, &error);
    std::error_code ec;
    std::filesystem::remove(path, ec);  // the picture keeps the file's bytes, not the file
    // Checked only after the file has been removed, so a failed load leaves no file behind. The
    // error_code overload above keeps a failed removal from throwing.
    ASSERT_NE(loaded, nullptr) << error;
    const Asset<Texture> picture(path, std::shared_ptr<Texture>(std::move(loaded)));

    AddCamera();
    SceneObject& flag = world_->Spawn("Flag", Vec3(0.0f, 0.0f, 0.0f));
    flag.AddComponent<SpriteRenderer>()->sprite = Sprite::Create(picture, Rect{0.0f, 0.0f, 2.0f, 2.0f}, Vec2(0.5f), 1.0f);
    world_->Step();
    ExpectColor(Centre(), Color(1.0f, 0.0f, 0.0f), "the picture as drawn");
    EXPECT_FALSE(picture->HoldsPixels()) << "the GPU holds the picture; the decoded copy is let go";
    // The decoded copy is gone by now, so this frame has to be drawn from what the GPU holds.
    world_->Step();
    ExpectColor(Centre(), Color(1.0f, 0.0f, 0.0f), "the picture a frame later");
    // The file no longer exists on disk, so the pixels must be decoded again from the bytes kept
    // in memory. An exact comparison works because 255 / 255 is exactly 1.
    EXPECT_EQ(picture->GetPixel(1, 1), Color(1.0f, 0.0f, 0.0f)) << "read back from the file";

    // Row 0 is the bottom row of the picture. The two pixels of row 1 are not written, so they
    // show whether the edit was made on top of the decoded file.
    picture->SetPixel(0, 0, Color(0.0f, 1.0f, 0.0f));
    picture->SetPixel(1, 0, Color(0.0f, 1.0f, 0.0f));
    picture->Apply();
    world_->Step();
    // Eight pixels below and above the centre keep both readings away from the seam between the
    // two rows, where filtering may mix them.
    ExpectColor(Pixel(kSize / 2, kSize / 2 - 8), Color(0.0f, 1.0f, 0.0f), "the edited bottom row");
    ExpectColor(Pixel(kSize / 2, kSize / 2 + 8), Color(1.0f, 0.0f, 0.0f), "the top row the file gave");
    // The file's bytes would give back the red picture, so the edit exists only in the decoded
    // pixels and these must not be dropped.
    EXPECT_TRUE(picture->HoldsPixels()) << "an edited picture keeps its pixels";
}

TEST_F(GlRenderBackendTest, TheBlurMixesColoursAcrossAnEdgeOnlyWhileEnabled) {
    Camera& camera = AddCamera();
    // Red covers the left half of the picture, the blue clear colour the right half.
    MeshRenderer& wall = AddShape("Wall", PrimitiveShape::Box, Vec3(-5.0f, 0.0f, 0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    // Ten units wide around x = -5, the wall ends at x = 0, which projects to the middle of the
    // screen. It is thin so that its side face does not show beyond that edge.
    wall.Object().GetNode().SetLocalScale(Vec3(10.0f, 10.0f, 0.1f));
    BlurEffect& blur = *camera.Object().AddComponent<BlurEffect>();
    blur.SetEnabled(false);
    world_->Step();
    // Column 33 lies just inside the blue half. Without the blur it has no red; with it, both
    // colours must reach this pixel.
    const Color sharp = Pixel(kSize / 2 + 1, kSize / 2);
    blur.SetEnabled(true);
    world_->Step();
    const Color blurred = Pixel(kSize / 2 + 1, kSize / 2);
    EXPECT_LT(sharp.r, 0.05f);
    EXPECT_GT(blurred.r, 0.15f);
    EXPECT_GT(blurred.b, 0.15f);
}

// Tens of thousands of triangles in one pass are sent to the driver in chunks while the pass goes
// on (on llvmpipe, which the tests draw with); every part still shows in its place, frame after frame.
TEST_F(GlRenderBackendTest, APassOfManyTrianglesSentInChunksStillDrawsEveryPart) {
    AddCamera();
    const Color colours[] = {Color(1.0f, 0.0f, 0.0f), Color(0.0f, 1.0f, 0.0f), Color(1.0f, 1.0f, 0.0f)};
    constexpr int kSide = 6;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            // Centres run from -2.25 to 2.25 in both directions. The spacing of 0.9 against a
            // scale of 0.6 leaves gaps, and the colour index (row + column) % 3 differs between
            // direct neighbours, so a ball drawn in its neighbour's place fails the check. The
            // reading loop below repeats this formula and must be changed with it.
            const Vec3 at(-2.25f + 0.9f * column, -2.25f + 0.9f * row, 0.0f);
            MeshRenderer& ball = AddShape("Ball", PrimitiveShape::Sphere, at, colours[(row + column) % 3]);
            ball.GetNode().SetLocalScale(Vec3(0.6f));
        }
    }
    const Camera& camera = *world_->GetWorld().FindFirstActive<Camera>();
    for (int frame = 0; frame < 3; ++frame) {
        world_->Step();
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                const Vec3 pixel = camera.WorldToScreenPoint(Vec3(-2.25f + 0.9f * column, -2.25f + 0.9f * row, 0.0f));
                ExpectColor(Pixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y)), colours[(row + column) % 3],
                            "a ball's centre");
            }
        }
    }
}

TEST_F(GlRenderBackendTest, ReadingPixelsOffTheScreenGivesTransparentBlack) {
    AddCamera();
    world_->Step();
    std::uint8_t rgba[4 * 4 * 4];
    // Starts at (62, 62) on a 64-pixel screen, so only the lower left 2 by 2 of the 16 pixels are
    // on it. The buffer is not initialised, so the zeros checked below must have been written by
    // ReadPixels.
    ASSERT_TRUE(render_->Backend().ReadPixels(kSize - 2, kSize - 2, 4, 4, rgba));
    const std::uint8_t* inside = &rgba[0];
    // The last pixel of the block, row 3 and column 3, starts at byte (3 * 4 + 3) * 4 = 60 and
    // stands for (65, 65), off the screen both ways.
    const std::uint8_t* outside = &rgba[(3 * 4 + 3) * 4];
    EXPECT_EQ(inside[2], 255);
    EXPECT_EQ(inside[3], 255);
    // The bytes add up as int, so the sum is zero only when all four are zero.
    EXPECT_EQ(outside[0] + outside[1] + outside[2] + outside[3], 0);
}

TEST_F(GlRenderBackendTest, TheSunCastsHardShadowsOnlyWhereTheyAreAllowed) {
    // One scene setup with the expected result. A case changes one condition from the first, which
    // is the one that has a shadow, so a failure points at that condition.
    struct Case {
        const char* what;
        int quality;
        int casterLayer;
        LightShadows shadows;
        bool shadowed;
        bool farCaster = false;  // another caster far out of the camera's sight
    };
    const Case cases[] = {
        {"a shadowed sun at quality 1", 1, 0, LightShadows::Hard, true},
        {"quality 0 has no shadows", 0, 0, LightShadows::Hard, false},
        {"the no-shadow layer casts none", 1, 22, LightShadows::Hard, false},
        {"a light without shadows", 1, 0, LightShadows::None, false},
        {"a caster in another place far away leaves the shadows in view", 1, 0, LightShadows::Hard, true, true},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so no light, caster or quality level carries over.
        TearDown();
        SetUp();
        render_->Environment().ambientColor = Color(0.2f, 0.2f, 0.2f, 1.0f);
        render_->SetQualityLevel(c.quality);
        Camera& camera = AddCamera("Camera", Vec3(0.0f, 10.0f, 0.0f));
        // Pitched by 90 degrees, the camera looks straight down at the floor from a height of 10.
        camera.GetNode().SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
        SceneObject& sun = world_->Spawn("Sun");
        sun.GetNode().SetLocalEulerAngles(Vec3(60.0f, 0.0f, 0.0f));
        Light& light = *sun.AddComponent<Light>();
        light.shadows = c.shadows;
        AddShape("Floor", PrimitiveShape::Plane, Vec3(0.0f), Color(1.0f), "Standard");
        MeshRenderer& box = AddShape("Box", PrimitiveShape::Box, Vec3(0.0f, 2.0f, 0.0f), Color(1.0f), "Standard");
        box.Object().SetLayer(c.casterLayer);
        // A shadow map stretched to take in a box 400 units away would have hardly any detail left
        // for the one in view.
        if (c.farCaster) AddShape("Far", PrimitiveShape::Box, Vec3(400.0f, 2.0f, 0.0f), Color(1.0f), "Standard");
        world_->Step();
        // Light pitched by 60 degrees moves about 0.58 units along +Z for each unit it falls. A
        // unit box centred at height 2 therefore shades the floor from about z = 0.37 to z = 1.94,
        // which contains 1.6. The mirrored point at -1.6 stays lit, and the box hides neither from
        // the camera.
        const Vec3 inShadow = camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, 1.6f));
        const Vec3 inSun = camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, -1.6f));
        const float shade = Pixel(static_cast<int>(inShadow.x), static_cast<int>(inShadow.y)).r;
        const float lit = Pixel(static_cast<int>(inSun.x), static_cast<int>(inSun.y)).r;
        if (c.shadowed) {
            // With a lit value of 0.9, the shade must lie below 0.7 and at or above 0.54.
            EXPECT_LT(shade, lit - 0.2f) << c.what;
            EXPECT_GE(shade, 0.6f * lit) << c.what << ": a shadow keeps most of the lit colour, never black";
        } else {
            EXPECT_NEAR(shade, lit, 0.02f) << c.what;
        }
    }
}

// Casters at rest are kept drawn in a map of their own, and moving ones are drawn over a copy of it
// each frame: every shadow must stay where its caster is through moving, stopping and leaving.
TEST_F(GlRenderBackendTest, ShadowsFollowCastersThatMoveStopAndLeaveWhileTheOthersStay) {
    render_->Environment().ambientColor = Color(0.2f, 0.2f, 0.2f, 1.0f);
    Camera& camera = AddCamera("Camera", Vec3(0.0f, 10.0f, 0.0f));
    camera.GetNode().SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    SceneObject& sun = world_->Spawn("Sun");
    sun.GetNode().SetLocalEulerAngles(Vec3(60.0f, 0.0f, 0.0f));
    sun.AddComponent<Light>()->shadows = LightShadows::Hard;
    AddShape("Floor", PrimitiveShape::Plane, Vec3(0.0f), Color(1.0f), "Standard");
    MeshRenderer& standing = AddShape("Standing", PrimitiveShape::Box, Vec3(-2.0f, 2.0f, 0.0f), Color(1.0f), "Standard");
    MeshRenderer& mover = AddShape("Mover", PrimitiveShape::Box, Vec3(1.0f, 2.0f, 0.0f), Color(1.0f), "Standard");
    // A box at (x, 2, 0) shades the floor at (x, 0, 1.6) and leaves (x, 0, -1.6) in the sun.
    auto shadowAt = [&](float x) {
        // Comparing with the sunny point of the same x, instead of a fixed brightness, keeps the
        // test independent of the exact lighting. Against 0.9 in the sun, 0.6 counts as shadow and
        // 0.8 does not.
        const Vec3 shade = camera.WorldToScreenPoint(Vec3(x, 0.0f, 1.6f));
        const Vec3 sunny = camera.WorldToScreenPoint(Vec3(x, 0.0f, -1.6f));
        return Pixel(static_cast<int>(shade.x), static_cast<int>(shade.y)).r <
               Pixel(static_cast<int>(sunny.x), static_cast<int>(sunny.y)).r - 0.2f;
    };
    auto steps = [&](int count) {
        for (int i = 0; i < count; ++i) world_->Step();
    };
    // Long enough for both boxes to count as casters at rest, so the mover's first move has to
    // take it out of the map kept for those.
    steps(40);
    EXPECT_TRUE(shadowAt(-2.0f));
    EXPECT_TRUE(shadowAt(1.0f));

    for (const float x : {2.0f, 3.0f, 4.0f}) {
        // Each move is one unit and the shadow is one unit wide, reaching half a unit to either
        // side, so the place just left must be fully lit again after a single step.
        mover.GetNode().SetPosition(Vec3(x, 2.0f, 0.0f));
        steps(1);
        EXPECT_TRUE(shadowAt(x)) << "the moving caster's shadow is where it is now, x = " << x;
        EXPECT_FALSE(shadowAt(x - 1.0f)) << "and not where it was";
        EXPECT_TRUE(shadowAt(-2.0f)) << "the standing caster keeps its shadow while another moves";
    }
    steps(40);  // long enough for the mover to count as standing again
    EXPECT_TRUE(shadowAt(4.0f)) << "a caster that stopped keeps its shadow where it stopped";
    // The place where the mover first stood: a kept map that still held it from the start would
    // show a shadow here.
    EXPECT_FALSE(shadowAt(1.0f));
    EXPECT_TRUE(shadowAt(-2.0f));

    // The standing box is part of the kept map by now, so its shadow goes only if that map is
    // brought up to date in the same frame.
    standing.Object().SetActive(false);
    steps(1);
    EXPECT_FALSE(shadowAt(-2.0f)) << "a caster gone takes its shadow with it";
    EXPECT_TRUE(shadowAt(4.0f));
}

// Parts that keep still are drawn merged with the others of their look; whatever one of them does
// must show the very next frame, as if each were drawn on its own.
TEST_F(GlRenderBackendTest, StillPartsDrawnTogetherShowAMoveAHidingAndANewColourTheNextFrame) {
    Camera& camera = AddCamera();
    Asset<Material> paint = Material::Create("Standard");
    paint->SetMainColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 5; ++i) {
        MeshRenderer& box = AddShape("Box", PrimitiveShape::Box, Vec3(-2.0f + static_cast<float>(i), -0.5f, 0.0f),
                                     Color(1.0f));
        // Replaces the material made by AddShape, so all five boxes share one paint and can be
        // merged.
        box.SetSharedMaterial(paint);
        // Boxes 0, 2 and 4 are outlined and 1 and 3 are not, so the row mixes both looks.
        box.outline = i % 2 == 0;
        box.GetNode().SetLocalScale(Vec3(0.6f));
        boxes.push_back(&box);
    }
    auto at = [&](Vec3 world) {
        const Vec3 p = camera.WorldToScreenPoint(world);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The limits are wide because the boxes are shaded; the tests tell colours apart, not exact
    // brightness.
    auto red = [](Color c) { return c.r > 0.5f && c.g < 0.25f && c.b < 0.25f; };
    auto background = [](Color c) { return c.b > 0.8f && c.r < 0.2f; };
    auto steps = [&](int count) {
        for (int i = 0; i < count; ++i) world_->Step();
    };
    steps(40);  // long enough for all five to count as still
    for (MeshRenderer* box : boxes) EXPECT_TRUE(red(at(box->GetNode().Position()))) << "every still box shows";

    const Vec3 from = boxes[0]->GetNode().Position();
    // Raised by 1.2, the box is clear of the row, so its old and new places can be read
    // separately.
    const Vec3 to = from + Vec3(0.0f, 1.2f, 0.0f);
    boxes[0]->GetNode().SetPosition(to);
    steps(1);
    EXPECT_TRUE(red(at(to))) << "a box moved is drawn where it is now";
    EXPECT_TRUE(background(at(from))) << "and not where it was";

    boxes[1]->SetEnabled(false);
    steps(1);
    EXPECT_TRUE(background(at(boxes[1]->GetNode().Position()))) << "a box hidden disappears";

    // Overrides the colour of this one box and leaves the shared paint alone, which is why box 3
    // must still be red.
    boxes[2]->SetPropertyColor("_Color", Color(0.0f, 1.0f, 0.0f, 1.0f));
    steps(1);
    const Color green = at(boxes[2]->GetNode().Position());
    EXPECT_TRUE(green.g > 0.5f && green.r < 0.25f) << "a box recoloured shows its new colour";
    EXPECT_TRUE(red(at(boxes[3]->GetNode().Position()))) << "the others keep theirs";

    // Changes the paint itself, with no call on any box. Box 4 is read because it has not been
    // moved, hidden or recoloured.
    paint->SetMainColor(Color(1.0f, 1.0f, 0.0f, 1.0f));
    steps(1);
    const Color yellow = at(boxes[4]->GetNode().Position());
    EXPECT_TRUE(yellow.r > 0.5f && yellow.g > 0.5f && yellow.b < 0.25f) << "a change of the shared paint shows";

    steps(40);  // the moved box is still again and back among the others
    EXPECT_TRUE(background(at(from)));
    const Color moved = at(to);
    EXPECT_TRUE(moved.r > 0.5f && moved.g > 0.5f) << "a box that stopped stays drawn where it stopped";
    // The hidden box must not come back when the still parts are merged again.
    EXPECT_TRUE(background(at(boxes[1]->GetNode().Position())));
}

TEST_F(GlRenderBackendTest, TheDarkSideOfAToyKeepsMostOfItsColour) {
    render_->Environment().ambientColor = Color(0.15f, 0.15f, 0.15f, 1.0f);
    AddCamera();
    SceneObject& sun = world_->Spawn("Sun");
    sun.GetNode().SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // shining along +X
    sun.AddComponent<Light>();
    AddShape("Ball", PrimitiveShape::Sphere, Vec3(0.0f), Color(1.0f), "Standard").GetNode().SetLocalScale(Vec3(2.0f));
    world_->Step();
    // Seven pixels to the left and right of the centre, columns 25 and 39, lie on the ball's two
    // sides: the left one faces light travelling along +X, the right one is turned away. At a lit
    // value of 0.9 the dark side must be at least 0.36.
    const float lit = Pixel(kSize / 2 - 7, kSize / 2).r;
    const float dark = Pixel(kSize / 2 + 7, kSize / 2).r;
    EXPECT_GT(lit, dark + 0.2f) << "the side facing the sun is brighter";
    EXPECT_GE(dark, 0.4f * lit) << "the dark side never drops below about 40% of the lit colour";
}

TEST_F(GlRenderBackendTest, EachCameraDrawsLitPartsFromWhereItStands) {
    // A camera drawing into a texture first, far away, then the screen's camera: the lit parts of
    // the second pass are drawn with its own view, not the one before.
    Camera& far = AddCamera("Far Camera", Vec3(100.0f, 0.0f, -5.0f));
    CameraRendering& farRendering = *far.Object().GetComponent<CameraRendering>();
    farRendering.depth = -1.0f;
    farRendering.targetTexture = RenderTexture::Create({.width = 32, .height = 32, .depthBits = 16, .antiAliasing = 1, .name = {}});
    AddShape("Far Card", PrimitiveShape::Quad, Vec3(100.0f, 0.0f, 0.0f), Color(0.0f, 1.0f, 0.0f, 1.0f), "Standard")
        .GetNode()
        .SetLocalScale(Vec3(3.0f));
    AddCamera();
    AddShape("Near Card", PrimitiveShape::Quad, Vec3(0.0f), Color(1.0f, 0.0f, 0.0f, 1.0f), "Standard");
    // The second frame starts from whatever the first one left behind, so a view carried over
    // between frames would show as well.
    for (int frame = 0; frame < 2; ++frame) {
        world_->Step();
        const Color centre = Centre();
        EXPECT_GT(centre.r, 0.5f) << "frame " << frame << ": the near card where the screen's camera sees it";
        // Drawn with the far camera's view, the near card would be 100 units off to the side and
        // the blue clear colour would fill the centre.
        EXPECT_LT(centre.b, 0.2f) << "frame " << frame;
        ExpectColor(Pixel(1, 1), Color(0.0f, 0.0f, 1.0f, 1.0f), "around it, the screen camera's clear colour");
    }
}

TEST_F(GlRenderBackendTest, ALitPartShowsItsTextureAndThePointLightsNearIt) {
    // Each lit draw takes a program made for what it needs; each case needs a different one.
    struct Case {
        const char* what;
        bool textured;
        bool pointLight;
        bool shadowedSun;
    };
    const Case cases[] = {
        {"plain", false, false, false},
        {"textured", true, false, false},
        {"lit by a point light", false, true, false},
        {"textured, lit by a point light, under a shadowing sun", true, true, true},
    };
    for (const Case& c : cases) {
        // The size stays the same; the call is made only to start each case with an empty world.
        Restart(kSize);
        render_->Environment().ambientColor = Color(0.3f, 0.3f, 0.3f, 1.0f);
        AddCamera();
        if (c.shadowedSun) {
            SceneObject& sun = world_->Spawn("Sun");
            sun.GetNode().SetLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));  // from behind the camera
            sun.AddComponent<Light>()->shadows = LightShadows::Hard;
        }
        MeshRenderer& quad = AddShape("Card", PrimitiveShape::Quad, Vec3(0.0f), Color(1.0f), "Standard");
        quad.GetNode().SetLocalScale(Vec3(3.0f));
        if (c.textured) {
            Asset<Texture> green = Texture::Create(1, 1);
            green->SetPixel(0, 0, Color(0.0f, 1.0f, 0.0f, 1.0f));
            green->Apply();
            quad.SharedMaterial()->SetTexture("_MainTex", green);
        }
        if (c.pointLight) {
            // Between the camera and the card, one unit in front of it and well within the range
            // of 4.
            SceneObject& bulb = world_->Spawn("Bulb", Vec3(0.0f, 0.0f, -1.0f));
            Light& light = *bulb.AddComponent<Light>();
            light.type = LightType::Point;
            light.range = 4.0f;
            light.intensity = 1.0f;
        }
        world_->Step();
        const Color centre = Centre();
        const Color plain = Color(0.3f, 0.3f, 0.3f, 1.0f);  // the ambient alone, about
        if (c.textured) {
            // Compares the channels with each other, so the check holds however brightly the case
            // is lit.
            EXPECT_LT(centre.r, 0.5f * centre.g) << c.what << ": the texture's green, not the white of the tint";
        } else {
            EXPECT_NEAR(centre.r, centre.g, 0.05f) << c.what;
        }
        if (c.pointLight) {
            // With ambient at 0.3, a card lit by the bulb must exceed 0.55, while one under
            // ambient alone must stay below 0.45. The case with a sun also has a bulb, so it is
            // checked here.
            EXPECT_GT(centre.g, plain.g + 0.25f) << c.what << ": the light in front brightens the card";
        } else if (!c.shadowedSun) {
            EXPECT_LT(centre.g, plain.g + 0.15f) << c.what << ": nothing but the ambient lights it";
        }
    }
}

TEST_F(GlRenderBackendTest, APartIsDarkerWhereItMeetsWhatItStandsOn) {
    AddCamera("Camera", Vec3(0.0f, 0.0f, -6.0f));
    MeshRenderer& post = AddShape("Post", PrimitiveShape::Box, Vec3(0.0f), Color(1.0f), "Standard");
    post.GetNode().SetLocalScale(Vec3(1.0f, 3.0f, 1.0f));
    world_->Step();
    const Camera& camera = *world_->GetScene().FindRoot("Camera")->GetComponent<Camera>();
    // The post is 3 units tall and its foot is at y = -1.5, so this point lies just above it. Both
    // points are on the same front face, which leaves height as the difference between them. No
    // floor is spawned: the darkening does not depend on a neighbour.
    const Vec3 foot = camera.WorldToScreenPoint(Vec3(0.0f, -1.45f, -0.5f));
    const Vec3 middle = camera.WorldToScreenPoint(Vec3(0.0f, 0.3f, -0.5f));
    const float atFoot = Pixel(static_cast<int>(foot.x), static_cast<int>(foot.y)).r;
    const float atMiddle = Pixel(static_cast<int>(middle.x), static_cast<int>(middle.y)).r;
    EXPECT_LT(atFoot, atMiddle - 0.1f);
    // For a middle of 0.8, the foot must be between 0.4 and 0.7.
    EXPECT_GT(atFoot, 0.5f * atMiddle) << "contact darkening is a soft touch, not a black band";
}

TEST_F(GlRenderBackendTest, AnOutlinedPartHasADarkInkEdgeAboutTwoPixelsWideAt720p) {
    // The widest run of non-background pixels across the middle row, and the colour at its edge.
    auto measure = [this](bool outline, int& width, Color& edge) {
        // Each measurement gets its own world, so the ball of the first is not in the second
        // picture.
        Restart(720);
        AddCamera();
        MeshRenderer& ball = AddShape("Ball", PrimitiveShape::Sphere, Vec3(0.0f), Color(1.0f, 0.8f, 0.2f, 1.0f));
        ball.outline = outline;
        world_->Step();
        // Holds the whole middle row, four bytes per pixel. The results go out through references
        // because the ASSERT macros need a function that returns void.
        std::vector<std::uint8_t> row(720 * 4);
        ASSERT_TRUE(render_->Backend().ReadPixels(0, 360, 720, 1, row.data()));
        int first = -1, last = -1;
        for (int x = 0; x < 720; ++x) {
            // Much blue and little red means the clear colour. The ball has plenty of red, and so
            // does its ink, so both count as part of the shape.
            const bool background = row[x * 4 + 2] > 200 && row[x * 4] < 50;
            if (!background && first < 0) first = x;
            if (!background) last = x;
        }
        ASSERT_GE(first, 0);
        // Both ends are included: from 300 to 419 is 120 pixels. The colour is taken at the left
        // end, which is ink when the outline is on.
        width = last - first + 1;
        edge = Color(row[first * 4] / 255.0f, row[first * 4 + 1] / 255.0f, row[first * 4 + 2] / 255.0f, 1.0f);
    };
    int plainWidth = 0, inkedWidth = 0;
    Color plainEdge, inkedEdge;
    measure(false, plainWidth, plainEdge);
    measure(true, inkedWidth, inkedEdge);
    // Two pixels on each side make 4; the range from 3 to 6 leaves room for how the edges fall on
    // the pixel grid.
    EXPECT_GE(inkedWidth - plainWidth, 3) << "about 2 px of ink on each side";
    EXPECT_LE(inkedWidth - plainWidth, 6);
    // The ball is (1.0, 0.8, 0.2), and 45% of that gives 0.45 red and 0.36 green.
    EXPECT_NEAR(inkedEdge.r, 0.45f, 0.08f) << "the ink is the part's colour darkened";
    EXPECT_NEAR(inkedEdge.g, 0.36f, 0.08f);
    EXPECT_GT(inkedEdge.r + inkedEdge.g + inkedEdge.b, 0.3f) << "never black";
}

}  // namespace
}  // namespace platform
