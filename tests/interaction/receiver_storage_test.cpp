// Storages: storing by drop and at start, sizes and types, release by dragging, touch areas, glow.
#include "interaction/receiver_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interaction/storage_room.h"
#include "platform/math/euler.h"

namespace Kestrova::Quennet::testing {
namespace {

// Compares whole strings, so the caller gives the full clip path ("sounds/OnDrag.wav"), while
// Plays is asked with a bare clip name such as "coinDrop".
bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// One drop is followed from hover to rest. The count, order, physics flags and sound are checked
// straight after the release with no world step between, so they must change inside the drop
// itself; just the pose is given time.
TEST(ReceiverStorageTest, ADroppedStorableSnapsIntoTheFirstFreeSlotWithItsStoredPose) {
    PlayRoom room("," + ShelfJson("Shelf", 2, R"(, "onStoredInteractableClip": "sounds/coinDrop.wav")") + "," +
                  StorableJson("Block", {0, 0.5f, 0}, R"(, "size": "Small", "positionOnStored": [0, 0.25, 0],
                                                          "scaleOnStored": [0.5, 0.5, 0.5])"));
    Interactable& block = room.InteractableOf("Block");
    ReceiverStorage& shelf = StorageOf(room, "Shelf");
    room.BeginDrag("Block");
    // The block starts in front of the shelf, so a move of a few pixels is enough to start
    // hovering and still release over it.
    room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 5.0f), 4);
    EXPECT_TRUE(room.Find("Shelf/Glow").ActiveSelf()) << "glows while an acceptable object hovers";
    room.finger.Release();

