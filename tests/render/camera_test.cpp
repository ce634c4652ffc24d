// Camera geometry: projections, conversions and screen rays.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace platform {
namespace {

// Checks that the camera's conversions between world, screen and viewport agree with one another
// and with its matrices. Expected points are worked out by hand for one simple view, then turned
// perspective and orthographic cameras are tested by round trips, where no hand-worked values are
// needed. Screen points carry the distance in front of the camera in z, which is what makes the
// way back to the world possible.
void ExpectNear(Vec3 a, Vec3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(CameraTest, PerspectiveMapsTheFrustumOntoTheScreenFromTheBottomLeft) {
    testing::TestWorld world({.screenWidth = 800, .screenHeight = 400});
    SceneObject& eye = world.Spawn("Eye", {0.0f, 0.0f, -10.0f});
    Ref<Camera> camera = eye.AddComponent<Camera>();
    // The screen is twice as wide as high, so at depth 10 the view reaches 10 up and 20 sideways,
    // and (20, 10, 0) is the top right corner.
    camera->fieldOfView = 90.0f;  // at depth d the view is d high above and below the centre
    ExpectNear(camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}), {400.0f, 200.0f, 10.0f}, 1e-3f, "centre");
    ExpectNear(camera->WorldToScreenPoint({20.0f, 10.0f, 0.0f}), {800.0f, 400.0f, 10.0f}, 1e-3f, "top right");
    ExpectNear(camera->WorldToScreenPoint({-20.0f, -10.0f, 0.0f}), {0.0f, 0.0f, 10.0f}, 1e-3f, "bottom left");
    // Half of the way from the centre to the edge is 0.5 + 0.5 / 2 = 0.75 on both axes.
    ExpectNear(camera->WorldToViewportPoint({10.0f, 5.0f, 0.0f}), {0.75f, 0.75f, 10.0f}, 1e-4f, "viewport");
    EXPECT_LT(camera->WorldToScreenPoint({0.0f, 0.0f, -20.0f}).z, 0.0f) << "behind the camera";
}

TEST(CameraTest, ScreenAndWorldConversionsRoundTripOnTurnedCameras) {
    struct Case {
        bool orthographic;
        Vec3 position;
        Vec3 euler;
    };
    // The turned cases include a camera looking straight down and one with roll, where a mistake
    // in axis order or sign would show, unlike with the unturned first case.
    const Case cases[] = {
        {false, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f}},
        {false, {3.0f, 7.0f, -2.0f}, {30.0f, 45.0f, 0.0f}},
        {true, {0.0f, 5.0f, 0.0f}, {90.0f, 0.0f, 0.0f}},
        {true, {-4.0f, 1.0f, 2.0f}, {10.0f, 200.0f, 15.0f}},
    };
    testing::TestWorld world;
    for (const Case& c : cases) {
        SceneObject& eye = world.Spawn("Eye", c.position);
        eye.GetNode().SetEulerAngles(c.euler);
        Ref<Camera> camera = eye.AddComponent<Camera>();
        camera->orthographic = c.orthographic;
        for (const Vec3 screen : {Vec3(0.0f, 0.0f, 1.0f), Vec3(640.0f, 360.0f, 8.0f), Vec3(1200.0f, 50.0f, 11.5f)}) {
            const Vec3 world_point = camera->ScreenToWorldPoint(screen);
            // The tolerance grows with the x coordinate, as float error does: 0.002 at the left
            // edge and 2.4 pixels at x = 1200.
            ExpectNear(camera->WorldToScreenPoint(world_point), screen, 2e-3f * std::max(1.0f, screen.x), "round trip");
            // The ray through the point passes through it.
            const Ray ray = camera->ScreenPointToRay(Vec2(screen.x, screen.y));
            const Vec3 along = world_point - ray.origin;
            // For a unit direction, the length of the cross product is the distance of the point
            // from the ray's line, so zero means that the ray passes through it.
            EXPECT_NEAR(glm::length(glm::cross(along, ray.direction)), 0.0f, 1e-3f * std::max(1.0f, glm::length(along)));
        }
        const Ray centre = camera->ScreenPointToRay({640.0f, 360.0f});
        ExpectNear(centre.direction, eye.GetNode().Forward(), 1e-4f, "centre ray");
        // Rays start on the near plane and not at the camera's position, so the origin lies
        // nearClipPlane ahead along the view direction.
        EXPECT_NEAR(glm::dot(centre.origin - c.position, eye.GetNode().Forward()), camera->nearClipPlane, 1e-4f);
    }
}

TEST(CameraTest, TheAspectFollowsTheScreenOrTheTarget) {
    testing::TestWorld world({.screenWidth = 1000, .screenHeight = 500});
    Ref<Camera> camera = world.Spawn("Eye").AddComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    world->SetScreenSize(600, 600);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    camera->SetTargetSize(256, 128);
    EXPECT_EQ(camera->PixelWidth(), 256);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // A zero size removes the target, and the camera follows the screen again, now 600 wide.
    camera->SetTargetSize(0, 0);
    EXPECT_EQ(camera->PixelWidth(), 600);
    // Projection agrees with the conversions: a projected point lands at the same viewport spot.
    const Vec3 p{1.0f, 2.0f, 5.0f};
    // The matrices apply from right to left: world to camera first, then the projection.
    const Vec4 clip = camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * Vec4(p, 1.0f);
    const Vec3 viewport = camera->WorldToViewportPoint(p);
    // Dividing by w gives coordinates from -1 to 1, and halving and adding 0.5 moves them to the
    // viewport's 0 to 1.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-5f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-5f);
}

}  // namespace
}  // namespace platform
