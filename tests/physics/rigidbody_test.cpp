// Bodies moving through the fixed steps: pulls, throws, rest and sleep, flags.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

constexpr int kSurfaceLayer = 14;

// The box is 1 unit thick and centred half a unit under top, so its upper face lies exactly at
// that height.
SceneObject& SpawnFloor(TestWorld& world, float top = 0.0f) {
    SceneObject& floor = world.Spawn("Floor", {0.0f, top - 0.5f, 0.0f});
    floor.SetLayer(kSurfaceLayer);
    floor.AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    return floor;
}

// At the default size a box centred at y 0.25 just touches a floor whose top is 0, which is why
// the tests start or expect resting boxes there.
SceneObject& SpawnBox(TestWorld& world, Vec3 position, float size = 0.5f) {
    SceneObject& box = world.Spawn("Box", position);
    box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>()->SetSize(Vec3(size));
    return box;
}

TEST(RigidbodyTest, AVelocityPullFollowsATargetMovingAcrossTheFloor) {
    TestWorld world;
    SpawnFloor(world);
    SceneObject& box = SpawnBox(world, {0.0f, 0.25f, 0.0f});
    Ref<Rigidbody> body = box.GetComponent<Rigidbody>();
    // Gravity would add downward speed on top of every velocity written below, so the box would
    // hang under its target.
    body->SetUseGravity(false);
    // The drag pull: every step the body gets (target - position) * 20 as its velocity.
    Vec3 target{0.0f, 1.0f, 0.0f};
    float worstGap = 0.0f;
    for (int step = 0; step < 150; ++step) {
        target.x = 0.02f * static_cast<float>(step);
        // With a 0.02 s step a gain of 20 covers 0.4 of the gap per step. The target moves 0.02
        // per step, so the gap settles near 0.05 before a step and 0.03 after it, where it is
        // measured.
        body->SetVelocity((target - box.GetNode().Position()) * 20.0f);
        world.Step();
        // The first steps are left out because the box starts 0.75 below the target; at 0.6 of the
        // gap kept per step, that is gone by step 20.
        if (step > 20) worstGap = std::max(worstGap, glm::length(target - box.GetNode().Position()));
    }
    // Moving 1 unit/s, the pull lags by about speed / 20 and never falls behind.
    EXPECT_LT(worstGap, 0.1f);
    EXPECT_NEAR(box.GetNode().Position().x, target.x, 0.1f);
    EXPECT_FALSE(body->IsKinematic());
}

TEST(RigidbodyTest, AThrownBodyLandsOnTheSurfaceAndComesToAnExactStop) {
    TestWorld world;
    SpawnFloor(world);
    SceneObject& box = SpawnBox(world, {0.0f, 3.0f, 0.0f});
    Ref<Rigidbody> body = box.GetComponent<Rigidbody>();
    body->SetVelocity({2.0f, 2.0f, 0.0f});
    world.Step(250);  // five seconds
    const Vec3 rest = box.GetNode().Position();
    // A loose lower bound: how far the box slides or tumbles after landing depends on contact, but
    // the throw must have carried it sideways.
    EXPECT_GT(rest.x, 1.0f);
    EXPECT_NEAR(rest.y, 0.25f, 0.05f);  // on top of the floor, not through it
    EXPECT_TRUE(body->IsSleeping());
    // Exact equality is intended here: a sleeping body has to report zero velocity, not a small
    // remainder.
    EXPECT_EQ(body->Velocity(), Vec3(0.0f));
    EXPECT_EQ(body->AngularVelocity(), Vec3(0.0f));
    // Further steps must not shift a sleeping body at all, so the position is compared without
    // tolerance.
    world.Step(20);
    EXPECT_EQ(box.GetNode().Position(), rest);
}

TEST(RigidbodyTest, AnImpulseMovesASleepingBody) {
    TestWorld world;
    SpawnFloor(world);
    SceneObject& box = SpawnBox(world, {0.0f, 0.25f, 0.0f});
    Ref<Rigidbody> body = box.GetComponent<Rigidbody>();
    world.Step(100);
    // The rest of the test means nothing if the body is still awake, so it stops here.
    ASSERT_TRUE(body->IsSleeping());
    body->AddForce({0.0f, 5.0f, 0.0f}, ForceMode::Impulse);
    // Checked before the next step: the impulse itself wakes the body.
    EXPECT_FALSE(body->IsSleeping());
    world.Step();
    // Rising from 0.25 past 0.3 in one 0.02 s step takes more than 2.5 units/s upward, so the
    // whole impulse must act in that step.
    EXPECT_GT(box.GetNode().Position().y, 0.3f);
}

TEST(RigidbodyTest, ForceModesScaleWithMassAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;  // after one step from rest, force 10 along +X
    };
    // Mass 2 separates the modes: Impulse gives 10 / 2 = 5 and Force 10 / 2 * 0.02 = 0.1, while
    // VelocityChange gives 10 and Acceleration 10 * 0.02 = 0.2, both ignoring mass.
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f, 5.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
    };
    for (const Case& c : cases) {
        TestWorld world;
        SceneObject& box = SpawnBox(world, {0.0f, 10.0f, 0.0f});
        Ref<Rigidbody> body = box.GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(c.mass);
        world.Step();  // in the simulation
        body->AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        world.Step();
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
    }
}

