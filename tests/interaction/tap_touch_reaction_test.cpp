// A toy's answer to a tap: squash and spring back, a sound, tap stars.
#include "interaction/tap_touch_reaction.h"

#include <gtest/gtest.h>

#include "interaction/play_room.h"

namespace Kestrova::Quennet::testing {
namespace {

// The settings are spliced in behind the target entry, so they must start with a comma.
std::string DuckRoom(const std::string& settings) {
    return "," + InteractableJson("Duck", {0, 0.5f, 0},
                                  R"(, {"type": "SquashOnTouchTap", "target": "Duck/View")" + settings + "}");
}

TEST(SquashOnTouchTapTest, ATapSquashesTheTargetAndSpringsItBackToItsOwnScaleWithASound) {
    PlayRoom room(DuckRoom(R"(, "clip": "sounds/props/squeakyToy.wav")"));
    SceneObject& view = room.Find("Duck/View");
    // A scale other than 1 tells a return to the target's own scale from a reset to 1.
    view.GetNode().SetLocalScale(Vec3(2.0f));
    room.finger.Tap(room.ScreenOf("Duck"));
    room.world.Step(1);
    const Vec3 squashed = view.GetNode().LocalScale();
    EXPECT_GT(squashed.x, 2.0f) << "wider";
    EXPECT_LT(squashed.y, 2.0f) << "lower";
    EXPECT_EQ(room.Plays("squeakyToy"), 1);
    room.world.StepSeconds(0.1);
    // The second tap comes 0.1 s after the first check, before the 0.6 s allowed for the spring
    // back. If it took a squashed scale as the one to return to, the height would end below 2.
    room.finger.Tap(room.ScreenOf("Duck"));
    room.world.StepSeconds(0.6);
    EXPECT_NEAR(view.GetNode().LocalScale().y, 2.0f, 1e-4f) << "back to the scale it had before the taps";
    EXPECT_EQ(room.Plays("squeakyToy"), 2);
}

TEST(SquashOnTouchTapTest, ADragIsNoTap) {
    PlayRoom room(DuckRoom(R"(, "clip": "sounds/props/squeakyToy.wav")"));
    room.BeginDrag("Duck");
    room.world.Step(3);
    room.finger.Release();
    room.world.Step(3);
    EXPECT_EQ(room.Plays("squeakyToy"), 0);
    // An exact comparison is right here, since a drag must leave the scale untouched.
    EXPECT_EQ(room.Find("Duck/View").GetNode().LocalScale(), Vec3(1.0f));
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
