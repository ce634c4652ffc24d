// The physics service: queries, contact and trigger events, layers, materials, determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace platform {
namespace {

using testing::TestWorld;

// Exercises the physics service in small worlds: helpers spawn static boxes and moving bodies,
// TestWorld steps the simulation, and the checks read positions, query hits, attachments or the
// counters of a ContactRecorder. Cases that simulate build their own world, so edits to layers or
// materials do not leak from one to the next. Contact events and falls need a step to show, while
// queries and SyncTransforms pick up changed nodes without one. A step lasts 0.02 s, so 50 steps
// are one second, and many expected positions follow from that.
constexpr int kReceiverLayer = 13;
constexpr int kSurfaceLayer = 14;

Physics& PhysicsOf(TestWorld& world) { return Physics::Of(world.GetWorld()); }

// Without a Rigidbody the collider is static and stays where its node is. The size is the full
// edge length, so the usual floor, 1 high and centred at y = -0.5, has its top at y = 0.
SceneObject& SpawnStaticBox(TestWorld& world, std::string name, Vec3 position, Vec3 size, int layer = 0) {
    SceneObject& object = world.Spawn(std::move(name), position);
    object.SetLayer(layer);
    object.AddComponent<BoxCollider>()->SetSize(size);
    return object;
}

// A cube rests with its centre half an edge above the floor, so the default size of 0.5 settles at
// y = 0.25, the height many checks below expect.
SceneObject& SpawnBody(TestWorld& world, std::string name, Vec3 position, float size = 0.5f) {
    SceneObject& object = world.Spawn(std::move(name), position);
    object.AddComponent<Rigidbody>();
    object.AddComponent<BoxCollider>()->SetSize(Vec3(size));
    return object;
}

/// Counts every contact and trigger call its object receives.
class ContactRecorder final : public Component {
public:
    void OnCollisionEnter(const Collision& c) override { Note(collisionEnter, c); }
    void OnCollisionStay(const Collision& c) override { Note(collisionStay, c); }
    void OnCollisionExit(const Collision& c) override { Note(collisionExit, c); }
    void OnTriggerEnter(const Collision& c) override { Note(triggerEnter, c); }
    void OnTriggerStay(const Collision& c) override { Note(triggerStay, c); }
    void OnTriggerExit(const Collision& c) override { Note(triggerExit, c); }
    void Start() override { started = true; }

    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int lastLayer = -1;
    // Begins true and can only turn false, so a single contact call that came before Start is
    // remembered to the end.
    bool startedBeforeFirstEvent = true;
    bool started = false;
    // A copy of the latest call's data, whichever of the six kinds it was; a test reading it has
    // to know which call came last.
    Collision last;

private:
    // All six callbacks go through here, so the check against Start and the record of the last
    // contact apply to contacts and triggers alike.
    void Note(int& counter, const Collision& c) {
        if (!started) startedBeforeFirstEvent = false;
        ++counter;
        lastLayer = c.layer;
        last = c;
    }
};

TEST(PhysicsTest, CombineModesPickTheHigherModeOfThePair) {
    struct Case {
        PhysicsCombine a, b;
        float expected;  // combining 0.2 and 0.6
    };
    // For 0.2 and 0.6, Average gives 0.4, Minimum 0.2, Multiply 0.12 and Maximum 0.6, so the
    // number alone shows which mode was used. In the mixed rows Minimum beats Average, Multiply
    // beats both Average and Minimum, and Maximum beats Minimum.
    const Case cases[] = {
        {PhysicsCombine::Average, PhysicsCombine::Average, 0.4f},
        {PhysicsCombine::Minimum, PhysicsCombine::Average, 0.2f},
        {PhysicsCombine::Average, PhysicsCombine::Multiply, 0.12f},
        {PhysicsCombine::Minimum, PhysicsCombine::Maximum, 0.6f},
        {PhysicsCombine::Multiply, PhysicsCombine::Minimum, 0.12f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CombineMaterialValue(0.2f, c.a, 0.6f, c.b), c.expected, 1e-6f);
        // The same pair in the other order must give the same value, as a contact has no fixed
        // first collider.
        EXPECT_NEAR(CombineMaterialValue(0.6f, c.b, 0.2f, c.a), c.expected, 1e-6f);
    }
}

TEST(PhysicsTest, CollidersNamingTheSameMaterialFileShareOneMaterial) {
    TestWorld world;
    Scene& scene = world.LoadSceneText(R"({"objects": [
        {"name": "A", "components": [{"type": "BoxCollider", "material": "physics/frictionless.json"}]},
        {"name": "B", "components": [{"type": "SphereCollider", "material": "physics/frictionless.json"}]},
        {"name": "C", "components": [{"type": "BoxCollider"}]}]})");
    const Ref<PhysicsMaterial> a = scene.FindRoot("A")->GetComponent<Collider>()->Material();
    const Ref<PhysicsMaterial> b = scene.FindRoot("B")->GetComponent<Collider>()->Material();
    ASSERT_TRUE(a);
    // Equal refs mean one shared material object, even between a box and a sphere; two materials
    // with equal values would not pass.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->DynamicFriction(), 0.0f);
    EXPECT_EQ(a->FrictionCombine(), PhysicsCombine::Minimum);
    EXPECT_EQ(scene.FindRoot("C")->GetComponent<Collider>()->Material(), PhysicsOf(world).DefaultMaterial());
}

