// The character property: wear slots and what hands accept, pulling worn things off, the dock's
// pose memory and the way back, changing location.
#include "characters/character_property.h"

#include <gtest/gtest.h>

#include "characters/character_room.h"
#include "characters/wearable_property.h"
#include "platform/physics/rigidbody.h"

namespace Kestrova::Quennet::testing {
namespace {

// Puts Ana and two wearable things, a Cup and a Book, into a character room. The text in more
// follows the Book directly, so it has to start with a comma, while anaSettings goes into Ana's
// CharacterProperty. The base class builds the whole scene before ana is bound, which is why the
// member can look her up in its initializer.
struct WearRoom : CharacterRoom {
    explicit WearRoom(const std::string& more = "", const std::string& anaSettings = "")
        : CharacterRoom("," + CharacterJson("Ana", {-2.0f, 0.0f, 0.0f}, anaSettings) + "," +
                        Wearable("Cup", {3, 0.5f, 0}) + "," + Wearable("Book", {5, 0.5f, 0}) +
                        more),
          ana(Character("Ana")) {}
    static std::string Wearable(const std::string& name, Vec3 at) {
        return InteractableJson(
            name, at, R"(, {"type": "WearableProperty", "positionOnWearing": [0, 0.1, 0]})");
    }
    // Searches the tree from the scene's roots, because a worn thing becomes a child of a hand or
    // the head and a lookup by its first path would miss it there. An unknown name gives an empty
    // Ref.
    Ref<Interactable> Item(std::string_view name) {
        for (platform::SceneObject* root : scene->Roots()) {
            if (platform::SceneObject* found = Holding(*root, name))
                return found->GetComponent<Interactable>();
        }
        return {};
    }
    // Walks depth first and returns the first match. Asking for the WearableProperty as well
    // passes over objects that merely share the name.
    static platform::SceneObject* Holding(platform::SceneObject& object, std::string_view name) {
        if (object.Name() == name && object.GetComponent<WearableProperty>()) return &object;
        for (platform::Node* child : object.GetNode().Children()) {
            if (platform::SceneObject* found = Holding(child->Object(), name)) return found;
        }
        return nullptr;
    }
    // Dereferences the lookup unchecked, so the name must belong to a wearable in the scene.
    WearableProperty& Worn(std::string_view name) { return *Item(name)->wearable(); }

