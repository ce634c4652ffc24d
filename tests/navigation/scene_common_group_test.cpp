// The carrier of moves: what it takes out of the player's hand, how it rides along, and how it lets
// objects and characters into the destination, seated ones still seated.
#include "navigation/scene_common_group.h"

#include <gtest/gtest.h>

#include "characters/character_room.h"
#include "navigation/navigation_button.h"
#include "navigation/transfer_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

using Kestrova::Quennet::testing::CharacterJson;

// The two objects use the two forms of the call, without and with the second argument, and both
// must end up below RoomB/Interactables. The button is called directly, so no drag takes part and
// the carrier's load is exactly what the test gave it.
TEST(SceneCommonGroupTest, EveryCarriedObjectIsReleasedOnArrivalWithItsArrivalMotionStopped) {
    TransferScene s;
    SceneCommonGroup& carrier = s.Get<SceneCommonGroup>("Rig/Carrier");
    carrier.AddInteractableToCommonGroup(s.Find("RoomA/Crate").GetComponent<Interactable>());
    carrier.AddInteractableToCommonGroup(s.Find("RoomA/Ball").GetComponent<Interactable>(), true);
    // The flag belongs to the carrier, not to one object: it is true here although only the Ball
    // was added with true.
    EXPECT_TRUE(carrier.isBackMovement());
    s.Get<NavigationButton>("RoomA/Door").NavigationButtonTapped();
    ASSERT_TRUE(s.FinishMove());
    platform::TweenService& tweens = *platform::Tweens(s.world.GetWorld());
    for (const char* name : {"Crate", "Ball"}) {
        platform::SceneObject* released = s.Find("RoomB/Interactables").GetNode().FindChild(name) != nullptr
                                              ? &s.Find("RoomB/Interactables").GetNode().FindChild(name)->Object()
                                              : nullptr;
        ASSERT_NE(released, nullptr) << name;
        // KillTweensOf returns how many tweens it stopped, so the call is itself the probe: 0
        // means none was left on the node when the move ended.
        EXPECT_EQ(tweens.KillTweensOf(released->GetNode()), 0) << name << ": no arrival tween left running";
    }
    EXPECT_EQ(s.Find("Rig/Carrier").GetNode().ChildCount(), 0u);
    // The flag has to drop with the load, or the next ordinary move would start out marked as a
    // back movement.
    EXPECT_FALSE(carrier.isBackMovement());
}

// The place an object is put back to must follow it through a move. The crate lands in RoomB, is
// thrown far below it, and has to return near its landing place, still a child of RoomB's
// Interactables.
TEST(SceneCommonGroupTest, AnObjectCarriedToAnotherPlaceIsPutBackThereWhenItFallsOut) {
    TransferScene s;
    Interactable& crate = *s.Find("RoomA/Crate").GetComponent<Interactable>();
    s.Get<SceneCommonGroup>("Rig/Carrier").AddInteractableToCommonGroup(s.Find("RoomA/Crate").GetComponent<Interactable>());
    s.Get<NavigationButton>("RoomA/Door").NavigationButtonTapped();
    ASSERT_TRUE(s.FinishMove());
    // This second lets the crate finish its arrival before its position becomes the reference for
    // the checks below.
    s.world.StepSeconds(1.0);
    const Vec3 landed = crate.GetNode().Position();
    crate.GetNode().SetPosition(landed + Vec3(0.0f, -30.0f, 0.0f));
    s.world.StepSeconds(1.0);
    // Falling can only lower the crate from 30 below landed, so a height above -1 proves that
    // something lifted it back.
    EXPECT_GT(crate.GetNode().Position().y, -1.0f) << "put back, not falling for ever";
    EXPECT_NEAR(crate.GetNode().Position().x, landed.x, 3.0f) << "in the place it was carried to";
    EXPECT_EQ(crate.GetNode().Parent(), &s.Find("RoomB/Interactables").GetNode());
}