TEST(PhysicsTest, AFrictionlessMaterialLetsABodySlideThatOtherwiseStops) {
    auto slide = [](bool frictionless) {
        TestWorld world;
        SpawnStaticBox(world, "Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, kSurfaceLayer);
        SceneObject& box = SpawnBody(world, "Box", {0.0f, 0.25f, 0.0f});
        // The box settles first, so the slide is measured from rest on the floor and not from a
        // landing.
        world.Step(10);
        if (frictionless) {
            // Minimum outranks Average, so a friction of 0 is not averaged back up by a floor in
            // that mode.
            Ref<PhysicsMaterial> ice = PhysicsOf(world).CreateMaterial(
                {.dynamicFriction = 0.0f, .staticFriction = 0.0f, .frictionCombine = PhysicsCombine::Minimum});
            box.GetComponent<BoxCollider>()->SetMaterial(ice);
        }
        box.GetComponent<Rigidbody>()->SetVelocity({3.0f, 0.0f, 0.0f});
        world.Step(50);
        return box.GetNode().Position().x;
    };
    EXPECT_LT(slide(false), 2.0f);
    // 50 steps are one second, so 3 units per second without friction cover 3 units.
    EXPECT_NEAR(slide(true), 3.0f, 0.1f);
}

TEST(PhysicsTest, ABouncyMaterialBouncesAndTheDefaultDoesNot) {
    auto peakAfterLanding = [](float bounciness) {
        TestWorld world;
        SceneObject& floor = SpawnStaticBox(world, "Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        SceneObject& ball = world.Spawn("Ball", {0.0f, 2.0f, 0.0f});
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<SphereCollider>()->SetRadius(0.25f);
        // Maximum keeps the ball's value from being lowered by the floor's. With a bounciness of 0
        // the floor's value would win if it were higher, so that run also shows that the default
        // material does not bounce.
        Ref<PhysicsMaterial> m = PhysicsOf(world).CreateMaterial(
            {.bounciness = bounciness, .bounceCombine = PhysicsCombine::Maximum});
        ball.GetComponent<SphereCollider>()->SetMaterial(m);
        (void)floor;
        float peak = 0.0f;
        bool landed = false;
        for (int i = 0; i < 150; ++i) {
            world.Step();
            const float y = ball.GetNode().Position().y;
            // The ball rests at its radius, 0.25, so below 0.3 it counts as landed. The peak is
            // taken only from then on; otherwise the starting height of 2 would be the highest
            // point in both runs.
            if (y < 0.3f) landed = true;
            if (landed) peak = std::max(peak, y);
        }
        return peak;
    };
    EXPECT_GT(peakAfterLanding(0.9f), 1.0f);
    EXPECT_LT(peakAfterLanding(0.0f), 0.35f);
}

TEST(PhysicsTest, SphereCastFindsTriggersOnItsLayerAndSkipsTheOthers) {
    TestWorld world;
    std::vector<SceneObject*> receivers;
    for (int i = 0; i < 4; ++i) {
        SceneObject& r = SpawnStaticBox(world, "Receiver" + std::to_string(i), {0.0f, 0.0f, 3.0f + 4.0f * static_cast<float>(i)},
                                        Vec3(1.0f), kReceiverLayer);
        // Receivers 0 and 2 are triggers, 1 and 3 are solid, and the cast has to return all four.
        r.GetComponent<BoxCollider>()->SetTrigger(i % 2 == 0);
        receivers.push_back(&r);
    }
    // One box is in the path but on another layer, the other is on the right layer but 3 units to
    // the side; neither may be counted.
    SpawnStaticBox(world, "Wall", {0.0f, 0.0f, 5.0f}, Vec3(1.0f), kSurfaceLayer);
    SpawnStaticBox(world, "Aside", {3.0f, 0.0f, 5.0f}, Vec3(1.0f), kReceiverLayer);
    world.Step();

    std::array<RaycastHit, 10> hits{};
    const PhysicsQuery query{.origin = {0.0f, 0.0f, -5.0f}, .direction = {0.0f, 0.0f, 1.0f}, .maxDistance = 20.0f,
                             .layerMask = 1u << kReceiverLayer};
    const int count = PhysicsOf(world).SphereCastAll(query, 0.2f, hits);
    ASSERT_EQ(count, 4);
    // The order of the hits is not relied on, and only the first count entries of the buffer were
    // filled, so the sort stops there.
    std::sort(hits.begin(), hits.begin() + count, [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(&hits[static_cast<std::size_t>(i)].collider->Object(), receivers[static_cast<std::size_t>(i)]);
        // The near face of receiver i is 7.5 + 4i from the origin, and the sphere's centre stops
        // one radius before it: 7.3 for the first and 19.3 for the last, still within the maximum
        // distance of 20.
        EXPECT_NEAR(hits[static_cast<std::size_t>(i)].distance, 7.5f + 4.0f * static_cast<float>(i) - 0.2f, 0.05f);
    }

    // A buffer smaller than the hits keeps the nearest ones.
    std::array<RaycastHit, 2> two{};
    ASSERT_EQ(PhysicsOf(world).SphereCastAll(query, 0.2f, two), 2);
    std::sort(two.begin(), two.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    EXPECT_EQ(&two[0].collider->Object(), receivers[0]);
    EXPECT_EQ(&two[1].collider->Object(), receivers[1]);
}

TEST(PhysicsTest, QueriesSeeNodesMovedSinceTheLastStep) {
    TestWorld world;
    SceneObject& target = SpawnStaticBox(world, "Target", {0.0f, 0.0f, 5.0f}, Vec3(1.0f));
    world.Step();
    // No step follows this move, so the query itself has to bring the collider to its node's new
    // place.
    target.GetNode().SetPosition({10.0f, 0.0f, 5.0f});
    RaycastHit hit;
    EXPECT_FALSE(PhysicsOf(world).Raycast({.origin = {0.0f, 0.0f, 0.0f}, .direction = {0.0f, 0.0f, 1.0f}}, hit));
    EXPECT_TRUE(PhysicsOf(world).Raycast({.origin = {10.0f, 0.0f, 0.0f}, .direction = {0.0f, 0.0f, 1.0f}}, hit));
    // The box is 1 deep and centred at z = 5, so its near face is at 4.5, and the normal points
    // back towards the ray.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST(PhysicsTest, ARayNeverReportsTheCastersOwnCollidersEvenFromInsideOne) {
    TestWorld world;
    SceneObject& vehicle = SpawnBody(world, "Vehicle", {0.0f, 0.0f, 0.0f}, 2.0f);
    vehicle.GetComponent<Rigidbody>()->SetKinematic(true);
    // The bumper is a child without a body of its own and covers z from 0.95 to 1.45, right in the
    // ray's path, so ignoring the vehicle has to include the colliders of its children.
    SceneObject& bumper = world.SpawnChild(vehicle, "Bumper", {0.0f, 0.0f, 1.2f});
    bumper.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    SceneObject& ahead = SpawnStaticBox(world, "Ahead", {0.0f, 0.0f, 4.0f}, Vec3(1.0f));
    world.Step();

    // The ray starts at the centre of the vehicle's own box, which reaches 1 unit each way.
    const PhysicsQuery query{.origin = vehicle.GetNode().Position(), .direction = {0.0f, 0.0f, 1.0f}, .maxDistance = 5.0f,
                             .ignore = &vehicle};
    RaycastHit hit;
    ASSERT_TRUE(PhysicsOf(world).Raycast(query, hit));
    EXPECT_EQ(&hit.collider->Object(), &ahead);
    std::array<RaycastHit, 4> all{};
    EXPECT_EQ(PhysicsOf(world).RaycastAll(query, all), 1);

    PhysicsQuery unfiltered = query;
    unfiltered.ignore = nullptr;
    // The bumper and the box ahead make two. The check is a lower bound, so it does not depend on
    // whether the box around the origin is reported too.
    EXPECT_GE(PhysicsOf(world).RaycastAll(unfiltered, all), 2) << "the bumper is seen without the ignore";
}

TEST(PhysicsTest, OverlapsFindCollidersInsideTheVolumeOnTheMask) {
    TestWorld world;
    SpawnStaticBox(world, "Near", {0.5f, 0.0f, 0.0f}, Vec3(0.5f));
    SpawnStaticBox(world, "Far", {5.0f, 0.0f, 0.0f}, Vec3(0.5f));
    SpawnStaticBox(world, "OtherLayer", {-0.5f, 0.0f, 0.0f}, Vec3(0.5f), kSurfaceLayer);
    std::array<Ref<Collider>, 8> out{};
    // Near and OtherLayer each begin 0.25 from the centre, one on either side, and Far only at
    // 4.75, so a radius of 1 finds two.
    EXPECT_EQ(PhysicsOf(world).OverlapSphere(Vec3(0.0f), 1.0f, kAllLayers, out), 2);
    // The mask holds layer 0 alone, which drops the box on the surface layer.
    EXPECT_EQ(PhysicsOf(world).OverlapSphere(Vec3(0.0f), 1.0f, 1u << 0, out), 1);
    EXPECT_EQ(out[0]->Object().Name(), "Near");
    EXPECT_EQ(PhysicsOf(world).OverlapBox({5.0f, 0.0f, 0.0f}, Vec3(0.2f), Quat(1, 0, 0, 0), kAllLayers, out), 1);
    EXPECT_EQ(out[0]->Object().Name(), "Far");
}

TEST(PhysicsTest, ABodyOnTheSurfaceHearsStayWhileAwakeAndTheContactLastsWhileItSleeps) {
    TestWorld world;
    SpawnStaticBox(world, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, kSurfaceLayer);
    SceneObject& box = SpawnBody(world, "Box", {0.0f, 0.5f, 0.0f});
    Ref<ContactRecorder> rec = box.AddComponent<ContactRecorder>();
    for (int i = 0; i < 50 && rec->collisionEnter == 0; ++i) world.Step();  // it lands
    // Taking the count at the landing keeps the next check independent of whether the landing step
    // also sent a stay.
    const int awakeStays = rec->collisionStay;
    world.Step(5);
    EXPECT_EQ(rec->collisionStay, awakeStays + 5) << "one stay per step while awake";
    // Four seconds without a push are enough for the box to fall asleep, which the sleep check
    // confirms before the silence is tested.
    world.Step(200);
    ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_EQ(rec->collisionEnter, 1);
    const int stays = rec->collisionStay;
    world.Step(10);
    EXPECT_EQ(rec->collisionStay, stays) << "nothing to tell while both sides rest";
    EXPECT_EQ(rec->collisionExit, 0) << "the contact lasts";
    // The impulse wakes the body, and the contact that lasted through its sleep goes on with a
    // stay in the very next step.
    box.GetComponent<Rigidbody>()->AddForce({0.0f, 0.0f, 1.0f}, ForceMode::Impulse);
    world.Step();
    EXPECT_EQ(rec->collisionStay, stays + 1) << "awake again: stays again, no second enter";
    EXPECT_EQ(rec->collisionEnter, 1);
    EXPECT_EQ(rec->lastLayer, kSurfaceLayer);
    EXPECT_EQ(rec->last.object->Name(), "Floor");
    // The floor has no body, so the rigidbody in the collision is empty while its object is still
    // named; handlers have to expect that.
    EXPECT_FALSE(rec->last.rigidbody);
    EXPECT_GT(rec->last.contactCount, 0);
    // The normal points from the other collider towards the one hearing the call, here up from the
    // floor into the box.
    EXPECT_NEAR(rec->last.normal.y, 1.0f, 1e-3f);
    EXPECT_TRUE(rec->startedBeforeFirstEvent);
}

TEST(PhysicsTest, DisablingACollidersEndsItsContactsWithOneExit) {
    TestWorld world;
    SceneObject& floor = SpawnStaticBox(world, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, kSurfaceLayer);
    Ref<ContactRecorder> floorRec = floor.AddComponent<ContactRecorder>();
    // Just 0.01 above its resting height, so the box touches down almost without a bounce and gets
    // a single enter.
    SceneObject& box = SpawnBody(world, "Box", {0.0f, 0.26f, 0.0f});
    Ref<ContactRecorder> rec = box.AddComponent<ContactRecorder>();
    world.Step(100);
    ASSERT_EQ(rec->collisionEnter, 1);
    EXPECT_EQ(floorRec->collisionEnter, 1) << "a static collider's own object hears its contacts";
    floor.GetComponent<BoxCollider>()->SetEnabled(false);
    world.Step();
    EXPECT_EQ(rec->collisionExit, 1);
    // More steps, with the floor still disabled, show that the exit is not sent again.
    world.Step(30);
    EXPECT_EQ(rec->collisionExit, 1);
    EXPECT_LT(box.GetNode().Position().y, 0.0f) << "the body woke and fell once its support went";
}

TEST(PhysicsTest, TriggerEnterComesOncePerEntryForTransformDrivenBodies) {
    // The same drive is made with a kinematic body and with a bare collider; moving the node
    // directly has to raise the same events in both.
    for (const bool withBody : {true, false}) {
        TestWorld world;
        SceneObject& marker = SpawnStaticBox(world, "Marker", {0.0f, 0.0f, 0.0f}, Vec3(1.0f));
        marker.GetComponent<BoxCollider>()->SetTrigger(true);
        SceneObject& car = world.Spawn("Car", {-5.0f, 0.0f, 0.0f});
        if (withBody) car.AddComponent<Rigidbody>()->SetKinematic(true);
        car.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
        Ref<ContactRecorder> rec = car.AddComponent<ContactRecorder>();
        // Drive through the marker twice, teleporting back in between.
        for (int lap = 0; lap < 2; ++lap) {
            car.GetNode().SetPosition({-5.0f, 0.0f, 0.0f});
            // 100 moves of 0.1 take the car from -5 to 5. With half sizes of 0.5 and 0.25 it
            // overlaps the marker while x is between about -0.75 and 0.75, some 15 steps a lap.
            // The jump back starts outside the marker and passes over it without an event, so two
            // laps give two enters and two exits.
            for (int i = 0; i < 100; ++i) {
                car.GetNode().SetPosition(car.GetNode().Position() + Vec3(0.1f, 0.0f, 0.0f));
                world.Step();
            }
        }
        EXPECT_EQ(rec->triggerEnter, 2) << "with body " << withBody;
        EXPECT_EQ(rec->triggerExit, 2) << "with body " << withBody;
        EXPECT_GT(rec->triggerStay, 10);
        EXPECT_EQ(rec->collisionEnter, 0);
        EXPECT_EQ(rec->last.object->Name(), "Marker");
    }
}

TEST(PhysicsTest, TheLayerMatrixDecidesWhatTouchesAtRunTime) {
    TestWorld world;
    // The pair is switched off before the ghost exists; the solid stays on layer 0 and shows that
    // the floor still holds other layers.
    PhysicsOf(world).Layers().SetCollides(9, kSurfaceLayer, false);
    SpawnStaticBox(world, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, kSurfaceLayer);
    SceneObject& ghost = SpawnBody(world, "Ghost", {0.0f, 0.5f, 0.0f});
    ghost.SetLayer(9);
    SceneObject& solid = SpawnBody(world, "Solid", {3.0f, 0.5f, 0.0f});
    world.Step(50);
    EXPECT_LT(ghost.GetNode().Position().y, -1.0f);
    EXPECT_NEAR(solid.GetNode().Position().y, 0.25f, 0.05f);
    // A layer that collides with nothing still answers queries.
    solid.SetLayer(8);
    PhysicsOf(world).Layers().SetCollides(8, 8, false);
    for (int l = 0; l < kLayerCount; ++l) PhysicsOf(world).Layers().SetCollides(8, l, false);
    // The solid has been resting and may be asleep, and a sleeping body would stay put; waking it
    // lets the edited matrix take effect.
    solid.GetComponent<Rigidbody>()->WakeUp();
    world.Step(50);
    EXPECT_LT(solid.GetNode().Position().y, -1.0f);
    RaycastHit hit;
    // The ray starts 5 above the fallen body and looks at layer 8 alone, so only the query mask
    // decides, not the emptied matrix row.
    EXPECT_TRUE(PhysicsOf(world).Raycast({.origin = solid.GetNode().Position() + Vec3(0, 5, 0),
                                          .direction = {0, -1, 0}, .layerMask = 1u << 8}, hit));
}

TEST(PhysicsTest, ChildCollidersBelongToTheNearestBody) {
    TestWorld world;
    SpawnStaticBox(world, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, kSurfaceLayer);
    SceneObject& parent = SpawnBody(world, "Parent", {0.0f, 1.0f, 0.0f});
    SceneObject& part = world.SpawnChild(parent, "Part", {1.0f, 0.0f, 0.0f});
    part.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    // The rider is a child of the parent in the scene but has a body of its own, so its collider
    // belongs to that body and it falls by itself.
    SceneObject& rider = world.SpawnChild(parent, "Rider", {-3.0f, 3.0f, 0.0f});
    rider.AddComponent<Rigidbody>();
    rider.AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    world.Step();
    EXPECT_EQ(part.GetComponent<BoxCollider>()->AttachedRigidbody(), parent.GetComponent<Rigidbody>());
    EXPECT_EQ(rider.GetComponent<BoxCollider>()->AttachedRigidbody(), rider.GetComponent<Rigidbody>());
    world.Step(150);
    // The parent rests on both boxes, level; the rider fell on its own.
    EXPECT_NEAR(parent.GetNode().Position().y, 0.25f, 0.05f);
    EXPECT_NEAR(part.GetNode().Position().y, 0.25f, 0.05f);
    EXPECT_NEAR(rider.GetNode().Position().y, 0.25f, 0.05f);
    // Three objects have colliders but only two have bodies; the part counts as a shape of the
    // parent's.
    EXPECT_EQ(PhysicsOf(world).SimulatedBodyCount(), 2);
}

TEST(PhysicsTest, CollidersFollowTheirNodesAndNewParentsAndSwitchFormsAtRunTime) {
    TestWorld world;
    SceneObject& cart = SpawnBody(world, "Cart", {0.0f, 5.0f, 0.0f});
    // Without gravity the cart keeps its height of 5, and the crate beside it stays inside the
    // probe.
    cart.GetComponent<Rigidbody>()->SetUseGravity(false);
    SceneObject& crate = world.SpawnChild(cart, "Crate", {2.0f, 0.0f, 0.0f});
    Ref<BoxCollider> crateBox = crate.AddComponent<BoxCollider>();
    Ref<ContactRecorder> rec = cart.AddComponent<ContactRecorder>();
    SceneObject& probe = SpawnStaticBox(world, "Probe", {2.0f, 5.0f, 0.0f}, Vec3(0.2f));
    probe.GetComponent<BoxCollider>()->SetTrigger(true);
    world.Step(2);
    EXPECT_EQ(crateBox->AttachedRigidbody(), cart.GetComponent<Rigidbody>());
    EXPECT_EQ(rec->triggerEnter, 1) << "the cart hears what its child collider touches";

    // Off the cart: the crate becomes a static collider of its own.
    crate.GetNode().SetParent(nullptr);
    world.Step(2);
    EXPECT_FALSE(crateBox->AttachedRigidbody());
    // The crate has not left the probe, but it is no longer the cart's collider, so the overlap
    // ends for the cart.
    EXPECT_EQ(rec->triggerExit, 1);
    // This recorder is added after the crate was taken off, so its counters tell only what the
    // crate hears as a static collider.
    Ref<ContactRecorder> crateRec = crate.AddComponent<ContactRecorder>();
    world.Step();
    EXPECT_EQ(crateRec->triggerExit, 0) << "still in the probe, though nothing moves (no calls while both rest)";
    // A nudge of 0.01 leaves the crate well inside the probe; it only makes the pair active again
    // so that a stay is sent.
    crate.GetNode().SetPosition(crate.GetNode().Position() + Vec3(0.01f, 0.0f, 0.0f));
    world.Step();
    EXPECT_GT(crateRec->triggerStay, 0) << "moving, it hears the overlap go on";

    // A static collider follows its node; a trigger flag switches without rebuilding anything.
    crate.GetNode().SetPosition({10.0f, 5.0f, 0.0f});
    world.Step();
    EXPECT_EQ(crateRec->triggerExit, 1);
    crateBox->SetTrigger(true);
    // The probe now follows the crate to its new place. Both are triggers by this time, and the
    // pair still gives an enter.
    probe.GetNode().SetPosition({10.0f, 5.0f, 0.0f});
    world.Step();
    EXPECT_EQ(crateRec->triggerEnter, 1);
    const WorldBounds bounds = crateBox->Bounds();
    EXPECT_NEAR(bounds.Center().x, 10.0f, 1e-3f);
    // No size was set on the crate, so this also pins the default edge length of 1.
    EXPECT_NEAR(bounds.Size().y, 1.0f, 0.05f);
}

TEST(PhysicsTest, ASyncLooksOnlyAtWhatChangedSinceTheLastOne) {
    TestWorld world;
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 300; ++i) {
        boxes.push_back(&SpawnStaticBox(world, "Box", {static_cast<float>(i % 20) * 2.0f, 0.0f, static_cast<float>(i / 20) * 2.0f},
                                        Vec3(1.0f), kSurfaceLayer));
    }
    SceneObject& shelf = world.Spawn("Shelf", {0.0f, 5.0f, 0.0f});
    for (int i = 0; i < 3; ++i) world.SpawnChild(shelf, "Board").AddComponent<BoxCollider>();
    SceneObject& unrelated = world.Spawn("Lamp");
    // The first steps take in all the new colliders, so the counts below begin with nothing
    // pending.
    world.Step(2);
    Physics& physics = PhysicsOf(world);
    // Each call syncs and returns the number of entries that sync looked at. It also uses up the
    // pending changes, so the counts below do not add up from one check to the next.
    const auto work = [&] {
        physics.SyncTransforms();
        return physics.SyncedEntryCount();
    };
    EXPECT_EQ(work(), 0) << "nothing changed";
    unrelated.SetActive(false);
    EXPECT_EQ(work(), 0) << "a deactivation that concerns no collider";
    boxes[5]->GetNode().SetPosition({0.0f, 9.0f, 9.0f});
    EXPECT_EQ(work(), 1) << "one collider's node moved";
    boxes[7]->SetActive(false);
    EXPECT_EQ(work(), 1) << "one collider's object deactivated";
    boxes[9]->SetLayer(kReceiverLayer);
    EXPECT_EQ(work(), 1) << "one collider's layer";
    // The shelf has no collider itself; its three boards are the entries counted, and the box that
    // becomes its parent is not.
    shelf.GetNode().SetParent(&boxes[11]->GetNode());
    EXPECT_EQ(work(), 3) << "the colliders below a re-parented object";
    RaycastHit hit;
    // The ray goes straight down at x = 0, z = 9, where only the moved box stands, since the grid
    // has its rows at even z.
    EXPECT_TRUE(physics.Raycast({.origin = {0.0f, 15.0f, 9.0f}, .direction = {0, -1, 0}}, hit));
    EXPECT_EQ(hit.collider->Object().Name(), "Box") << "the moved box is where its node is";
}

TEST(PhysicsTest, ABodyAddedAboveAColliderTakesItInAndGivesItBackWhenGone) {
    TestWorld world;
    SpawnStaticBox(world, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, kSurfaceLayer);
    SceneObject& cart = world.Spawn("Cart", {0.0f, 3.0f, 0.0f});
    Ref<BoxCollider> crate = world.SpawnChild(cart, "Crate").AddComponent<BoxCollider>();
    world.Step();
    EXPECT_FALSE(crate->AttachedRigidbody());

    // The collider was there first, as a static one, so adding a body above it has to move it over
    // to that body.
    Ref<Rigidbody> body = cart.AddComponent<Rigidbody>();
    world.Step(60);
    EXPECT_EQ(crate->AttachedRigidbody(), body);
    // The crate sits at the cart's origin with an edge of 1, so the cart comes to rest at half of
    // that.
    EXPECT_NEAR(cart.GetNode().Position().y, 0.5f, 0.05f) << "the cart fell onto the floor on its crate";

    // Only the body component is destroyed; the cart and its crate stay, and the crate becomes
    // static again.
    world->Destroy(*body);
    world.Step();
    EXPECT_FALSE(crate->AttachedRigidbody());
    EXPECT_EQ(PhysicsOf(world).SimulatedBodyCount(), 0);

    // The layer matrix edited at run time: the new pairs take effect without any other change.
    SceneObject& ball = SpawnBody(world, "Ball", {4.0f, 0.5f, 0.0f});
    world.Step(60);
    ASSERT_NEAR(ball.GetNode().Position().y, 0.25f, 0.05f);
    PhysicsOf(world).Layers().SetCollides(0, kSurfaceLayer, false);
    // After 60 steps the ball may be asleep on the floor, and the edited matrix would not make it
    // fall until it wakes.
    ball.GetComponent<Rigidbody>()->WakeUp();
    world.Step(30);
    EXPECT_LT(ball.GetNode().Position().y, -0.5f);
}

TEST(PhysicsTest, TheSameSceneRunsTheSameTwice) {
    auto run = [] {
        TestWorld world;
        SpawnStaticBox(world, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, kSurfaceLayer);
        SpawnStaticBox(world, "Ramp", {0.0f, 0.5f, 0.0f}, {4.0f, 0.2f, 4.0f}, kSurfaceLayer)
            .GetNode()
            .SetEulerAngles({0.0f, 0.0f, 20.0f});
        std::vector<SceneObject*> bodies;
        for (int i = 0; i < 30; ++i) {
            const float f = static_cast<float>(i);
            // Start positions and angles are computed from the index and not drawn at random, so
            // both runs begin exactly alike.
            SceneObject& b = SpawnBody(world, "B", {std::sin(f) * 1.5f, 2.0f + f * 0.6f, std::cos(f * 1.3f)}, 0.4f);
            b.GetNode().SetEulerAngles({f * 17.0f, f * 31.0f, 0.0f});
            bodies.push_back(&b);
        }
        world.Step(200);
        std::uint64_t hash = 1469598103934665603ull;
        for (SceneObject* b : bodies) {
            const Vec3 p = b->GetNode().Position();
            const Quat q = b->GetNode().Rotation();
            const float values[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
            for (const float v : values) {
                std::uint32_t bits;
                // The raw bits are hashed, with no tolerance, so a difference in the last digit of
                // one coordinate changes the result.
                std::memcpy(&bits, &v, sizeof bits);
                // Multiplying after each step makes the order count: the same poses reached by
                // different bodies would give another hash.
                hash = (hash ^ bits) * 1099511628211ull;
            }
        }
        return hash;
    };
    // The two runs are compared with each other and not with a stored value, so the test asks for
    // repeatability within one build, not for equal results on different machines.
    EXPECT_EQ(run(), run());
}

TEST(PhysicsTest, DestroyedCollidersLeaveTheSimulationAndEndTheirContacts) {
    TestWorld world;
    SceneObject& floor = SpawnStaticBox(world, "Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, kSurfaceLayer);
    SceneObject& box = SpawnBody(world, "Box", {0.0f, 0.26f, 0.0f});
    Ref<ContactRecorder> rec = box.AddComponent<ContactRecorder>();
    // The box drops only 0.01, so ten steps are enough for the contact to begin before the floor
    // is destroyed.
    world.Step(10);
    world->Destroy(floor);
    world.Step();
    // The exit comes although the other side no longer exists, so a handler cannot count on
    // finding a living floor.
    EXPECT_EQ(rec->collisionExit, 1);
    world->Destroy(box);
    world.Step(3);
    EXPECT_EQ(PhysicsOf(world).SimulatedBodyCount(), 0);
}

}  // namespace
}  // namespace platform
