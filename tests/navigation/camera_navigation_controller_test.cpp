// Moving the camera inside a location: background drags that scroll or follow the path, objects
// held at a screen edge, the height that follows the scroll, and the narrow view on wide screens.
#include "navigation/camera_navigation_controller.h"

#include <gtest/gtest.h>

#include "navigation/location_navigation_button.h"
#include "navigation/navigation_scene.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

// A room that scrolls, with a wide background on the default layer, and a crate to hold at the
// edges; and a street that follows the path.
const std::string kRoomAndStreet =
    "," +
    LocationJson("Room", {0, 0, 0}, R"(, "allowScroll": true, "locationMinCameraDistance": -5, "locationMaxCameraDistance": 5)",
                 R"(,
     {"name": "Background", "transform": {"position": [0, 2, 8]}, "components": [
       {"type": "BoxCollider", "size": [80, 40, 0.5]}, {"type": "LocationNavigationTouch"}]},
     {"name": "Exit", "components": [{"type": "LocationNavigationButton", "locationEntryPoint": "Street/Entry"}]})") +
    "," + CrateJson("Crate", {0, 0.5f, 0}) + "," +
    LocationJson("Street", {100, 0, 0}, R"(, "followPath": true)", R"(,
     {"name": "Entry", "components": [{"type": "LocationEntryPoint", "location": "Street"}]})");

// At this shape the scroll limits equal the configured distances without correction, so the drag
// test can expect to stop at exactly 5.
platform::testing::TestWorldOptions ReferenceScreen() { return {.screenWidth = 2160, .screenHeight = 1000}; }

TEST(CameraNavigationTest, ABackgroundDragScrollsAgainstTheFingerWithinTheLimits) {
    NavigationScene s("Room", kRoomAndStreet, nullptr, ReferenceScreen());
    const Vec2 start(1080, 500);
    s.finger.Press(start);
    s.finger.MoveTo(start + Vec2(20, 0), 1);  // past the drag threshold: the drag begins
    // Read after the drag has begun, so whatever the first 20 px did is left out and the next move
    // counts as exactly 100 px.
    const float before = s.Rig().LocalPosition().x;
    s.finger.MoveTo(start + Vec2(120, 0), 1);
    EXPECT_NEAR(s.Rig().LocalPosition().x, before - 1.0f, 1e-4f) << "100 px right moves the rig 1 unit left";
    // From +120 to -1500 is 1620 px to the left, about 16 units of scroll at 100 px a unit, far
    // more than the room allows.
    s.finger.MoveTo(start + Vec2(-1500, 0), 1);
    EXPECT_FLOAT_EQ(s.Rig().LocalPosition().x, 5.0f) << "held at the right limit";
    s.finger.Release();
}

TEST(CameraNavigationTest, ABackgroundDragOnTheStreetMovesAlongThePath) {
    NavigationScene s("Room", kRoomAndStreet, nullptr, ReferenceScreen());
    CameraNavigationController& camera = s.CameraNavigation();
    // The scene starts in the room. Pointing the controller at the street by hand selects path
    // following without running a whole move first.
    camera.actualLocation = Ref<LocationNavigationController>(&s.Location("Street"), s.Location("Street").Handle());
    s.Path().SetPositionInPath(1.5f);
    float raised = -1.0f;
    camera.pathWayPointUpdated.Subscribe(camera, [&raised](float index) { raised = index; });
    platform::PointerEventData drag;
    drag.delta = Vec2(100, 0);
    // A drag of 100 px to the right takes 0.1 off the path index, from 1.5 to 1.4, and subscribers
    // receive the new index.
    camera.MoveOnDrag(drag);
    EXPECT_NEAR(s.Path().GetCurrentCameraIndex(), 1.4f, 1e-5f);
    EXPECT_NEAR(raised, 1.4f, 1e-5f);
    // The rig has to stand where the path places the camera for the new index, so index and
    // position cannot drift apart.
    const Vec3 expected = s.Path().GetCameraPositionInTrack();
    EXPECT_NEAR(glm::distance(s.Rig().LocalPosition(), expected), 0.0f, 1e-5f);
}

TEST(CameraNavigationTest, TheControllerFollowsTheCurrentLocationFromTheEndOfEachMove) {
    NavigationScene s("Room", kRoomAndStreet, nullptr, ReferenceScreen());
    EXPECT_EQ(s.CameraNavigation().actualLocation.Get(), &s.Location("Room"));
    // The button is triggered directly, without a tap on the screen, because the exit has no
    // collider to hit.
    s.Get<LocationNavigationButton>("Room/Exit").NavigationButtonTapped();
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(s.CameraNavigation().actualLocation.Get(), &s.Location("Street"));
}

