// Pedestrians walking the small street: crossings on real time, stays, doors, the never-straight-
// back rule, re-activation and the walks that cannot start.
#include "city/city_pedestrian_ai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "pedestrian_street.h"
#include "platform/math/euler.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet::testing {
namespace {

/// count pedestrians "P0" ... at place standing at position.
std::string Crowd(int count, const std::string& place, Vec3 position) {
    // Each entry brings its own comma in front, so the crowd can follow other objects in the JSON
    // list, and a count of 0 gives an empty string.
    std::string crowd;
    for (int i = 0; i < count; ++i)
        crowd += "," + PedestrianJson("P" + std::to_string(i), place, position);
    return crowd;
}

TEST(CityPedestrianAITest,
     AtACrossingItStandsWhileVehiclesHaveGreenOrYellowAndGoesWithinHalfASecondOfRed) {
    platform::testing::TestWorld world;
    world->SetTimeScale(0.25f);  // the poll counts real time, whatever the time scale
    // Ten pedestrians start at the same crossing because not each of them need choose the way over
    // it. Only those bound for PostCrosswalk2 are followed.
    platform::Scene& scene =
        world.LoadSceneText(PedestrianStreetJson(Crowd(10, "Crosswalk2", kCrosswalk2)));
    TrafficLight& light = *Find(scene, "Light2").GetComponent<TrafficLight>();
    light.SetLight(TrafficSystemStates::GreenLight);
    world.Step(1);
    std::vector<CityPedestrianAI*> crossing;
    for (int i = 0; i < 10; ++i) {
        CityPedestrianAI& p = Walker(scene, "P" + std::to_string(i));
        if (p.goToPlace == Places::PostCrosswalk2) crossing.push_back(&p);
    }
    // Without this check the loops below would pass with nobody to look at.
    ASSERT_FALSE(crossing.empty());
    world.StepSeconds(2.0);
    light.SetLight(TrafficSystemStates::YellowLight);
    world.StepSeconds(2.0);
    for (const CityPedestrianAI* p : crossing) {
        EXPECT_TRUE(p->stopped());
        // Index 0 is the kerb where the walk begins, so a pedestrian held by the light may neither
        // count up nor drift from it.
        EXPECT_EQ(p->waypointIndex(), 0) << "waiting on the kerb";
        EXPECT_LT(glm::distance(p->GetNode().Position(), kCrosswalk2), 0.4f);
    }
    light.SetLight(TrafficSystemStates::RedLight);
    // The half second is the longest wait the poll may cause; the one frame more lets a poll that
    // falls due at its very end take effect.
    world.StepSeconds(0.5);
    world.Step(1);
    for (const CityPedestrianAI* p : crossing) {
        EXPECT_FALSE(p->stopped()) << "on its way within half a second of real time";
        EXPECT_EQ(p->waypointIndex(), 1);
    }
    // The walk over ends on the far kerb, never at the holder's third waypoint.
    light.SetLight(TrafficSystemStates::GreenLight);
    // Starts far above any distance in the street, so the first sample replaces it. The smallest
    // distance over all frames is kept, as a pedestrian might only pass the third waypoint
    // briefly.
    float nearestBeyond = 100.0f;
    for (int frame = 0; frame < 50 * 30; ++frame) {
        world.Step(1);
        for (const CityPedestrianAI* p : crossing) {
            // Only the time spent on this walk counts: a later walk may well lead close to that
            // waypoint.
            if (p->actualPlace != Places::Crosswalk2)
                continue;  // over; what comes next is another walk
            nearestBeyond =
                std::min(nearestBeyond, glm::distance(p->GetNode().Position(), kBeyondCrossing2));
        }
    }
    // Also gives the distance check its meaning, since pedestrians who never left the near kerb
    // would keep away from the third waypoint too. The light is green again by now, so those
    // already on the road must finish crossing.
    for (const CityPedestrianAI* p : crossing)
        EXPECT_NE(p->actualPlace, Places::Crosswalk2) << "all went over";
    EXPECT_GT(nearestBeyond, 2.0f);
}

TEST(CityPedestrianAITest, StaysLastBetweenTheShortestAndLongestDelayOfRealTime) {
    platform::testing::TestWorld world;
    // Game time runs four times as fast as real time. A stay counted in game time would look far
    // too short here: 5 s would last 1.25 s of real time, below the lower limit of 2.
    world->SetTimeScale(4.0f);
    platform::Scene& scene = world.LoadSceneText(
        PedestrianStreetJson(Crowd(8, "Club", kPostCrosswalk1 + Vec3(-2, 0, 0)), false));
    // Each walks from the club to the far kerb and stays when it comes back to the club or reaches
    // the bus stop; crossing is held back by a green light.
    Find(scene, "Light1").GetComponent<TrafficLight>()->SetLight(TrafficSystemStates::GreenLight);
    // A value of -1 means that no stay is being timed for that pedestrian; otherwise it holds the
    // real time at which the stay was first seen.
    std::vector<double> arrivedAt(8, -1.0);
    std::vector<double> stays;
    for (int frame = 0; frame < 50 * 40; ++frame) {
        world.Step(1);
        const double now = platform::Time::UnscaledTime();
        for (int i = 0; i < 8; ++i) {
            CityPedestrianAI& p = Walker(scene, "P" + std::to_string(i));
            const bool staying =
                p.stopped() && (p.actualPlace == Places::Club || p.actualPlace == Places::Bus);
            // Timing starts only for a stay reached from PostCrosswalk1, that is after a walk.
            // Standing about before the first walk is not measured.
            if (staying && arrivedAt[static_cast<std::size_t>(i)] < 0.0 &&
                p.previousPlace() == Places::PostCrosswalk1) {
                arrivedAt[static_cast<std::size_t>(i)] = now;
            } else if (!staying && arrivedAt[static_cast<std::size_t>(i)] >= 0.0) {
                stays.push_back(now - arrivedAt[static_cast<std::size_t>(i)]);
                arrivedAt[static_cast<std::size_t>(i)] = -1.0;
            }
        }
    }
    // Enough stays must have ended within the time for the limits below to mean something.
    ASSERT_GE(stays.size(), 3u);
    for (const double stay : stays) {
        // Start and end are seen only from frame to frame, so a stay may look up to one frame too
        // long. At fifty frames a second that is 0.02 s, and the rest covers rounding.
        EXPECT_GE(stay, 2.0 - 1e-6);
        EXPECT_LE(stay, 5.0 + 0.021);
    }
}

TEST(CityPedestrianAITest, BackAtTheStartPointItNeverSetsOffStraightBackToWhereItCameFrom) {
    platform::testing::TestWorld world;
    platform::Scene& scene =
        world.LoadSceneText(PedestrianStreetJson(Crowd(20, "ATM", {-2, 0, 0}), false));
    // Collects the destinations chosen on leaving the start point. Each pedestrian adds just its
    // first choice, taken in the first frame in which the start point is its previous place.
    std::set<Places> next;
    std::vector<bool> seen(20, false);
    for (int frame = 0; frame < 50 * 4; ++frame) {
        world.Step(1);
        for (int i = 0; i < 20; ++i) {
            CityPedestrianAI& p = Walker(scene, "P" + std::to_string(i));
            if (!seen[static_cast<std::size_t>(i)] && p.previousPlace() == Places::StartPoint) {
                seen[static_cast<std::size_t>(i)] = true;
                next.insert(p.goToPlace);
            }
        }
    }
    // All twenty have to get back to the start point in time, or a missing destination would prove
    // nothing.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 20);
    EXPECT_EQ(next.count(Places::ATM), 0u);
    // Were the three equally likely, twenty choices would leave one of them out about once in a
    // thousand runs, so a much smaller crowd would make this check a matter of luck.
    EXPECT_EQ(next.size(), 3u) << "every other destination comes up";
}

TEST(CityPedestrianAITest, LeavingABuildingSwingsItsDoorOpenAndShutWithoutStopping) {
    platform::testing::TestWorld world;
    platform::Scene& scene =
        world.LoadSceneText(PedestrianStreetJson(Crowd(1, "Building2", kBuilding2Inside)));
    const platform::Node& door = Find(scene, "Door2").GetNode();
    world.Step(2);
    CityPedestrianAI& p = Walker(scene, "P0");
    // Building 2's way out has its door at the very first waypoint, so the door starts to move as
    // the walk does.
    EXPECT_EQ(p.doorWaypoint(), 0);
    float widest = 0.0f;
    for (int frame = 0; frame < 50; ++frame) {
        world.Step(1);
        EXPECT_FALSE(p.stopped()) << "frame " << frame;
        // Angles are read from 0 to 360, so a door at -90 reads 270 and gives 360 - 270 = 90. A
        // shut door reading 0 would give 360 and spoil the maximum, which is why the two steps
        // above must already have set it moving.
        widest = std::max(widest, 360.0f - door.LocalEulerAngles().y);
    }
    EXPECT_NEAR(widest, 90.0f, 0.5f) << "open to -90 degrees about the vertical";
    EXPECT_LT(platform::Angle(door.LocalRotation(), platform::Euler(0, -90, 0)), 0.5f)
        << "held open";
    // Covers the two seconds the door is held open and the swing back.
    world.StepSeconds(2.6);
    EXPECT_LT(platform::Angle(door.LocalRotation(), platform::Quat(1, 0, 0, 0)), 1e-3f)
        << "and shut again after 2 s";
}

TEST(CityPedestrianAITest,
     ReactivatingTheStreetPutsEveryoneBackAtTheStartWithOneDecisionChainEach) {
    platform::testing::TestWorld world;
    // No doors, bodies or intersection: every tween alive is a pedestrian's pending stay or poll.
    const Vec3 club = kPostCrosswalk1 + Vec3(-2, 0, 0);
    platform::Scene& scene = world.LoadSceneText(PedestrianStreetJson(
        Crowd(3, "StartPoint", kStartPoint) + "," + PedestrianJson("Q", "Club", club), false));
    // Green at the first crossing keeps pedestrians polling there, while red at the second lets
    // them over, so both waiting and walking occur in the same street.
    Find(scene, "Light1").GetComponent<TrafficLight>()->SetLight(TrafficSystemStates::GreenLight);
    Find(scene, "Light2").GetComponent<TrafficLight>()->SetLight(TrafficSystemStates::RedLight);
    platform::TweenService& tweens = *platform::Tweens(world.GetWorld());
    SceneObject& street = Find(scene, "Street");
    const char* names[] = {"P0", "P1", "P2", "Q"};
    // The second round starts from a street that has already been reset once, so a decision left
    // over from the first would show.
    for (int round = 0; round < 2; ++round) {
        // By now Q stays at the bus stop or polls its crossing's light: a decision is pending.
        world.StepSeconds(2.0);
        street.SetActive(false);
        world.StepSeconds(0.2);
        street.SetActive(true);
        // Checked with no frame in between: being put back happens during the activation itself.
        EXPECT_EQ(Find(scene, "Street/Q").GetNode().LocalPosition(), club);
        Places going[4];
        for (int i = 0; i < 4; ++i) {
            CityPedestrianAI& p = Walker(scene, names[i]);
            EXPECT_EQ(p.actualPlace, p.startingPlace()) << names[i];
            EXPECT_FALSE(p.stopped()) << names[i] << " sets off on a new walk";
            going[i] = p.goToPlace;
        }
        // No earlier decision may cut into the new walks: each goes on to its destination.
        std::vector<int> index(4, 0);
        for (int frame = 0; frame < 100; ++frame) {
            world.Step(1);
            for (int i = 0; i < 4; ++i) {
                CityPedestrianAI& p = Walker(scene, names[i]);
                // A pedestrian that has arrived may choose a new destination, so it drops out of
                // the comparison.
                if (p.actualPlace != p.startingPlace()) continue;
                ASSERT_EQ(p.goToPlace, going[i]) << names[i] << " frame " << frame;
                // Standing still is allowed at one point only, the waypoint where the walk waits
                // for its light. A stop anywhere else would come from a decision made before the
                // reset.
                ASSERT_FALSE(p.stopped() && p.waypointIndex() != p.crosswalkWaypoint())
                    << names[i] << " frame " << frame;
                // The waypoint index may stay or grow. A drop would mean that the walk had been
                // started over.
                ASSERT_GE(p.waypointIndex(), index[static_cast<std::size_t>(i)])
                    << names[i] << " frame " << frame;
                index[static_cast<std::size_t>(i)] = p.waypointIndex();
            }
        }
    }
    // Takes the highest count over 1500 frames. Four pedestrians allow four tweens; a single
    // decision chain that outlived a reset would make a fifth whenever all are pending together.
    int most = 0;
    for (int frame = 0; frame < 50 * 30; ++frame) {
        world.Step(1);
        most = std::max(most, tweens.ActiveTweens());
    }
    EXPECT_LE(most, 4) << "one pending stay or poll per pedestrian at most";
}

TEST(CityPedestrianAITest, APedestrianWithNoWalkFromItsPlaceOrTooShortAPathStandsAndWarnsOnce) {
    struct Case {
        std::string place;
        std::vector<Vec3> atmPath;
        const char* warning;
    };
    // Two places from which no walk sets out, and one whose path has a single point and so no
    // stretch to walk. Each pair of place and path must give its own warning.
    for (const Case& c :
         {Case{"PostCrosswalk1",
               {kStartPoint, {-2, 0, 0}},
               "City Pedestrian AI has no walk from its place"},
          Case{"Null", {kStartPoint, {-2, 0, 0}}, "City Pedestrian AI has no walk from its place"},
          Case{"ATM", {{-2, 0, 0}}, "City Pedestrian AI path has fewer than two waypoints"}}) {
        platform::testing::TestWorld world;
        platform::Scene& scene = world.LoadSceneText(
            PedestrianStreetJson(Crowd(1, c.place, {-2, 0, 0}), false, c.atmPath));
        world.StepSeconds(3.0);
        // Switching the street off and on makes the pedestrian try again. The count of 1 below
        // therefore shows that the warning is not repeated on re-activation.
        Find(scene, "Street").SetActive(false);
        Find(scene, "Street").SetActive(true);
        world.StepSeconds(3.0);
        EXPECT_TRUE(Walker(scene, "P0").stopped()) << c.place;
        EXPECT_EQ(Find(scene, "Street/P0").GetNode().Position(), Vec3(-2, 0, 0)) << c.place;
        EXPECT_EQ(world.LogSink().Count(c.warning), 1) << c.place;
    }
}

TEST(CityPedestrianAITest, APedestrianLeavingTheBusStopIsFirstLoweredToTheGround) {
    platform::testing::TestWorld world;
    // Placed 0.45 above the ground. One frame has to bring the height to exactly 0, before the
    // walk to the far kerb gets going.
    platform::Scene& scene =
        world.LoadSceneText(PedestrianStreetJson(Crowd(1, "Bus", {0, 0.45f, -5}), false));
    world.Step(1);
    EXPECT_EQ(Find(scene, "Street/P0").GetNode().LocalPosition().y, 0.0f);
    EXPECT_EQ(Walker(scene, "P0").goToPlace, Places::PostCrosswalk1);
}

TEST(CityPedestrianAITest,
     APedestrianReachesEveryWaypointOfASharpZigZagAtThirtyAndSixtyFramesASecond) {
    // Frame lengths in microseconds, for thirty and sixty frames a second. The longer frame means
    // a longer step, which makes a waypoint easier to overshoot at a sharp corner.
    for (const std::int64_t frameUs : {33'333, 16'667}) {
        platform::testing::TestWorld world;
        world.SetFrameUs(frameUs);
        // Corners of 90 and 135 degrees one to two units apart, walked from the cash machine back.
        const std::vector<Vec3> zigzag = {kStartPoint,      {0, 0, 1.5f},     {-1.5f, 0, 1.5f},
                                          {-0.5f, 0, 0.5f}, {-2.5f, 0, 0.5f}, {-2.5f, 0, -1}};
        // The zigzag replaces the path between start point and cash machine. The pedestrian stands
        // on its last point and so walks the list from back to front.
        platform::Scene& scene = world.LoadSceneText(
            PedestrianStreetJson(Crowd(1, "ATM", zigzag.back()), false, zigzag));
        CityPedestrianAI& p = Walker(scene, "P0");
        world.Step(1);
        // Stops as soon as the place changes. The 600 frames allow 20 s at thirty frames a second
        // and 10 s at sixty; a pedestrian circling a missed waypoint would use them up and still
        // be at ATM.
        for (int frame = 0; frame < 600 && p.actualPlace == Places::ATM; ++frame) world.Step(1);
        EXPECT_EQ(p.actualPlace, Places::StartPoint) << "frame length " << frameUs << " us";
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
