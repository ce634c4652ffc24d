// Copies of objects built from scene data: the pools' and pedestrians' way of making more.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/scene/clone.h"
#include "platform/scene/scene.h"
#include "support/scene_text.h"
#include "support/test_world.h"

namespace clone_of_loaded_test {

/// A registered class with a reference into its own hierarchy and one outside it.
class Wheels final : public platform::Component {
public:
    static void Describe(platform::Schema<Wheels>& s) {
        // These names are the keys that kToyScene uses. Front and spares both lead to the Wheel
        // child, garage to another root, so a copy has to redirect the first two and keep the
        // third.
        s.Field("front", &Wheels::front, "a wheel below")
            .Field("garage", &Wheels::garage, "an object outside")
            .Field("spares", &Wheels::spares, "wheels below")
            .Field("count", &Wheels::count, "a number");
    }
    platform::Ref<platform::SceneObject> front;
    platform::Ref<platform::SceneObject> garage;
    // Holds nodes where front holds an object; the same "#wheel" in the scene text has to resolve
    // to either.
    std::vector<platform::Ref<platform::Node>> spares;
    // Differs from the 3 in the scene text, so a copy showing 3 took it from the toy and not from
    // this default.
    int count = 4;
};

}  // namespace clone_of_loaded_test

namespace platform {
namespace {

using clone_of_loaded_test::Wheels;
using testing::TestWorld;

// The toy is inactive, so a test decides when it wakes, and it has no gravity, so it stays at
// height 1 where the rays expect it. References use the "id" of an object, not its name.
constexpr const char* kToyScene = R"({"objects": [
    {"name": "Garage", "id": "garage"},
    {"name": "Toy", "active": false, "transform": {"position": [0, 1, 0]}, "components": [
        {"type": "Rigidbody", "mass": 2, "useGravity": false},
        {"type": "BoxCollider", "size": [1, 1, 1]},
        {"type": "AudioSource", "volume": 0.5, "playOnAwake": false},
        {"type": "Wheels", "front": "#wheel", "garage": "#garage", "spares": ["#wheel"], "count": 3}],
     "children": [{"name": "Wheel", "id": "wheel"}]}
]})";

struct CloneOfLoaded : ::testing::Test {
    TestWorld world;
    Scene* scene = nullptr;
    SceneObject* toy = nullptr;

    CloneOfLoaded() {
        SceneData& data = testing::SceneDataOf(world.GetWorld());
        // The type has to be registered before the scene is loaded, since the text names "Wheels"
        // and the loader must be able to create it.
        data.Components().Add<Wheels>("Wheels");
        scene = &world.LoadSceneText(kToyScene);
        toy = scene->FindRoot("Toy");
    }

    // A ray down through x = 0 from above the toy.
    Ref<Collider> HitAt(float x) {
        // The ray starts at height 5. The box is 1 wide around height 1, so it is hit between 0.5
        // and 1.5. A miss returns an empty reference, which compares as false.
        RaycastHit hit;
        const PhysicsQuery query{.origin = {x, 5.0f, 0.0f}, .direction = {0.0f, -1.0f, 0.0f}};
        return Physics::Of(world.GetWorld()).Raycast(query, hit) ? hit.collider : Ref<Collider>();
    }
};

TEST_F(CloneOfLoaded, ACopyHasEveryComponentWithItsSettingsAndItsOwnReferences) {
    ASSERT_NE(toy, nullptr);
    // Makes sure that the toy itself was read completely; otherwise a value lost in loading would
    // look like a fault in copying.
    EXPECT_EQ(testing::SceneDataOf(world.GetWorld()).Issues().Count(), 0u);
    SceneObject& copy = CloneObject(*toy, nullptr, false);
    copy.SetActive(true);

    ASSERT_EQ(copy.Components().size(), toy->Components().size());
    EXPECT_FLOAT_EQ(copy.GetComponent<Rigidbody>()->Mass(), 2.0f);
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->Size(), Vec3(1.0f));
    EXPECT_FLOAT_EQ(copy.GetComponent<AudioSource>()->Volume(), 0.5f);
    // Unlike the settings, the channel is an identity: the copy needs one of its own.
    EXPECT_NE(copy.GetComponent<AudioSource>()->ChannelId(), toy->GetComponent<AudioSource>()->ChannelId());
    Wheels* wheels = copy.GetComponent<Wheels>().Get();
    ASSERT_NE(wheels, nullptr);
    EXPECT_EQ(wheels->count, 3);
    // Has to be the Wheel below the copy. Pointing at the toy's Wheel would also be non-null, so
    // the check compares addresses.
    EXPECT_EQ(wheels->front.Get(), &copy.GetNode().Find("Wheel")->Object());
    ASSERT_EQ(wheels->spares.size(), 1u);
    EXPECT_EQ(wheels->spares[0].Get(), copy.GetNode().Find("Wheel"));
    EXPECT_EQ(wheels->garage.Get(), scene->FindRoot("Garage"));  // outside the copy: kept
    EXPECT_FALSE(world.LogContains("cannot be copied"));
}

TEST_F(CloneOfLoaded, ACopyIsSimulatedOnItsOwnAndDestroyingItLeavesTheOriginalAlone) {
    ASSERT_NE(toy, nullptr);
    toy->SetActive(true);
    world.Step();
    // The starting point for the rest of the test: the toy is in the simulation and the ray finds
    // it.
    ASSERT_EQ(HitAt(0.0f).Get(), toy->GetComponent<BoxCollider>().Get());

    // A copy that never woke (made under an inactive holder), destroyed: before, it took the
    // original's collider and body out of the simulation with it.
    SceneObject& holder = world.Spawn("Holder");
    // Switched off before the copy is made, so that the copy does not wake even though the toy is
    // active by now.
    holder.SetActive(false);
    SceneObject& unused = CloneObject(*toy, &holder.GetNode(), false);
    ASSERT_FALSE(unused.GetComponent<BoxCollider>()->Awoken());
    // Destroying the holder takes the unwoken copy below it along.
    world->Destroy(holder);
    world.Step();
    EXPECT_EQ(HitAt(0.0f).Get(), toy->GetComponent<BoxCollider>().Get());

    SceneObject& copy = CloneObject(*toy, nullptr, false);
    // Three units aside keeps the two boxes, each 1 wide, apart, so each ray can meet only one of
    // them.
    copy.GetNode().SetPosition({3.0f, 1.0f, 0.0f});
    world.Step();
    EXPECT_EQ(HitAt(3.0f).Get(), copy.GetComponent<BoxCollider>().Get());
    EXPECT_EQ(HitAt(0.0f).Get(), toy->GetComponent<BoxCollider>().Get());
    // Afterwards the place at 3 must be empty and the toy still be hit, which shows that exactly
    // one collider has left.
    world->Destroy(copy);
    world.Step();
    EXPECT_FALSE(HitAt(3.0f));
    EXPECT_EQ(HitAt(0.0f).Get(), toy->GetComponent<BoxCollider>().Get());
}

}  // namespace
}  // namespace platform