    CharacterProperty& ana;
};

TEST(CharacterPropertyTest, ASecondObjectForAFreeHandThrowsTheFirstOff) {
    WearRoom room;
    CharacterProperty& ana = room.ana;
    ASSERT_TRUE(ana.OnDropInteractable(room.Item("Cup"), CharacterBodyPart::RightArm));
    EXPECT_EQ(ana.rightHandInteractable().Get(), &room.Worn("Cup"));
    EXPECT_EQ(room.Item("Cup")->GetNode().Parent(), ana.containerHandR.Get());
    EXPECT_EQ(room.Worn("Cup").characterWearingThis().Get(), &ana);
    EXPECT_EQ(room.Worn("Cup").bodyPartWeared(), CharacterBodyPart::RightArm);

    // The Cup still fills the right hand here. The call must succeed all the same, which sets this
    // case apart from a seated character's full hand in the next test.
    ASSERT_TRUE(ana.OnDropInteractable(room.Item("Book"), CharacterBodyPart::RightArm));
    EXPECT_EQ(ana.rightHandInteractable().Get(), &room.Worn("Book"));
    EXPECT_FALSE(room.Worn("Cup").characterWearingThis());
    // The Cup has to leave with some speed, not just be let go: more than 1 unit per second right
    // after the swap, with no world step in between.
    EXPECT_GT(glm::length(room.Item("Cup")->interactableRigidbody()->Velocity()), 1.0f)
        << "thrown off";
    EXPECT_TRUE(ana.touchDetectorRightHand->Enabled());
    EXPECT_FALSE(ana.touchDetectorLeftHand->Enabled()) << "an empty hand has no touch area";
}

TEST(CharacterPropertyTest, ASeatedCharactersHandsFollowItsSeat) {
    struct Case {
        // The extra text for CharacterCaptor, starting with a comma. An empty string leaves the
        // seat without allowGrabInteractables.
        const char* seat;
        bool holdsAlready;
        bool isStart;
        bool taken;
    };
    // A seat that allows grabbing fills an empty hand but does not swap a full one. A seat without
    // the setting accepts a thing only when isStart is true, and even then a full hand refuses.
    const Case cases[] = {
        {R"(, "allowGrabInteractables": true)", false, false, true},
        {R"(, "allowGrabInteractables": true)", true, false, false},
        {"", false, false, false},
        {"", false, true, true},
        {"", true, true, false},
    };
    for (const Case& c : cases) {
        WearRoom room("," + SeatJson("Chair", {2, 1, 3}, c.seat),
                      R"(, "characterCaptor": "Chair")");
        room.world.Step(1);
        // The Book goes in with isStart true because the last row's seat lacks
        // allowGrabInteractables and would refuse an ordinary drop. Both rows with a full hand can
        // then be set up the same way.
        if (c.holdsAlready) {
            ASSERT_TRUE(
                room.ana.OnDropInteractable(room.Item("Book"), CharacterBodyPart::LeftArm, true));
        }
        EXPECT_EQ(
            room.ana.OnDropInteractable(room.Item("Cup"), CharacterBodyPart::LeftArm, c.isStart),
            c.taken)
            << c.seat << (c.holdsAlready ? " holding" : "") << (c.isStart ? " at start" : "");
        // Compares the slot with the Cup itself, so a refusal passes whether the hand stays empty
        // or still holds the Book.
        EXPECT_EQ(room.ana.leftHandInteractable().Get() == &room.Worn("Cup"), c.taken);
        EXPECT_FALSE(room.ana.touchDetectorLeftHand->Enabled())
            << "a captured character's touch areas are off";
    }
}

TEST(CharacterPropertyTest, OtherPartsTakeEveryWearableAndPartsWithoutASlotKeepNoRecord) {
    WearRoom room;
    EXPECT_FALSE(room.ana.OnDropInteractable(room.Find("Rig").GetComponent<Interactable>(),
                                             CharacterBodyPart::Head))
        << "not an interactable with a wearable";
    ASSERT_TRUE(room.ana.OnDropInteractable(room.Item("Cup"), CharacterBodyPart::Face));
    ASSERT_TRUE(room.ana.OnDropInteractable(room.Item("Book"), CharacterBodyPart::Face));
    EXPECT_EQ(room.ana.faceInteractable().Get(), &room.Worn("Book"));
    EXPECT_EQ(room.Item("Book")->GetNode().Parent(), room.ana.containerHead.Get());

    // The Cup is free to be used again because the Book pushed it off the face two lines earlier.
    ASSERT_TRUE(room.ana.OnDropInteractable(room.Item("Cup"), CharacterBodyPart::WholeBody));
    EXPECT_EQ(room.Worn("Cup").bodyPartWeared(), CharacterBodyPart::WholeBody);
    EXPECT_NE(room.Item("Cup")->GetNode().Parent(), room.ana.containerHead.Get()) << "no pivot";
    // Face is left out of the list since it still holds the Book. WearSlot hands back a pointer to
    // the slot, so the dereference reads the slot's own reference and expects it to be empty.
    for (CharacterBodyPart part :
         {CharacterBodyPart::LeftArm, CharacterBodyPart::RightArm, CharacterBodyPart::Head,
          CharacterBodyPart::Mouth, CharacterBodyPart::Feet}) {
        EXPECT_FALSE(*room.ana.WearSlot(part)) << static_cast<int>(part);
    }
}

TEST(CharacterPropertyTest,
     DraggingFromAWornThingsTouchAreaTakesItOffAndAnEmptyOneTakesTheCharacter) {
    WearRoom room;
    ASSERT_TRUE(room.ana.OnDropInteractable(room.Item("Cup"), CharacterBodyPart::Face));
    room.world.Step(2);
    // The drag starts on the touch area in front of the face, not on the Cup, so the character has
    // to pass the drag on to what it wears.
    room.BeginDrag(room.ana.Object().Path() + "/View/Head/FaceTouch");
    EXPECT_FALSE(room.ana.faceInteractable());
    EXPECT_FALSE(room.Worn("Cup").characterWearingThis());
    EXPECT_TRUE(room.Item("Cup")->isDragging()) << "the finger now drags the cup";
    EXPECT_FALSE(room.ana.interactable()->isDragging());
    room.finger.Release();
    room.world.Step(2);

    // An empty hand's touch area is normally off, as the first test checks. Switching it on by
    // hand lets the finger reach the case where the area is touched with nothing to take off.
    room.ana.touchDetectorLeftHand->SetEnabled(true);
    room.BeginDrag(room.ana.Object().Path() + "/View/HandL/Touch");
    EXPECT_TRUE(room.ana.interactable()->isDragging())
        << "nothing in that hand: the finger drags the character";
}

TEST(CharacterPropertyTest, TheDockRemembersTheFirstPoseAndTheWayBackSeatsTheCharacterSilently) {
    // The Button text ends with its own comma because SeatJson returns a bare object without one.
    WearRoom room(R"(, {"name": "Button", "transform": {"position": [0, 5, 0]},
                        "components": [{"type": "TestDockButton"}], "children": [{"name": "View"}]},)" +
                      SeatJson("Chair", {2, 1, 3}, "", R"(, {"type": "RecordingCaptorReactor"})"),
                  R"(, "characterCaptor": "Chair", "characterLocation": "Room")");
    CharacterProperty& ana = room.ana;
    room.world.Step(1);
    ana.selectionButton = room.Find("Button").GetComponent<TestDockButton>();
    ana.GetNode().SetParent(&room.Find("Room").GetNode(), true);
    // Position (1, 0, 2) and a yaw of 45 degrees are what the dock must remember. They are set
    // after the seating step, so they differ from the seat's own pose.
    ana.GetNode().SetLocalPosition({1, 0, 2});
    ana.GetNode().SetLocalEulerAngles({0, 45, 0});
    ana.SetCharacterInSelectionBar();
    // Moving away between the two calls makes a second recording visible: it would store (7, 7, 7)
    // instead of (1, 0, 2).
    ana.GetNode().SetLocalPosition({7, 7, 7});
    ana.SetCharacterInSelectionBar();