    // The path is itself a check: it names the block as a child of slot S0, which holds only once
    // the drop has moved it there from the scene root.
    const StorableProperty& storable = StorableOf(room, "Shelf/Small/S0/Block");
    EXPECT_TRUE(storable.isStored());
    EXPECT_EQ(storable.orderInReceiver, 0);
    EXPECT_EQ(shelf.numInteractablesStored(), 1);
    EXPECT_EQ(shelf.storedInteractableSize(), StorableSize::Small);
    EXPECT_FALSE(room.Find("Shelf/Glow").ActiveSelf());
    EXPECT_TRUE(block.interactableRigidbody()->IsKinematic());
    EXPECT_FALSE(block.surfaceCollider()->Enabled());
    EXPECT_FALSE(block.betweenInteractablesCollider()->Enabled());
    EXPECT_TRUE(block.isBusy()) << "busy during the 0.1-second transition";
    EXPECT_EQ(room.Plays("coinDrop"), 1);
    // 0.15 seconds is just past the 0.1-second transition, so the pose read below is the final one
    // and not a point on the way.
    room.world.StepSeconds(0.15);
    EXPECT_FALSE(block.isBusy());
    // The stored position belongs to the object's own node, relative to its slot, while the stored
    // scale goes to the view's node. Scaling is therefore looked for on the view.
    EXPECT_NEAR(glm::distance(block.GetNode().LocalPosition(), Vec3(0, 0.25f, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(block.view()->GetNode().LocalScale().x, 0.5f, 1e-4f);
}

// The rule has two parts. A Generic storage takes other types too, but a typed one takes just its
// own; and an exclusive storable needs a storage of exactly its type, so even a Generic one
// refuses it.
TEST(ReceiverStorageTest, StorageTypesAndExclusiveStorablesDecideWhatIsTaken) {
    struct Case {
        const char* storageType;
        const char* storableType;
        bool exclusive;
        bool taken;
    };
    // Book into Generic flips from refused to taken when exclusive is dropped. Generic into
    // Luggage is refused although not exclusive: Generic is a wildcard on the storage's side, not
    // on the storable's.
    const Case cases[] = {
        {"Generic", "Book", true, false}, {"Generic", "Book", false, true}, {"Luggage", "Generic", false, false},
        {"Book", "Book", true, true},     {"Generic", "Generic", false, true},
    };
    for (const Case& c : cases) {
        // Each case builds its own room, so a block stored in one case cannot fill a slot or fix
        // the size in the next. The settings begin with a comma because they are spliced in after
        // other JSON members.
        PlayRoom room("," + ShelfJson("Shelf", 2, std::string(R"(, "storageType": ")") + c.storageType + "\"") + "," +
                      StorableJson("Block", {0, 0.5f, 0},
                                   std::string(R"(, "size": "Small", "storableType": ")") + c.storableType +
                                       R"(", "exclusive": )" + (c.exclusive ? "true" : "false")));
        DragOverAndDrop(room, "Block");
        EXPECT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), c.taken ? 1 : 0)
            << c.storageType << " / " << c.storableType << (c.exclusive ? " exclusive" : "");
    }
}

// The size is fixed by what is inside, not by which slots are free. The same crate is tried twice
// against the same free slot M0: refused while two small things are stored, taken once both are
// out.
TEST(ReceiverStorageTest, AStorageHoldsOneSizeUntilItIsEmptyAgain) {
    PlayRoom room("," + ShelfJson("Shelf", 3) + "," +
                  StorableJson("A", {-1, 0.5f, -2}, R"(, "size": "Small", "receiverStorage": "Shelf")") + "," +
                  StorableJson("B", {1, 0.5f, -2}, R"(, "size": "Small", "receiverStorage": "Shelf")") + "," +
                  StorableJson("Crate", {0, 0.5f, 0}, R"(, "size": "Medium")"));
    ReceiverStorage& shelf = StorageOf(room, "Shelf");
    ASSERT_EQ(shelf.numInteractablesStored(), 2);
    SceneObject& crate = room.Find("Crate");
    DragOverAndDrop(room, "Crate");
    EXPECT_FALSE(crate.GetComponent<StorableProperty>()->isStored()) << "small things inside: no medium, though its slot is free";

    // Both small ones taken out by dragging them (the crate moved out of the way, the small ones
    // dropped far to the side): the storage is empty and takes the medium one.
    crate.GetNode().SetPosition({-6, 0.5f, 0});
    room.world.Step(2);
    for (const char* path : {"Shelf/Small/S1/B", "Shelf/Small/S0/A"}) {
        // The object is looked up before the drag, because beginning the drag takes it out of its
        // slot and the path then no longer leads to it. The check that follows shows that release
        // happens at the start of the drag, not at the drop.
        SceneObject& stored = room.Find(path);
        room.BeginDrag(path);
        EXPECT_FALSE(stored.GetComponent<StorableProperty>()->isStored()) << path;
        // The release must be well away from the shelf, or the small thing would be stored again
        // and keep the size at Small.
        room.finger.MoveTo({1100.0f, 300.0f}, 5);
        // The dragged object trails the finger, so these steps let it arrive at the side before it
        // is let go.
        room.world.Step(20);
        room.finger.Release();
    }
    EXPECT_EQ(shelf.numInteractablesStored(), 0);
    // Going back to Null when the last object leaves is what opens the shelf to another size; if
    // Small stayed behind, the crate below would be refused again.
    EXPECT_EQ(shelf.storedInteractableSize(), StorableSize::Null);
    room.world.Step(30);
    crate.GetNode().SetPosition({0, 0.5f, 0});
    room.world.Step(2);
    DragOverAndDrop(room, "Crate");
    EXPECT_TRUE(crate.GetComponent<StorableProperty>()->isStored());
    EXPECT_EQ(crate.GetNode().Parent(), &room.Find("Shelf/Medium/M0").GetNode());
    EXPECT_EQ(shelf.storedInteractableSize(), StorableSize::Medium);
}

// Storing at start differs from a drop in three ways: no clip, no busy transition, and, with
// hasStoredPositionOnStart, the scene pose kept in place of positionOnStored. That last exception
// is used up by the first store.
TEST(ReceiverStorageTest, ObjectsStoredAtStartAreSilentAndTakeTheirPoseAtOnceOrKeepTheScenePoseOnce) {
    PlayRoom room("," + ShelfJson("Shelf", 2, R"(, "onStoredInteractableClip": "sounds/coinDrop.wav")") + "," +
                  StorableJson("Posed", {0, 0.5f, 0}, R"(, "size": "Small", "receiverStorage": "Shelf",
                                                         "positionOnStored": [0, 0.3, 0])") +
                  "," +
                  StorableJson("Placed", {0.9f, 0.7f, 3.1f}, R"(, "size": "Small", "receiverStorage": "Shelf",
                                                                  "positionOnStored": [0, 0.3, 0], "hasStoredPositionOnStart": true)"));
    EXPECT_EQ(room.Plays("coinDrop"), 0);
    SceneObject& posed = room.Find("Shelf/Small/S0/Posed");
    // Compared exactly and without waiting, since a store at start puts the object at its stored
    // position with no transition.
    EXPECT_EQ(posed.GetNode().LocalPosition(), Vec3(0, 0.3f, 0));
    EXPECT_FALSE(posed.GetComponent<Interactable>()->isBusy());
    SceneObject& placed = room.Find("Shelf/Small/S1/Placed");
    // World position, not local: the object has become a child of slot S1, yet must still stand
    // where the scene put it.
    EXPECT_NEAR(glm::distance(placed.GetNode().Position(), Vec3(0.9f, 0.7f, 3.1f)), 0.0f, 1e-4f);
    // The flag has to be cleared here, or the drop further down would keep the pose of the moment
    // instead of taking positionOnStored.
    EXPECT_FALSE(placed.GetComponent<StorableProperty>()->hasStoredPositionOnStart);

    // Taken out and put back, it takes the stored pose.
    room.BeginDrag("Shelf/Small/S1/Placed");
    // The small move keeps the object over the shelf. Its own slot S1 became free when the drag
    // began and S0 is still held by Posed, so there is room for it to go back.
    room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 5.0f), 4);
    room.finger.Release();
    room.world.StepSeconds(0.2);
    const StorableProperty& storable = *placed.GetComponent<StorableProperty>();
    ASSERT_TRUE(storable.isStored());
    EXPECT_NEAR(glm::distance(placed.GetNode().LocalPosition(), Vec3(0, 0.3f, 0)), 0.0f, 1e-4f);
}

// The finger presses the storage's area, not an object, and the storage hands over the object from
// the highest filled slot: Second from S1, then First from S0, then nothing. The drag carries on
// with the object handed over.
TEST(ReceiverStorageTest, ATouchAreaGivesOutTheLastFilledSlotFirstTwoUnitsNearerTheCamera) {
    PlayRoom room("," +
                  ShelfJson("Box", 2, R"(, "touchDetector": "Box/Area", "positionDeltaOnRelease": [0, 0.5, 0])", "",
                            R"(, {"name": "Area", "layer": 8, "transform": {"position": [0, 0, -0.8]},
                                  "components": [{"type": "BoxCollider", "size": [4, 4, 0.2], "isTrigger": true},
                                                 {"type": "StorageTouchDetector"}]})") +
                  "," + StorableJson("First", {0, 0, 0}, R"(, "size": "Small", "receiverStorage": "Box")") + "," +
                  StorableJson("Second", {0, 0, 0}, R"(, "size": "Small", "receiverStorage": "Box")"));
    ReceiverStorage& box = StorageOf(room, "Box");
    SceneObject& second = room.Find("Box/Small/S1/Second");
    // While stored here, the objects' own touch detectors are switched off, so a press goes to the
    // area and the order of release stays with the storage.
    EXPECT_FALSE(room.Find("Box/Small/S0/First/TouchDetector").ActiveSelf());
    EXPECT_FALSE(second.GetNode().Find("TouchDetector")->Object().ActiveSelf());
    // Read before the drag, which moves the object away from this position at once.
    const Vec3 storedAt = second.GetNode().Position();
    // Must equal the position of the room's camera, because the expected release point is measured
    // along the line towards it.
    const Vec3 camera(0, 2, -10);

