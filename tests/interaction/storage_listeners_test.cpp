// Listeners of storage and storable events, and storing children on activation.
#include "interaction/storage_listeners.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "interaction/logic_locker_collider.h"
#include "interaction/storage_room.h"

namespace Kestrova::Quennet::testing {
namespace {

// Each case gives the two flags and then the lid collider's expected state at the start, after the
// store and after the release. A lock on awake alone starts disabled and is lifted while something
// is stored; a lock on stored alone does the reverse; with both flags the lid stays disabled
// throughout, even after the release.
TEST(StorageListenersTest, ALockerOnTheStorageFollowsStoresAndReleasesEitherWayRound) {
    struct Case {
        bool addLockOnStored;
        bool addLockOnAwake;
        bool enabledAtFirst, enabledStored, enabledReleased;
    };
    const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    for (const Case c : {Case{false, true, false, true, false}, Case{true, false, true, false, true},
                         Case{true, true, false, false, false}}) {
        const std::string locker = R"(, {"type": "AddLogicLockerOnStorageEvent", "logicLockerCollider": "Lid",
                                        "addLockOnStored": )" + flag(c.addLockOnStored) +
                                   R"(, "addLockOnAwake": )" + flag(c.addLockOnAwake) + "}";
        PlayRoom room(R"(, {"name": "Lid", "layer": 8, "components": [{"type": "BoxCollider"},
                            {"type": "LogicLockerCollider", "targetCollider": "Lid"}]},)" +
                      ShelfJson("Shelf", 2, "", locker) + "," + StorableJson("Block", {0, 0.5f, 0}, R"(, "size": "Small")"));
        // The lid lies outside the shelf and does not move with the block, so these references
        // serve the whole case.
        const platform::Collider& lid = *room.Find("Lid").GetComponent<platform::Collider>();
        const LogicLockerCollider& lock = *room.Find("Lid").GetComponent<LogicLockerCollider>();
        EXPECT_EQ(lid.Enabled(), c.enabledAtFirst) << c.addLockOnStored;
        DragOverAndDrop(room, "Block");
        ASSERT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), 1);
        EXPECT_EQ(lid.Enabled(), c.enabledStored) << c.addLockOnStored;
        room.world.StepSeconds(0.2);
        // Storing put the block under the first small slot, so it has to be picked up by its new
        // path.
        room.BeginDrag("Shelf/Small/S0/Block");
        // Checked while the finger still holds the block: the release counts from the start of the
        // drag, not from the drop.
        EXPECT_EQ(lid.Enabled(), c.enabledReleased) << c.addLockOnStored << " locks " << lock.numLocks();
        room.finger.Release();
    }
}

// The locker's text sets neither flag, so its defaults are at work. Kept names the shelf as its
// receiver and is stored from the start, which is why the lid begins enabled.
TEST(StorageListenersTest, TheDefaultLockerLocksOnlyWhenTheLastObjectLeaves) {
    PlayRoom room(R"(, {"name": "Lid", "layer": 8, "components": [{"type": "BoxCollider"},
                        {"type": "LogicLockerCollider", "targetCollider": "Lid"}]},)" +
                  ShelfJson("Shelf", 3, "", R"(, {"type": "AddLogicLockerOnStorageEvent", "logicLockerCollider": "Lid"})") +
                  "," + StorableJson("Kept", {0, 0.5f, 0}, R"(, "size": "Small", "receiverStorage": "Shelf")") + "," +
                  StorableJson("Block", {0, 0.5f, 0}, R"(, "size": "Small")"));
    const platform::Collider& lid = *room.Find("Lid").GetComponent<platform::Collider>();
    ASSERT_TRUE(lid.Enabled());
    DragOverAndDrop(room, "Block");
    ASSERT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), 2);
    room.world.StepSeconds(0.2);
    // Kept took S0 at the start, so the dropped block went to S1. Taking the block out first
    // leaves one object behind, which is the case where the lid must stay enabled.
    for (const char* path : {"Shelf/Small/S1/Block", "Shelf/Small/S0/Kept"}) {
        room.BeginDrag(path);
        // The object is carried away from the shelf before the drop; let go over it, it could be
        // stored again and the shelf would never become empty.
        room.finger.MoveTo({1150.0f, 300.0f}, 5);
        room.world.Step(10);
        room.finger.Release();
        // The expected state comes from the count: one object left after Block gives an enabled
        // lid, none left after Kept gives a disabled one.
        EXPECT_EQ(lid.Enabled(), StorageOf(room, "Shelf").numInteractablesStored() > 0) << path;
    }
    // The comparison in the loop would also hold if nothing ever left the shelf, so this pins the
    // end state to an empty shelf.
    EXPECT_FALSE(lid.Enabled());
}

/// The object text with "active": false.
std::string Inactive(std::string object) { return object.insert(1, R"("active": false, )"); }

