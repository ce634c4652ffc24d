// Vehicles on a straight lane along +x: stop lines, the vehicle in front, turning and end markers,
// the parking bay; on the real physics and clocks.
#include "city/vehicle_ai.h"

#include <gtest/gtest.h>

#include <cmath>

#include "city_scenes.h"
#include "platform/audio/audio_source.h"
#include "platform/math/euler.h"

namespace Kestrova::Quennet::testing {
namespace {

using platform::Quat;

// The object must exist and carry the component, as the result is dereferenced at once. The
// reference points into the scene and is good only as long as the test's world.
VehicleAI& Vehicle(platform::Scene& scene, const std::string& name) {
    return *Find(scene, name).GetComponent<VehicleAI>();
}
// Returns a copy, so a stored value such as the place where a car stopped stays put while the car
// drives on. A node reference, as other tests hold, follows the live pose instead.
Vec3 Position(platform::Scene& scene, const std::string& name) {
    return Find(scene, name).GetNode().Position();
}

// The three lights share one drive up to the line at x = 20. Green ends its case early, after
// proving that the car never left MovingForward; red and yellow go on through braking, holding and
// setting off again.
TEST(VehicleAITest, AVehicleStopsAtARedOrYellowStopLineAndSetsOffWithinFiveFramesOfGreen) {
    struct Case {
        TrafficSystemStates light;
        bool stops;
    };
    for (const Case c :
         {Case{TrafficSystemStates::RedLight, true}, Case{TrafficSystemStates::YellowLight, true},
          Case{TrafficSystemStates::GreenLight, false}}) {
        platform::testing::TestWorld world;
        platform::Scene& scene = world.LoadSceneText(SceneJson(
            VehicleJson("Car", {0, 0, 0}, 90) + "," + StopLineJson("", "Stop", {20, 0, 0})));
        TrafficLight& light = *Find(scene, "Stop").GetComponent<TrafficLight>();
        VehicleAI& car = Vehicle(scene, "Car");
        light.SetLight(c.light);
        // Drive until the ray meets the line, then watch the speed fall at the deceleration.
        int frames = 0;
        // The cap is 6 seconds. At 5 units per second that covers about 30 units, well past the
        // line, so a car that reaches the cap has really driven over it and not merely run out of
        // time.
        while (car.vehicleState() == VehicleState::MovingForward && frames < 300) {
            world.Step(1);
            ++frames;
        }
        if (!c.stops) {
            EXPECT_EQ(frames, 300) << "a green line is driven over";
            EXPECT_GT(Position(scene, "Car").x, 25.0f);
            continue;
        }
        ASSERT_EQ(car.vehicleState(), VehicleState::StoppedForTrafficLight)
            << TrafficSystemStateName(c.light);
        const float before = car.currentSpeed();
        world.Step(1);
        // Braking takes 10 units per second off each second, which is 0.2 in a frame of 0.02 s: a
        // car at 5 is at 4.8 after this step. From 5 it stands still in half a second, so the 3
        // seconds that follow are ample.
        EXPECT_NEAR(car.currentSpeed(), before - 10.0f * 0.02f, 1e-4f);
        world.StepSeconds(3.0);
        EXPECT_EQ(car.currentSpeed(), 0.0f);
        const float stoppedAt = Position(scene, "Car").x;
        // The bonnet reaches 2 units ahead of the centre, so the centre has to rest short of x =
        // 18. The lower bound of 14 rejects a car that stops needlessly far from the line.
        EXPECT_LT(stoppedAt + 2.0f, 20.0f) << "the bonnet stays behind the line";
        EXPECT_GT(stoppedAt, 14.0f);
        world.StepSeconds(3.0);
        // Compared exactly, without a tolerance: once the speed is zero, not even a small creep is
        // allowed.
        EXPECT_EQ(Position(scene, "Car").x, stoppedAt) << "and holds";
        EXPECT_TRUE(Find(scene, "Car/Brake").ActiveSelf()) << "with its brake lights on";

        light.SetLight(TrafficSystemStates::GreenLight);
        // Five frames are a tenth of a second, the most the car may take to notice the green,
        // switch its brake lights off and gain speed.
        world.Step(5);
        EXPECT_EQ(car.vehicleState(), VehicleState::MovingForward);
        EXPECT_GT(car.currentSpeed(), 0.0f);
        EXPECT_FALSE(Find(scene, "Car/Brake").ActiveSelf());
    }
}

// The car in front has a top speed of 0, so it stays where it is and the whole change in the gap
// comes from the car behind. The gap starts at 4 units, too close from the first frame on.
TEST(VehicleAITest, AVehicleTooCloseBehindAnotherBacksOffSlowlyWithItsHornThenWaits) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(SceneJson(
        VehicleJson(
            "Car", {0, 0, 0}, 90, R"(, "horn": "Car/Horn")",
            R"(, {"name": "Horn", "components": [{"type": "AudioSource", "clip": "sounds/OnDrop.wav"}]})") +
        "," + VehicleJson("Parked", {4, 0, 0}, 90, R"(, "maxMoveSpeed": 0)")));
    VehicleAI& car = Vehicle(scene, "Car");
    float slowest = 0.0f;
    bool honked = false;
    for (int frame = 0; frame < 400; ++frame) {
        world.Step(1);
        // Reversing shows as a negative speed, so the minimum over the run is the fastest it
        // backed off. The horn is likewise gathered over every frame, because it may be silent
        // again by the last one.
        slowest = std::min(slowest, car.currentSpeed());
        honked =
            honked || Find(scene, "Car/Horn").GetComponent<platform::AudioSource>()->IsPlaying();
    }
    EXPECT_NEAR(slowest, -1.0f, 1e-4f) << "it reverses at no more than 1 unit per second";
    EXPECT_TRUE(honked);
    const float gap = Position(scene, "Parked").x - Position(scene, "Car").x;
    // The gap is judged by its square: between 30 and 36 means between about 5.5 and 6 units. From
    // 4 units the car has to back off by at least 1.5, which at 1 unit per second fits easily into
    // the 8 seconds of the loop.
    EXPECT_GT(gap * gap, 30.0f) << "it backs off until the one in front is no longer that close";
    EXPECT_LT(gap * gap, 36.0f);
    EXPECT_EQ(car.vehicleState(), VehicleState::StoppedForCollision);
    EXPECT_EQ(car.currentSpeed(), 0.0f);
}

TEST(VehicleAITest, AVehicleQueueingBehindOneAtARedLightWaitsForTheLightAndBothGoOnGreen) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(SceneJson(
        VehicleJson("Second", {-9, 0, 0}, 90) + "," + VehicleJson("First", {0, 0, 0}, 90) + "," +
        StopLineJson("", "Stop", {20, 0, 0})));
    TrafficLight& light = *Find(scene, "Stop").GetComponent<TrafficLight>();
    light.SetLight(TrafficSystemStates::RedLight);
    world.StepSeconds(8.0);
    EXPECT_EQ(Vehicle(scene, "First").vehicleState(), VehicleState::StoppedForTrafficLight);
    // The second car has the first one before it, not the line, and still has to end in
    // StoppedForTrafficLight rather than StoppedForCollision.
    EXPECT_EQ(Vehicle(scene, "Second").vehicleState(), VehicleState::StoppedForTrafficLight);
    EXPECT_EQ(Vehicle(scene, "Second").currentSpeed(), 0.0f);
    const float secondWaitedAt = Position(scene, "Second").x;
    // Measured between centres. The cars set out 9 units apart, so the second may close up but
    // must keep more than 4.
    EXPECT_GT(Position(scene, "First").x - secondWaitedAt, 4.0f) << "no bumping";

