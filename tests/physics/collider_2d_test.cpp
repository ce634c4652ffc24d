// Flat colliders hit by rays through their objects' XY planes.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace platform {
namespace {

// Shoots rays along +z at a card and a nearer coin, and checks that Raycast2D reports the nearest
// enabled collider on the mask, or nothing.
TEST(Collider2DTest, RaysHitBoxesAndCirclesInTheirPlaneNearestFirst) {
    testing::TestWorld world;
    SceneObject& card = world.Spawn("Card", {0.0f, 0.0f, 5.0f});
    card.AddComponent<BoxCollider2D>()->SetSize({2.0f, 1.0f});
    SceneObject& coin = world.Spawn("Coin", {0.0f, 0.0f, 3.0f});
    coin.AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    coin.GetNode().SetLocalScale(Vec3(2.0f));  // radius 0.5 in world units
    Physics& physics = Physics::Of(world.GetWorld());

    struct Case {
        Vec3 origin;
        const char* expected;  // nullptr: no hit
    };
    // The card reaches 1.0 sideways and 0.5 up from its centre, the coin 0.5 all round. At x = 0.4
    // both are in the way and the coin wins by distance; at x = 0.6 the ray passes the coin and
    // meets the card; x = 1.1 and y = 0.6 miss both.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, "Coin"},
        {{0.4f, 0.0f, 0.0f}, "Coin"},
        {{0.6f, 0.0f, 0.0f}, "Card"},
        {{0.9f, 0.4f, 0.0f}, "Card"},
        {{1.1f, 0.0f, 0.0f}, nullptr},
        {{0.0f, 0.6f, 0.0f}, nullptr},
    };
    for (const Case& c : cases) {
        Raycast2DHit hit;
        const bool found = physics.Raycast2D(c.origin, {0.0f, 0.0f, 1.0f}, 100.0f, kAllLayers, hit);
        if (c.expected == nullptr) {
            EXPECT_FALSE(found) << c.origin.x << "," << c.origin.y;
        } else {
            ASSERT_TRUE(found) << c.origin.x << "," << c.origin.y;
            EXPECT_EQ(hit.collider->Object().Name(), c.expected);
        }
    }
    // A disabled collider no longer blocks the ray, so the same centre ray now reaches the card
    // behind.
    coin.GetComponent<CircleCollider2D>()->SetEnabled(false);
    Raycast2DHit hit;
    ASSERT_TRUE(physics.Raycast2D({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.collider->Object().Name(), "Card");
    // The mask holds layer 5 alone, and the card was never put on it.
    EXPECT_FALSE(physics.Raycast2D({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, 1u << 5, hit));
}

}  // namespace
}  // namespace platform
