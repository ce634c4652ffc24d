// The shipped play room template: it loads cleanly, starts with its stored toys in place, and the
// nearer of the two baskets takes the apple.
#include <gtest/gtest.h>

#include "interaction/storage_room.h"
#include "platform/data/scene_data.h"

namespace Kestrova::Quennet::testing {
namespace {

TEST(PlayroomTest, TheRoomLoadsWithoutDataIssuesAndItsToysStartStored) {
    PlayRoom room(R"(, {"template": "templates/playroom.json"})");
    const platform::DataIssues& issues = platform::SceneData::Of(room.world.GetWorld())->Issues();
    for (const auto& issue : issues.All()) ADD_FAILURE() << issue.Text();
    EXPECT_EQ(StorageOf(room, "Playroom/Shelf").numInteractablesStored(), 3);
    EXPECT_EQ(StorageOf(room, "Playroom/ToyBox").numInteractablesStored(), 1);
    EXPECT_TRUE(room.Find("Playroom/ToyBox/Area").GetComponent<platform::Collider>()->Enabled())
        << "the toy box holds a crate, so its touch area is unlocked";
    EXPECT_FALSE(room.world.LogContains("Can't Store"));
}

TEST(PlayroomTest, TheNearerBasketTakesTheAppleThatBothWant) {
    PlayRoom room(R"(, {"template": "templates/playroom.json"})");
    room.world.Step(30);
    DragOverAndDrop(room, "Playroom/Props/Apple");
    EXPECT_EQ(StorageOf(room, "Playroom/BasketNear").numInteractablesStored(), 1);
    EXPECT_EQ(StorageOf(room, "Playroom/BasketFar").numInteractablesStored(), 0);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