    light.SetLight(TrafficSystemStates::GreenLight);
    world.StepSeconds(4.0);
    // Two units beyond the line at x = 20, so the first car has crossed it and not just moved up.
    // The second is measured from where it waited, since its start depends on the first making
    // room.
    EXPECT_GT(Position(scene, "First").x, 22.0f);
    EXPECT_GT(Position(scene, "Second").x, secondWaitedAt + 5.0f);
}

/// A turning marker on the lane z = 0 at x = 10 with the given ways (each a name at a pivot).
std::string MarkerJson(const std::string& ways, const std::string& wayChildren, float width = 3.0f,
                       float boxAhead = 0.1f) {
    // The marker is turned so that its lane point (-10.5, 0, -2.1) falls on (10, 0, 0); its box
    // sits two units further on, where a vehicle's bonnet reaches it as its centre passes the
    // point.
    return R"({"name": "Marker", "tag": "DirectionOption", "transform": {"position": [12.1, 0, -10.5], "rotation": [0, 90, 0]},
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [)" +
           Num(width) + R"(, 2, 0.4], "center": [-10.5, 0.5, )" + Num(boxAhead) + R"(]},
                     {"type": "DirectionOption", "Directions": [)" +
           ways + R"(]}],
      "children": [)" +
           wayChildren + "]}";
}

// The third case lists the same way twice. That counts as a choice and so calls for blinkers, yet
// whichever entry is drawn leads to the right, which keeps the expected heading certain without
// fixing the random draw.
TEST(VehicleAITest, ATurnEndsExactlyOnItsHeadingWithBlinkersOnlyWhereThereWasAChoice) {
    struct Case {
        std::string ways;
        std::string children;
        float finalYaw;
        bool blinks;
    };
    // Under the marker's yaw of 90 degrees its local x runs along the world's -z. Local -6.5 is 4
    // more than the lane point's -10.5, so this pivot lies at (10, 0, -4), to the right of a car
    // heading along +x; -14.5 puts the left one at (10, 0, 4).
    const std::string right = R"({"name": "Right", "transform": {"position": [-6.5, 0, -2.1]}})";
    const std::string left = R"({"name": "Left", "transform": {"position": [-14.5, 0, -2.1]}})";
    for (const Case& c : {Case{R"("Marker/Right")", right, 180.0f, false},
                          Case{R"("Marker/Left")", left, 0.0f, false},
                          Case{R"("Marker/Right", "Marker/Right")", right, 180.0f, true}}) {
        platform::testing::TestWorld world;
        platform::Scene& scene = world.LoadSceneText(
            SceneJson(VehicleJson("Car", {0, 0, 0}, 90) + "," + MarkerJson(c.ways, c.children)));
        VehicleAI& car = Vehicle(scene, "Car");
        const bool isRight = c.finalYaw == 180.0f;
        SceneObject& blinker = Find(scene, isRight ? "Car/BlinkR" : "Car/BlinkL");
        bool turned = false, lit = false, dark = false;
        for (int frame = 0; frame < 600; ++frame) {
            world.Step(1);
            const bool turning = isRight ? car.turningRight() : car.turningLeft();
            if (turning) {
                turned = true;
                lit = lit || blinker.ActiveSelf();
                // Noting both phases tells a blinking lamp from one that is simply on: where there
                // was a choice, it must have been seen lit and dark during the same turn.
                dark = dark || !blinker.ActiveSelf();
            } else if (turned) {
                // Leaves on the first frame after the turn, so the rotation is compared as the
                // turn left it, before the car can drive on to anything else.
                break;
            }
        }
        ASSERT_TRUE(turned) << c.ways;
        EXPECT_LT(platform::Angle(car.finalRotation(), platform::Euler(0.0f, c.finalYaw, 0.0f)),
                  1e-3f)
            << "the heading turned by 90 degrees";
        // Plain equality, unlike the angle check before it: the turn has to finish by taking over
        // the stored heading, as a last step that only came near it would fail here and let errors
        // add up from turn to turn.
        EXPECT_EQ(Find(scene, "Car").GetNode().Rotation(), car.finalRotation())
            << "exactly, never short of it";
        EXPECT_EQ(lit, c.blinks) << c.ways;
        EXPECT_EQ(dark, true);
        EXPECT_FALSE(blinker.ActiveSelf()) << "dark once the turn is done";
    }
}

TEST(VehicleAITest, ASlowVehicleMeetingItsMarkerAgainMidTurnStillTurnsOnlyOnce) {
    platform::testing::TestWorld world;
    // With the marker's box a little further on, the snap onto the lane point takes the bonnet back
    // out of it, and at 1 unit per second the vehicle meets it again a few frames into its turn.
    const std::string right = R"({"name": "Right", "transform": {"position": [-6.5, 0, -2.1]}})";
    // With 0.4 the box spans x = 12.3 to 12.7. The bonnet, 2 units ahead, touches it with the
    // centre near 10.3; the snap back to 10 puts the bonnet at 12, outside again. The debug switch
    // is set because the test counts the logged triggers.
    platform::Scene& scene = world.LoadSceneText(SceneJson(
        VehicleJson("Car", {0, 0, 0}, 90, R"(, "maxMoveSpeed": 1, "debugVehicle": true)") + "," +
        MarkerJson(R"("Marker/Right")", right, 3.0f, 0.4f)));
    VehicleAI& car = Vehicle(scene, "Car");
    bool turned = false;
    // Ends when a turn has begun and is over, or after 40 seconds. At 1 unit per second the way to
    // the marker alone takes about 10 of them.
    for (int frame = 0; frame < 50 * 40 && !(turned && !car.turningRight()); ++frame) {
        world.Step(1);
        turned = turned || car.turningRight();
    }
    ASSERT_TRUE(turned);
    // The count of two proves that the second meeting took place. Without it the test could pass
    // although the case it is about never came up.
    EXPECT_EQ(world.LogSink().Count("Trigger: DirectionOption"), 2) << "met twice, turned once";
    EXPECT_FALSE(car.turningRight());
    EXPECT_LT(platform::Angle(Find(scene, "Car").GetNode().Rotation(), platform::Euler(0, 180, 0)),
              1e-3f)
        << "a quarter turn to the right, no more";
}

TEST(VehicleAITest, AboutHalfTheVehiclesTurnAtAMarkerOfferingRightOrStraightOn) {
    platform::testing::TestWorld world;
    std::string objects;
    constexpr int kVehicles = 40;
    for (int i = 0; i < kVehicles; ++i) {
        // Lanes far enough apart that no vehicle's ray sees another.
        objects +=
            VehicleJson("Car" + std::to_string(i), {0, 0, 10.0f * static_cast<float>(i)}, 90) + ",";
    }
    // One box serves all the lanes: 900 wide and centred on z = 0, it reaches from -450 to 450,
    // while the cars stand at z = 0 to 390. All of them meet it at the same x.
    objects +=
        R"({"name": "Marker", "tag": "DirectionOption", "transform": {"position": [12.1, 0, -10.5], "rotation": [0, 90, 0]},
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [900, 2, 0.4], "center": [-10.5, 0.5, 0.1]},
                     {"type": "DirectionOption", "Directions": ["Marker/Right", "Marker/Ahead"]}],
      "children": [{"name": "Right", "transform": {"position": [-6.5, 0, -2.1]}}, {"name": "Ahead"}]})";
    platform::Scene& scene = world.LoadSceneText(SceneJson(objects));
    int turning = 0;
    // The marker's lane point is 10 units away, about 2 seconds at 5 units per second. Half a
    // second later the cars that chose the turn must still be in it, since turningRight is only
    // true during the turn.
    world.StepSeconds(2.5);
    for (int i = 0; i < kVehicles; ++i)
        turning += Vehicle(scene, "Car" + std::to_string(i)).turningRight() ? 1 : 0;
    // An even split is 20 of 40; the bounds leave 8 to either side for chance, yet reject a draw
    // that strongly favours one way.
    EXPECT_GE(turning, 12);
    EXPECT_LE(turning, 28);
}