// The shelf has three small slots and a medium one. One and Two take S0 and S1, then Big is
// refused, and Three stays in the pile although S2 is still free: the first refusal ends the pass
// instead of being skipped.
TEST(StorageListenersTest, StoreChildrenOnEnableStoresInChildOrderUntilTheFirstThatDoesNotFit) {
    PlayRoom room("," + ShelfJson("Shelf", 3) + R"(, {"name": "Pile", "active": false,
                    "components": [{"type": "StoreChildrenOnEnable", "storage": "Shelf"}], "children": [)" +
                  Inactive(StorableJson("One", {-2, 0.5f, -3}, R"(, "size": "Small")")) + "," +
                  Inactive(StorableJson("Two", {-1, 0.5f, -3}, R"(, "size": "Small")")) + "," +
                  Inactive(StorableJson("Big", {0, 0.5f, -3}, R"(, "size": "Medium")")) + "," +
                  Inactive(StorableJson("Three", {1, 0.5f, -3}, R"(, "size": "Small")")) + "]}");
    // The pile is inactive in the data, so nothing is stored until this call enables its
    // component.
    room.Find("Pile").SetActive(true);
    room.world.Step(1);
    EXPECT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), 2);
    EXPECT_TRUE(StorableOf(room, "Shelf/Small/S0/One").isStored());
    EXPECT_TRUE(StorableOf(room, "Shelf/Small/S1/Two").isStored());
    // The children are inactive in the data as well, so being stored must also have switched them
    // on.
    EXPECT_TRUE(room.Find("Shelf/Small/S1/Two").ActiveSelf());
    room.world.Step(2);
    EXPECT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), 2) << "their first frame does not store them again";
    const platform::Node& pile = room.Find("Pile").GetNode();
    // Two of the four children have moved to the shelf; the refused one and the one after it
    // remain, in their old order.
    ASSERT_EQ(pile.ChildCount(), 2u);
    EXPECT_EQ(pile.Child(0)->Object().Name(), "Big");
    EXPECT_EQ(pile.Child(1)->Object().Name(), "Three");
}

// Covers a pile that is active at load, where the storing happens as the scene starts, and one
// switched on later. In both, One is stored, Big is refused and Two is never tried, which leaves
// one object on the shelf and two in the pile.
TEST(StorageListenersTest, StoreChildrenOnEnableAlsoStoresChildrenThatAreActiveInTheData) {
    for (const bool pileActiveAtLoad : {true, false}) {
        PlayRoom room("," + ShelfJson("Shelf", 3) + R"(, {"name": "Pile", "active": )" + (pileActiveAtLoad ? "true" : "false") +
                      R"(, "components": [{"type": "StoreChildrenOnEnable", "storage": "Shelf"}], "children": [)" +
                      StorableJson("One", {-2, 0.5f, -3}, R"(, "size": "Small")") + "," +
                      StorableJson("Big", {0, 0.5f, -3}, R"(, "size": "Medium")") + "," +
                      StorableJson("Two", {1, 0.5f, -3}, R"(, "size": "Small")") + "]}");
        if (!pileActiveAtLoad) room.Find("Pile").SetActive(true);
        room.world.Step(2);
        EXPECT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), 1) << pileActiveAtLoad;
        EXPECT_NE(room.scene->FindByPath("Shelf/Small/S0/One"), nullptr) << pileActiveAtLoad;
        EXPECT_EQ(room.Find("Pile").GetNode().ChildCount(), 2u) << "stops at the first that does not fit; " << pileActiveAtLoad;
        // Reaching a child that does not fit is an expected end of the pass, so it must not leave
        // this message in the log.
        EXPECT_FALSE(room.world.LogContains("Can't Store")) << pileActiveAtLoad;
        // Further frames must neither store One a second time nor go on to Two.
        room.world.Step(5);
        EXPECT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), 1) << pileActiveAtLoad;
    }
}

// The book is on the shelf from the start through its receiver setting. That first store must play
// no clip, while the later pick-up and drop each play theirs once.
TEST(StorageListenersTest, SoundsAndViewsFollowStoringAndReleasingButTheStartIsSilent) {
    PlayRoom room("," +
                  ShelfJson("Shelf", 2, "",
                            R"(, {"type": "PlaySoundOnStorageEvent", "onStoredClip": "sounds/coinDrop.wav",
                                  "onReleasedClip": "sounds/slime.wav"})") +
                  "," +
                  InteractableJson("Book", {0, 0.5f, 0},
                                   R"(, {"type": "StorableProperty", "size": "Small", "receiverStorage": "Shelf"},
                                       {"type": "SwitchViewOnStorableEvent", "viewOnStored": "Book/Closed", "viewOnReleased": "Book/Open"})",
                                   R"(, {"name": "Closed"}, {"name": "Open", "active": false})"));
    // Takes the path anew on each call because the book's parent changes: the slot while it is
    // stored, Room while it is held.
    const auto views = [&](const char* path) {
        return std::make_pair(room.Find(std::string(path) + "/Closed").ActiveSelf(),
                              room.Find(std::string(path) + "/Open").ActiveSelf());
    };
    EXPECT_EQ(room.Plays("coinDrop"), 0) << "stored at start: silent";
    EXPECT_EQ(views("Shelf/Small/S0/Book"), std::make_pair(true, false));

    room.BeginDrag("Shelf/Small/S0/Book");
    EXPECT_EQ(room.Plays("slime"), 1);
    EXPECT_EQ(views("Room/Book"), std::make_pair(false, true));
    // A move of a few pixels gives the drag some events while the book stays over the shelf, so
    // the drop stores it again.
    room.finger.MoveTo(room.finger.Position() + Vec2(5.0f, 5.0f), 4);
    room.finger.Release();
    // The count is one and not two because the store at the start made no sound.
    EXPECT_EQ(room.Plays("coinDrop"), 1);
    EXPECT_EQ(views("Shelf/Small/S0/Book"), std::make_pair(true, false));
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
