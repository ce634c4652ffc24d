// Toggles that switch with each tap: the shown object, an object on and off (at once or later),
// colliders and a box's size, particles, positions, rotations and scales, and a logic lock.
#include "places/toggle_feedback_actions.h"

#include <gtest/gtest.h>

#include "interaction/logic_locker_collider.h"
#include "places/props_scene.h"
#include "platform/math/euler.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"

namespace Kestrova::Quennet::testing {
namespace {


// Loads props whose actions hold a state that changes with each trigger, then checks that state
// and the object, collider, effect, transform or lock it drives. The start state matters as much
// as the flip: several tests read the scene before the first trigger, because the actions apply
// their start value themselves. Tests of delays and tweens step the world between triggers to
// catch a change half done.
TEST(SwitchGameObjectTest, ShowsOneTargetAtATimeInTurnFromTheStartIndex) {
    PropsScene s("," + PropJson("Poster", 0, R"(, {"type": "FeedbackActionSwitchGameObject",
        "targets": ["Poster/A", "Poster/B", "Poster/C"], "activeGameObjectOnStart": 2})",
                                 R"(, {"name": "A"}, {"name": "B"}, {"name": "C"})"));
    // Joins the names of the active targets, so one string covers both halves of the rule: "C"
    // means that C is shown and A and B are hidden, while two shown at once would give something
    // like "AC".
    const auto shown = [&] {
        std::string names;
        for (const char* n : {"A", "B", "C"}) {
            if (s.Find(std::string("Poster/") + n).ActiveSelf()) names += n;
        }
        return names;
    };
    EXPECT_EQ(shown(), "C");
    std::string sequence;
    for (int i = 0; i < 4; ++i) {
        s.Trigger("Poster");
        sequence += shown();
    }
    // Starting from index 2, the first trigger wraps to index 0, so four triggers give A, B, C and
    // A again.
    EXPECT_EQ(sequence, "ABCA");
}

TEST(SwitchGameObjectTest, WithoutTargetsItWarnsOnceAndDoesNothing) {
    PropsScene s("," + PropJson("Poster", 0, R"(, {"type": "FeedbackActionSwitchGameObject"})"));
    s.Trigger("Poster", 3);
    EXPECT_EQ(s.world.LogSink().Count("Feedback Action Switch Game Object has no targets"), 1);
}

TEST(ToggleGameObjectTest, SwitchesAtOnceOrAfterItsDelayWithTheStateHeldWhenTheDelayEnds) {
    PropsScene s("," + PropJson("Lamp", 0, R"(, {"type": "FeedbackActionToggleGameObject", "target": "Lamp/Glow", "activeOnStart": true},
                                             {"type": "FeedbackActionToggleGameObjectWithDelay", "target": "Lamp/Moth",
                                              "delayToEnable": 0.5, "delayToDisable": 0.5})",
                                 R"(, {"name": "Glow", "active": false}, {"name": "Moth"})"));
    // Glow is saved inactive in the scene, so being active here comes from the action's
    // activeOnStart and not from the file.
    EXPECT_TRUE(s.Find("Lamp/Glow").ActiveSelf());
    // The start state of Moth also goes through the delay, so 0.6 s is needed to outlast
    // delayToDisable of 0.5 s.
    s.world.StepSeconds(0.6);
    EXPECT_FALSE(s.Find("Lamp/Moth").ActiveSelf()) << "the first frame's flip lands on activeOnStart";
    s.Trigger("Lamp");
    EXPECT_FALSE(s.Find("Lamp/Glow").ActiveSelf());
    s.world.StepSeconds(0.2);
    // Moth's timing from the first trigger: that trigger turns its state on, with the delay ending
    // at 0.5 s. This one, at 0.2 s, turns the state off again, with its own delay ending at 0.7 s.
    s.Trigger("Lamp");
    EXPECT_TRUE(s.Find("Lamp/Glow").ActiveSelf());
    // This reaches 0.6 s, when only the first delay has ended. A delay that remembered the state
    // from its own start would show Moth here, but the state is read when the delay ends and is
    // already off.
    s.world.StepSeconds(0.4);
    EXPECT_FALSE(s.Find("Lamp/Moth").ActiveSelf()) << "the first delay ended holding the second tap's state";
    // This reaches 0.9 s, past the second delay too, and the result stays the same.
    s.world.StepSeconds(0.3);
    EXPECT_FALSE(s.Find("Lamp/Moth").ActiveSelf());
    EXPECT_FALSE(s.Get<FeedbackActionToggleGameObjectWithDelay>("Lamp").isGameObjectActive());
}