TEST(VehicleAITest, AMovingVehicleIsStraightenedOntoTheRoadGridAtAMarker) {
    struct Case {
        float yaw;
        float snappedYaw;
    };
    // The heading goes to the nearest multiple of 90 degrees. The middle cases sit one degree from
    // the halfway point: 44 falls below 45 and goes to 0, 136 lies above 135 and goes to 180.
    for (const Case c :
         {Case{92.0f, 90.0f}, Case{44.0f, 0.0f}, Case{136.0f, 180.0f}, Case{271.0f, 270.0f}}) {
        platform::testing::TestWorld world;
        // The vehicle starts inside the marker's box, off the lane and off the grid.
        platform::Scene& scene =
            world.LoadSceneText(SceneJson(VehicleJson("Car", {10.3f, 0, 0.4f}, c.yaw) + "," +
                                          MarkerJson(R"("Marker/Ahead")", R"({"name": "Ahead"})")));
        world.Step(1);
        const platform::Node& node = Find(scene, "Car").GetNode();
        EXPECT_LT(platform::Angle(node.Rotation(), platform::Euler(0.0f, c.snappedYaw, 0.0f)),
                  1e-3f)
            << c.yaw;
        // Put on the marker's lane point, then one frame's drive along the new heading.
        const Vec3 expected = Vec3(10, 0, 0) + node.Forward() * (5.0f * 0.02f);
        EXPECT_NEAR(node.Position().x, expected.x, 1e-3f) << c.yaw;
        EXPECT_NEAR(node.Position().z, expected.z, 1e-3f) << c.yaw;
    }
}

