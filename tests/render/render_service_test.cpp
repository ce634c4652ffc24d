// The render service with the null backend: captures, camera visits, mirror hooks, listeners.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace platform {
namespace {

// Steps a test world frame by frame over a backend that draws nothing, then reads the outcome from
// textures, probe counters and the backend's pass count. Tests queue captures or spawn cameras
// first and call Step afterwards, because a queued capture is served only when a frame is drawn.
// One probe component is called before a camera draws its object, the other after a camera's pass.
// The helper dereferences the service without a check, so the world must have one installed.
RenderService& Render(testing::TestWorld& world) { return *world->Service<RenderService>(); }

TEST(RenderServiceTest, HeadlessCapturesAreAFlatPictureOfTheScreenServedAtTheEndOfTheFrame) {
    testing::TestWorld world({.screenWidth = 320, .screenHeight = 200});
    // The cast is unchecked and holds only while the test world runs the service on
    // NullRenderBackend.
    auto& backend = static_cast<NullRenderBackend&>(Render(world).Backend());
    backend.SetFlatColor(Color(1.0f, 0.0f, 0.0f));
    const Asset<Texture> picture = Texture::Create(64, 32);
    const std::uint64_t before = picture->Version();

    // The rectangle is 40 wide but starts at x 300 of 320, so only 20 columns are on screen. They
    // land in texture columns 4 to 23, and the 20 rows in 2 to 21.
    Render(world).RequestCapture({.screenRect = {300.0f, 10.0f, 40.0f, 20.0f}, .target = picture, .destX = 4, .destY = 2});
    EXPECT_EQ(picture->Version(), before) << "nothing happens before the frame is drawn";
    world.Step();

    EXPECT_GT(picture->Version(), before) << "the capture applies the texture";
    EXPECT_EQ(picture->GetPixel(4, 2), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(picture->GetPixel(23, 21), Color(1.0f, 0.0f, 0.0f)) << "last column inside the screen";
    EXPECT_EQ(picture->GetPixel(24, 2), Color::Clear()) << "past the screen's right edge";
    EXPECT_EQ(picture->GetPixel(0, 0), Color::Clear()) << "outside the destination";

    world.Step();
    const std::uint64_t served = picture->Version();
    world.Step();
    EXPECT_EQ(picture->Version(), served) << "a request is served once";
}

TEST(RenderServiceTest, ReadPixelsNeedsAFinishedFrame) {
    testing::TestWorld world;
    const Asset<Texture> picture = Texture::Create(8, 8);
    EXPECT_FALSE(Render(world).ReadPixels({0.0f, 0.0f, 8.0f, 8.0f}, *picture));
    world.Step();
    EXPECT_TRUE(Render(world).ReadPixels({0.0f, 0.0f, 8.0f, 8.0f}, *picture));
    // No flat colour was set in this world, so only alpha is compared, at the far corner of the 8
    // x 8 area.
    EXPECT_EQ(picture->GetPixel(7, 7).a, 1.0f);
}

/// Counts the passes of cameras over its renderer, like a mirror that renders before being drawn.
class WillRenderProbe final : public Component, public IWillRenderObject {
public:
    void OnWillRenderObject(Camera& camera) override {
        ++calls;
        last = Ref<Camera>(&camera, camera.Handle());
    }
    int calls = 0;
    Ref<Camera> last;
};

class RenderedProbe final : public Component, public ICameraRenderListener {
public:
    void OnCameraRendered(Camera& camera) override {
        ++calls;
        camera.SetEnabled(false);  // a camera that draws once, then switches itself off
    }
    int calls = 0;
};

TEST(RenderServiceTest, CamerasVisitTheRenderersInTheirCullingMaskBeforeDrawingThem) {
    testing::TestWorld world;
    SceneObject& mirror = world.Spawn("Mirror");
    Ref<WillRenderProbe> probe = mirror.AddComponent<WillRenderProbe>();
    mirror.AddComponent<MeshRenderer>();
    SceneObject& eye = world.Spawn("Eye", {0.0f, 0.0f, -10.0f});
    Ref<Camera> camera = eye.AddComponent<Camera>();

    world.Step();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->last, camera);

    Ref<CameraRendering> rendering = eye.AddComponent<CameraRendering>();
    // Clears bit 4 and leaves the other layers visible. The camera drew its first frame without
    // this component, so the settings are optional.
    rendering->cullingMask = ~(1u << 4);
    mirror.SetLayer(4);
    world.Step();
    EXPECT_EQ(probe->calls, 1) << "layer 4 is outside the mask";

    // Back inside the mask, so the disabled renderer is the only reason left for the probe not to
    // be called.
    mirror.SetLayer(0);
    mirror.GetComponent<MeshRenderer>()->SetEnabled(false);
    world.Step();
    EXPECT_EQ(probe->calls, 1) << "a disabled renderer is not drawn";
}

TEST(RenderServiceTest, CamerasDrawInDepthOrderAndTellTheirListeners) {
    testing::TestWorld world;
    Ref<Camera> back = world.Spawn("Back").AddComponent<Camera>();
    Ref<Camera> front = world.Spawn("Front").AddComponent<Camera>();
    // Back was spawned first and has no depth of its own, so only the depth of -1 can put this
    // camera ahead of it.
    front->Object().AddComponent<CameraRendering>()->depth = -1.0f;
    std::vector<Camera*> order;
    world.Step();
    Render(world).CollectCameras(order);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], front.Get());
    EXPECT_EQ(order[1], back.Get());

    Ref<RenderedProbe> listener = back->Object().AddComponent<RenderedProbe>();
    Render(world).AddCameraListener(back, listener);
    auto& backend = static_cast<NullRenderBackend&>(Render(world).Backend());
    const std::int64_t passes = backend.CameraPasses();
    world.Step();
    world.Step();
    EXPECT_EQ(listener->calls, 1) << "the camera switched itself off after its pass";
    // The first step draws both cameras and the second only the front one, as the listener
    // disabled the other: 2 + 1 = 3.
    EXPECT_EQ(backend.CameraPasses(), passes + 3);

    // The camera is disabled by now, yet a direct request still draws it.
    Render(world).RenderCamera(*back);
    EXPECT_EQ(listener->calls, 2) << "a single render tells the listener too";
    // The listener sits on the back camera's own object, so both go. The last call has no
    // expectation; it must simply return with that registration left behind.
    world->Destroy(listener->Object());
    world.Step();
    Render(world).RenderCamera(*front);
}

}  // namespace
}  // namespace platform
