/*
 * Checks how a Singleton finds its instance in the scene, how long it keeps it, and what it logs
 * when there is none. The cached instance outlives changes that would alter a new search, but not
 * the destruction of its object or a change of world.
 */
#include "core/singleton.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace Kestrova::Quennet {

class Keeper final : public KestrovaKit::Singleton<Keeper> {};

namespace {

constexpr const char* kMissing = "An instance of Kestrova::Quennet::Keeper is needed in the scene, but there is none.";

TEST(SingletonTest, FindsTheFirstActiveInstanceAndKeepsItUntilItIsDestroyed) {
    platform::testing::TestWorld world;
    platform::SceneObject& hidden = world.Spawn("Hidden");
    hidden.AddComponent<Keeper>();
    // Spawned first but inactive, so the first lookup passes over it and finds First.
    hidden.SetActive(false);
    platform::SceneObject& first = world.SpawnWith<Keeper>("First");
    platform::SceneObject& second = world.SpawnWith<Keeper>("Second");

    EXPECT_EQ(&Keeper::instance()->Object(), &first);
    // The cache holds even when a different instance would be found first now.
    hidden.SetActive(true);
    EXPECT_EQ(&Keeper::instance()->Object(), &first);

    world->Destroy(first);
    // Losing the cached object triggers a new search. Hidden is active by now and was created
    // before Second, so it wins.
    EXPECT_EQ(&Keeper::instance()->Object(), &hidden);
    world->Destroy(hidden);
    EXPECT_EQ(&Keeper::instance()->Object(), &second);
    EXPECT_FALSE(world.LogContains("is needed in the scene"));
}

TEST(SingletonTest, ReportsAMissingInstanceOnEveryLookup) {
    platform::testing::TestWorld world;
    EXPECT_FALSE(Keeper::instance());
    EXPECT_FALSE(Keeper::instance());
    // A failed lookup is not remembered: two lookups search twice and log twice, and that is also
    // why a later instance can be found.
    EXPECT_EQ(world.LogSink().Count(kMissing), 2);
    EXPECT_EQ(world.LogSink().CountLevel(platform::LogLevel::Error), 2);

    // Created later, it is found by the next lookup: nothing registers itself.
    platform::SceneObject& late = world.SpawnWith<Keeper>("Late");
    EXPECT_EQ(&Keeper::instance()->Object(), &late);
}

TEST(SingletonTest, ANewWorldStartsWithAnEmptyCache) {
    {
        // The inner scope ends the old world before the new one is created, leaving only the cache
        // to carry anything over.
        platform::testing::TestWorld world;
        world.SpawnWith<Keeper>("Old");
        ASSERT_TRUE(Keeper::instance());
    }
    platform::testing::TestWorld world;
    platform::SceneObject& fresh = world.SpawnWith<Keeper>("Fresh");
    EXPECT_EQ(&Keeper::instance()->Object(), &fresh);
}

}  // namespace
}  // namespace Kestrova::Quennet