TEST(VehicleAITest, AMarkerWithoutWaysLetsTheVehicleDriveStraightOn) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(
        SceneJson(VehicleJson("Car", {0, 0, 0}, 90) + "," + MarkerJson("", "")));
    // About 20 units at full speed, enough to pass the marker near x = 10 and show that an empty
    // list of ways neither stops nor turns the car.
    world.StepSeconds(4.0);
    const platform::Node& node = Find(scene, "Car").GetNode();
    EXPECT_GT(node.Position().x, 15.0f);
    EXPECT_NEAR(node.Position().z, 0.0f, 1e-3f);
    EXPECT_LT(platform::Angle(node.Rotation(), platform::Euler(0.0f, 90.0f, 0.0f)), 1e-3f);
}

TEST(VehicleAITest, AnEndMarkerPutsTheVehicleBackAtTheStartOfItsLane) {
    struct Case {
        std::string marker;
        Vec3 position;
        Vec3 forward;
    };
    // The third marker has neither of the first two names and still sends the car to the same
    // start as Respawn R, so a different name does not leave the car where it is.
    for (const Case& c : {Case{"Respawn L", {70.0f, 0.0f, 0.08f}, {-1, 0, 0}},
                          Case{"Respawn R", {-70.0f, 0.0f, -4.1f}, {1, 0, 0}},
                          Case{"End", {-70.0f, 0.0f, -4.1f}, {1, 0, 0}}}) {
        platform::testing::TestWorld world;
        platform::Scene& scene = world.LoadSceneText(
            SceneJson(VehicleJson("Car", {0, 0, 0}, 90) + R"(, {"name": ")" + c.marker +
                      R"(", "tag": "Respawn", "transform": {"position": [3, 0, 0]},
              "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.4, 2, 3]}]})"));
        VehicleAI& car = Vehicle(scene, "Car");
        const platform::Node& node = Find(scene, "Car").GetNode();
        // The car stays within 10 units of the middle until it is put back 70 units out, so the
        // loop ends in the very frame of the jump. That is what limits the distance below to one
        // frame's drive.
        for (int frame = 0; frame < 100 && node.Position().x < 10.0f && node.Position().x > -10.0f;
             ++frame)
            world.Step(1);
        // Placed there in the step, then one frame's drive: speed and state are kept.
        EXPECT_NEAR(glm::distance(node.Position(), c.position), car.currentSpeed() * 0.02f, 1e-3f)
            << c.marker;
        EXPECT_NEAR(glm::dot(node.Forward(), c.forward), 1.0f, 1e-4f) << c.marker;
        EXPECT_EQ(car.vehicleState(), VehicleState::MovingForward);
    }
}