    room.BeginDrag("Box/Area");
    Interactable& taken = *second.GetComponent<Interactable>();
    EXPECT_TRUE(taken.isDragging()) << "the finger goes on with the released object";
    EXPECT_FALSE(second.GetComponent<StorableProperty>()->isStored());
    EXPECT_EQ(box.numInteractablesStored(), 1);
    // A released object becomes a child of the location, so it no longer moves with the box or
    // counts as the content of a slot.
    EXPECT_EQ(second.GetNode().Parent(), &room.Find("Room").GetNode());
    // Two units from the stored position towards the camera, then positionDeltaOnRelease on top.
    // For example, an object stored at (0, 2, 0) has the direction (0, 0, -1) to the camera, so it
    // would come out at (0, 2.5, -2).
    const Vec3 expected = storedAt + glm::normalize(camera - storedAt) * 2.0f + Vec3(0, 0.5f, 0);
    EXPECT_NEAR(glm::distance(second.GetNode().Position(), expected), 0.0f, 1e-3f);
    EXPECT_TRUE(Has(room.PlayingEffects(), "sounds/OnDrag.wav"));
    // Dropped far to the side, so it does not go back into the box.
    room.finger.MoveTo({1100.0f, 300.0f}, 10);
    room.world.Step(20);
    // Projected back to the screen, the object must be within 3 pixels of the finger's x, which
    // shows that the release offset does not stay as a lag in the drag.
    const Vec3 seen = room.Camera().WorldToScreenPoint(second.GetNode().Position());
    EXPECT_NEAR(seen.x, 1100.0f, 3.0f);
    room.finger.Release();