TEST(SceneCommonGroupTest, ACharacterHeldThroughTheDoorJoinsTheNewLocationStandingAndTouchable) {
    TransferScene s("," + CharacterJson("Ana", {-4, 0, 0}, R"(, "characterLocation": "RoomA")"),
                    &Kestrova::Quennet::testing::RegisterCharacterTestTypes);
    // The reference is taken while the path still holds. Once she hangs under RoomB/Interactables,
    // RoomA/Ana no longer leads to her, so the later checks go through ana.
    CharacterProperty& ana = *s.Find("RoomA/Ana").GetComponent<CharacterProperty>();
    ASSERT_EQ(s.Location("RoomA").locationCharacters().size(), 1u);
    s.BeginDrag("RoomA/Ana");
    // Holding over the receiver is what starts the move: isNavigating is true on the next line
    // with the finger still down, and the release comes while the move is running.
    s.HoldOverReceiver(1.1);
    ASSERT_TRUE(s.Navigation().isNavigating());
    EXPECT_FALSE(ana.interactable()->touchDetector()->Object().ActiveSelf()) << "no touch while carried";
    s.finger.Release();
    ASSERT_TRUE(s.FinishMove());
    // Membership is kept twice, in the location's list and in the character's own
    // characterLocation, and a move has to change both or the two would disagree about where she
    // is.
    EXPECT_TRUE(s.Location("RoomA").locationCharacters().empty());
    ASSERT_EQ(s.Location("RoomB").locationCharacters().size(), 1u);
    EXPECT_EQ(s.Location("RoomB").locationCharacters()[0].Get(), &ana);
    EXPECT_EQ(ana.characterLocation.Get(), &s.Location("RoomB"));
    EXPECT_EQ(ana.GetNode().Parent(), &s.Find("RoomB/Interactables").GetNode());
    EXPECT_EQ(ana.stateController()->characterState(), CharacterState::Idle);
    EXPECT_TRUE(ana.interactable()->touchDetector()->Object().ActiveSelf());
    // Read directly after the move, with no further step, because later frames can change the
    // velocity and this comparison allows only rounding error.
    EXPECT_FLOAT_EQ(ana.interactable()->interactableRigidbody()->Velocity().y, 2.0f);
}

// Only the wagon is given to the carrier. Cleo must come along because she sits in it, and her
// location and both rooms' lists must still change while her seat and her Seated state stay as
// they were.
TEST(SceneCommonGroupTest, ACharacterSeatedInACarriedObjectArrivesSeatedInIt) {
    // The paths inside this text start at the scene's root, so the wagon's parts find each other
    // only while it is set up under RoomA.
    const std::string wagon = R"(,
     {"name": "Wagon", "transform": {"position": [4, 0.5, 0]}, "components": [
       {"type": "Rigidbody", "constraints": 112}, {"type": "Interactable"},
       {"type": "AllowInteractableTransfer", "characterCaptor": "RoomA/Wagon/Seat"}],
      "children": [{"name": "View"},
        {"name": "SurfaceCollider", "components": [{"type": "BoxCollider", "size": [1.5, 1, 1.5]}]},
        {"name": "BetweenInteractablesCollider", "components": [{"type": "BoxCollider", "size": [1.4, 0.9, 1.4]}]},
        {"name": "TouchDetector", "layer": 8, "components": [{"type": "BoxCollider", "size": [1.6, 1.2, 1.6], "isTrigger": true}]},
        {"name": "Seat", "layer": 13, "transform": {"position": [0, 0.5, 0]}, "components": [
          {"type": "BoxCollider", "size": [1.5, 1, 1.5], "isTrigger": true},
          {"type": "CharacterCaptor", "capturedCharacterState": "Seated", "transformParentWhenCaptured": "RoomA/Wagon/Seat/Pose"}],
         "children": [{"name": "Pose"}, {"name": "TouchArea", "layer": 8, "components": [
           {"type": "BoxCollider", "size": [1.5, 1, 1.5], "isTrigger": true}, {"type": "CharacterCaptorTouchDetector"}]}]}]},
     )" + CharacterJson("Cleo", {3, 0, 1}, R"(, "characterLocation": "RoomA", "characterCaptor": "RoomA/Wagon/Seat")");
    TransferScene s(wagon, &Kestrova::Quennet::testing::RegisterCharacterTestTypes);
    CharacterCaptor& seat = *s.Find("RoomA/Wagon/Seat").GetComponent<CharacterCaptor>();
    // An assertion and not an expectation, because the next line follows the reference and an
    // empty seat would make it null.
    ASSERT_TRUE(seat.characterCaptured()) << "seated from the scene data";
    CharacterProperty& cleo = *seat.characterCaptured()->character();
    s.Get<SceneCommonGroup>("Rig/Carrier").AddInteractableToCommonGroup(s.Find("RoomA/Wagon").GetComponent<Interactable>());
    s.Get<NavigationButton>("RoomA/Door").NavigationButtonTapped();
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(seat.characterCaptured().Get(), cleo.interactable().Get()) << "still in the seat";
    EXPECT_TRUE(cleo.GetNode().IsChildOf(seat.GetNode()));
    EXPECT_EQ(cleo.stateController()->characterState(), CharacterState::Seated);
    EXPECT_EQ(cleo.characterLocation.Get(), &s.Location("RoomB"));
    ASSERT_EQ(s.Location("RoomB").locationCharacters().size(), 1u);
    EXPECT_TRUE(s.Location("RoomA").locationCharacters().empty());
    EXPECT_TRUE(s.Active("RoomB/Interactables/Wagon")) << "in view, though no step of this move showed the room";
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
