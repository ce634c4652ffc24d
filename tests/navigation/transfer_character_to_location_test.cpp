// Carrying held things through a door: holding one over a transfer receiver for a second starts
// the move with it in the carrier, and the arrival lets it hop out into the new location.
#include "navigation/transfer_character_to_location.h"

#include <gtest/gtest.h>

#include "navigation/navigation_button.h"
#include "navigation/transfer_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

// Drives carried objects through a door with a simulated finger and reads back the receiver, the
// carrier, the navigation state and the destination room. A case begins a drag, holds the finger
// over the receiver frame by frame, and then checks whether a move started. The cases cover a
// complete move, an object the receiver refuses, and holds cut short by a pause or another move.
// The drag has to begin before the hold, and FinishMove has to run before the arrival is checked.
TEST(TransferCharacterToLocationTest, HoldingForLessThanASecondStartsNothingAndASecondStartsTheMove) {
    TransferScene s;
    Interactable& crate = s.Get<Interactable>("RoomA/Crate");
    s.BeginDrag("RoomA/Crate");
    s.HoldOverReceiver(0.9);
    EXPECT_TRUE(s.Receiver().isTransferringCharacter());
    s.finger.MoveTo(Vec2(250.0f, 380.0f), 5);
    EXPECT_FALSE(s.Receiver().isTransferringCharacter()) << "dragged away";
    // Counted from the start of the hold this makes 45 + 5 + 15 = 65 frames of 0.02 s, more than a
    // second, so a timer that kept running after the finger left would start the move here.
    s.finger.MoveTo(Vec2(250.0f, 380.0f), 15);
    EXPECT_FALSE(s.Navigation().isNavigating());

    s.HoldOverReceiver(1.1);
    ASSERT_TRUE(s.Navigation().isNavigating());
    EXPECT_EQ(crate.GetNode().Parent(), &s.Find("Rig/Carrier").GetNode());
    EXPECT_FALSE(crate.isDragging());
    EXPECT_TRUE(crate.interactableRigidbody()->IsKinematic());
    EXPECT_FALSE(crate.touchDetector()->Object().ActiveSelf());
    EXPECT_FALSE(s.Receiver().isTransferringCharacter());
    s.finger.Release();

    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(crate.GetNode().Parent(), &s.Find("RoomB/Interactables").GetNode());
    const platform::Rigidbody& body = *crate.interactableRigidbody();
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(body.UseGravity());
    EXPECT_TRUE(crate.betweenInteractablesCollider()->Enabled());
    EXPECT_TRUE(crate.touchDetector()->Object().ActiveSelf());
    const Vec3 hop = body.Velocity();
    EXPECT_FLOAT_EQ(hop.y, 2.0f);
    // The sideways hop is checked by range only: x must lie within 0.1 to 1.0, and since z equals
    // x, the same limits cover both.
    EXPECT_FLOAT_EQ(hop.x, hop.z);
    EXPECT_GE(hop.x, 0.1f);
    EXPECT_LE(hop.x, 1.0f);
}

TEST(TransferCharacterToLocationTest, AnObjectNotMarkedForTransferIsNotTaken) {
    TransferScene s;
    EXPECT_FALSE(s.Receiver().CheckReactionConditions(s.Find("RoomA/Stone").GetComponent<Interactable>()));
    EXPECT_TRUE(s.Receiver().CheckReactionConditions(s.Find("RoomA/Crate").GetComponent<Interactable>()));
    s.BeginDrag("RoomA/Stone");
    s.HoldOverReceiver(1.2);
    EXPECT_FALSE(s.Navigation().isNavigating());
    s.finger.Release();
}

TEST(TransferCharacterToLocationTest, NothingIsCarriedOutsidePlayOrWhileAnotherMoveRuns) {
    struct Case {
        const char* when;
        bool pause;
        bool moving;
    };
    for (const Case& c : {Case{"photo mode opened by another finger", true, false}, Case{"a move already running", false, true}}) {
        TransferScene s;
        s.BeginDrag("RoomA/Crate");
        // 25 frames before the interruption and 35 after it make 1.2 s, enough to start a transfer
        // if the interruption did not prevent it.
        s.HoldOverReceiver(0.5);
        if (c.pause) s.Manager().SetGameState(GameState::Paused);
        if (c.moving) s.Navigation().NavigationMovementStart(s.Navigation().actualLocation(), 0.0f);
        s.HoldOverReceiver(0.7);
        // The carrier is checked instead of isNavigating, because in the second case a move is
        // running on purpose.
        EXPECT_EQ(s.Find("Rig/Carrier").GetNode().ChildCount(), 0u) << c.when;
        s.finger.Release();
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
