// The dock's row through scripted fingers: pulling a character out into the current location and
// dropping it back, which characters the row holds, scrolling and snapping, where a returned
// character is inserted, and the lock count.
#include "dock/character_selection_dock.h"

#include <gtest/gtest.h>

#include "dock/dock_scene.h"
#include "characters/character_captor.h"
#include "interaction/logic_locker_collider.h"
#include "platform/input/pointer_event_data.h"

namespace Kestrova::Quennet::testing {
namespace {

using Navigation::testing::LocationJson;

// The location goes in as an extra component setting after the position, and more is pasted in raw
// behind it, so more has to begin with its own comma, as in `, "characterCaptor":
// "Bedroom/Chair"`.
std::string Character(const std::string& name, const std::string& location, Vec3 at, const std::string& more = "") {
    return CharacterJson(name, at, R"(, "characterLocation": ")" + location + "\"" + more);
}

// The hall the player is in, with Ana; Ben in the garden out of view. Characters are scene roots
// (their rig references are paths from the roots) and join their locations at the first frame.
std::string HallAndGarden(const std::string& hallChildren = "", const std::string& hallSettings = "") {
    // The text starts with a comma because it is spliced in after the last root object of the
    // scene. LocationJson takes settings before children, the reverse of this function's
    // parameters, so the two are swapped here. The garden lies 40 units to the side, which keeps
    // Ben out of the camera's view.
    return "," + LocationJson("Hall", {0, 0, 0}, hallSettings, hallChildren) + "," + LocationJson("Garden", {40, 0, 0}) +
           "," + Character("Ana", "Hall", {-2, 0, 2}) + "," + Character("Ben", "Garden", {40, 0, 2});
}

// count characters C0, C1 ... in the garden, each with its button.
struct Crowd {
    // Dock buttons joined with commas and no leading comma, since they fill the row's child list
    // from its start.
    std::string buttons;
    // Root objects that each start with a comma, because they follow objects already in the
    // scene's list.
    std::string objects;
};
// Button i and character i share one name, so Button("C4") and Character("C4") are a pair. The
// hall gets no characters, so the whole crowd is out of view and the row holds exactly count
// buttons when the dock opens.
Crowd GardenCrowd(int count, const std::string& prefix = "C") {
    Crowd crowd{"", "," + LocationJson("Hall", {0, 0, 0}) + "," + LocationJson("Garden", {40, 0, 0})};
    for (int i = 0; i < count; ++i) {
        const std::string name = prefix + std::to_string(i);
        crowd.buttons += (i > 0 ? "," : "") + DockButtonJson(name, name);
        crowd.objects += "," + Character(name, "Garden", {40.0f + static_cast<float>(i), 0, 2});
    }
    return crowd;
}

// Where the finger should press to pick a standing character up.
Vec2 GripOf(DockScene& s, std::string_view name) {
    // A character's position is at its feet, on the floor at height 0, so the press aims 0.8
    // higher, at the body. It is worked out from where the character stands now, so call it after
    // the character has settled.
    return s.ScreenOfPoint(s.Character(name).GetNode().Position() + Vec3(0.0f, 0.8f, 0.0f));
}

// Carries the character under the finger to screen point to, holds it there and lets go.
void CarryAndDrop(DockScene& s, Vec2 to) {
    // The finger must already be pressed. The pause after the move lets the dragged body catch up
    // before release; without it the character would be let go somewhere behind the finger, with
    // speed left over. The last 60 frames are for falling or settling into the dock.
    s.finger.MoveTo(to, 12);
    s.Hold(12);
    s.finger.Release();
    s.world.Step(60);
}

TEST(CharacterSelectionDockTest, AFigurePulledUpComesOutUnderTheFingerAndDroppedOnTheDockGoesBack) {
    // Buttons and characters have different names here, so an expected row such as "Ben Button "
    // cannot be confused with a location's list such as "Ana Ben ".
    DockScene s("Hall", DockButtonJson("Ana Button", "Ana") + "," + DockButtonJson("Ben Button", "Ben"),
                HallAndGarden());
    s.Open();
    EXPECT_EQ(s.Row(), "Ben Button ") << "Ana is where the player is";
    EXPECT_FALSE(s.Button("Ana Button").Object().ActiveSelf());
    CharacterProperty& ben = s.Character("Ben");
    ASSERT_TRUE(ben.isCharacterInDock()) << "a character out of view shows in the dock";
    // The real character is shown, not a copy: its node hangs under the button's view while it is
    // in the dock. That is why characters are looked up by name and not by path.
    EXPECT_EQ(ben.GetNode().Parent(), s.Button("Ben Button").view().Get());

    const Vec2 press = s.ScreenOfButton("Ben Button");
    s.finger.Press(press);
    // At 3.15 dock units to 720 pixels, 80 pixels are 0.35 units and the 130 below are about 0.57,
    // so the two moves lie on either side of the distance that pulls a figure out. Both are
    // measured from the press point, not added together.
    s.finger.MoveTo(press + Vec2(0.0f, 80.0f), 8);
    EXPECT_TRUE(ben.isCharacterInDock()) << "80 pixels up is not yet out";
    EXPECT_GT(s.Button("Ben Button").view()->LocalPosition().y, 0.2f) << "the figure follows the finger up";
    s.finger.MoveTo(press + Vec2(0.0f, 130.0f), 4);
    ASSERT_FALSE(ben.isCharacterInDock());
    EXPECT_TRUE(ben.interactable()->isDragging()) << "the same finger drags the character on";
    EXPECT_EQ(ben.stateController()->characterState(), CharacterState::Idle);
    EXPECT_EQ(s.Listed("Hall"), "Ana Ben ");
    EXPECT_EQ(s.Listed("Garden"), "") << "listed only where it was pulled out";
    EXPECT_EQ(ben.characterLocation.Get(), &s.Location("Hall"));
    EXPECT_EQ(s.Row(), "");
    EXPECT_FALSE(s.Button("Ben Button").Object().ActiveSelf());

    // The finger is still down from the pull, so this carries on the same drag. Screen y grows
    // upwards: 420 is over the hall, while 140, used below, is on the dock.
    CarryAndDrop(s, {640.0f, 420.0f});
    EXPECT_TRUE(ben.GetNode().IsChildOf(s.Find("Hall").GetNode()));
    EXPECT_NEAR(ben.GetNode().Position().y, 0.0f, 0.05f) << "it landed on the floor";

    // Plays counts from the start of the scene, so the sound is checked against a count taken just
    // before the drop.
    const int closes = s.Plays("CloseWindow");
    s.finger.Press(GripOf(s, "Ben"));
    CarryAndDrop(s, {640.0f, 140.0f});
    ASSERT_TRUE(ben.isCharacterInDock());
    EXPECT_EQ(ben.GetNode().Parent(), s.Button("Ben Button").view().Get());
    EXPECT_EQ(s.Row(), "Ben Button ");
    EXPECT_EQ(s.Listed("Hall"), "Ana ");
    EXPECT_FALSE(ben.characterLocation) << "it belongs to no location until pulled out again";
    EXPECT_EQ(s.Plays("CloseWindow"), closes + 1);

    // Thrown onto the dock at speed, it stays put on its button.
    s.Slider().CloseDock(false);
    s.world.Step(30);
    s.Open();
    s.finger.Press(s.ScreenOfButton("Ben Button"));
    s.finger.MoveTo(s.finger.Position() + Vec2(0.0f, 250.0f), 6);
    ASSERT_FALSE(ben.isCharacterInDock());
    // Three frames for the way down and no pause before release, unlike CarryAndDrop, so the
    // character is let go while moving fast.
    s.finger.MoveTo({640.0f, 140.0f}, 3);
    s.finger.Release();
    s.world.Step(60);
    ASSERT_TRUE(ben.isCharacterInDock());
    // Speed kept from the throw would have carried the figure away from its place in the button
    // during the 60 frames above.
    EXPECT_NEAR(glm::distance(ben.GetNode().LocalPosition(), CharacterProperty::kDockPosition), 0.0f, 1e-3f);
}

TEST(CharacterSelectionDockTest, AShortPullSpringsBackAndASidewaysSwipeCancelsThePull) {
    // Eight buttons make a row long enough to scroll. A row of five or fewer stays still, so a
    // sideways swipe could not be told from a pull by the row's movement.
    const Crowd crowd = GardenCrowd(8);
    DockScene s("Hall", crowd.buttons, crowd.objects);
    s.Open();
    const Vec2 press = s.ScreenOfButton("C4");
    s.finger.Press(press);
    // 60 pixels are about 0.26 dock units, short of the pull distance.
    s.finger.MoveTo(press + Vec2(0.0f, 60.0f), 6);
    s.finger.Release();
    s.world.Step(30);
    EXPECT_TRUE(s.Character("C4").isCharacterInDock());
    EXPECT_NEAR(s.Button("C4").view()->LocalPosition().y, s.Button("C4").posY, 1e-3f) << "back at rest";

    s.finger.Press(s.ScreenOfButton("C4"));
    // 150 pixels sideways are about 0.66 units, past the half unit that makes the drag a swipe.
    // The old press point still serves, because the button is back at rest.
    s.finger.MoveTo(press + Vec2(-150.0f, 40.0f), 6);
    EXPECT_FALSE(s.Dock().canPullCharacter()) << "the row moved more than half a unit: a swipe";
    // 200 pixels up are 0.875 units, more than enough to pull a figure out in a fresh drag. The
    // swipe decided earlier holds until the finger is lifted, so coming back to an upward move
    // does not revive the pull.
    s.finger.MoveTo(press + Vec2(-150.0f, 200.0f), 6);
    EXPECT_TRUE(s.Character("C4").isCharacterInDock()) << "a swipe never pulls";
    s.finger.Release();
}

TEST(CharacterSelectionDockTest, TheRowsSlotsOffsetAndScrollLimitsFollowItsLength) {
    struct Case {
        int buttons;
        // Slots are 0.7 apart and the first is at -0.7 times half the count, rounded down: 5 gives
        // -1.4 and 8 gives -2.8. Four buttons span -1.4 to 0.7, so an offset of 0.35 centres them.
        // The limits of a long row bring its first slot to -1.4 or its last to 1.4: with eight,
        // -2.8 + 1.4 and 2.1 - 0.7.
        float firstSlot, offset, minScroll, maxScroll;
    };
    const Case cases[] = {
        {4, -1.4f, 0.35f, 0.0f, 0.0f},
        {5, -1.4f, 0.0f, 0.0f, 0.0f},
        {6, -2.1f, 0.0f, 0.0f, 0.7f},
        {8, -2.8f, 0.0f, -0.7f, 1.4f},
    };
    for (const Case& c : cases) {
        const Crowd crowd = GardenCrowd(c.buttons);
        DockScene s("Hall", crowd.buttons, crowd.objects);
        s.Open();
        ASSERT_EQ(static_cast<int>(s.Dock().activeButtons().size()), c.buttons);
        for (int i = 0; i < c.buttons; ++i) {
            // Slots are positions inside the group, so neither the centring offset nor scrolling
            // changes them.
            EXPECT_NEAR(s.Button("C" + std::to_string(i)).GetNode().LocalPosition().x, c.firstSlot + 0.7f * i, 1e-4f)
                << c.buttons << " buttons, slot " << i;
        }
        EXPECT_NEAR(s.Group().LocalPosition().x, c.offset, 1e-4f) << c.buttons;
        EXPECT_NEAR(s.Dock().minScrollDist(), c.minScroll, 1e-4f) << c.buttons;
        EXPECT_NEAR(s.Dock().maxScrollDist(), c.maxScroll, 1e-4f) << c.buttons;

        // Short swipes step a slot each way and stop at the limits; a short row never moves.
        const auto swipe = [&s](float dx) {
            // Looked up again for each swipe, since the previous one may have moved the button. A
            // swipe of 60 pixels is about 0.26 units, less than half a slot, so snapping to the
            // nearest slot alone would put the row back where it was. The step comes from the
            // swipe's direction.
            const Vec2 at = s.ScreenOfButton("C2");
            s.finger.Press(at);
            s.finger.MoveTo(at + Vec2(dx, 0.0f), 5);
            s.finger.Release();
            s.world.Step(30);
        };
        // Eight buttons reach their limit of 1.4 after two swipes; the other two press against it.
        for (int i = 0; i < 4; ++i) swipe(60.0f);
        EXPECT_NEAR(s.Group().LocalPosition().x, c.buttons > 5 ? c.maxScroll : c.offset, 1e-4f) << c.buttons;
        // From 1.4 down to -0.7 takes three swipes, so six again run past the limit.
        for (int i = 0; i < 6; ++i) swipe(-60.0f);
        EXPECT_NEAR(s.Group().LocalPosition().x, c.buttons > 5 ? c.minScroll : c.offset, 1e-4f) << c.buttons;
    }
}

TEST(CharacterSelectionDockTest, ALongDragSnapsToTheNearestSlotWithHalvesGoingToTheEvenOne) {
    const Crowd crowd = GardenCrowd(8);
    DockScene s("Hall", crowd.buttons, crowd.objects);
    s.Open();
    // 3.15 dock units are the screen's 720 pixels: 240 pixels move the row 1.05 units, 1.5 slots.
    const Vec2 at = s.ScreenOfButton("C3");
    s.finger.Press(at);
    // Eight buttons are needed here: 1.5 slots round to 2, which is 1.4 and just within this row's
    // limit, while a row of six would stop at 0.7.
    s.finger.MoveTo(at + Vec2(240.0f, 0.0f), 8);
    EXPECT_NEAR(s.Group().LocalPosition().x, 1.05f, 0.01f) << "the row follows the finger";
    s.finger.Release();
    s.world.Step(30);
    EXPECT_NEAR(s.Group().LocalPosition().x, 1.4f, 1e-4f);

    struct Case {
        float offset, snapped;
    };
    // Divided by 0.7, the offsets are 0.5, 1.5, -0.5, about 0.43 and about 0.57 slots. The halves
    // go to 0, 2 and 0, and the other two go to the nearer slot, 0 and 1.
    for (const Case c : {Case{0.35f, 0.0f}, Case{1.05f, 1.4f}, Case{-0.35f, 0.0f}, Case{0.3f, 0.0f}, Case{0.4f, 0.7f}}) {
        s.Group().SetLocalPosition({c.offset, 0.0f, 0.0f});
        // The world is not stepped before the check, so this call has to place the group at once.
        s.Dock().SetCharactersGroupInPosition(0.0f, false);
        EXPECT_NEAR(s.Group().LocalPosition().x, c.snapped, 1e-4f) << c.offset;
    }
}

TEST(CharacterSelectionDockTest, OnAScreenWithoutHeightADragMovesNeitherTheRowNorTheFigure) {
    const Crowd crowd = GardenCrowd(8);
    // Pixels turn into dock units through the screen's height, so a height of zero leaves no
    // usable scale.
    DockScene s("Hall", crowd.buttons, crowd.objects, 1, {.screenWidth = 1280, .screenHeight = 0});
    s.Open();
    CharacterSelectionButton& button = s.Button("C3");
    const float rest = button.view()->LocalPosition().y;
    // The drag is handed straight to the dock, without a finger or a raycast. The position is the
    // press point plus the delta, as in a real first move.
    platform::PointerEventData data;
    data.pressPosition = {400.0f, 100.0f};
    data.position = {460.0f, 140.0f};
    data.delta = {60.0f, 40.0f};
    s.Dock().OnDragBeginOnButton(data, button);
    s.Dock().OnDragOnButton(data, button);
    // Exact comparison is intended: the row must not move at all, and a NaN from a division by
    // zero would fail too, as it equals nothing.
    EXPECT_EQ(s.Group().LocalPosition().x, 0.0f);
    EXPECT_EQ(button.view()->LocalPosition().y, rest);
}

TEST(CharacterSelectionDockTest, ButtonsBeyondTheMarginSitOffTheEdgeWithTheirArrowShowing) {
    const Crowd crowd = GardenCrowd(7);
    DockScene s("Hall", crowd.buttons, crowd.objects);
    // Open would run 30 frames and let a slide finish. A single step shows that the buttons off
    // the edge are placed there at once when the dock opens.
    s.Slider().OpenDock();
    s.world.Step(1);
    // Seven slots from -2.1 at offset 0: the first lies off the left edge, the last at 2.1 off the right.
    for (const auto& [name, side] : {std::pair{"C0", -1}, std::pair{"C3", 0}, std::pair{"C6", 1}}) {
        CharacterSelectionButton& b = s.Button(name);
        EXPECT_EQ(b.edgeSide(), side) << name;
        EXPECT_EQ(b.isVisibleOnScreen(), side == 0) << name;
        EXPECT_EQ(b.touchDetector()->Enabled(), side == 0) << name;
        // The figure, not the button, is moved aside: the button keeps its slot while its view
        // goes 3 units to the left or right.
        EXPECT_NEAR(b.view()->LocalPosition().x, 3.0f * side, 1e-4f) << name << " placed at once";
    }
    EXPECT_TRUE(s.Find("Rig/Dock/Bottom/Bar/Left").ActiveSelf());
    EXPECT_TRUE(s.Find("Rig/Dock/Bottom/Bar/Right").ActiveSelf());

    // The right arrow scrolls the row a slot left: the last button comes into view, the first two
    // are off.
    s.world.Step(30);
    const int buttonSounds = s.Plays("GenericButton");
    // The right arrow's delta is -1, so the group goes from 0 to -0.7. C6 moves from 2.1 to 1.4
    // and is in view, and C1 moves from -1.4 to -2.1 and is off the edge.
    s.finger.Tap(s.ScreenOfPoint(s.Find("Rig/Dock/Bottom/Bar/Right").GetNode().Position()));
    s.world.Step(30);
    EXPECT_NEAR(s.Group().LocalPosition().x, -0.7f, 1e-4f);
    EXPECT_EQ(s.Plays("GenericButton"), buttonSounds + 1);
    EXPECT_EQ(s.Button("C6").edgeSide(), 0);
    EXPECT_EQ(s.Button("C1").edgeSide(), -1);
    EXPECT_NEAR(s.Button("C6").view()->LocalPosition().x, 0.0f, 1e-3f) << "slid back in";
    // With the last button in view nothing is left beyond the right edge, so the arrow hides.
    EXPECT_FALSE(s.Find("Rig/Dock/Bottom/Bar/Right").ActiveSelf());
}

// Three characters in the row at -0.7, 0 and 0.7; Cleo in the hall is dropped at dock x.
struct InsertionCase {
    // The side of the drop on which the dock looks for a neighbour: 1 looks left, -1 looks right,
    // and other values put the character first.
    int positionDelta;
    // In the bar's own units, so 0.35 is halfway between the buttons at 0 and 0.7.
    float dropX;
    const char* row;
};

TEST(CharacterSelectionDockTest, AReturnedCharacterIsInsertedBesideWhereItWasDroppedOnTheScreen) {
    const InsertionCase cases[] = {
        {1, 0.35f, "B0 B1 Cleo B2 "},    // after the last button left of the drop
        {1, -1.2f, "B0 Cleo B1 B2 "},    // none to its left: position 1
        {-1, 0.35f, "B0 B1 Cleo B2 "},   // before the first button right of it
        {-1, 1.2f, "B0 B1 B2 Cleo "},    // none to its right: the end
        {0, 0.35f, "Cleo B0 B1 B2 "},    // any other side: first
    };
    for (const InsertionCase& c : cases) {
        const Crowd crowd = GardenCrowd(3, "B");
        // Cleo's button exists from the start but is left out of the row, because she is in the
        // hall with the player.
        DockScene s("Hall", crowd.buttons + "," + DockButtonJson("Cleo", "Cleo"),
                    crowd.objects + "," + Character("Cleo", "Hall", {0, 0, 2}), c.positionDelta);
        s.Open();
        ASSERT_EQ(s.Row(), "B0 B1 B2 ");
        // Far behind the dock, at the screen point of that spot on the dock.
        const platform::Node& bar = s.Find("Rig/Dock/Bottom/Bar").GetNode();
        const Vec2 screen = s.ScreenOfPoint(bar.TransformPoint({c.dropX, 0.3f, 0.0f}));
        const platform::Ray ray = s.Camera().ScreenPointToRay(screen);
        CharacterProperty& cleo = s.Character("Cleo");
        // A point further along the same camera ray covers the same screen point but has a
        // different world x. The expected order therefore holds only if the drop is compared with
        // the buttons on the screen, not in world space.
        cleo.GetNode().SetPosition(ray.origin + ray.direction * 12.0f);
        s.Dock().AddCharacterToDock(cleo, c.positionDelta);
        EXPECT_EQ(s.Row(), c.row) << "side " << c.positionDelta << " at " << c.dropX;
        EXPECT_TRUE(cleo.isCharacterInDock());
        // Dropped in from above the bar and already in its slot while it arrives.
        CharacterSelectionButton& button = s.Button("Cleo");
        EXPECT_TRUE(button.isAnimating());
        EXPECT_NEAR(button.view()->LocalPosition().y, 1.0f, 0.05f);
        // Four buttons start at -1.4, so position 2 gives 1.4 - 1.4 = 0. The slot is right before
        // a frame has passed; what still moves is the view, down from 1.0 to posY.
        const float slot = 0.7f * static_cast<float>(button.positionInDock()) - 1.4f;
        EXPECT_NEAR(button.GetNode().LocalPosition().x, slot, 1e-4f);
        s.world.Step(25);
        EXPECT_FALSE(button.isAnimating());
        EXPECT_NEAR(button.view()->LocalPosition().y, button.posY, 1e-3f);
    }
}

TEST(CharacterSelectionDockTest, ACharacterWithoutADockButtonDroppedOnTheDockKeepsItsPlace) {
    DockScene s("Hall", DockButtonJson("Ben Button", "Ben"),
                HallAndGarden() + "," + Character("Cleo", "Hall", {2, 0, 2}));
    s.Open();
    CharacterProperty& cleo = s.Character("Cleo");
    // Only Ben has a button, so the dock has nowhere to show Cleo. The drop must be refused as a
    // whole: her location, the hall's list, the row and the sound count all stay as they were.
    const int closes = s.Plays("CloseWindow");
    s.finger.Press(GripOf(s, "Cleo"));
    CarryAndDrop(s, {640.0f, 140.0f});
    EXPECT_FALSE(cleo.isCharacterInDock());
    EXPECT_EQ(s.Listed("Hall"), "Ana Cleo ");
    EXPECT_EQ(cleo.characterLocation.Get(), &s.Location("Hall"));
    EXPECT_EQ(s.Plays("CloseWindow"), closes);
    EXPECT_EQ(s.Row(), "Ben Button ");
}

TEST(CharacterSelectionDockTest, ACharacterPutBackLeavesTheListOfTheNeighbourItBelongsTo) {
    // Dan belongs to the porch, seen from the hall, and stands in front of the camera.
    DockScene s("Hall", DockButtonJson("Ben Button", "Ben") + "," + DockButtonJson("Dan Button", "Dan"),
                HallAndGarden("", R"(, "visibleLocations": ["Porch"])") + "," + LocationJson("Porch", {0, 0, 0}) + "," +
                    Character("Dan", "Porch", {2, 0, 2}));
    s.Open();
    EXPECT_EQ(s.Row(), "Ben Button ") << "Dan is in view";
    CharacterProperty& dan = s.Character("Dan");
    s.finger.Press(GripOf(s, "Dan"));
    CarryAndDrop(s, {640.0f, 140.0f});
    ASSERT_TRUE(dan.isCharacterInDock());
    // The player is in the hall, so clearing just the current location's list would leave Dan in
    // the porch's.
    EXPECT_EQ(s.Listed("Porch"), "");
    EXPECT_EQ(s.Listed("Hall"), "Ana ");
    EXPECT_FALSE(dan.characterLocation);

    // Showing the porch again does not take him out of the dock.
    s.Location("Porch").SetLocationInvisible();
    // Compare the seated character in the next test, who still belongs to her bedroom and is taken
    // out of the dock when it is shown. Dan gave up his location when he was dropped here, so the
    // porch has no claim on him.
    s.Location("Porch").SetLocationVisible();
    EXPECT_TRUE(dan.isCharacterInDock());
    EXPECT_EQ(s.Row(), "Ben Button Dan Button ");
}

TEST(CharacterSelectionDockTest, ASeatedCharacterShownInTheDockSitsDownAgainWhenItsLocationComesBack) {
    // Starts with a comma because it is added to the seat's component list. It makes the seat hold
    // one lock on the lamp while somebody sits in it, so the lamp's count shows how often the seat
    // was taken.
    const std::string lock = R"(, {"type": "DisableColliderWhenCharacterCaptured", "logicLockerCollider": "Bedroom/Lamp"})";
    DockScene s("Hall", DockButtonJson("Cleo Button", "Cleo"),
                "," + LocationJson("Hall", {0, 0, 0}) + "," +
                    LocationJson("Bedroom", {40, 0, 0}, "",
                                 ", " + SeatJson("Chair", {2, 0.5f, 4}, "", lock) + ", " + LockedThingJson("Lamp", {5, 3, 5})) +
                    "," + Character("Cleo", "Bedroom", {42, 0, 2}, R"(, "characterCaptor": "Bedroom/Chair")"));
    CharacterCaptor& chair = s.Get<CharacterCaptor>("Bedroom/Chair");
    LogicLockerCollider& lamp = s.Get<LogicLockerCollider>("Bedroom/Lamp");
    // The captor setting seats Cleo while the scene starts up, before any finger has moved.
    ASSERT_TRUE(chair.characterCaptured());
    ASSERT_EQ(lamp.numLocks(), 1);

    s.Open();
    CharacterProperty& cleo = s.Character("Cleo");
    ASSERT_TRUE(cleo.isCharacterInDock());
    EXPECT_TRUE(chair.characterCaptured()) << "the seat keeps her while she is shown in the dock";
    // A drag on the seat meanwhile takes nobody out of it, and leaves her figure in its button.
    platform::PointerEventData press;
    press.position = Vec2(640.0f, 300.0f);
    press.pressPosition = press.position;
    // Called directly, because the bedroom is out of the camera's view and a finger could not
    // reach the seat. The seat still counts Cleo as its occupant, so without a check this drag
    // would pull her out of the dock button.
    s.Get<CharacterCaptorTouchDetector>("Bedroom/Chair/TouchArea").OnBeginDrag(press);
    EXPECT_TRUE(cleo.isCharacterInDock());
    EXPECT_EQ(chair.characterCaptured().Get(), cleo.interactable().Get());
    EXPECT_FALSE(cleo.interactable()->isDragging());
    EXPECT_TRUE(cleo.GetNode().IsChildOf(*s.Button("Cleo Button").view()));
    s.Slider().CloseDock(false);
    s.world.Step(30);

    // Being shown in the dock did not end Cleo's tie to the bedroom or the chair, so showing the
    // room moves her back and seats her.
    s.Location("Bedroom").SetLocationVisible();
    s.world.Step(2);
    EXPECT_FALSE(cleo.isCharacterInDock());
    EXPECT_EQ(chair.characterCaptured().Get(), cleo.interactable().Get());
    EXPECT_EQ(cleo.stateController()->characterState(), CharacterState::Seated);
    EXPECT_EQ(lamp.numLocks(), 1) << "seated again, still one lock";
    // One release has to bring the count to zero. Had sitting down again added a second lock, the
    // lamp would stay locked here.
    chair.ReleaseCapturedCharacter();
    EXPECT_EQ(lamp.numLocks(), 0);
}

TEST(CharacterSelectionDockTest, EveryLockNeedsItsOwnUnlockAndExtraUnlocksCountForNothing) {
    DockScene s("Hall", DockButtonJson("Ben Button", "Ben"), HallAndGarden());
    CharacterSelectionDock& dock = s.Dock();
    dock.DisableGroup();
    dock.DisableGroup();
    EXPECT_FALSE(dock.Object().ActiveSelf());
    dock.EnableGroup();
    EXPECT_FALSE(dock.Object().ActiveSelf()) << "one lock still held";
    dock.EnableGroup();
    EXPECT_TRUE(dock.Object().ActiveSelf());
    // The count is already 0 and must stay there. If it fell to -2, the next DisableGroup would
    // only bring it to -1 and the dock would stay visible.
    dock.EnableGroup();
    dock.EnableGroup();
    EXPECT_EQ(dock.numLocks(), 0);
    dock.DisableGroup();
    EXPECT_FALSE(dock.Object().ActiveSelf()) << "a single lock hides it again";
}

TEST(CharacterSelectionDockTest, OpeningHidesTheBackButtonAndAnchorAndClosingBringsThemBack) {
    // The hall gets a child with a navigation button and a setting that names it as the way back.
    // Without one, the back button would have no reason to return after closing.
    DockScene s("Hall", DockButtonJson("Ben Button", "Ben"),
                HallAndGarden(R"(, {"name": "Out", "components": [{"type": "LocationNavigationButton"}]})",
                              R"(, "backLocationNavigationButton": "Hall/Out")"));
    // Shown by hand first, so that finding it hidden after Open proves that opening hid it.
    s.Get<GameUIManager>("Game").ShowBackLocationButton();
    s.Open();
    EXPECT_FALSE(s.Find("UI/Back").ActiveSelf());
    EXPECT_FALSE(s.Find("Anchor").ActiveSelf());
    s.Slider().CloseDock();
    s.world.Step(30);
    EXPECT_TRUE(s.Find("UI/Back").ActiveSelf()) << "the hall has a way back";
    EXPECT_TRUE(s.Find("Anchor").ActiveSelf());
    EXPECT_FALSE(s.Button("Ben Button").Object().ActiveSelf()) << "gone down with its figure";
    // The button is switched off only after its view has sunk to the hidden height, so both are
    // checked once the 30 frames of closing are over.
    EXPECT_NEAR(s.Button("Ben Button").view()->LocalPosition().y, CharacterSelectionButton::hiddenVerticalPosition, 1e-3f);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