    // The other one comes out next; then the empty area does nothing and the finger drags nothing.
    room.BeginDrag("Box/Area");
    EXPECT_EQ(box.numInteractablesStored(), 0);
    // Carried to the other side from the first one, again clear of the box so that it is not
    // stored once more.
    room.finger.MoveTo({150.0f, 300.0f}, 10);
    room.world.Step(20);
    room.finger.Release();
    room.BeginDrag("Box/Area");
    room.finger.Release();
    EXPECT_EQ(box.numInteractablesStored(), 0);
}

// Release walks back from the last filled slot and skips busy objects. With S1 busy it gives out
// S0; with just the busy one left it gives out nothing, and the count stays at 1.
TEST(ReceiverStorageTest, ATouchAreaPassesOverBusyObjectsAndGivesNothingWhenAllAreBusy) {
    PlayRoom room("," +
                  ShelfJson("Box", 2, R"(, "touchDetector": "Box/Area")", "",
                            R"(, {"name": "Area", "layer": 8, "transform": {"position": [0, 0, -0.8]},
                                  "components": [{"type": "BoxCollider", "size": [4, 4, 0.2], "isTrigger": true},
                                                 {"type": "StorageTouchDetector"}]})") +
                  "," + StorableJson("First", {0, 0, 0}, R"(, "size": "Small", "receiverStorage": "Box")") + "," +
                  StorableJson("Second", {0, 0, 0}, R"(, "size": "Small", "receiverStorage": "Box")"));
    Interactable& first = room.InteractableOf("Box/Small/S0/First");
    Interactable& second = room.InteractableOf("Box/Small/S1/Second");
    second.SetBusy(true);  // held by something else
    room.BeginDrag("Box/Area");
    EXPECT_TRUE(first.isDragging()) << "the last filled slot is busy, so the one before it comes out";
    EXPECT_FALSE(second.isDragging());
    room.finger.MoveTo({150.0f, 300.0f}, 10);
    room.finger.Release();
    room.BeginDrag("Box/Area");
    EXPECT_FALSE(second.isDragging());
    EXPECT_EQ(StorageOf(room, "Box").numInteractablesStored(), 1) << "only a busy one left: nothing comes out";
    room.finger.Release();
}