TEST(VehicleAITest, AVehiclePutBackWhereAnotherJustLandedWaitsBehindItInsteadOfInsideIt) {
    platform::testing::TestWorld world;
    // Both start inside one end marker and are put back at the same lane start in the same step.
    platform::Scene& scene = world.LoadSceneText(SceneJson(
        VehicleJson("First", {0, 0, 0}, 90) + "," + VehicleJson("Second", {0, 0, 8}, 90) +
        R"(, {"name": "End", "tag": "Respawn", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 2, 20], "center": [0, 0, 4]}]})"));
    // The box runs from z = -6 to 14 and so holds both cars, at z = 0 and 8. A single step must
    // both put them back and sort them out, before either has driven any distance.
    world.Step(1);
    const Vec3 first = Position(scene, "First");
    const Vec3 second = Position(scene, "Second");
    EXPECT_NEAR(first.z, -4.1f, 1e-4f);
    EXPECT_NEAR(second.z, -4.1f, 1e-4f);
    EXPECT_GT(std::fabs(first.x - second.x), 4.0f)
        << "one waits behind the other, on the same lane";
    // This lane start is at x = -70 heading along +x, so waiting behind means a smaller x. The one
    // that waits must be placed further out, not the other one pushed ahead.
    EXPECT_LT(std::min(first.x, second.x), -70.0f);
    // From there the one behind sees the one in front and keeps its distance.
    world.StepSeconds(10.0);
    EXPECT_GT(std::fabs(Position(scene, "First").x - Position(scene, "Second").x), 4.0f);
}