TEST(CameraNavigationTest, AnObjectHeldAtAnEdgeScrollsAfterHalfASecondAndAReturnWaitsAgain) {
    NavigationScene s("Room", kRoomAndStreet, nullptr, ReferenceScreen());
    CameraNavigationController& camera = s.CameraNavigation();
    const Ref<Interactable> crate = s.Find("Crate").GetComponent<Interactable>();
    // Reports the edge once before each frame, as a held object would. A pass counts as 0.02
    // seconds, so 0.4 makes 20 reports; the small 1e-9 keeps rounding in t from adding another
    // pass.
    const auto holdAtLeftEdge = [&](double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.02) {
            camera.InteractableIsOnScreenEdge(crate, -1);
            s.world.Step(1);
        }
    };
    holdAtLeftEdge(0.4);
    EXPECT_EQ(s.Rig().LocalPosition().x, 0.0f) << "still waiting";
    // Leaving the edge clears the time waited. Without that, the two holds of 0.4 seconds would
    // add up to 0.8 and the second would already scroll.
    camera.InteractableExitFromScreenEdge();
    holdAtLeftEdge(0.4);
    EXPECT_EQ(s.Rig().LocalPosition().x, 0.0f) << "a return to the edge waits again";
    // This hold continues the previous one without an exit between them, so the wait reaches 0.6
    // seconds and passes the half second.
    holdAtLeftEdge(0.2);
    EXPECT_TRUE(camera.isInteractableOnEdge());
    const float x = s.Rig().LocalPosition().x;
    EXPECT_LT(x, 0.0f);
    // Two more reports at 0.1 each move the rig 0.2 to the left.
    holdAtLeftEdge(0.04);
    EXPECT_NEAR(s.Rig().LocalPosition().x, x - 0.2f, 1e-4f) << "0.1 a report";
}

TEST(CameraNavigationTest, TheHeightFollowsTheScrollBetweenTwoPositions) {
    struct Case {
        float minX, minY, maxX, maxY, x, wantY;
    };
    // In the first row, x 1 is a quarter of the way from 0 to 4, so the height drops a quarter of
    // the way from 2 to 1, giving 1.75.
    const Case cases[] = {
        {0, 2, 4, 1, 1, 1.75f},   // in between: a straight line
        {0, 2, 4, 1, -3, 2.0f},   // below the minimum
        {0, 2, 4, 1, 9, 1.0f},    // above the maximum
        {2, 3, 2, 5, 2, 3.0f},    // equal positions: the minimum's height, no division by zero
    };
    platform::testing::TestWorld world;
    for (const Case& c : cases) {
        LocationCameraVerticalMovement& movement = *world.Spawn("Room").AddComponent<LocationCameraVerticalMovement>();
        movement.minCameraHorizontalPosition = c.minX;
        movement.verticalPositionOnMin = c.minY;
        movement.maxCameraHorizontalPosition = c.maxX;
        movement.verticalPositionOnMax = c.maxY;
        EXPECT_FLOAT_EQ(movement.VerticalPositionAt(c.x), c.wantY) << c.x;
    }
    // In the scene it follows the entry and every scroll.
    NavigationScene s("Room", kRoomAndStreet, nullptr, ReferenceScreen());
    platform::SceneObject& room = s.Find("Room");
    LocationCameraVerticalMovement& movement = *room.AddComponent<LocationCameraVerticalMovement>();
    movement.minCameraHorizontalPosition = 0;
    movement.verticalPositionOnMin = 2;
    movement.maxCameraHorizontalPosition = 4;
    movement.verticalPositionOnMax = 1;
    // The rig starts at x 0, so this scroll brings it to x 1, the same point as the first case
    // above.
    s.CameraNavigation().MoveCamera(1.0f);
    EXPECT_FLOAT_EQ(s.Rig().LocalPosition().y, 1.75f) << "after a scroll";
    // Setting the position directly bypasses the controller, so the wrong height of 0 can be
    // corrected by entering the location.
    s.Rig().SetLocalPosition({4.0f, 0.0f, -10.0f});
    s.Location("Room").EnterLocation();
    EXPECT_FLOAT_EQ(s.Rig().LocalPosition().y, 1.0f) << "on entering the location";
}

TEST(CameraFieldOfViewTest, NarrowsTheViewOnlyOnScreensWiderThanItsRatio) {
    struct Case {
        int width, height;
        float wantFov;
    };
    // The ratios are 2.2 and 2.0, one on each side of the component's limit. The screen size is
    // given when the scene is built, so each case needs its own scene.
    for (const Case& c : {Case{2200, 1000, 35.0f}, Case{2000, 1000, 60.0f}}) {
        NavigationScene s("Room", "," + LocationJson("Room", {0, 0, 0}) +
                                      R"(, {"name": "Fov", "components": [{"type": "CameraFieldOfView"}]})",
                          nullptr, {.screenWidth = c.width, .screenHeight = c.height});
        EXPECT_FLOAT_EQ(s.Camera().fieldOfView, c.wantFov) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
