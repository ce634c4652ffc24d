// Captors: seating by drop and from scene data, dragging off, ages, occupied seats, the locks of
// the reactors, the captor switch.
#include "characters/character_captor.h"

#include <gtest/gtest.h>

#include "characters/character_room.h"
#include "platform/math/euler.h"
#include "platform/physics/rigidbody.h"

namespace Kestrova::Quennet::testing {
namespace {

constexpr Vec3 kAnaAt{-2.0f, 0.0f, 0.0f};
constexpr Vec3 kSeatAt{2.0f, 1.0f, 3.0f};

// The recorder's event names carry a suffix that the tests rely on: "(sound)" marks a capture that
// may be heard and "(touch)" a release by the finger. Seating from scene data and releases from
// code give the bare names.
std::string Recorder() {
    return R"(, {"type": "RecordingCaptorReactor"})";
}

TEST(CharacterCaptorTest, ADroppedCharacterSitsAtTheSeatPoseWithItsReceiversMoved) {
    CharacterRoom room("," + CharacterJson("Ana", kAnaAt) + "," +
                       SeatJson("Chair", kSeatAt, "", Recorder()));
    CharacterProperty& ana = room.Character("Ana");
    CharacterCaptor& chair = room.Captor("Chair");
    // Checked before the drag, because the capture switches this collider on and the later check
    // would prove nothing if it had been on from the start.
    ASSERT_FALSE(room.Find("Chair/TouchArea").GetComponent<platform::Collider>()->Enabled())
        << "an empty seat's touch area is locked";

    room.DragOnto("Ana", "Chair");

    // The link is kept on both sides: the captor holds the character's interactable and the
    // character holds the captor. Both must change together on capture and on release.
    EXPECT_EQ(chair.characterCaptured().Get(), ana.interactable().Get());
    EXPECT_EQ(ana.characterCaptor.Get(), &chair);
    EXPECT_EQ(ana.GetNode().Parent(), &room.Find("Chair/Pose").GetNode());
    // The character is now a child of the seat's pose, so its place is checked in local terms: 0.1
    // above the pose and turned by 180 degrees.
    EXPECT_NEAR(glm::distance(ana.GetNode().LocalPosition(), Vec3(0, 0.1f, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(ana.GetNode().LocalEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(ana.stateController()->characterState(), CharacterState::Seated);
    // The receivers take seated offsets, so that things dropped on the head or the arm meet the
    // body where it now is.
    EXPECT_NEAR(glm::distance(ana.headReceiver->LocalPosition(), Vec3(0, -0.4f, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(ana.rightArmReceiver->LocalPosition(), Vec3(-0.6f, 0.32f, -0.16f)),
                0.0f, 1e-5f);
    // A body that is not kinematic, or that still felt gravity, would be pulled off the seat by
    // the physics.
    EXPECT_TRUE(ana.interactable()->interactableRigidbody()->IsKinematic());
    EXPECT_FALSE(ana.interactable()->interactableRigidbody()->UseGravity());
    // The character's own touch detector goes off while the seat's touch area comes on, so the
    // finger now reaches the character through the seat.
    EXPECT_FALSE(ana.interactable()->touchDetector()->Object().ActiveSelf());
    EXPECT_FALSE(ana.interactable()->betweenInteractablesCollider()->Enabled());
    EXPECT_FALSE(ana.interactable()->surfaceCollider()->Enabled())
        << "the standing body's box would rise above the seated head, taking taps meant for what is behind";
    EXPECT_TRUE(room.Find("Chair/TouchArea").GetComponent<platform::Collider>()->Enabled());
    EXPECT_EQ(room.Plays("characterCaptured"), 1);
    // The whole list is compared, so a second "Over" or a repeated capture would fail as well.
    EXPECT_EQ(room.Recorder("Chair").events, (std::vector<std::string>{"Over", "Captured(sound)"}));
    // The state is set at once, but the animator needs frames to pass before it is in "Sit".
    room.world.Step(2);
    EXPECT_TRUE(room.AnimatorOf("Ana").IsInState("Sit"));
}

TEST(CharacterCaptorTest, DraggedOffTheSeatTheCharacterStandsFacingTheCameraAndTheSeatIsEmpty) {
    CharacterRoom room(
        "," + CharacterJson("Ana", kAnaAt) + "," +
        SeatJson("Chair", kSeatAt, R"(, "deltaOnReleasing": [0, 0.5, -1])", Recorder()));
    CharacterProperty& ana = room.Character("Ana");
    room.DragOnto("Ana", "Chair");
    // Taken while still seated, because the release position is this point plus deltaOnReleasing,
    // here (0, 0.5, -1).
    const Vec3 seatedAt = ana.GetNode().Position();

    // The drag starts on the seat's touch area, not on Ana, whose own detector is off while she
    // sits.
    room.BeginDrag("Chair/TouchArea");
    EXPECT_FALSE(room.Captor("Chair").characterCaptured());
    EXPECT_FALSE(ana.characterCaptor);
    EXPECT_EQ(ana.stateController()->characterState(), CharacterState::Idle);
    // She goes back under the room's interactables. Left under the pose, she would still move with
    // the seat.
    EXPECT_EQ(ana.GetNode().Parent(), &room.Find("Room/Interactables").GetNode());
    // Checked before the finger moves, since the drag would then carry her away from the release
    // point.
    EXPECT_NEAR(glm::distance(ana.GetNode().Position(), seatedAt + Vec3(0, 0.5f, -1)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(ana.GetNode().EulerAngles(), Vec3(0.0f)), 0.0f, 1e-3f)
        << "faces along the camera";
    EXPECT_TRUE(ana.interactable()->isDragging()) << "the finger goes on with the character";
    EXPECT_TRUE(ana.interactable()->touchDetector()->Object().ActiveSelf());
    EXPECT_TRUE(ana.interactable()->surfaceCollider()->Enabled());
    // The seat is empty again, so its touch area is locked as it was before the capture.
    EXPECT_FALSE(room.Find("Chair/TouchArea").GetComponent<platform::Collider>()->Enabled());
    EXPECT_EQ(room.Recorder("Chair").events.back(), "Released(touch)");

    // The finger moves aside first so that she is let go away from the chair, and the steps after
    // the release give her time to fall to the floor.
    room.finger.MoveTo(room.finger.Position() + Vec2(-300.0f, 0.0f), 10);
    room.finger.Release();
    room.world.Step(60);
    EXPECT_FALSE(ana.interactable()->interactableRigidbody()->IsKinematic());
    EXPECT_NEAR(ana.GetNode().Position().y, 0.0f, 0.05f) << "back on the floor";
}

TEST(CharacterCaptorTest, OnlyTheListedAgesAreOfferedToTheCaptor) {
    struct Case {
        const char* age;
        bool offered;
    };
    // The seat lists Kid and Baby. An Adult must cause no "Over" event at all: the age is checked
    // before the seat reacts, not just when the character is dropped.
    for (const Case c : {Case{"Adult", false}, Case{"Kid", true}, Case{"Baby", true}}) {
        CharacterRoom room(
            "," +
            CharacterJson("Ana", kAnaAt, std::string(R"(, "characterAge": ")") + c.age + "\"") +
            "," +
            SeatJson("BabySeat", kSeatAt, R"(, "characterAges": ["Kid", "Baby"])", Recorder()));
        room.DragOnto("Ana", "BabySeat");
        const std::vector<std::string>& events = room.Recorder("BabySeat").events;
        // The empty test has to come first, because front() on an empty vector is undefined, and
        // the Adult case leaves the list empty.
        EXPECT_EQ(!events.empty() && events.front() == "Over", c.offered) << c.age;
        EXPECT_EQ(static_cast<bool>(room.Captor("BabySeat").characterCaptured()), c.offered)
            << c.age;
        EXPECT_EQ(static_cast<bool>(room.Character("Ana").characterCaptor), c.offered) << c.age;
    }
}

TEST(CharacterCaptorTest, AnOccupiedSeatRefusesASecondCharacterWhichFallsWhereItWasDropped) {
    CharacterRoom room("," + CharacterJson("Ana", kAnaAt, R"(, "characterCaptor": "Chair")") + "," +
                       CharacterJson("Ben", {-4.0f, 0.0f, 0.0f}) + "," +
                       SeatJson("Chair", kSeatAt));
    // Seating from scene data takes place in the first frames, so the seat is not sure to be
    // occupied until the world has stepped.
    room.world.Step(2);
    ASSERT_EQ(room.Captor("Chair").characterCaptured().Get(),
              room.Character("Ana").interactable().Get());
    room.DragOnto("Ben", "Chair");
    // Enough steps for Ben to fall from where he was let go, by the seat, down to the floor at
    // height 0.
    room.world.Step(80);
    CharacterProperty& ben = room.Character("Ben");
    EXPECT_FALSE(ben.characterCaptor);
    // Ben's refusal must also leave the first occupant in place, not push her out.
    EXPECT_EQ(room.Captor("Chair").characterCaptured().Get(),
              room.Character("Ana").interactable().Get());
    EXPECT_FALSE(ben.interactable()->interactableRigidbody()->IsKinematic());
    EXPECT_NEAR(ben.GetNode().Position().y, 0.0f, 0.05f);
}

TEST(CharacterCaptorTest, ACharacterSeatedInTheSceneDataSitsSilentlyOnItsFirstFrame) {
    CharacterRoom room(
        "," +
        CharacterJson("Ana", kAnaAt,
                      R"(, "characterCaptor": "Chair", "characterLocation": "Room")") +
        "," + SeatJson("Chair", kSeatAt, "", Recorder()));
    // A single step on purpose: a seating that came a frame later would show her standing for a
    // moment.
    room.world.Step(1);
    EXPECT_EQ(room.Captor("Chair").characterCaptured().Get(),
              room.Character("Ana").interactable().Get());
    // No "Over", because nothing was dragged, and no "(sound)", because the player did not cause
    // this capture.
    EXPECT_EQ(room.Recorder("Chair").events, std::vector<std::string>{"Captured"});
    EXPECT_EQ(room.Plays("characterCaptured"), 0);
    EXPECT_EQ(room.Character("Ana").stateController()->characterState(), CharacterState::Seated);
    const auto& listed = room.Find("Room")
                             .GetComponent<Navigation::LocationNavigationController>()
                             ->locationCharacters();
    // Exactly one entry: being seated and belonging to the location must not list her twice. The
    // assertion also guards the index below.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Get(), &room.Character("Ana"));
}

TEST(CharacterCaptorTest, ASeatThatRefusesTheCharacterOfTheSceneDataLeavesItFree) {
    // Ana gets no age setting here and the seat takes only babies, so the link asked for by the
    // scene data has to be dropped on both sides.
    CharacterRoom room("," + CharacterJson("Ana", kAnaAt, R"(, "characterCaptor": "BabySeat")") +
                       "," + SeatJson("BabySeat", kSeatAt, R"(, "characterAges": ["Baby"])"));
    room.world.Step(2);
    EXPECT_FALSE(room.Captor("BabySeat").characterCaptured());
    EXPECT_EQ(room.Character("Ana").stateController()->characterState(), CharacterState::Idle);
    // A refused character keeps its own touch detector. Without it she could be reached neither
    // directly nor through the seat.
    EXPECT_TRUE(room.Character("Ana").interactable()->touchDetector()->Object().ActiveSelf());
}

TEST(CharacterCaptorTest,
     ReleasedThroughAMoveToANewLocationTheCharacterIsNotDraggedAndListenersHearNoTouch) {
    CharacterRoom room(
        "," +
        CharacterJson("Ana", kAnaAt,
                      R"(, "characterCaptor": "Chair", "characterLocation": "Room")") +
        "," + SeatJson("Chair", kSeatAt, "", Recorder()));
    room.world.Step(2);
    CharacterProperty& ana = room.Character("Ana");
    const auto room_ = room.Find("Room").GetComponent<Navigation::LocationNavigationController>();
    // The move targets the location she already belongs to. It must still free the seat, yet not
    // add her to the location's list a second time.
    ana.MoveToNewLocation(room_);
    EXPECT_FALSE(room.Captor("Chair").characterCaptured());
    // The bare name, without "(touch)", tells listeners that no finger is involved, which agrees
    // with isDragging being false afterwards.
    EXPECT_EQ(room.Recorder("Chair").events.back(), "Released");
    EXPECT_FALSE(ana.interactable()->isDragging());
    EXPECT_EQ(room_->locationCharacters().size(), 1u) << "its own location: the list is unchanged";
    EXPECT_EQ(ana.characterLocation, room_);
}

TEST(CharacterCaptorTest, ASwitchedOffCaptorRefusesCharactersAndCannotBeDraggedFrom) {
    CharacterRoom room("," + CharacterJson("Ana", kAnaAt, R"(, "characterCaptor": "Chair")") + "," +
                       CharacterJson("Ben", {-4.0f, 0.0f, 0.0f}) + "," +
                       SeatJson("Chair", kSeatAt) + "," + SeatJson("Sofa", {-2.0f, 1.0f, 3.0f}));
    room.world.Step(2);
    CharacterCaptor& chair = room.Captor("Chair");
    // Switching the captor off while it is occupied keeps the character seated but takes away its
    // receivers, so it can neither be given things nor be taken out.
    chair.SetCharacterCaptorState(false);
    EXPECT_FALSE(room.Character("Ana").headReceiver->Object().ActiveSelf())
        << "nothing is dropped on a locked-in character";
    // The whole gesture is tried on the seat, and the check after it shows that it changed
    // nothing.
    room.DragOffFrom("Chair/TouchArea");
    room.finger.Release();
    EXPECT_EQ(chair.characterCaptured().Get(), room.Character("Ana").interactable().Get());

    // The empty seat covers the other half of the switch: a captor that is off takes nobody in.
    room.Captor("Sofa").SetCharacterCaptorState(false);
    room.DragOnto("Ben", "Sofa");
    EXPECT_FALSE(room.Captor("Sofa").characterCaptured());
}

/// The captor's reactors on one seat, with the thing they lock.
std::string LockingSeat(const std::string& name, Vec3 at, const std::string& reactors) {
    return SeatJson(name, at, "", reactors);
}

// The locks are counted. Seating puts one on the Lamp (0 to 1) and takes the Door's starting one
// off (1 to 0). If the second seating after the dock added another, the Lamp would still hold one
// after the release and stay disabled.
TEST(CharacterCaptorTest,
     ASeatedCharacterCapturedAgainAfterTheDockHoldsOneLockThatItsReleaseRemoves) {
    // The dock button the character sits on while docked.
    CharacterRoom room(
        "," +
        CharacterJson("Ana", kAnaAt,
                      R"(, "characterCaptor": "Chair", "characterLocation": "Room")") +
        "," +
        LockingSeat(
            "Chair", kSeatAt,
            R"(, {"type": "DisableColliderWhenCharacterCaptured", "logicLockerCollider": "Lamp"},
                                       {"type": "AddLogicLockerOnCharacterCaptorEvent", "logicLockerCollider": "Door"})") +
        "," + LockedThingJson("Lamp", {5, 3, 5}) + "," + LockedThingJson("Door", {-5, 3, 5}));
    room.world.Step(2);
    CharacterProperty& ana = room.Character("Ana");
    const auto lamp = room.Find("Lamp").GetComponent<platform::Collider>();
    const auto door = room.Find("Door").GetComponent<platform::Collider>();
    ASSERT_FALSE(lamp->Enabled());
    ASSERT_TRUE(door->Enabled())
        << "the default locker reactor starts locked and the capture unlocks";

    // Docked while seated, then the location shows again: the captor seats it once more.
    ana.SetCharacterInSelectionBar();
    // The location is switched off and on again while she is docked, with a step between so that a
    // frame runs in the inactive state. The restore must come after that, when the seat is active
    // again.
    room.Find("Room").SetActive(false);
    room.world.Step(1);
    room.Find("Room").SetActive(true);
    ana.RestoreCharacterFromDock();
    room.world.Step(1);
    // Without this second capture the lock counts below would say nothing about repeated seating.
    ASSERT_EQ(room.Captor("Chair").characterCaptured().Get(), ana.interactable().Get());

    room.DragOffFrom("Chair/TouchArea");
    room.finger.Release();
    room.world.Step(2);
    EXPECT_FALSE(ana.characterCaptor);
    EXPECT_TRUE(lamp->Enabled()) << "one release removes the one lock";
    EXPECT_FALSE(door->Enabled());
    // The counts are checked besides the colliders: the Lamp is back at 0 and the Door at exactly
    // 1, the same as before she ever sat.
    EXPECT_EQ(room.Find("Lamp").GetComponent<LogicLockerCollider>()->numLocks(), 0);
    EXPECT_EQ(room.Find("Door").GetComponent<LogicLockerCollider>()->numLocks(), 1);
}

TEST(CharacterCaptorTest, TwoSeatsLockingOneColliderLetItBackOnlyWhenBothAreEmpty) {
    // Both seats name the same Lamp, so it holds two locks once both are occupied. The releases
    // take it from 2 to 1, still disabled, and then to 0.
    const std::string lock =
        R"(, {"type": "DisableColliderWhenCharacterCaptured", "logicLockerCollider": "Lamp"})";
    CharacterRoom room("," + CharacterJson("Ana", kAnaAt, R"(, "characterCaptor": "Chair")") + "," +
                       CharacterJson("Ben", {-4.0f, 0.0f, 0.0f}, R"(, "characterCaptor": "Sofa")") +
                       "," + LockingSeat("Chair", kSeatAt, lock) + "," +
                       LockingSeat("Sofa", {-2.0f, 1.0f, 3.0f}, lock) + "," +
                       LockedThingJson("Lamp", {5, 3, 5}));
    room.world.Step(2);
    const auto lamp = room.Find("Lamp").GetComponent<platform::Collider>();
    ASSERT_FALSE(lamp->Enabled());
    room.Captor("Chair").ReleaseCapturedCharacter();
    EXPECT_FALSE(lamp->Enabled());
    room.Captor("Sofa").ReleaseCapturedCharacter();
    EXPECT_TRUE(lamp->Enabled());
}

TEST(CharacterCaptorTest,
     SeatReactorsCloseEyesSwitchAColliderAndPlayTheirClipsOnlyForThePlayersMoves) {
    // One seat carries all three reactors, so each must do its part on the same capture and
    // release without upsetting the others.
    const std::string reactors = R"(, {"type": "CloseEyesOnCharacterCaptured"},
        {"type": "ToggleCollidersOnCharacterCaptorEvent", "colliderActiveWhenCaptured": "Lamp"},
        {"type": "PlayClipOnCharacterCaptured", "onCharacterCapturedClip": "sounds/slime.wav",
         "onCharacterReleasedClip": "sounds/cracking.wav"})";
    CharacterRoom room("," + CharacterJson("Ana", kAnaAt, R"(, "characterCaptor": "Chair")") + "," +
                       SeatJson("Chair", kSeatAt, "", reactors) + "," +
                       LockedThingJson("Lamp", {5, 3, 5}));
    room.world.Step(2);
    CharacterProperty& ana = room.Character("Ana");
    // The eyes are a pair of views of which one is shown: the smiling eyes stand for closed ones
    // while she is seated.
    EXPECT_TRUE(ana.containerEyesSmile->Object().ActiveSelf());
    EXPECT_FALSE(ana.containerEyesNormal->Object().ActiveSelf());
    EXPECT_TRUE(room.Find("Lamp").GetComponent<platform::Collider>()->Enabled());
    EXPECT_EQ(room.Plays("slime"), 0) << "the start-up seating is silent";

    room.DragOffFrom("Chair/TouchArea");
    room.finger.Release();
    // The drag is the player's own move, so the release clip plays, although the silent seating
    // before it played none.
    EXPECT_EQ(room.Plays("cracking"), 1);
    EXPECT_FALSE(room.Find("Lamp").GetComponent<platform::Collider>()->Enabled());
    // Time for her to come to rest before she is picked up for the next drag.
    room.world.Step(40);
    // Seating and releasing have moved her in the hierarchy, so her present path is asked for
    // instead of the plain name she had at the start.
    room.DragOnto(ana.Object().Path(), "Chair");
    EXPECT_EQ(room.Plays("slime"), 1);
}

TEST(CharacterCaptorTest, ACaptorActivatedWhilePlayingHasPlayBegunAtOnce) {
    // The holder is inactive when the scene loads, so the chair inside it does not take part in
    // the start of the game and has to catch up when it is activated.
    CharacterRoom room("," + CharacterJson("Ana", kAnaAt) +
                       R"(, {"name": "Holder", "active": false, "children": [)" +
                       SeatJson("Chair", kSeatAt, "",
                                Recorder() + R"(, {"type": "PlayClipOnCharacterCaptured"})") +
                       "]}");
    room.Find("Holder").SetActive(true);
    // Paused straight after the activation and before any frame runs. The chair can count as
    // started only if it looked at the game state at the moment it was activated.
    room.Manager().SetGameState(GameState::Paused);
    room.world.Step(1);
    EXPECT_TRUE(room.Captor("Holder/Chair").gameStarted()) << "Playing when it was activated";
    EXPECT_TRUE(
        room.Find("Holder/Chair").GetComponent<PlayClipOnCharacterCaptured>()->soundsAllowed());
    // Play goes on before the drag, and the capture that follows is heard like that of any seat
    // that was there from the start.
    room.Manager().SetGameState(GameState::Playing);
    room.DragOnto("Ana", "Holder/Chair");
    EXPECT_EQ(room.Recorder("Holder/Chair").events.back(), "Captured(sound)");
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
