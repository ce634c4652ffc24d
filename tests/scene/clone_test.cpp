// Copying hierarchies: object templates instantiated into a scene.
#include "platform/scene/clone.h"

#include <gtest/gtest.h>

#include "support/lifecycle_probe.h"
#include "support/test_world.h"

namespace {

using platform::CloneObject;
using platform::Component;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using platform::testing::TestWorld;

// Clones objects with their components and children, then checks what the copy has of its own and
// what it still shares with the source. The car component holds one Ref into its own hierarchy and
// one out of it; the fixture installs a remapper that redirects the first to the copy's wheel
// before Awake runs. Two further components own heap values and must be left out of copies, one
// recognised by its type and the other marked by hand.
class Wheel : public Component {
public:
    float radius = 0.5f;
};

class Car : public Component {
public:
    // Records what the Ref resolves to at this moment, so the test can tell whether remapping came
    // before Awake or after it.
    void Awake() override { wheelSeenInAwake = frontWheel.Get(); }
    Ref<Wheel> frontWheel;
    Ref<SceneObject> outside;
    int seats = 2;
    Wheel* wheelSeenInAwake = nullptr;
};

class Unique : public Component {
public:
    // Makes the class itself impossible to copy, which the type traits can see without help.
    std::unique_ptr<int> owned;
};

void RemapCar(Component& copy, const platform::CloneMap& map) {
    // Tests stand in for the data layer's remapper, which knows every registered class's Refs.
    if (auto* car = dynamic_cast<Car*>(&copy)) {
        map.Remap(car->frontWheel);
        map.Remap(car->outside);
    }
}

// The remapper is shared by the whole process, so it is set for each test and cleared afterwards;
// otherwise it would stay in force for whatever runs next.
struct CloneTest : ::testing::Test {
    CloneTest() { platform::SetCloneRefRemapper(&RemapCar); }
    ~CloneTest() override { platform::SetCloneRefRemapper(nullptr); }
    platform::testing::Trace trace;  // before the world: its shutdown calls record into it
    TestWorld world{{.installServices = false}};
};

TEST_F(CloneTest, CopiesTheHierarchyWithSettingsAndRemapsRefsInsideItBeforeAwake) {
    auto& garage = world.Spawn("Garage");
    auto& source = world.Spawn("Car", {1.0f, 0.0f, 0.0f});
    source.SetTag("Vehicle");
    source.SetLayer(5);
    auto& wheelObject = world.SpawnChild(source, "Wheel", {0.0f, -0.5f, 1.0f});
    auto wheel = wheelObject.AddComponent<Wheel>();
    wheel->radius = 0.75f;
    auto& hidden = world.SpawnChild(source, "Spare");
    // An inactive child must be copied too, and stay inactive in the copy.
    hidden.SetActive(false);
    auto car = source.AddComponent<Car>();
    car->frontWheel = wheel;
    car->outside = garage.GetRef();
    car->seats = 4;

    SceneObject& copy = CloneObject(source, nullptr, false);

    EXPECT_NE(&copy, &source);
    EXPECT_EQ(copy.Name(), "Car");
    EXPECT_EQ(copy.Tag(), "Vehicle");
    EXPECT_EQ(copy.Layer(), 5);
    auto copiedCar = copy.GetComponent<Car>();
    ASSERT_TRUE(copiedCar);
    EXPECT_NE(copiedCar, car);
    EXPECT_EQ(copiedCar->seats, 4);
    auto copiedWheel = copy.GetComponentInChildren<Wheel>();
    ASSERT_TRUE(copiedWheel);
    EXPECT_FLOAT_EQ(copiedWheel->radius, 0.75f);
    EXPECT_EQ(copiedCar->frontWheel, copiedWheel);   // inside the copy: remapped
    EXPECT_EQ(copiedCar->outside, garage.GetRef());  // outside it: unchanged
    EXPECT_EQ(copiedCar->wheelSeenInAwake, copiedWheel.Get());
    EXPECT_FALSE(copy.GetNode().FindChild("Spare")->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(copy.GetNode().FindChild("Wheel")->LocalPosition().z, 1.0f);
}

TEST_F(CloneTest, UnderAParentKeepsTheWorldPoseOrTheLocalValues) {
    auto& parent = world.Spawn("Parent", {0.0f, 10.0f, 0.0f});
    parent.GetNode().SetLocalScale(Vec3(2.0f));
    auto& source = world.Spawn("Source", {1.0f, 0.0f, 0.0f});

    // To stay at world (1, 0, 0) with scale 1 under this parent, the copy needs local position
    // (0.5, -5, 0) and scale 0.5.
    SceneObject& kept = CloneObject(source, &parent.GetNode(), true);
    // Keeps local (1, 0, 0), which the parent's scale of 2 and height of 10 turn into world (2,
    // 10, 0).
    SceneObject& local = CloneObject(source, &parent.GetNode(), false);

    EXPECT_EQ(kept.GetNode().Parent(), &parent.GetNode());
    EXPECT_NEAR(kept.GetNode().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(kept.GetNode().Position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(kept.GetNode().LossyScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(local.GetNode().Position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(local.GetNode().Position().y, 10.0f, 1e-5f);
}

TEST_F(CloneTest, SkipsComponentsThatCannotBeCopiedWithAWarning) {
    auto& source = world.Spawn("Source");
    source.AddComponent<Unique>();
    source.AddComponent<Wheel>();
    // One component that cannot be copied does not stop the clone: the wheel after it still
    // arrives.
    SceneObject& copy = CloneObject(source, nullptr, false);
    EXPECT_FALSE(copy.GetComponent<Unique>());
    EXPECT_TRUE(copy.GetComponent<Wheel>());
    EXPECT_TRUE(world.LogContains("cannot be copied"));
}

TEST_F(CloneTest, ACopyRunsItsOwnLifecycle) {
    auto& source = world.Spawn("Source");
    platform::testing::AddProbe(source, trace, "P");
    // Gets the source's own Awake and Start over with, so that after the clear those two can only
    // come from the copy.
    world.Step();
    trace.Clear();
    // The copy has the probe's settings, trace included, and starts from the beginning.
    CloneObject(source, nullptr, false);
    world.Step();
    EXPECT_EQ(trace.Count("P.Awake"), 1);
    EXPECT_EQ(trace.Count("P.Start"), 1);
    // One update from the source and one from the copy, which starts and updates within the same
    // step.
    EXPECT_EQ(trace.Count("P.Update"), 2);
}

}  // namespace

namespace {

class HoldsOwners : public platform::Component {
public:
    std::vector<std::unique_ptr<int>> owned;  // looks copyable to the type traits, is not
};

}  // namespace

// A vector declares a copy constructor whatever it holds, so the traits say yes and the error
// would appear only when the copying code is compiled. This specialisation must come before the
// first use that needs the answer, and outside the unnamed namespace.
template <>
struct platform::ComponentCopyable<HoldsOwners> : std::false_type {};

namespace {

TEST_F(CloneTest, AClassMarkedNotCopyableStillAddsAndIsLeftOutOfCopies) {
    auto& source = world.Spawn("Source");
    // Adding must compile for such a class as well, so building this line is part of the test.
    source.AddComponent<HoldsOwners>();
    EXPECT_FALSE(CloneObject(source, nullptr, false).GetComponent<HoldsOwners>());
}

}  // namespace