    EXPECT_TRUE(ana.isCharacterInDock());
    EXPECT_NEAR(glm::distance(ana.characterPosition(), Vec3(1, 0, 2)), 0.0f, 1e-5f)
        << "the second call changes nothing";
    EXPECT_NEAR(ana.characterRotation().y, 45.0f, 1e-3f);
    EXPECT_EQ(ana.interactable()->view()->Layer(), 22) << "docked characters cast no shadow";
    EXPECT_FALSE(ana.interactable()->surfaceCollider()->Enabled());
    EXPECT_EQ(ana.stateController()->characterState(), CharacterState::Seated)
        << "the dock pose is not a base pose";

    ana.RestoreCharacterFromDock();
    EXPECT_FALSE(ana.isCharacterInDock());
    EXPECT_EQ(room.Captor("Chair").characterCaptured().Get(), ana.interactable().Get());
    // The first entry comes from the seating at the start and the second from the return. Neither
    // carries the sound flag, and no release is reported in between.
    EXPECT_EQ(room.Recorder("Chair").events, (std::vector<std::string>{"Captured", "Captured"}))
        << "re-seated silently";
    EXPECT_EQ(room.Plays("characterCaptured"), 0);
    EXPECT_EQ(ana.interactable()->view()->Layer(), 0);
    EXPECT_FALSE(ana.interactable()->surfaceCollider()->Enabled()) << "seated again, the seat's touch area stands for the body";
}

TEST(CharacterPropertyTest, AFreeCharacterBackFromTheDockStandsWhereItStood) {
    WearRoom room(R"(, {"name": "Button", "transform": {"position": [0, 5, 0]},
                        "components": [{"type": "TestDockButton"}], "children": [{"name": "View"}]})",
                  R"(, "characterLocation": "Room")");
    CharacterProperty& ana = room.ana;
    room.world.Step(1);
    ana.selectionButton = room.Find("Button").GetComponent<TestDockButton>();
    ana.GetNode().SetLocalPosition({1, 0, 2});
    ana.SetCharacterInSelectionBar();
    // The parent is the node that TestDockButton returns from CharacterDockView.
    EXPECT_EQ(ana.GetNode().Parent(), &room.Find("Button/View").GetNode());
    EXPECT_NEAR(glm::distance(ana.GetNode().LocalPosition(), CharacterProperty::kDockPosition),
                0.0f, 1e-5f);
    EXPECT_FALSE(ana.interactable()->touchDetector()->Object().ActiveSelf());

    ana.RestoreCharacterFromDock();
    EXPECT_EQ(ana.GetNode().Parent(), &room.Find("Room").GetNode());
    EXPECT_NEAR(glm::distance(ana.GetNode().LocalPosition(), Vec3(1, 0, 2)), 0.0f, 1e-5f);
    EXPECT_TRUE(ana.interactable()->interactableRigidbody()->UseGravity());
    EXPECT_TRUE(ana.interactable()->touchDetector()->Object().ActiveSelf());
    EXPECT_TRUE(room.AnimatorOf("Ana").GetBool("PositionStand"));

    // Not docked: only the pose is replayed.
    room.world.Step(2);
    // Differs from the (1, 0, 2) saved at docking, so a restore that applied the old pose again
    // would end about 2.2 units away.
    ana.GetNode().SetLocalPosition({3, 0, 3});
    ana.RestoreCharacterFromDock();
    EXPECT_NEAR(glm::distance(ana.GetNode().LocalPosition(), Vec3(3, 0, 3)), 0.0f, 1e-5f);
    // The two steps above let the animator take the trigger from the first restore, so a true
    // value here comes from the second call.
    EXPECT_TRUE(room.AnimatorOf("Ana").GetBool("PositionStand"));
}

TEST(CharacterPropertyTest, MovingToAnotherLocationChangesBothLists) {
    WearRoom room(R"(, {"name": "Kitchen", "components": [{"type": "LocationNavigationController"}],
                        "children": [{"name": "Interactables"}]})",
                  R"(, "characterLocation": "Room")");
    room.world.Step(1);
    auto& home = *room.Find("Room").GetComponent<Navigation::LocationNavigationController>();
    const auto kitchen =
        room.Find("Kitchen").GetComponent<Navigation::LocationNavigationController>();
    // Ana is listed at home from the start through her characterLocation setting. Without this
    // check the empty list after the move would prove nothing.
    ASSERT_EQ(home.locationCharacters().size(), 1u);
    room.ana.MoveToNewLocation(kitchen);
    EXPECT_TRUE(home.locationCharacters().empty());
    ASSERT_EQ(kitchen->locationCharacters().size(), 1u);
    EXPECT_EQ(room.ana.characterLocation, kitchen);
    EXPECT_EQ(room.ana.GetNode().Parent(), &kitchen->GetNode());
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