TEST(RigidbodyTest, AKinematicBodyFollowsItsNodeAndPushesDynamicBodies) {
    TestWorld world;
    SceneObject& pusher = SpawnBox(world, {-2.0f, 0.5f, 0.0f}, 1.0f);
    pusher.GetComponent<Rigidbody>()->SetKinematic(true);
    SceneObject& box = SpawnBox(world, {0.0f, 0.5f, 0.0f}, 0.5f);
    box.GetComponent<Rigidbody>()->SetUseGravity(false);
    for (int i = 0; i < 60; ++i) {
        // The node is moved before the step, so that step carries the kinematic body to the new
        // place and into the box.
        pusher.GetNode().SetPosition(pusher.GetNode().Position() + Vec3(0.05f, 0.0f, 0.0f));
        world.Step();
    }
    // 60 moves of 0.05 add 3 to the start at -2. The pusher's front face then stands at 1.5, so a
    // box pushed ahead has its centre beyond that.
    EXPECT_NEAR(pusher.GetNode().Position().x, 1.0f, 1e-4f);  // never moved by the simulation
    EXPECT_GT(box.GetNode().Position().x, 1.5f);             // pushed ahead of it
}

TEST(RigidbodyTest, GravityOffAndFrozenAxesHoldTheBody) {
    TestWorld world;
    SceneObject& floating = SpawnBox(world, {0.0f, 5.0f, 0.0f});
    floating.GetComponent<Rigidbody>()->SetUseGravity(false);
    SceneObject& rail = SpawnBox(world, {3.0f, 5.0f, 0.0f});
    // Gravity stays on for this body, so only the frozen Y axis keeps it at height 5 while X
    // remains free.
    rail.GetComponent<Rigidbody>()->SetConstraints(kFreezePositionY | kFreezeRotation);
    rail.GetComponent<Rigidbody>()->SetVelocity({1.0f, 0.0f, 0.0f});
    world.Step(50);
    EXPECT_FLOAT_EQ(floating.GetNode().Position().y, 5.0f);
    EXPECT_FLOAT_EQ(rail.GetNode().Position().y, 5.0f);
    // 50 steps of 0.02 s at 1 unit/s carry it from 3 to 4.
    EXPECT_NEAR(rail.GetNode().Position().x, 4.0f, 0.05f);
}

TEST(RigidbodyTest, ANodeWriteTeleportsTheBody) {
    TestWorld world;
    SceneObject& box = SpawnBox(world, {0.0f, 5.0f, 0.0f});
    world.Step(5);
    box.GetNode().SetPosition({10.0f, 20.0f, 0.0f});
    world.Step();
    EXPECT_NEAR(box.GetNode().Position().x, 10.0f, 1e-4f);
    // Gravity still acts during the step after the write, so y gets a wider tolerance than x.
    EXPECT_NEAR(box.GetNode().Position().y, 20.0f, 0.1f);
}

TEST(RigidbodyTest, ABodysOneColliderMovingOffCentreAndASecondOneJoiningShapeItAsBefore) {
    TestWorld world;
    SpawnFloor(world);
    SceneObject& cart = world.Spawn("Cart", {0.0f, 0.25f, 0.0f});
    cart.AddComponent<Rigidbody>();
    // The cart has no collider of its own; the child's collider gives its body a shape.
    SceneObject& wheel = world.SpawnChild(cart, "Wheel");
    wheel.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    world.Step(30);
    ASSERT_NEAR(cart.GetNode().Position().y, 0.25f, 0.02f);

    // Off centre, on a raised floor edge: the body rests on its one collider where that now is.
    wheel.GetNode().SetLocalPosition({0.0f, 1.0f, 0.0f});
    // The wheel now sits at 1.25 and falls 1 unit to the floor, taking the cart from 0.25 to
    // -0.75. The cart can sink below the floor because nothing at its own position collides.
    world.Step(60);
    EXPECT_NEAR(wheel.GetNode().Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(cart.GetNode().Position().y, -0.75f, 0.02f) << "the cart hangs below its wheel";

    // With the cart at -0.75, a local height of 1 puts this box at 0.25, already level with the
    // first wheel.
    SceneObject& second = world.SpawnChild(cart, "Second", {2.0f, 1.0f, 0.0f});
    second.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    world.Step(60);
    EXPECT_NEAR(second.GetNode().Position().y, 0.25f, 0.02f) << "it rests on both wheels";
    EXPECT_NEAR(cart.GetNode().Position().y, -0.75f, 0.02f);
    RaycastHit hit;
    // The ray comes down at x 2, clear of the first wheel at x 0. The hit must name the child's
    // collider but the cart's body.
    ASSERT_TRUE(Physics::Of(world.GetWorld()).Raycast({.origin = {2.0f, 5.0f, 0.0f}, .direction = {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider->Object().Name(), "Second");
    EXPECT_EQ(hit.rigidbody, cart.GetComponent<Rigidbody>());
    EXPECT_EQ(second.GetComponent<BoxCollider>()->AttachedRigidbody(), cart.GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace platform