/// A parking vehicle on the lane z = -4 heading +x towards the bay's entry, with its light.
std::string ParkingStreet() {
    // The car names its light by the path Exit, so the light's object must keep that name. The
    // entry lies on the car's own lane at x = 8, which the bonnet reaches after little more than a
    // second.
    return SceneJson(
        VehicleJson("Car", {0, 0, -4}, 90,
                    R"(, "parkingVehicle": true, "parkingTrafficLight": "Exit")") +
        "," +
        R"({"name": "Entry", "tag": "Parking", "layer": 29, "transform": {"position": [8, 0, -4]},
                         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.3, 2, 3]}]},)" +
        TrafficLightJson("", "Exit"));
}

/// Steps until the vehicle has started parking (at most seconds); false when it never did.
bool StepUntilParking(platform::testing::TestWorld& world, VehicleAI& car, double seconds) {
    // The state is read before each step, so the world is left at the first frame of parking, and
    // the times the tests step afterwards count from there. A second is 50 frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 50.0) && !car.parking(); ++frame)
        world.Step(1);
    return car.parking();
}

TEST(VehicleAITest, AParkingVehicleTakesTheBayStaysAndLeavesOnlyOnGreen) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(ParkingStreet());
    VehicleAI& car = Vehicle(scene, "Car");
    TrafficLight& exit = *Find(scene, "Exit").GetComponent<TrafficLight>();
    exit.SetLight(TrafficSystemStates::RedLight);
    const platform::Node& node = Find(scene, "Car").GetNode();
    ASSERT_TRUE(StepUntilParking(world, car, 2.0));
    EXPECT_NEAR(car.currentSpeed(), 2.5f, 0.05f) << "half speed into the bay";
    // The way into the bay takes about 2 seconds; the extra tenth lets it finish before the pose
    // is compared closely.
    world.StepSeconds(2.1);
    EXPECT_NEAR(node.Position().x, VehicleAI::kBayX, 1e-3f);
    EXPECT_NEAR(node.Position().z, VehicleAI::kBayZ, 1e-3f);
    EXPECT_LT(platform::Angle(node.Rotation(), platform::Euler(VehicleAI::kBayEuler)), 1e-2f);
    // With the time already spent this is about 12 seconds since parking began, beyond the longest
    // stay of 7, so only the red light can still be holding the car.
    world.StepSeconds(10.0);
    EXPECT_TRUE(car.parking()) << "it waits in the bay while its light is not green";
    EXPECT_NEAR(node.Position().x, VehicleAI::kBayX, 1e-3f);

    exit.SetLight(TrafficSystemStates::GreenLight);
    // It looks at its light every half second, then backs out in 2 s.
    for (int frame = 0; frame < 130 && car.parking(); ++frame) world.Step(1);
    world.Step(1);
    EXPECT_FALSE(car.parking());
    EXPECT_NEAR(node.Position().x, VehicleAI::kBayExitX, 1e-3f);
    // Looser than the check on x because the car may already have driven a frame along +z, up to
    // 0.1 units at 5 per second.
    EXPECT_NEAR(node.Position().z, VehicleAI::kBayExitZ, 0.1f);
    EXPECT_LT(platform::Angle(node.Rotation(), Quat(1, 0, 0, 0)), 1e-2f)
        << "heading along +z out of the bay";
    world.StepSeconds(1.0);
    EXPECT_GT(node.Position().z, VehicleAI::kBayExitZ + 1.0f) << "and drives on";
}