TEST(ToggleColliderTest, CollidersAndABoxsSizeFollowTheirStateFromTheFirstFrame) {
    PropsScene s("," + PropJson("Drawer", 0, R"(, {"type": "FeedbackActionToggleCollider", "target": "Drawer/Inside"},
        {"type": "FeedbackActionColliderSize", "target": "Drawer", "sizeActive": [1, 1, 2], "centerActive": [0, 0, 0.5],
         "sizeInactive": [1, 1, 1], "activeOnStart": true})",
                                 R"(, {"name": "Inside", "components": [{"type": "BoxCollider"}],
                                       "children": [{"name": "Shelf", "components": [{"type": "BoxCollider"}]}]})"));
    platform::Collider& inside = s.Get<platform::Collider>("Drawer/Inside");
    platform::Collider& shelf = s.Get<platform::Collider>("Drawer/Inside/Shelf");
    platform::BoxCollider& box = s.Get<platform::BoxCollider>("Drawer");
    // No start state is given for this action, and its colliders begin disabled. The child shelf
    // follows along, so the action reaches below its target.
    EXPECT_FALSE(inside.Enabled());
    EXPECT_FALSE(shelf.Enabled());
    EXPECT_EQ(box.Size(), Vec3(1, 1, 2));
    // One trigger flips both actions in opposite directions, because one started off and the other
    // on.
    s.Trigger("Drawer");
    EXPECT_TRUE(inside.Enabled());
    EXPECT_TRUE(shelf.Enabled());
    EXPECT_EQ(box.Size(), Vec3(1, 1, 1));
    // No centerInactive is given, so the centre falls back to zero. In z the active box runs from
    // -0.5 to 1.5 and the inactive one from -0.5 to 0.5, so one face stays put while the box
    // changes depth.
    EXPECT_EQ(box.Center(), Vec3(0.0f));
}

TEST(ToggleParticlesTest, TheEffectPlaysAndStopsWithItsState) {
    PropsScene s("," + PropJson("Kettle", 0, R"(, {"type": "FeedbackActionToggleParticles", "particles": "Kettle/Steam"})",
                                 R"(, {"name": "Steam", "components": [{"type": "ParticleSystem", "looping": true}]})"));
    platform::ParticleSystem& steam = s.Get<platform::ParticleSystem>("Kettle/Steam");
    EXPECT_FALSE(steam.IsEmitting());
    s.Trigger("Kettle");
    EXPECT_TRUE(steam.IsEmitting());
    s.Trigger("Kettle");
    // Emission is the right thing to read here, since an effect still counts as playing while
    // particles it has already emitted are alive.
    EXPECT_FALSE(steam.IsEmitting());
}

