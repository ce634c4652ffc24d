// Touch reactions that switch something on only while an interactable is held.
#include "interaction/toggle_touch_reactions.h"

#include <gtest/gtest.h>

#include "interaction/play_room.h"

namespace Kestrova::Quennet::testing {
namespace {

// The four reactions sit on one object to show that they work side by side. Three switch their
// target on for the hold, while the collider reaction works the other way round and disables the
// bumper.
TEST(ToggleTouchReactionsTest, ObjectsParticlesCollidersAndKinematicFollowTheHold) {
    PlayRoom room("," + InteractableJson("Wand", {0, 0.5f, 0},
                                         R"(, {"type": "ShowObjectOnTouchEvent", "objectToShow": "Wand/Glow"},
                                             {"type": "ShowParticlesOnTouchEvent", "particles": "Wand/Sparks"},
                                             {"type": "ToggleColliderOnTouchEvent", "target": "Wand/Bumper"},
                                             {"type": "ToggleKinematicOnTouchEvent", "kinematicOnTouchStart": true})",
                                         R"(, {"name": "Glow"}, {"name": "Sparks", "components": [{"type": "ParticleSystem", "looping": true}]},
                                             {"name": "Bumper", "components": [{"type": "SphereCollider", "isTrigger": true}]})"));
    SceneObject& glow = room.Find("Wand/Glow");
    platform::ParticleSystem& sparks = *room.Find("Wand/Sparks").GetComponent<platform::ParticleSystem>();
    platform::Collider& bumper = *room.Find("Wand/Bumper").GetComponent<platform::Collider>();
    platform::Rigidbody& body = *room.Find("Wand").GetComponent<platform::Rigidbody>();
    // The fields are in the order used by the lists below: glow, sparks, bumper, kinematic.
    struct State {
        bool shown, emitting, bumperOn, kinematic;
    };
    // Reads the live objects on every call, so each check sees the state of that moment.
    const auto now = [&] { return State{glow.ActiveSelf(), sparks.IsEmitting(), bumper.Enabled(), body.IsKinematic()}; };
    // Compares field by field, so a failure names both the reaction and the moment.
    const auto expect = [&](State want, const char* when) {
        const State got = now();
        EXPECT_EQ(got.shown, want.shown) << when;
        EXPECT_EQ(got.emitting, want.emitting) << when;
        EXPECT_EQ(got.bumperOn, want.bumperOn) << when;
        EXPECT_EQ(got.kinematic, want.kinematic) << when;
    };
    // Glow is active in the data, so finding it hidden here shows that the reaction sets the idle
    // state before any touch.
    expect({false, false, true, false}, "before");
    room.BeginDrag("Wand");
    expect({true, true, false, true}, "held");
    room.finger.Release();
    // No step follows the release, so the states must already be back when it returns.
    expect({false, false, true, false}, "after the drop");
    // The state is read once the tap is over, so this shows that a press without a drag leaves
    // nothing switched.
    room.finger.Tap(room.ScreenOf("Wand"));
    expect({false, false, true, false}, "a tap changes nothing");
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
