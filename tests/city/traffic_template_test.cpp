// The shipped traffic on its own: the fleet drives its lanes for minutes without jamming, leaving
// the road or running into each other, turns into the car park, parks and comes out again.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "city/city_pedestrian_ai.h"
#include "city_scenes.h"
#include "places/sound_feedback_actions.h"
#include "places/tap_reaction.h"

namespace Kestrova::Quennet::testing {
namespace {

/// True when a point is on the street's lanes or the car park lane, with a little room for turns.
/// How far along x from the middle the street is seen.
constexpr float kStage = 45.0f;

bool OnTheRoad(Vec3 p) {
    const bool street = p.x > -75.0f && p.x < 75.0f && p.z > -6.6f && p.z < 2.6f;
    // The car park lane (out at x = 12.3, in at x = 20.3) with the bay between its lanes.
    const bool carParkLane = p.x > 9.0f && p.x < 23.5f && p.z > -48.0f && p.z < 2.6f;
    return street || carParkLane;
}

TEST(TrafficTemplateTest, TheFleetDrivesForMinutesWithoutJammingCollidingOrLeavingTheRoad) {
    // Whatever the turns and stays drawn.
    for (const std::uint64_t seed : {0x5eedULL, 1ULL, 2ULL, 3ULL}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        platform::testing::TestWorldOptions options;
        options.randomSeed = seed;
        platform::testing::TestWorld world(options);
        platform::Scene& scene = world.LoadSceneText(
            SceneJson(R"({"template": "templates/city/traffic.json", "name": "Traffic"})"));
        ASSERT_TRUE(platform::SceneData::Of(world.GetWorld())->Issues().Empty());
        std::vector<std::pair<std::string, VehicleAI*>> fleet;
        for (platform::Node* child : Find(scene, "Traffic/Fleet").GetNode().Children()) {
            fleet.emplace_back(child->Object().Name(),
                               child->Object().GetComponent<VehicleAI>().Get());
        }
        ASSERT_GE(fleet.size(), 6u);
        std::vector<float> travelled(fleet.size(), 0.0f);
        std::vector<Vec3> last;
        for (const auto& [name, vehicle] : fleet) last.push_back(vehicle->GetNode().Position());
        int parked = 0, leftTheBay = 0, turned = 0;
        bool wasParking[32] = {};
        float closest = 100.0f;
        std::string closestPair;
        for (int frame = 0; frame < 50 * 150; ++frame) {
            world.Step(1);
            for (std::size_t i = 0; i < fleet.size(); ++i) {
                VehicleAI& v = *fleet[i].second;
                const Vec3 p = v.GetNode().Position();
                ASSERT_TRUE(OnTheRoad(p))
                    << fleet[i].first << " at " << p.x << ", " << p.z << " frame " << frame;
                // A respawn is a jump, not travel.
                if (glm::distance(p, last[i]) < 1.0f) travelled[i] += glm::distance(p, last[i]);
                last[i] = p;
                if (v.parking() && !wasParking[i]) ++parked;
                if (!v.parking() && wasParking[i]) ++leftTheBay;
                wasParking[i] = v.parking();
                turned += v.turningRight() || v.turningLeft() ? 1 : 0;
                // Near the ends of the lanes, off the street's stage, a vehicle put back at its
                // lane's start may land on one that got there just before it; they sort themselves
                // out.
                if (std::fabs(p.x) > kStage) continue;
                for (std::size_t j = 0; j < i; ++j) {
                    if (std::fabs(fleet[j].second->GetNode().Position().x) > kStage) continue;
                    const float d = glm::distance(p, fleet[j].second->GetNode().Position());
                    if (d < closest) {
                        closest = d;
                        closestPair = fleet[i].first + " and " + fleet[j].first;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < fleet.size(); ++i)
            EXPECT_GT(travelled[i], 150.0f) << fleet[i].first << " got stuck";
        EXPECT_GT(closest, 3.0f) << closestPair;
        EXPECT_GT(parked, 0);
        EXPECT_GT(leftTheBay, 0);
        EXPECT_GT(turned, 0);
    }
}

TEST(TrafficTemplateTest, TheCrowdWalksToEveryPlaceOfTheStreetAndNobodyGetsStuck) {
    platform::testing::TestWorld world;
    platform::Scene& scene =
        world.LoadSceneText(SceneJson(R"({"name": "Door 1"}, {"name": "Door 2"}, {"name": "Door 3"},
        {"template": "templates/city/traffic.json", "name": "Traffic", "overrides": {"Pedestrians": {"components": {"PedestriansController":
          {"doorBuilding1": "Door 1", "doorBuilding2": "Door 2", "doorBuilding3": "Door 3"}}}}})"));
    ASSERT_TRUE(platform::SceneData::Of(world.GetWorld())->Issues().Empty());
    std::vector<CityPedestrianAI*> crowd;
    for (platform::Node* child : Find(scene, "Traffic/Pedestrians").GetNode().Children()) {
        if (auto walker = child->Object().GetComponent<CityPedestrianAI>())
            crowd.push_back(walker.Get());
    }
    ASSERT_GE(crowd.size(), 12u);
    std::set<Places> reached;
    std::vector<int> arrivals(crowd.size(), 0);
    std::vector<Places> last(crowd.size(), Places::Null);
    for (int frame = 0; frame < 50 * 300; ++frame) {
        world.Step(1);
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            if (crowd[i]->actualPlace != last[i]) {
                last[i] = crowd[i]->actualPlace;
                reached.insert(last[i]);
                ++arrivals[i];
            }
        }
    }
    EXPECT_EQ(reached.size(), 11u) << "every place but Null";
    for (std::size_t i = 0; i < crowd.size(); ++i)
        EXPECT_GE(arrivals[i], 6) << crowd[i]->Object().Name();
    EXPECT_EQ(world.LogSink().CountLevel(platform::LogLevel::Warning), 0);
}

TEST(TrafficTemplateTest, EveryVehicleKindAndThePedestrianAnswerATapWithAMotionAndASound) {
    for (const char* kind : {"vehicles/car", "vehicles/taxi", "vehicles/police_car", "vehicles/van",
                             "vehicles/ambulance", "vehicles/bus", "pedestrian"}) {
        platform::testing::TestWorld world;
        platform::Scene& scene =
            world.LoadSceneText(SceneJson(R"({"template": "templates/city/)" + std::string(kind) +
                                          R"(.json", "name": "Tapped"})"));
        ASSERT_TRUE(platform::SceneData::Of(world.GetWorld())->Issues().Empty()) << kind;
        world.Step(1);
        SceneObject& tapped = Find(scene, "Tapped");
        ASSERT_TRUE(tapped.GetComponent<platform::Collider>())
            << kind << ": a tap needs something to hit";
        const bool hasSound = tapped.GetComponent<FeedbackActionPlayAudioClip>() ||
                              tapped.GetComponent<FeedbackActionDefault>();
        EXPECT_TRUE(hasSound) << kind;
        tapped.GetComponent<TapReaction>()->TriggerTapReaction();
        world.Step(2);
        EXPECT_NE(Find(scene, "Tapped/View").GetNode().LocalScale(), Vec3(1.0f))
            << kind << " squashes";
        world.StepSeconds(1.0);
        EXPECT_LT(glm::distance(Find(scene, "Tapped/View").GetNode().LocalScale(), Vec3(1.0f)),
                  0.02f)
            << kind << " springs back";
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