// Two ways to fail: Extra asks for slot 0, which Kept already holds on a one-slot shelf, and
// Nowhere is Large, for which the shelf has no slot.
TEST(ReceiverStorageTest, StoringWithoutAFreeSlotLogsAndChangesNothing) {
    PlayRoom room("," + ShelfJson("Shelf", 1) + "," +
                  StorableJson("Kept", {-1, 0.5f, 0}, R"(, "size": "Small", "receiverStorage": "Shelf", "orderInStorageOnStart": 0)") +
                  "," +
                  StorableJson("Extra", {1, 0.5f, 0}, R"(, "size": "Small", "receiverStorage": "Shelf", "orderInStorageOnStart": 0)") +
                  "," +
                  StorableJson("Nowhere", {2, 0.5f, 0}, R"(, "size": "Large", "receiverStorage": "Shelf")"));
    for (const char* name : {"Extra", "Nowhere"}) {
        SceneObject& object = room.Find(name);
        const StorableProperty& storable = *object.GetComponent<StorableProperty>();
        EXPECT_TRUE(room.world.LogContains(std::string("Can't Store : ") + name));
        // A failed store must leave the object as it was: order -1, still at the scene root, not
        // kinematic and not busy. If one of the storing steps ran before the slot was found, the
        // object could be left frozen or impossible to pick up.
        EXPECT_FALSE(storable.isStored()) << name;
        EXPECT_EQ(storable.orderInReceiver, -1) << name;
        EXPECT_EQ(object.GetNode().Parent(), nullptr) << name;
        EXPECT_FALSE(object.GetComponent<platform::Rigidbody>()->IsKinematic()) << name;
        EXPECT_FALSE(object.GetComponent<Interactable>()->isBusy()) << name;
    }
    EXPECT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), 1);
    // The free object can still be picked up and played with.
    room.BeginDrag("Extra");
    EXPECT_TRUE(room.InteractableOf("Extra").isDragging());
    room.finger.Release();
}