TEST(ToggleTweenTest, ATapDuringTheTweenHeadsForTheOtherValueFromWhereItIs) {
    PropsScene s("," + PropJson("Drawer", 0, R"(, {"type": "FeedbackActionTogglePosition", "target": "Drawer/Part",
        "positionOnEnabled": [0, 0, -1], "tweenerTimeOnEnabled": 1, "tweenerTimeOnDisabled": 1,
        "tweenerEaseOnEnabled": "Linear", "tweenerEaseOnDisabled": "Linear"})"));
    FeedbackActionTogglePosition& drawer = s.Get<FeedbackActionTogglePosition>("Drawer");
    // Lets any tween towards the start value finish, so that the next trigger begins from rest.
    s.world.StepSeconds(1.1);
    EXPECT_FALSE(drawer.isEnabled());
    s.Trigger("Drawer");
    s.world.StepSeconds(0.5);
    const float halfway = s.Part("Drawer").LocalPosition().z;
    // After half of a linear one-second tween to -1 the part is near -0.5, and -0.3 leaves room
    // for frame timing.
    EXPECT_LT(halfway, -0.3f);
    s.Trigger("Drawer");
    EXPECT_FALSE(drawer.isEnabled());
    // A single short step shows the direction without much travel. Going on towards -1 fails the
    // first check, and jumping to the closed position at 0 fails the second.
    s.world.Step(1);
    EXPECT_GT(s.Part("Drawer").LocalPosition().z, halfway) << "turned back at once";
    EXPECT_LT(s.Part("Drawer").LocalPosition().z, halfway + 0.1f) << "from where it was";
    // 1.1 s covers the whole disabling time, whether or not the way back is shorter than the full
    // distance.
    s.world.StepSeconds(1.1);
    EXPECT_NEAR(s.Part("Drawer").LocalPosition().z, 0.0f, 1e-4f);
}

TEST(ToggleTweenTest, RotationsAndScalesToggleTheSameWay) {
    PropsScene s("," + PropJson("Box", 0, R"(, {"type": "FeedbackActionToggleRotation", "target": "Box/Lid",
        "rotationOnEnabled": [-100, 0, 0], "useQuaternion": true, "tweenerTimeOnEnabled": 0.2, "tweenerTimeOnDisabled": 0.2},
        {"type": "FeedbackActionToggleScale", "target": "Box/Part", "scaleOnEnabled": [1.5, 1.5, 1.5],
         "isEnabledOnStart": true, "tweenerTimeOnEnabled": 0.2, "tweenerTimeOnDisabled": 0.2})",
                                 R"(, {"name": "Lid"})"));
    s.world.StepSeconds(0.3);
    EXPECT_EQ(s.Part("Box").LocalScale(), Vec3(1.5f)) << "enabled on start, by its tween";
    // The lid starts disabled and the part enabled, so this one trigger opens the lid and returns
    // the part to its normal scale.
    s.Trigger("Box");
    s.world.StepSeconds(0.3);
    // Rotations are compared as quaternions because one orientation can be written with several
    // sets of Euler angles. For unit quaternions, a dot product of 1 means that they are equal.
    EXPECT_NEAR(glm::dot(s.Find("Box/Lid").GetNode().LocalRotation(), platform::Euler(Vec3(-100, 0, 0))), 1.0f, 1e-4f);
    EXPECT_EQ(s.Part("Box").LocalScale(), Vec3(1.0f));
}

TEST(ToggleLogicLockerTest, LockedOnStartTheFirstTapUnlocksAndTheSecondLocks) {
    PropsScene s("," + PropJson("Chest", 0, R"(, {"type": "LogicLockerCollider", "targetCollider": "Chest/Lid"},
        {"type": "FeedbackActionToggleLogicLocker", "logicLockerCollider": "Chest", "lockedOnStart": true})",
                                 R"(, {"name": "Lid", "components": [{"type": "BoxCollider"}]})"));
    LogicLockerCollider& locker = s.Get<LogicLockerCollider>("Chest");
    // The lock is counted rather than held as a flag, so the toggle must add exactly one on start,
    // and take away and add back that same one.
    EXPECT_EQ(locker.numLocks(), 1);
    s.Trigger("Chest");
    EXPECT_EQ(locker.numLocks(), 0);
    s.Trigger("Chest");
    EXPECT_EQ(locker.numLocks(), 1);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
