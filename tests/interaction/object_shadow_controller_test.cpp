// The blob shadow of an interactable resting on a surface.
#include "interaction/object_shadow_controller.h"

#include <gtest/gtest.h>

#include "interaction/play_room.h"
#include "platform/math/euler.h"
#include "platform/physics/rigidbody.h"

namespace Kestrova::Quennet::testing {
namespace {

/// A ball with a shadow above a table whose top is at y = 0 and whose node is nodeOffset above the
/// ball's resting height (0.5).
std::string ShadowRoom(float nodeOffset) {
    // The node offset is cancelled inside the collider: with nodeOffset 0.2 the node sits at 0.7
    // and the box centre at -1.2 from it, so the box centre is at -0.5 and its top at 0. The ball
    // therefore rests at the same height in every case, and only the table's node height changes.
    const std::string table = R"(, {"name": "Table", "layer": 14, "transform": {"position": [0, )" +
                              std::to_string(0.5f + nodeOffset) + R"(, 0]}, "components": [{"type": "BoxCollider",
                              "size": [10, 1, 10], "center": [0, )" + std::to_string(-1.0f - nodeOffset) + R"(, 0]}]})";
    // The 1-unit box starts at 0.52, so its underside is 0.02 above the table and it has to settle
    // before a shadow is checked.
    return table + "," +
           InteractableJson("Ball", {0, 0.52f, 0},
                            R"(, {"type": "ObjectShadowController", "shadowTransform": "Ball/Shadow", "shadowScale": [2, 1, 2]})",
                            R"(, {"name": "Shadow"})");
}

TEST(ObjectShadowControllerTest, AShadowShowsOnlyOnASurfaceLevelWithTheObject) {
    struct Case {
        float nodeOffset;
        bool shows;
    };
    // Offsets on both sides of zero are tried, so a check that looked only for a node too high, or
    // only too low, would fail.
    for (const Case c : {Case{0.0f, true}, Case{0.2f, false}, Case{-0.2f, false}}) {
        PlayRoom room(ShadowRoom(c.nodeOffset));
        room.world.Step(30);
        const ObjectShadowController& shadow = *room.Find("Ball").GetComponent<ObjectShadowController>();
        EXPECT_EQ(shadow.isShowingShadow(), c.shows) << c.nodeOffset;
        EXPECT_EQ(room.Find("Ball/Shadow").ActiveSelf(), c.shows) << c.nodeOffset;
        if (c.shows) {
            // The scale is read only after a further 0.3 seconds, by which time x must have
            // reached the 2 given in shadowScale.
            room.world.StepSeconds(0.3);
            EXPECT_NEAR(room.Find("Ball/Shadow").GetNode().LocalScale().x, 2.0f, 1e-4f);
        }
    }
}

TEST(ObjectShadowControllerTest, PickingTheObjectUpHidesTheShadowAtOnceAndItReturnsAfterTheDrop) {
    PlayRoom room(ShadowRoom(0.0f));
    room.world.Step(30);
    SceneObject& shadow = room.Find("Ball/Shadow");
    ASSERT_TRUE(shadow.ActiveSelf());
    room.BeginDrag("Ball");
    EXPECT_FALSE(shadow.ActiveSelf());
    // Hiding also puts the scale at 0.4 on every axis, not the shown scale of 2, 1, 2.
    EXPECT_EQ(shadow.GetNode().LocalScale(), Vec3(0.4f));
    room.world.Step(10);
    EXPECT_FALSE(shadow.ActiveSelf()) << "never while held";
    room.finger.Release();
    room.world.Step(60);
    EXPECT_TRUE(shadow.ActiveSelf());
}

TEST(ObjectShadowControllerTest, TheShownShadowLiesFlatOnTheSurfaceUnderTheObjectAndGoesWhenItFallsOff) {
    PlayRoom room(ShadowRoom(0.0f));
    room.world.Step(30);
    SceneObject& shadow = room.Find("Ball/Shadow");
    ASSERT_TRUE(shadow.ActiveSelf());
    platform::Node& ball = room.Find("Ball").GetNode();
    // This is the resting height of the ball's node, about 0.5, which equals the table node's
    // height at offset 0; the collider top is at 0.
    const float surface = ball.Position().y;
    // A kinematic body is not pulled by gravity, so the ball stays exactly where the next line
    // puts it.
    room.Find("Ball").GetComponent<platform::Rigidbody>()->SetKinematic(true);
    ball.SetPositionAndRotation({0.7f, surface + 0.05f, -0.3f}, platform::Euler(80.0f, 0.0f, 35.0f));
    room.world.Step(1);
    const Vec3 at = shadow.GetNode().Position();
    EXPECT_NEAR(at.x, 0.7f, 1e-4f) << "under the object";
    EXPECT_NEAR(at.z, -0.3f, 1e-4f);
    EXPECT_NEAR(at.y, surface + ObjectShadowController::kLift, 1e-3f) << "on the surface, not on the object";
    EXPECT_NEAR(glm::dot(shadow.GetNode().Up(), Vec3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-4f) << "flat, however the ball turns";

    // Only the height changes here, so the shadow has to go because of the drop and not because of
    // a sideways move.
    ball.SetPosition({0.7f, surface - 1.0f, -0.3f});
    room.world.Step(1);
    EXPECT_FALSE(shadow.ActiveSelf()) << "no shadow left hanging where the object was";
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