// The failed start must clear both the storage reference and the keep-scene-pose flag. A flag left
// set would act on the next successful store, and the object would hang where it was dropped
// instead of at (0, 0.3, 0) in its slot.
TEST(ReceiverStorageTest, AStoreThatFailsAtStartLeavesNoTraceAndALaterDropStoresWithTheStoredPose) {
    PlayRoom room("," + ShelfJson("Full", 1, "", "", "", 8.0f) + "," +
                  StorableJson("Kept", {-1, 0.5f, 0}, R"(, "size": "Small", "receiverStorage": "Full")") + "," +
                  ShelfJson("Free", 1) + "," +
                  StorableJson("Extra", {0, 0.5f, 0}, R"(, "size": "Small", "receiverStorage": "Full",
                                                         "hasStoredPositionOnStart": true, "positionOnStored": [0, 0.3, 0])"));
    const StorableProperty& extra = StorableOf(room, "Extra");
    ASSERT_TRUE(room.world.LogContains("Can't Store : Extra"));
    EXPECT_FALSE(extra.receiverStorage) << "not in the full storage";
    EXPECT_FALSE(extra.hasStoredPositionOnStart) << "the scene pose is for a store at start only";

    DragOverAndDrop(room, "Extra");
    room.world.StepSeconds(0.2);
    ASSERT_TRUE(extra.isStored());
    // The reference must name the storage that took the drop, not the one the scene data asked
    // for.
    EXPECT_EQ(extra.receiverStorage.Get(), &StorageOf(room, "Free"));
    EXPECT_EQ(extra.GetNode().Parent(), &room.Find("Free/Small/S0").GetNode());
    EXPECT_NEAR(glm::distance(extra.GetNode().LocalPosition(), Vec3(0, 0.3f, 0)), 0.0f, 1e-4f) << "in its slot, not in mid-air";
}

// The shake answers a drop that nobody took. The shelf refusing is not enough: in the fourth case
// a storage further back accepts the block, so the shelf stays still and silent.
TEST(ReceiverStorageTest, ARefusedDropShakesTheStorageWithASoftSoundUnlessSomethingElseTookIt) {
    struct Case {
        const char* why;
        std::string shelfSettings;
        std::string storable;
        bool takerBehind;
        bool shakes;
    };
    const std::string clip = R"(, "onRefusedDropClip": "sounds/ParentalGateWrongButton.wav")";
    const Case cases[] = {
        {"its type is not taken", clip + R"(, "storageType": "Luggage")", R"(, "size": "Small")", false, true},
        {"no slot of its size", clip, R"(, "size": "Large")", false, true},
        {"another size is inside", clip, R"(, "size": "Medium")", false, true},
        {"taken by a storage behind", clip + R"(, "storageType": "Luggage")", R"(, "size": "Small")", true, false},
        {"accepted", clip, R"(, "size": "Small")", false, false},
    };
    for (const Case& c : cases) {
        const std::string behind = c.takerBehind ? "," + ShelfJson("Behind", 2, "", "", "", 6.0f) : "";
        // Inside asks for slot 1, which leaves slot 0 free for the accepted case. In the Medium
        // case a small thing is already stored, so the size rule refuses the block.
        PlayRoom room("," + ShelfJson("Shelf", 2, c.shelfSettings) + behind + "," +
                      StorableJson("Inside", {0, 0.5f, 0}, R"(, "size": "Small", "receiverStorage": "Shelf", "orderInStorageOnStart": 1)") +
                      "," + StorableJson("Block", {0, 0.5f, 0}, c.storable));
        platform::Node& shelf = room.Find("Shelf").GetNode();
        DragOverAndDrop(room, "Block");
        float swing = 0.0f;
        // The shake swings to and fro, so the largest angle over ten single steps is kept; one
        // reading could fall where the shelf passes through its rest position. The angle is taken
        // from the identity rotation, in which the shelf starts.
        for (int i = 0; i < 10; ++i) {
            room.world.Step(1);
            swing = std::max(swing, platform::Angle(shelf.LocalRotation(), platform::Quat(1, 0, 0, 0)));
        }
        EXPECT_EQ(swing > 0.5f, c.shakes) << c.why << ": swung " << swing;
        EXPECT_EQ(room.Plays("ParentalGateWrongButton"), c.shakes ? 1 : 0) << c.why;
        room.world.StepSeconds(0.5);
        // The shelf must return to its starting rotation, so that repeated refusals do not leave
        // it tilted.
        EXPECT_NEAR(platform::Angle(shelf.LocalRotation(), platform::Quat(1, 0, 0, 0)), 0.0f, 0.01f) << "still again; " << c.why;
    }
}

// Being armed during the hover is no promise of a slot. The store at the drop can still fail, and
// its answer decides whether the drop is offered to the next receiver.
TEST(ReceiverStorageTest, AStorageFilledDuringTheDragLetsTheDropGoToTheNextOne) {
    PlayRoom room("," + ShelfJson("Shelf", 1) + "," + ShelfJson("Behind", 2, "", "", "", 6.0f) + "," +
                  StorableJson("Other", {-3, 0.5f, 0}, R"(, "size": "Small")") + "," +
                  StorableJson("Block", {0, 0.5f, 0}, R"(, "size": "Small")"));
    const StorableProperty& block = StorableOf(room, "Block");
    room.BeginDrag("Block");
    room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 5.0f), 4);
    ASSERT_TRUE(StorageOf(room, "Shelf").interactableToReact()) << "armed for the block";
    // Something else takes the shelf's only slot before the block is let go.
    StorageOf(room, "Shelf").StoreInteractable(StorableOf(room, "Other"), true);
    room.finger.Release();
    EXPECT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), 1);
    EXPECT_EQ(StorageOf(room, "Behind").numInteractablesStored(), 1) << "the failed store answered no, so the next one took it";
    EXPECT_EQ(block.receiverStorage.Get(), &StorageOf(room, "Behind"));
}

