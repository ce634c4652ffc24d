// The shipped play room: the template loads cleanly, starts with its stored toys in place, and the
// nearer of the two baskets takes the apple; in the shipped game, a child can store every storable
// in every storage that takes it and take it out again.
#include <gtest/gtest.h>

#include "interaction/shipped_play_scene.h"
#include "interaction/storage_listeners.h"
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


/// True when the storage's rules let it take the storable: a slot group of its size, and its type.
bool Fits(const ReceiverStorage& storage, const StorableProperty& storable) {
    const platform::Node* group = storage.Destination(storable.size);
    if (group == nullptr || group->ChildCount() == 0) return false;
    if (storage.storageType != StorableType::Generic && storage.storageType != storable.storableType) return false;
    return !storable.exclusive || storage.storageType == storable.storableType;
}

std::string NameOf(const platform::Component& c) { return c.Object().Name(); }

/// Takes the storable out of the storage it is in as a child would (through the storage's own touch
/// area when it has one, else by the object itself) and puts it down on a free spot.
void TakeOut(ShippedPlayScene& game, const StorableProperty& storable) {
    const ReceiverStorage& storage = *storable.receiverStorage;
    game.world.StepSeconds(0.2);
    if (!storage.touchDetector) game.Uncover(*storable.interactable());
    const Vec2 from = storage.touchDetector ? game.ScreenOf(storage.touchDetector->Bounds().Center())
                                            : game.TouchPointOf(*storable.interactable());
    game.Carry(from, game.FreeDropPoint());
}

/// Takes everything out of storage.
void Empty(ShippedPlayScene& game, const ReceiverStorage& storage) {
    for (int tries = 0; tries < 12 && storage.numInteractablesStored() > 0; ++tries) {
        for (const Ref<StorableProperty>& storable : game.All<StorableProperty>()) {
            if (storable->isStored() && storable->receiverStorage.Get() == &storage) {
                TakeOut(game, *storable);
                break;
            }
        }
    }
    ASSERT_EQ(storage.numInteractablesStored(), 0) << NameOf(storage) << " cannot be emptied";
}

/// Carries the storable from where it is and drops it over the storage.
void Store(ShippedPlayScene& game, const StorableProperty& storable, const ReceiverStorage& storage) {
    if (storable.isStored()) TakeOut(game, storable);
    game.world.StepSeconds(1.0);  // let it come to rest
    game.Uncover(*storable.interactable());
    const Vec2 over = game.HoldPointOver(*storage.Object().GetComponent<platform::Collider>());
    if (glm::distance(game.TouchPointOf(*storable.interactable()), over) < 60.0f) {
        // Resting just before the storage, where a finger holds it over the storage: too short a way
        // for a drag to begin. Put it down elsewhere first.
        game.Carry(game.TouchPointOf(*storable.interactable()), game.FreeDropPoint());
        game.world.StepSeconds(1.0);
    }
    game.Carry(game.TouchPointOf(*storable.interactable()), over);
}

TEST(ShippedPlayRoomTest, EveryStorableGoesIntoEveryStorageThatTakesItAndComesOutAgain) {
    ShippedPlayScene game;
    const std::vector<Ref<ReceiverStorage>> storages = game.All<ReceiverStorage>();
    const std::vector<Ref<StorableProperty>> storables = game.All<StorableProperty>();
    ASSERT_FALSE(storages.empty());
    int pairs = 0;
    for (const Ref<ReceiverStorage>& storage : storages) {
        Empty(game, *storage);
        for (const Ref<StorableProperty>& storable : storables) {
            if (!Fits(*storage, *storable)) continue;
            ++pairs;
            const std::string what = NameOf(*storable) + " in " + NameOf(*storage);
            Store(game, *storable, *storage);
            ASSERT_TRUE(storable->isStored()) << what << ": not stored";
            ASSERT_EQ(storable->receiverStorage.Get(), storage.Get()) << what;
            TakeOut(game, *storable);
            ASSERT_FALSE(storable->isStored()) << what << ": not taken out";
            EXPECT_TRUE(storable->GetNode().IsChildOf(game.Location().GetNode())) << what;
        }
    }
    // Every storable fits somewhere, so the room has nothing a child can never put away.
    for (const Ref<StorableProperty>& storable : storables) {
        EXPECT_TRUE(std::any_of(storages.begin(), storages.end(), [&](const Ref<ReceiverStorage>& s) { return Fits(*s, *storable); }))
            << NameOf(*storable) << " fits no storage";
    }
    EXPECT_GE(pairs, static_cast<int>(storables.size()));
}

TEST(ShippedPlayRoomTest, AStorageWithALockedTouchAreaIsLockedExactlyWhileEmpty) {
    ShippedPlayScene game;
    const std::vector<Ref<StorableProperty>> storables = game.All<StorableProperty>();
    int checked = 0;
    for (const Ref<ReceiverStorage>& storage : game.All<ReceiverStorage>()) {
        if (!storage->touchDetector || !storage->Object().GetComponent<AddLogicLockerOnStorageEvent>()) continue;
        ++checked;
        const platform::Collider& area = *storage->touchDetector;
        // Two things of one size that it takes.
        std::vector<Ref<StorableProperty>> two;
        for (const Ref<StorableProperty>& a : storables) {
            two.clear();
            for (const Ref<StorableProperty>& b : storables) {
                if (Fits(*storage, *b) && b->size == a->size) two.push_back(b);
            }
            if (two.size() >= 2) break;
        }
        ASSERT_GE(two.size(), 2u) << NameOf(*storage);
        Empty(game, *storage);
        EXPECT_FALSE(area.Enabled()) << "empty: locked";
        Store(game, *two[0], *storage);
        Store(game, *two[1], *storage);
        ASSERT_EQ(storage->numInteractablesStored(), 2) << NameOf(*storage);
        EXPECT_TRUE(area.Enabled()) << "two inside: open";
        game.world.StepSeconds(0.2);
        game.Carry(game.ScreenOf(area.Bounds().Center()), game.FreeDropPoint());
        ASSERT_EQ(storage->numInteractablesStored(), 1);
        EXPECT_TRUE(area.Enabled()) << "one still inside: open, or it is trapped";
        game.world.StepSeconds(0.2);
        game.Carry(game.ScreenOf(area.Bounds().Center()), game.FreeDropPoint());
        EXPECT_EQ(storage->numInteractablesStored(), 0);
        EXPECT_FALSE(area.Enabled()) << "empty again: locked";
    }
    EXPECT_GE(checked, 1);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
