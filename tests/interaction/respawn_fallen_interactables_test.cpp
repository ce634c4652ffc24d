// The floor under a place: what falls out of it comes back where it started, with smoke.
#include "interaction/respawn_fallen_interactables.h"

#include <gtest/gtest.h>

#include "core/effects_controller.h"
#include "interaction/storage_room.h"

namespace Kestrova::Quennet::testing {
namespace {

/// The smoke effect, and the location "Room" with a floor under it, a shelf (one small slot), a toy
/// stored in it, a free ball and a free small storable; extra root objects spliced in.
PlayRoom Place(const std::string& objects = "") {
    std::string shelf = ShelfJson("Shelf", 1);
    for (std::size_t at = shelf.find("\"Shelf/"); at != std::string::npos;
         at = shelf.find("\"Shelf/", at + 6)) {
        shelf.insert(at + 1, "Room/");
    }
    return PlayRoom(
        R"(, {"name": "Effects", "components": [{"type": "EffectsController", "DustParticles": "Effects/Smoke"}],
                 "children": [{"name": "Smoke", "children": [{"name": "Puff1", "active": false}, {"name": "Puff2", "active": false}]}]})" +
            objects,
        nullptr, R"(, {"type": "RespawnFallenInteractables"})",
        "," + shelf + "," +
            StorableJson("Toy", {-2, 0.5f, 0},
                         R"(, "size": "Small", "receiverStorage": "Room/Shelf")") +
            "," + InteractableJson("Ball", {2, 0.5f, 0}) + "," +
            StorableJson("Spare", {3.5f, 0.5f, 0}, R"(, "size": "Small")"));
}

/// Lets the object at path fall off the world, then steps until it is back and has grown in.
void Drop(PlayRoom& room, std::string_view path) {
    SceneObject& object = room.Find(path);
    object.GetNode().SetPosition({100.0f, 0.5f, 0.0f});
    room.world.StepSeconds(1.5);
}

TEST(RespawnFallenInteractablesTest, AFallenObjectComesBackWhereItStartedWithSmokeAndAGrowIn) {
    PlayRoom room = Place();
    Interactable& ball = room.InteractableOf("Room/Ball");
    const Vec3 start = ball.GetNode().Position();
    const Vec3 viewScale = ball.view()->GetNode().LocalScale();
    ball.GetNode().SetPosition({100.0f, 0.5f, 0.0f});
    for (int i = 0; i < 100 && !ball.isBusy(); ++i) room.world.Step(1);
    ASSERT_TRUE(ball.isBusy()) << "put back, and busy while it grows in";
    EXPECT_NEAR(glm::distance(ball.GetNode().Position(), start), 0.0f, 0.05f);
    EXPECT_LT(ball.view()->GetNode().LocalScale().x, viewScale.x);
    const SceneObject& puff = room.Find("Effects/Smoke/Puff1");
    EXPECT_TRUE(puff.ActiveSelf());
    EXPECT_NEAR(glm::distance(puff.GetNode().Position(), start), 0.0f, 0.05f)
        << "the smoke is where it reappears";

    room.world.StepSeconds(1.0);
    EXPECT_FALSE(ball.isBusy());
    EXPECT_NEAR(glm::distance(ball.view()->GetNode().LocalScale(), viewScale), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(ball.GetNode().Position(), start), 0.0f, 0.05f);
    EXPECT_EQ(ball.interactableRigidbody()->Velocity(), Vec3(0.0f));
    EXPECT_FALSE(room.Find("Effects/Smoke/Puff2").ActiveSelf()) << "one puff for one return";
}

TEST(RespawnFallenInteractablesTest,
     AnObjectThatStartedStoredGoesBackIntoItsStorageOrItsStartPoseWhenFull) {
    for (const bool full : {false, true}) {
        PlayRoom room = Place();
        room.world.Step(2);
        // Taken out and dropped far to the side, where it falls.
        room.BeginDrag("Room/Shelf/Small/S0/Toy");
        room.finger.MoveTo({1100.0f, 300.0f}, 5);
        room.world.Step(20);
        room.finger.Release();
        ReceiverStorage& shelf = StorageOf(room, "Room/Shelf");
        ASSERT_EQ(shelf.numInteractablesStored(), 0);
        if (full) {
            shelf.StoreInteractable(*room.Find("Room/Spare").GetComponent<StorableProperty>(),
                                    true);
        }
        SceneObject* toy = room.scene->FindByPath("Room/Toy");
        ASSERT_NE(toy, nullptr);
        Drop(room, "Room/Toy");
        const StorableProperty& storable = *toy->GetComponent<StorableProperty>();
        if (full) {
            EXPECT_FALSE(storable.isStored());
            EXPECT_NEAR(glm::distance(toy->GetNode().Position(), Vec3(-2, 0.5f, 0)), 0.0f, 0.05f);
        } else {
            EXPECT_TRUE(storable.isStored());
            EXPECT_EQ(toy->GetNode().Parent(), &room.Find("Room/Shelf/Small/S0").GetNode());
        }
    }
}

TEST(RespawnFallenInteractablesTest, ObjectsThatRestAreHeldOrBelongElsewhereAreLeftAlone) {
    PlayRoom room = Place("," + InteractableJson("Stray", {-4, 0.5f, 0}));
    Interactable& ball = room.InteractableOf("Room/Ball");
    const Vec3 resting = ball.GetNode().Position();
    room.world.StepSeconds(2.0);
    EXPECT_NEAR(glm::distance(ball.GetNode().Position(), resting), 0.0f, 1e-3f);
    // Taken over by something else (busy), or not part of this place: not brought back.
    ball.SetBusy(true);
    Drop(room, "Room/Ball");
    EXPECT_LT(ball.GetNode().Position().y, -5.0f);
    Drop(room, "Stray");
    EXPECT_LT(room.Find("Stray").GetNode().Position().y, -5.0f);
    EXPECT_FALSE(room.Find("Effects/Smoke/Puff1").ActiveSelf());
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