// Run with and without the slab in front: the case without it shows that the same move does light
// the glow, so the dark shelf in the other case is due to the nearer receiver.
TEST(ReceiverStorageTest, TheGlowHidesWhenANearerReceiverCapturesTheHover) {
    for (const bool nearerReceiver : {false, true}) {
        const std::string nearer =
            nearerReceiver ? "," + ReceiverSlabJson("Hand", {0, 1, 1.5f}, R"(, {"type": "RecordingReceiver"})") : "";
        PlayRoom room("," + ShelfJson("Shelf", 2) + nearer + "," + StorableJson("Block", {0, 0.5f, 0}, R"(, "size": "Small")"));
        room.BeginDrag("Block");
        room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 5.0f), 4);
        EXPECT_EQ(room.Find("Shelf/Glow").ActiveSelf(), !nearerReceiver) << nearerReceiver;
        room.finger.Release();
        EXPECT_FALSE(room.Find("Shelf/Glow").ActiveSelf());
        // The drop follows the hover: the receiver in front gets it and the shelf stays empty.
        EXPECT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), nearerReceiver ? 0 : 1);
    }
}

// The second box makes the same storage reachable through two colliders in one hover. It must
// still glow, and the drop must be stored once, not twice.
TEST(ReceiverStorageTest, AStorageWithTwoCollidersGlowsAndTakesTheDrop) {
    PlayRoom room("," + ShelfJson("Shelf", 2, "", R"(, {"type": "BoxCollider", "size": [3, 5, 1.2], "isTrigger": true})") +
                  "," + StorableJson("Block", {0, 0.5f, 0}, R"(, "size": "Small")"));
    room.BeginDrag("Block");
    room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 5.0f), 4);
    EXPECT_TRUE(room.Find("Shelf/Glow").ActiveSelf());
    room.finger.Release();
    EXPECT_EQ(StorageOf(room, "Shelf").numInteractablesStored(), 1);
}

// Arming is decided again as the finger moves, not just when the drag begins. A storage that was
// full at first can therefore still take the drop after it has been emptied.
TEST(ReceiverStorageTest, AStorageThatBecomesFreeDuringADragArmsItselfAndTakesTheDrop) {
    PlayRoom room("," + ShelfJson("Shelf", 1) + "," +
                  StorableJson("Stored", {0, 0.5f, 0}, R"(, "size": "Small", "receiverStorage": "Shelf")") + "," +
                  StorableJson("Block", {0, 0.5f, 0}, R"(, "size": "Small")"));
    ReceiverStorage& shelf = StorageOf(room, "Shelf");
    room.BeginDrag("Block");
    room.finger.MoveTo(room.finger.Position() + Vec2(5.0f, 0.0f), 3);
    EXPECT_FALSE(shelf.interactableToReact()) << "full: not armed";

    // A second finger takes the stored one out and carries it away to the side, so the storage
    // is free and no longer under it.
    platform::testing::ScriptedPointer other(room.world, 1);
    const Vec2 at = room.ScreenOf("Shelf/Small/S0/Stored");
    other.Press(at);
    other.MoveTo({1150.0f, 300.0f}, 10);
    room.world.Step(20);
    // One more move after the object has caught up, so the hover is judged with it already at the
    // side and the shelf does not arm for it.
    other.MoveTo({1150.0f, 310.0f}, 1);
    ASSERT_EQ(shelf.numInteractablesStored(), 0);
    // The slot is free but the first finger has not moved since, so the shelf is not yet armed for
    // the block either.
    ASSERT_FALSE(shelf.interactableToReact());

    // This single move is what arms the shelf; the release below relies on it.
    room.finger.MoveTo(room.finger.Position() + Vec2(5.0f, 0.0f), 1);
    EXPECT_EQ(shelf.interactableToReact(), Ref<Interactable>(&room.InteractableOf("Block"), room.InteractableOf("Block").Handle()));
    // The block is let go first, while the other object is still held far to the side, so the free
    // slot S0 goes to the block.
    room.finger.Release();
    other.Release();
    EXPECT_TRUE(StorableOf(room, "Shelf/Small/S0/Block").isStored());
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
