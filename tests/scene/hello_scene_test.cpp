// The engine in one page: make an object, give it behaviour, run frames, look at the result.
#include <gtest/gtest.h>

#include "support/test_world.h"

namespace {

using platform::Component;
using platform::Vec3;

// A component moves its object along +X at a speed, once per frame.
class Mover : public Component {
public:
    void Update() override {
        Node& node = GetNode();
        node.SetPosition(node.Position() +
                         Vec3(speed * GetWorld().Time().DeltaSeconds(), 0.0f, 0.0f));
    }
    float speed = 1.0f;  // units per second
    using Node = platform::Node;
};

TEST(HelloSceneTest, AComponentMovesItsObjectFrameByFrame) {
    platform::testing::TestWorld world;  // 20 ms frames, every engine service, a recording log

    auto& cup = world.Spawn("Cup", {0.0f, 1.0f, 0.0f});
    auto mover = cup.AddComponent<Mover>();
    mover->speed = 2.0f;

    world.Step(50);  // one second

    EXPECT_NEAR(cup.GetNode().Position().x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cup.GetNode().Position().y, 1.0f);

    world->Destroy(cup);
    EXPECT_FALSE(mover);  // a Ref tests false as soon as its target is destroyed
    world.Step();
    EXPECT_EQ(world.GetScene().Roots().size(), 0u);
}

}  // namespace
