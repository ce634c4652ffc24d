// The light cycle of an intersection and the lamps of a light post.
#include "city/traffic_light.h"

#include <gtest/gtest.h>

#include "city_scenes.h"

namespace Kestrova::Quennet::testing {
namespace {

using States = TrafficSystemStates;

// All three states are set in turn on one light, so a lamp left burning from the state before
// fails the next case. Pedestrians get green only while the vehicles have red; yellow already
// counts as closed to them.
TEST(TrafficLightTest, EachStateLightsExactlyItsVehicleLampAndTheOppositePedestrianLamp) {
    struct Case {
        States state;
        bool vr, vy, vg, pr, pg;
    };
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(SceneJson(TrafficLightJson("", "Light")));
    TrafficLight& light = *Find(scene, "Light").GetComponent<TrafficLight>();
    for (const Case c : {Case{States::RedLight, true, false, false, false, true},
                         Case{States::YellowLight, false, true, false, true, false},
                         Case{States::GreenLight, false, false, true, true, false}}) {
        light.SetLight(c.state);
        EXPECT_EQ(light.trafficSystemState(), c.state);
        EXPECT_EQ(Find(scene, "Light/VR").ActiveSelf(), c.vr) << TrafficSystemStateName(c.state);
        EXPECT_EQ(Find(scene, "Light/VY").ActiveSelf(), c.vy) << TrafficSystemStateName(c.state);
        EXPECT_EQ(Find(scene, "Light/VG").ActiveSelf(), c.vg) << TrafficSystemStateName(c.state);
        EXPECT_EQ(Find(scene, "Light/PR").ActiveSelf(), c.pr) << TrafficSystemStateName(c.state);
        EXPECT_EQ(Find(scene, "Light/PG").ActiveSelf(), c.pg) << TrafficSystemStateName(c.state);
    }
}

/// The state of each group's light, in group order.
std::vector<States> GroupStates(platform::Scene& scene, int groups) {
    std::vector<States> states;
    for (int i = 0; i < groups; ++i) {
        // The position in the result is the group's number, which the callers compare with the
        // expected order. Every group must exist and carry a light, since the component is used
        // without a check.
        states.push_back(Find(scene, "Crossing/Group " + std::to_string(i) + "/Light")
                             .GetComponent<TrafficLight>()
                             ->trafficSystemState());
    }
    return states;
}

/// The one group that is not red, or -1 when every group is red; fails when two are not red.
int TheGroupNotRed(platform::Scene& scene, int groups, States* state = nullptr) {
    int found = -1;
    const std::vector<States> states = GroupStates(scene, groups);
    for (int i = 0; i < groups; ++i) {
        if (states[static_cast<std::size_t>(i)] == States::RedLight) continue;
        // After a second group that is not red, the search goes on and the later one is returned,
        // so the caller still gets a number while the test is marked as failed.
        EXPECT_EQ(found, -1) << "groups " << found << " and " << i << " are both not red";
        found = i;
        // Written only when some group is not red; otherwise the caller's own starting value
        // stays.
        if (state != nullptr) *state = states[static_cast<std::size_t>(i)];
    }
    return found;
}

TEST(TrafficSystemIntersectionTest, GroupsTakeTurnsGreenThenYellowForTheLastQuarterOnRealTime) {
    struct Case {
        int groups;
        float timeScale;
        std::vector<int> greenOrder;
    };
    // The first turn goes to group 1, not 0, and turn t to group (t + 1) modulo the number of
    // groups: with three groups that is 1, 2, 0, 1, and a single group gets every turn.
    for (const Case& c :
         {Case{1, 1.0f, {0, 0, 0, 0}}, Case{2, 1.0f, {1, 0, 1, 0}}, Case{3, 0.5f, {1, 2, 0, 1}}}) {
        platform::testing::TestWorld world;
        // At half scale a cycle on scaled time would need 800 frames for a turn, and the frame
        // checks below would fail.
        world->SetTimeScale(c.timeScale);
        platform::Scene& scene = world.LoadSceneText(SceneJson(IntersectionJson(c.groups)));
        world.Step(1);  // the first frame starts the cycle
        std::vector<int> greens;
        int previous = -2;
        // 20 ms frames: one turn of 8 s is 400 frames, 6 s of green then 2 s of yellow.
        for (int frame = 0; frame < 4 * 400; ++frame) {
            States state = States::RedLight;
            const int group = TheGroupNotRed(scene, c.groups, &state);
            ASSERT_NE(group, -1) << "frame " << frame << ": one group always has its turn";
            const int inTurn = frame % 400;
            if (inTurn == 10) greens.push_back(group);
            // Yellow is due at frame 300 of the turn; looking at 295 and 305 leaves five frames of
            // room on either side.
            if (inTurn == 10 || inTurn == 295) {
                EXPECT_EQ(state, States::GreenLight) << c.groups << " frame " << frame;
            }
            if (inTurn == 305 || inTurn == 395) {
                EXPECT_EQ(state, States::YellowLight) << c.groups << " frame " << frame;
            }
            // The group may change only on the way into frame 399 or frame 0, which lets the
            // handover fall one frame early.
            if (inTurn > 0 && inTurn < 399) {
                EXPECT_EQ(group, previous == -2 ? group : previous) << "frame " << frame;
            }
            previous = group;
            world.Step(1);
        }
        EXPECT_EQ(greens, c.greenOrder) << c.groups << " groups";
    }
}

TEST(TrafficSystemIntersectionTest,
     DeactivationFreezesTheLightsAndReactivationGivesTheNextGroupItsTurnAtOnce) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(SceneJson(IntersectionJson(3)));
    world.StepSeconds(3.0);
    ASSERT_EQ(TheGroupNotRed(scene, 3), 1);
    SceneObject& crossing = Find(scene, "Crossing");
    crossing.SetActive(false);
    // Long enough for two whole turns if the cycle were still running.
    world.StepSeconds(20.0);
    States state = States::RedLight;
    EXPECT_EQ(TheGroupNotRed(scene, 3, &state), 1) << "the cycle stops with the lights as they are";
    EXPECT_EQ(state, States::GreenLight) << "not even the pending yellow comes";
    crossing.SetActive(true);
    // No step lies between the activation and this check, so the next group must get its green
    // within SetActive itself.
    EXPECT_EQ(TheGroupNotRed(scene, 3, &state), 2);
    EXPECT_EQ(state, States::GreenLight);
    world.StepSeconds(5.9);
    EXPECT_EQ(TheGroupNotRed(scene, 3, &state), 2) << "a whole new turn";
    EXPECT_EQ(state, States::GreenLight);
    // 5.9 and 2.2 seconds make 8.1, just past one turn of 8, so the turn wraps from group 2 to
    // group 0.
    world.StepSeconds(2.2);
    EXPECT_EQ(TheGroupNotRed(scene, 3), 0);
}

TEST(TrafficSystemIntersectionTest, AnIntersectionWithoutGroupsWarnsOnceAndDoesNothing) {
    platform::testing::TestWorld world;
    world.LoadSceneText(SceneJson(
        R"({"name": "Crossing", "components": [{"type": "TrafficSystemIntersection"}]})"));
    // Two and a half turns' worth of time, so a warning repeated each frame or each turn would be
    // counted more than once.
    world.StepSeconds(20.0);
    EXPECT_EQ(
        world.LogSink().Count("Traffic System Intersection has no Traffic Lights Group below it"),
        1);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