TEST(VehicleAITest, AParkedVehicleLeavesNoSoonerThanFourSecondsNorLaterThanSevenOnGreen) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(ParkingStreet());
    VehicleAI& car = Vehicle(scene, "Car");
    Find(scene, "Exit").GetComponent<TrafficLight>()->SetLight(TrafficSystemStates::GreenLight);
    ASSERT_TRUE(StepUntilParking(world, car, 2.0));
    const platform::Node& node = Find(scene, "Car").GetNode();
    // Counted from the start of parking, so the drive into the bay is included in the four
    // seconds.
    world.StepSeconds(3.9);
    EXPECT_NEAR(node.Position().x, VehicleAI::kBayX, 1e-3f) << "still in the bay";
    // Brings the total to 9.1 seconds: at most 7 before leaving, 2 for backing out and a tenth of
    // margin.
    world.StepSeconds(3.2 + 2.0);
    EXPECT_FALSE(car.parking());
}

TEST(VehicleAITest, AVehicleReactivatedMidManoeuvreStartsAfreshAndIsNotDraggedIntoTheBay) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(ParkingStreet());
    VehicleAI& car = Vehicle(scene, "Car");
    Find(scene, "Exit").GetComponent<TrafficLight>()->SetLight(TrafficSystemStates::GreenLight);
    ASSERT_TRUE(StepUntilParking(world, car, 2.0));
    Find(scene, "Entry").SetActive(false);  // so that it cannot park again
    // Halfway through the drive into the bay, so the car is switched off with its movement still
    // unfinished.
    world.StepSeconds(1.0);
    SceneObject& object = Find(scene, "Car");
    object.SetActive(false);
    world.StepSeconds(0.5);
    object.SetActive(true);
    EXPECT_FALSE(car.parking());
    // Compared before any step, so the activation itself has to restore the pose.
    EXPECT_EQ(object.GetNode().Position(), Vec3(0, 0, -4)) << "back at its starting pose";
    // Neither the bay's tweens nor a pending attempt to leave the bay may move it off its lane.
    for (int frame = 0; frame < 8 * 50; ++frame) {
        world.Step(1);
        ASSERT_NEAR(object.GetNode().Position().z, -4.0f, 1e-4f) << "frame " << frame;
    }
}

TEST(VehicleAITest, AVehicleThatMayNotParkDrivesPastTheBay) {
    platform::testing::TestWorld world;
    std::string scene = ParkingStreet();
    // The 22 is the length of the text being replaced, quotes included, and must change with it.
    // If the text is not found, replace throws, so the test cannot quietly run with parking still
    // allowed.
    scene.replace(scene.find(R"("parkingVehicle": true)"), 22, R"("parkingVehicle": false)");
    platform::Scene& loaded = world.LoadSceneText(scene);
    // Four seconds are about 20 units, far enough to pass the entry at x = 8; the position check
    // then shows that the car drove by and did not stop before it.
    EXPECT_FALSE(StepUntilParking(world, Vehicle(loaded, "Car"), 4.0));
    EXPECT_GT(Position(loaded, "Car").x, 12.0f);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
