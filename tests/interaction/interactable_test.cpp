// Interactable: dragging through the real pointer system and physics, receivers, poses, sounds.
#include "interaction/interactable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interaction/play_room.h"
#include "interaction/storable_property.h"
#include "platform/math/euler.h"
#include "platform/physics/physics.h"

namespace Kestrova::Quennet::testing {
namespace {

// The match is on the whole string, so callers pass the full clip path as in "sounds/OnDrag.wav";
// "OnDrag" alone would not be found.
bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Follows one pick-up and release, checking what the drag changes on the object and that the
// release puts it back. Layer 31 is for the view alone: the touch detector stays on layer 8 during
// the drag.
TEST(InteractableTest, FindsItsChildrenAndUsesTheDraggingLayersAndMaterial) {
    PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}));
    Interactable& cup = room.InteractableOf("Cup");
    ASSERT_TRUE(cup.view());
    EXPECT_TRUE(cup.surfaceCollider() && cup.betweenInteractablesCollider() && cup.touchDetector());
    EXPECT_TRUE(cup.interactableRigidbody());
    EXPECT_EQ(cup.onTopLayer(), 31);
    EXPECT_EQ(cup.noShadowLayer(), 22);

    // The drag swaps the collider's material, so the original has to be read before BeginDrag to
    // have something to compare with after the release.
    const Ref<platform::PhysicsMaterial> own = cup.surfaceCollider()->Material();
    room.BeginDrag("Cup");
    EXPECT_TRUE(cup.isDragging());
    EXPECT_EQ(cup.view()->Layer(), 31);
    EXPECT_EQ(room.Find("Cup/TouchDetector").Layer(), 8);
    EXPECT_FALSE(cup.betweenInteractablesCollider()->Enabled());
    EXPECT_FALSE(cup.interactableRigidbody()->UseGravity());
    const Ref<platform::PhysicsMaterial> dragging = cup.surfaceCollider()->Material();
    ASSERT_TRUE(dragging);
    EXPECT_EQ(dragging, Interactable::draggingMaterial());
    // Zero friction needs the Minimum combine rule to have its effect: against a surface of
    // friction 0.6 the rule gives min(0, 0.6) = 0, while an average would still leave 0.3 to brake
    // the dragged object.
    EXPECT_EQ(dragging->DynamicFriction(), 0.0f);
    EXPECT_EQ(dragging->FrictionCombine(), platform::PhysicsCombine::Minimum);
    EXPECT_TRUE(Has(room.PlayingEffects(), "sounds/OnDrag.wav"));

    room.finger.Release();
    EXPECT_FALSE(cup.isDragging());
    // The view returns to the layer it had before the drag, which the object keeps in oldLayer(),
    // and not to a fixed number.
    EXPECT_EQ(cup.view()->Layer(), cup.oldLayer());
    EXPECT_EQ(cup.surfaceCollider()->Material(), own);
    EXPECT_TRUE(cup.betweenInteractablesCollider()->Enabled());
    EXPECT_TRUE(cup.interactableRigidbody()->UseGravity());
    EXPECT_TRUE(Has(room.PlayingEffects(), "sounds/OnDrop.wav"));
}

// The pose fields go in the last argument; the two empty strings before it skip the slots for
// extra components and children. No drop rotation is given here, so the drop is expected to end at
// no rotation at all.
TEST(InteractableTest, ADragTakesItsPoseAndADropTakesTheDropPose) {
    PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}, "", "",
                                         R"(, "scaleOnDrag": [1.5, 1.5, 1.5], "rotationOnDrag": [0, 90, 0],
                                              "scaleOnDrop": [0.5, 0.5, 0.5], "onDragClip": "sounds/OnSuccess.wav")"));
    Interactable& cup = room.InteractableOf("Cup");
    platform::Node& view = cup.view()->GetNode();
    room.BeginDrag("Cup");
    EXPECT_TRUE(Has(room.PlayingEffects(), "sounds/OnSuccess.wav"));
    // The pose is reached over time, so 0.3 s pass before it is compared with a tight tolerance.
    room.world.StepSeconds(0.3);
    EXPECT_NEAR(view.LocalScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(view.LocalEulerAngles().y, 90.0f, 0.01f);
    room.finger.Release();
    room.world.StepSeconds(0.3);
    EXPECT_NEAR(view.LocalScale().x, 0.5f, 1e-4f);
    // Quat(1, 0, 0, 0) is the identity, w first. The drag left the view at 90 degrees, so an angle
    // of 0 shows that the drop turned it back.
    EXPECT_NEAR(platform::Angle(view.LocalRotation(), platform::Quat(1, 0, 0, 0)), 0.0f, 0.01f);
}

// Pins the boundary between putting down and throwing: 4 drag events leave the object at rest, 5
// throw it.
TEST(InteractableTest, AReleaseBeforeTheFifthDragEventPutsDownAndLaterThrows) {
    struct Case {
        int dragEvents;
        bool thrown;
    };
    for (const Case c : {Case{1, false}, Case{4, false}, Case{5, true}, Case{9, true}}) {
        PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}, R"(, {"type": "ProbeReaction"})"));
        const Vec2 at = room.ScreenOf("Cup");
        room.finger.Press(at);
        // A move of twice the threshold in a single frame starts the drag and counts as drag event
        // 1. The loop below then adds dragEvents - 1 more, so for the case of 5 it runs four
        // times.
        room.finger.MoveTo(at + Vec2(room.DragThreshold() * 2.0f, 0.0f), 1);
        for (int i = 1; i < c.dragEvents; ++i) room.finger.MoveTo(room.finger.Position() + Vec2(3.0f, 0.0f), 1);
        Interactable& cup = room.InteractableOf("Cup");
        // The cases mean nothing if the events are miscounted, so the count is asserted before the
        // release.
        ASSERT_EQ(cup.frameCount(), c.dragEvents);
        // The release replaces the body's velocity, so the drag velocity that the throw is
        // computed from must be read first.
        const Vec3 dragVelocity = cup.interactableRigidbody()->Velocity();
        room.finger.Release();
        // The probe noted the velocity when the drag ended. Reading its copy keeps the check on
        // the value the release set, whatever happens to the body afterwards.
        const Vec3 released = room.Find("Cup").GetComponent<ProbeReaction>()->velocityAtEnd;
        if (c.thrown) {
            // The root faces along the camera's yaw (+Z), so the push is along +Z.
            const Vec3 expected = dragVelocity * 0.05f + Vec3(0.0f, 0.0f, 2.0f);
            // The throw keeps 5% of the drag velocity and adds 2 along +Z: a drag velocity of (4,
            // 0, 0) would give (0.2, 0, 2). Height is not compared.
            EXPECT_NEAR(released.x, expected.x, 1e-3f) << c.dragEvents;
            EXPECT_NEAR(released.z, expected.z, 1e-3f) << c.dragEvents;
        } else {
            // Compared exactly, without a tolerance: putting down must leave no remainder of the
            // drag velocity.
            EXPECT_EQ(released, Vec3(0.0f)) << c.dragEvents;
        }
    }
}

// Fixes the order inside a release. A reaction told that the end is coming still sees the body as
// it was during the drag: gravity off, no drop sound, drag velocity untouched. By the time it
// hears that the drag ended, the velocity has changed.
TEST(InteractableTest, ReactionsHearTheEndComingBeforeGravityTheDropSoundAndTheThrow) {
    PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}, R"(, {"type": "ProbeReaction"})"));
    room.BeginDrag("Cup");
    // Eight frames of movement take the drag past the fifth event, so this release is a throw.
    room.finger.MoveTo(room.finger.Position() + Vec2(40.0f, 20.0f), 8);
    const Vec3 dragVelocity = room.InteractableOf("Cup").interactableRigidbody()->Velocity();
    // Guards the checks below: with a drag velocity near zero, "not thrown yet" could not be told
    // from a body that has been stopped.
    ASSERT_GT(glm::length(dragVelocity), 0.1f);
    room.finger.Release();
    const ProbeReaction& probe = *room.Find("Cup").GetComponent<ProbeReaction>();
    EXPECT_FALSE(probe.gravityAtWillEnd);
    EXPECT_EQ(probe.dropSoundsAtWillEnd, 0);
    EXPECT_NEAR(glm::distance(probe.velocityAtWillEnd, dragVelocity), 0.0f, 1e-4f) << "not thrown yet";
    EXPECT_NE(probe.velocityAtEnd, dragVelocity) << "thrown by the time the drop is over";
    // The count was 0 when the probe heard the end coming and is 1 now, so the sound started in
    // between, and once.
    EXPECT_EQ(room.Plays("OnDrop"), 1);
}

TEST(InteractableTest, TheObjectIsPulledOnlyFromTheSecondDragEventAndThenFollowsTheFinger) {
    PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}));
    Interactable& cup = room.InteractableOf("Cup");
    SceneObject& root = room.Find("Cup");
    room.BeginDrag("Cup");
    const Vec3 start = root.GetNode().Position();
    // Physics runs for five steps while the finger rests. Only the first drag event has happened,
    // so the object must neither gain a dragging velocity nor leave its place.
    room.world.Step(5);
    EXPECT_EQ(cup.draggingVelocity(), Vec3(0.0f));
    EXPECT_NEAR(glm::distance(root.GetNode().Position(), start), 0.0f, 1e-3f);

    const Vec2 target(900.0f, 300.0f);
    // This is the second drag event, the one from which the object is pulled.
    room.finger.MoveTo(target, 1);
    EXPECT_NE(cup.draggingVelocity(), Vec3(0.0f));
    // The object is moved by velocity and does not jump to the finger, so it gets 30 steps to
    // arrive before its place is compared.
    room.world.Step(30);
    // The finger is raised by 6% of the screen height so it does not hide the object.
    const Vec3 seen = room.Camera().WorldToScreenPoint(root.GetNode().Position());
    // Compared in screen pixels. With the finger at y = 300 and the 720 pixel screen, the object
    // is expected at 300 + 43.2 = 343.2, within 3 pixels.
    EXPECT_NEAR(seen.x, target.x, 3.0f);
    EXPECT_NEAR(seen.y, target.y + 0.06f * 720.0f, 3.0f);
}

// The finger positions are fractions of the 1280 pixel width. At 0.02 the finger is at 25.6 pixels
// but the object is held at 0.1, which is 128 pixels, and the direction is -1. The right edge
// mirrors this, with the object held at 0.9. In the middle the object is under the finger and no
// direction is reported.
TEST(InteractableTest, TheScreenEdgesHoldTheObjectAndTellTheCamera) {
    struct Case {
        float fingerX;
        int direction;
        float heldX;
    };
    for (const Case c : {Case{0.02f, -1, 0.1f}, Case{0.98f, 1, 0.9f}, Case{0.5f, 0, 0.5f}}) {
        PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}));
        room.BeginDrag("Cup");
        room.finger.MoveTo({c.fingerX * 1280.0f, 300.0f}, 3);
        room.world.Step(30);
        EXPECT_EQ(room.Edges().edgeDirection(), c.direction) << c.fingerX;
        const Vec3 seen = room.Camera().WorldToScreenPoint(room.Find("Cup").GetNode().Position());
        // The tolerance of 0.005 is 6.4 pixels on this screen, far less than the 0.08 between the
        // finger and the held object in the edge cases.
        EXPECT_NEAR(seen.x / 1280.0f, c.heldX, 0.005f) << c.fingerX;
        if (c.direction != 0) {
            // Bringing the finger back to the middle must clear the direction during the same
            // drag; the finger has not been released.
            room.finger.MoveTo({640.0f, 300.0f}, 2);
            room.world.Step(1);
            EXPECT_EQ(room.Edges().edgeDirection(), 0) << "back inside: " << c.fingerX;
        }
    }
}

// Checks the computed destination and not the object's position, so no steps are needed for the
// object to arrive. A depth of -1 in the table means that the exact depth is not compared and just
// the common limits apply.
TEST(InteractableTest, TheDestinationStaysBetweenDepthEightAndElevenAndAHalfAndBelowNinetyPercent) {
    struct Case {
        float objectZ;
        float fingerY;
        float depth;
    };
    // Camera at z = -10: an object near it is held at depth 8, one far away at 11.5.
    for (const Case c : {Case{-5.0f, 300.0f, 8.0f}, Case{12.0f, 300.0f, 11.5f}, Case{0.0f, 715.0f, -1.0f}}) {
        // With the camera at z = -10, an object at z = -5 is about 5 units ahead and is pushed out
        // to 8, while one at z = 12 is about 22 ahead and is brought in to 11.5. The object at z =
        // 0 lies within the limits and serves the height case.
        PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, c.objectZ}));
        Interactable& cup = room.InteractableOf("Cup");
        // One drag event: the finger position is known and the object has not moved yet.
        room.finger.Press(room.ScreenOf("Cup"));
        room.finger.MoveTo({700.0f, c.fingerY}, 1);
        ASSERT_TRUE(cup.isDragging());
        // Projecting the destination back to the screen gives its height in pixels in y and its
        // depth from the camera in z.
        const Vec3 seen = room.Camera().WorldToScreenPoint(cup.GetDragDestination());
        if (c.depth > 0.0f) {
            EXPECT_NEAR(seen.z, c.depth, 1e-3f) << c.objectZ;
        }
        EXPECT_GE(seen.z, 8.0f - 1e-3f);
        EXPECT_LE(seen.z, 11.5f + 1e-3f);
        // The cap is 0.9 * 720 = 648 pixels. A finger at 715 would put the raised destination at
        // 758.2, so the cap has to act; a finger at 300 gives 343.2 and stays well below it.
        EXPECT_LE(seen.y, 0.9f * 720.0f + 0.01f) << c.fingerY;
    }
}

/// A cup with a receiver of its own, and two receiver slabs behind it (A nearer than B).
std::string ReceiverRoom(bool nearConditions, bool farConditions) {
    // JSON needs the words true and false; std::to_string on a bool would give 1 or 0.
    const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    // The cup's own receiver, Hand, is a trigger sphere of radius 0.6 on the cup itself, so it is
    // close to the object throughout the drag. The slabs stand behind the cup at z = 4 and z = 7,
    // which makes Near the first one met from the camera.
    return "," +
           InteractableJson("Cup", {0, 0.5f, 0}, "",
                            R"(, {"name": "Hand", "layer": 13, "components": [{"type": "SphereCollider", "radius": 0.6,
                                   "isTrigger": true}, {"type": "RecordingReceiver"}]})") +
           "," + ReceiverSlabJson("Near", {0, 1, 4}, R"(, {"type": "RecordingReceiver", "conditions": )" + flag(nearConditions) + "}") +
           "," + ReceiverSlabJson("Far", {0, 1, 7}, R"(, {"type": "RecordingReceiver", "conditions": )" + flag(farConditions) + "}");
}

// The exact call counts in the tests below rest on these numbers. BeginDrag gives 1 drag event and
// the move gives 6, together 7. The 5 steps with a resting finger add hover calls but no drag
// events.
void DragAndRelease(PlayRoom& room) {
    room.BeginDrag("Cup");
    room.finger.MoveTo(room.finger.Position() + Vec2(20.0f, 10.0f), 6);
    room.world.Step(5);
    room.finger.Release();
}

// Events() lists the arming and drop calls without the repeated "Check" and hover calls, which are
// counted separately below. When Near refuses, it shows "Drop" without "Took", is then told of the
// exit, and the drop goes on to Far.
TEST(InteractableTest, TheNearestArmedReceiverTakesTheDropAndTheOthersAreToldTheyMissedIt) {
    struct Case {
        bool nearConditions;
        std::vector<std::string> nearEvents;
        std::vector<std::string> farEvents;
        const char* nearHover;  // what the near one is told every step
        const char* farHover;
    };
    const Case cases[] = {
        // Both want it: the near one captures the hover and takes the drop; the far one is told.
        {true, {"Arm", "Drop", "Took", "Disarm"}, {"Arm", "Exit", "Disarm"}, "Over", "OverCaptured"},
        // The near one's conditions fail: it is still told every step and asked first, and refuses.
        {false, {"Drop", "Exit", "Disarm"}, {"Arm", "Drop", "Took", "Disarm"}, "Over", "Over"},
    };
    for (const Case& c : cases) {
        PlayRoom room(ReceiverRoom(c.nearConditions, true));
        DragAndRelease(room);
        const RecordingReceiver& near = *room.Find("Near").GetComponent<RecordingReceiver>();
        const RecordingReceiver& far = *room.Find("Far").GetComponent<RecordingReceiver>();
        EXPECT_EQ(near.Events(), c.nearEvents) << c.nearConditions;
        EXPECT_EQ(far.Events(), c.farEvents) << c.nearConditions;
        // One drag event per frame from the second on, one step per frame: asked on every drag
        // event, told on every step after the second drag event, and only before the drop.
        EXPECT_EQ(near.Count("Check"), 7) << c.nearConditions;
        // Eleven is the 6 frames of the move plus the 5 steps after it. The step of the first drag
        // event is not among them, since hovering starts from the second.
        EXPECT_EQ(near.Count(c.nearHover), 11) << c.nearConditions;
        EXPECT_EQ(far.Count(c.farHover), 11) << c.nearConditions;
        // Near is followed from its first "Check" because it is never armed when its conditions
        // fail. The far slab is armed in both cases, so "Arm" can open its range; its range closes
        // with "Exit" if Near took the object and with "Drop" if it was offered to Far itself.
        EXPECT_TRUE(near.AllBetween(c.nearHover, "Check", "Drop")) << c.nearConditions;
        EXPECT_TRUE(far.AllBetween(c.farHover, "Arm", c.nearConditions ? "Exit" : "Drop")) << c.nearConditions;
        // The raw call list is empty, so Hand was not even asked for its conditions.
        EXPECT_TRUE(room.Find("Cup/Hand").GetComponent<RecordingReceiver>()->calls.empty())
            << "the object's own receivers are never offered the object";
    }
}

TEST(InteractableTest, AReceiverWithTwoCollidersIsOfferedTheObjectOnce) {
    // The slab gets a second trigger box next to its own collider, so a search by collider can
    // meet the same receiver twice in one drag event. Treated as two receivers, the second would
    // be told "OverCaptured" and then "Exit" for an object it had just taken.
    PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}) + "," +
                  ReceiverSlabJson("Tray", {0, 1, 4}, R"(, {"type": "BoxCollider", "size": [6, 6, 0.4], "isTrigger": true},
                                                          {"type": "RecordingReceiver"})"));
    DragAndRelease(room);
    const RecordingReceiver& tray = *room.Find("Tray").GetComponent<RecordingReceiver>();
    EXPECT_EQ(tray.Events(), (std::vector<std::string>{"Arm", "Drop", "Took", "Disarm"})) << "taken, never told it missed";
    EXPECT_EQ(tray.Count("OverCaptured"), 0) << "never told that it captured the hover from itself";
    // One call for each of the 11 hover steps; counting per collider would give 22.
    EXPECT_EQ(tray.Count("Over"), 11);
}

TEST(InteractableTest, AReceiverLeftBehindIsToldTheObjectExitedAndIsDisarmed) {
    PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}) + "," +
                  ReceiverSlabJson("Near", {0, 1, 4}, R"(, {"type": "RecordingReceiver"})"));
    RecordingReceiver& near = *room.Find("Near").GetComponent<RecordingReceiver>();
    room.BeginDrag("Cup");
    room.finger.MoveTo(room.finger.Position() + Vec2(5.0f, 0.0f), 3);
    // Makes sure the receiver was armed, since without that the disarming below would prove
    // nothing.
    ASSERT_TRUE(near.interactableToReact());
    // The receiver moves away: the next drag event no longer finds it.
    room.Find("Near").GetNode().SetPosition({30, 1, 4});
    // Moving the receiver does not tell it anything by itself. It takes one more drag event to
    // search again and find it missing.
    room.finger.MoveTo(room.finger.Position() + Vec2(5.0f, 0.0f), 1);
    EXPECT_FALSE(near.interactableToReact());
    EXPECT_EQ(near.Events(), (std::vector<std::string>{"Arm", "Exit", "Disarm"}));
    room.finger.Release();
    // The same list as before the release: a receiver that was left behind gets no second exit and
    // no offer.
    EXPECT_EQ(near.Events(), (std::vector<std::string>{"Arm", "Exit", "Disarm"})) << "gone: not told of the drop";
}

// The finger stays down in both runs, so the drop can come just from the state change or from the
// ban. Going to the title ends the drag at once; a ban is noticed at the next drag event, which is
// why that branch moves the finger once more.
TEST(InteractableTest, GoingToTheTitleOrForbiddingDragsDropsTheDraggedObject) {
    for (const bool title : {true, false}) {
        PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}, R"(, {"type": "ProbeReaction"})"));
        Interactable& cup = room.InteractableOf("Cup");
        room.BeginDrag("Cup");
        room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 0.0f), 2);
        if (title) {
            room.Manager().SetGameState(GameState::GameTitle);
        } else {
            room.Find("Game").GetComponent<GameDelegate>()->allowDrag = false;
            room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 0.0f), 1);
        }
        EXPECT_FALSE(cup.isDragging()) << title;
        // This is a full drop: gravity is back, the reactions hear the end and the drop sound
        // plays.
        EXPECT_TRUE(cup.interactableRigidbody()->UseGravity()) << title;
        EXPECT_EQ(ProbeLog().back(), "probe:Ended") << title;
        room.world.Step(1);
        EXPECT_TRUE(Has(room.PlayingEffects(), "sounds/OnDrop.wav")) << title;
    }
}

// Two reactions sit on the cup and one on its parent. "own" answers the tap with true, so neither
// "second" nor "shelf" hears of it. Drag calls have no such stop and reach the three of them.
TEST(InteractableTest, ReactionsAreAskedOwnFirstThenParentsAndTheFirstTrueTapHidesItFromTheRest) {
    const std::string cup = InteractableJson(
        "Cup", {0, 0.5f, 0}, R"(, {"type": "ProbeReaction", "label": "own", "answerTap": true}, {"type": "ProbeReaction", "label": "second"})");
    PlayRoom room(R"(, {"name": "Shelf", "components": [{"type": "ProbeReaction", "label": "shelf"}], "children": [)" + cup + "]}");
    room.finger.Tap(room.ScreenOf("Shelf/Cup"));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"own:Tap"}));

    // The log still holds the tap. It is emptied so that the next comparison covers the drag
    // alone.
    ProbeLog().clear();
    room.BeginDrag("Shelf/Cup");
    room.finger.Release();
    // Four stages with three reactions each give 12 entries, and each stage reaches the shelf
    // before the next one starts. "Drag" appears once per reaction because BeginDrag makes a
    // single drag event.
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"own:Started", "second:Started", "shelf:Started", "own:Drag",
                                                    "second:Drag", "shelf:Drag", "own:WillEnd", "second:WillEnd",
                                                    "shelf:WillEnd", "own:Ended", "second:Ended", "shelf:Ended"}))
        << "a drag never raises a tap";
}

TEST(InteractableTest, ABusyObjectIgnoresTheWholeDragButStillTakesTaps) {
    PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}, R"(, {"type": "ProbeReaction"})"));
    Interactable& cup = room.InteractableOf("Cup");
    // Busy has to be set before the drag begins: the refusal is decided then and holds for the
    // rest of that drag.
    cup.SetBusy(true);
    room.BeginDrag("Cup");
    room.finger.MoveTo(room.finger.Position() + Vec2(30.0f, 0.0f), 3);
    // The object becomes free while the finger is still down and moving. The drag must not start
    // halfway, so the three moves that follow have no effect either.
    cup.SetBusy(false);
    room.finger.MoveTo(room.finger.Position() + Vec2(30.0f, 0.0f), 3);
    room.finger.Release();
    EXPECT_FALSE(cup.isDragging());
    // Not one reaction was called, neither for a start nor for an end that had no start.
    EXPECT_TRUE(ProbeLog().empty());
    room.finger.Tap(room.ScreenOf("Cup"));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"probe:Tap"}));
}

// Runs the takeover twice, once ended by lifting the finger and once by CancelDrag. Both must end
// the drag for the reactions and receivers without undoing what the taker did to the body.
TEST(InteractableTest, AnObjectTakenOverDuringItsDragStopsFollowingAndItsDragEndsAtTheRelease) {
    for (const bool cancelled : {false, true}) {
        PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}, R"(, {"type": "ProbeReaction"})") + "," +
                      ReceiverSlabJson("Near", {0, 1, 4}, R"(, {"type": "RecordingReceiver"})"));
        Interactable& cup = room.InteractableOf("Cup");
        room.BeginDrag("Cup");
        room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 0.0f), 3);
        // A taker (a seat, a dispenser) holds the object from here on.
        cup.SetBusy(true);
        // The drag's last velocity would otherwise carry the body on, and the check that it stays
        // where it is held would fail for a reason unrelated to the finger.
        cup.interactableRigidbody()->SetVelocity(Vec3(0.0f));
        const Vec3 heldAt = cup.GetNode().Position();
        room.finger.MoveTo({1000.0f, 400.0f}, 5);
        EXPECT_NEAR(glm::distance(cup.GetNode().Position(), heldAt), 0.0f, 1e-3f) << "no longer pulled to the finger";
        if (cancelled) {
            cup.CancelDrag();
        } else {
            room.finger.Release();
        }
        EXPECT_FALSE(cup.isDragging()) << cancelled;
        EXPECT_EQ(cup.view()->Layer(), cup.oldLayer()) << cancelled;
        EXPECT_EQ(ProbeLog().back(), "probe:Ended") << "reactions end what they started; " << cancelled;
        // The drag had turned gravity off. An ordinary drop turns it on again, but while the
        // object is busy its end leaves the body alone, or the object would fall out of the
        // taker's hold.
        EXPECT_FALSE(cup.interactableRigidbody()->UseGravity()) << "the taker keeps the body as it is; " << cancelled;
        EXPECT_EQ(room.Find("Near").GetComponent<RecordingReceiver>()->Events(),
                  (std::vector<std::string>{"Arm", "Exit", "Disarm"}))
            << "not offered to receivers; " << cancelled;
        // After CancelDrag the finger is still down, and it has to lift before it can begin the
        // next drag.
        room.finger.Release();

        // Freed before the next BeginDrag, because a drag that begins while the object is busy is
        // ignored to its end.
        cup.SetBusy(false);
        room.BeginDrag("Cup");
        EXPECT_TRUE(cup.isDragging()) << "free again, it can be picked up; " << cancelled;
        room.finger.Release();
    }
}

TEST(InteractableTest, TheDraggedViewGoesOnTopExceptTouchDetectorsReceiversAndHeldRoots) {
    // The toy is an interactable inside the cup's view, with a kinematic body so that physics does
    // not move it on its own.
    const std::string toy = InteractableJson("Toy", {0, 0, 0}, "", "", "", R"(, "isKinematic": true)");
    const std::string cup = InteractableJson("Cup", {0, 0.5f, 0}, "", "", "", "");
    // The cup's view holds a second touch detector, a receiver collider, a plain part and a toy.
    std::string withParts = cup;
    const std::string view = R"({"name": "View", "children": [{"name": "Body"}]})";
    // The text searched for must appear in the generated JSON character for character. If it does
    // not, find returns npos and replace throws std::out_of_range.
    withParts.replace(withParts.find(view), view.size(),
                      R"({"name": "View", "children": [{"name": "Body"}, {"name": "Detector", "layer": 8},
                          {"name": "Mark", "layer": 13}, )" + toy + "]}");
    PlayRoom room("," + withParts);
    SceneObject& toyRoot = room.Find("Cup/View/Toy");
    // Layer 5 differs from both 0 and 31, so the check below can tell a root that was left alone
    // from one that was changed or reset.
    toyRoot.SetLayer(5);
    room.BeginDrag("Cup");
    EXPECT_EQ(room.Find("Cup/View").Layer(), 31);
    EXPECT_EQ(room.Find("Cup/View/Body").Layer(), 31);
    EXPECT_EQ(room.Find("Cup/View/Detector").Layer(), 8);
    EXPECT_EQ(room.Find("Cup/View/Mark").Layer(), 13);
    EXPECT_EQ(toyRoot.Layer(), 5);
    // The walk passes through the held toy: its root keeps layer 5 and its detector layer 8, yet
    // its view below that root goes on top with the cup.
    EXPECT_EQ(room.Find("Cup/View/Toy/View").Layer(), 31);
    EXPECT_EQ(room.Find("Cup/View/Toy/TouchDetector").Layer(), 8);
    room.finger.Release();
    // The release reaches as deep as the drag did, so the nested toy's view returns to its layer
    // as well.
    EXPECT_EQ(room.Find("Cup/View/Body").Layer(), 0);
    EXPECT_EQ(room.Find("Cup/View/Toy/View").Layer(), 0);
}

TEST(InteractableTest, ASecondFingerOnADraggedObjectIsIgnoredAndTheFirstFingerKeepsTheDrag) {
    PlayRoom room("," + InteractableJson("Car", {0, 0.5f, 0}, R"(, {"type": "PlaySoundOnTouchEvent",
                                              "clip": "sounds/music/Music1.wav", "playInLoop": true},
                                              {"type": "ProbeReaction"})"));
    Interactable& car = room.InteractableOf("Car");
    room.BeginDrag("Car");
    room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 0.0f), 3);
    // One event from BeginDrag and three from the move. The second finger must leave this count at
    // 4.
    ASSERT_EQ(car.frameCount(), 4);

    platform::testing::ScriptedPointer second(room.world, 1);
    const Vec2 at = room.ScreenOf("Car");
    second.Press(at);
    // Three times the threshold over four frames is enough for the second finger to begin a drag
    // of its own, so it is the object that has to turn it down.
    second.MoveTo(at + Vec2(0.0f, room.DragThreshold() * 3.0f), 4);
    EXPECT_EQ(room.Plays("OnDrag"), 1) << "one drag sound";
    EXPECT_EQ(room.Plays("Music1"), 1) << "one loop started";
    EXPECT_EQ(car.frameCount(), 4) << "the second finger's moves are not this drag's events";
    second.Release();
    EXPECT_TRUE(car.isDragging()) << "the second finger lifting does not drop it";

    // The first finger still drives the drag: its next move is counted as event 5.
    room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 0.0f), 1);
    EXPECT_EQ(car.frameCount(), 5);
    room.finger.Release();
    EXPECT_FALSE(car.isDragging());
    // A second start would leave a loop that nobody stops, so the starts and ends are counted over
    // the whole test and must come out at one each.
    EXPECT_EQ(std::count(ProbeLog().begin(), ProbeLog().end(), "probe:Started"), 1);
    EXPECT_EQ(std::count(ProbeLog().begin(), ProbeLog().end(), "probe:Ended"), 1);
    room.world.Step(2);
    EXPECT_FALSE(Has(room.PlayingEffects(), "sounds/music/Music1.wav")) << "no loop left playing";
}

TEST(InteractableTest, TransferTouchHandsTheFingerToAnotherObjectThatThenFollowsIt) {
    PlayRoom room("," + InteractableJson("Cup", {-2, 0.5f, 0}) + "," + InteractableJson("Plate", {2, 0.5f, 0}));
    Interactable& cup = room.InteractableOf("Cup");
    Interactable& plate = room.InteractableOf("Plate");
    room.BeginDrag("Cup");
    // Pointer 0 is the finger that is dragging the cup. Its live event data is what the transfer
    // needs to move the drag to another object.
    platform::PointerEventData* data = platform::EventSystem::Of(room.world.GetWorld()).Pointer(0);
    ASSERT_NE(data, nullptr);
    Interactable::TransferTouch(*data, room.Find("Plate"));
    EXPECT_FALSE(cup.isDragging());
    EXPECT_TRUE(plate.isDragging());
    room.finger.MoveTo(room.finger.Position() + Vec2(10.0f, 0.0f), 2);
    // The plate counts from its own start: the two moves after the transfer make 2, and the cup's
    // earlier event is not carried over.
    EXPECT_EQ(plate.frameCount(), 2);
    room.finger.Release();
    EXPECT_FALSE(plate.isDragging());
}

// Hat carries four properties and Stone none, so both the found and the empty links are checked.
TEST(InteractableTest, FindsThePropertiesOnItsOwnObject) {
    PlayRoom room("," + InteractableJson("Hat", {0, 0.5f, 0},
                                         R"(, {"type": "StorableProperty"}, {"type": "WearableProperty"},
                                             {"type": "EdibleProperty"}, {"type": "DisposableProperty"})") +
                  "," + InteractableJson("Stone", {2, 0.5f, 0}));
    const Interactable& hat = room.InteractableOf("Hat");
    EXPECT_TRUE(hat.storable() && hat.wearable() && hat.edible() && hat.disposable());
    EXPECT_FALSE(hat.outfit() || hat.drinkable() || hat.character());
    // Wearable and edible are both character interactions.
    EXPECT_EQ(hat.characterInteractions().size(), 2u);
    // The link works both ways: the property points back to the very object that found it.
    EXPECT_EQ(hat.storable()->interactable().Get(), &hat);
    const Interactable& stone = room.InteractableOf("Stone");
    EXPECT_FALSE(stone.storable() || stone.wearable() || stone.disposable());
    EXPECT_TRUE(stone.characterInteractions().empty());
}

// The rig has a pitch of 10 degrees as well as a yaw of 30, and the cup starts at a yaw of 200.
// The cup must take over the yaw and leave the pitch out.
TEST(InteractableTest, APickedUpObjectTurnsToTheCameraYaw) {
    PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}));
    room.Find("Rig").GetNode().SetEulerAngles({10.0f, 30.0f, 0.0f});
    room.Find("Cup").GetNode().SetEulerAngles({0.0f, 200.0f, 0.0f});
    room.world.Step(1);
    room.BeginDrag("Cup");
    // Read right after BeginDrag without any further steps, so the turn belongs to the pick-up
    // itself.
    const Vec3 euler = room.Find("Cup").GetNode().EulerAngles();
    EXPECT_NEAR(euler.y, 30.0f, 0.01f);
    // Euler angles may come back just below 360 for a tiny negative pitch. For 359.995 the smaller
    // of the two values is 0.005, which counts as no pitch.
    EXPECT_NEAR(std::min(euler.x, 360.0f - euler.x), 0.0f, 0.01f) << "no pitch";
    room.finger.Release();
}

// The periodic wake-up lets a resting object notice changes around it; one that finds nothing
// changed goes back to sleep at once, so resting costs (almost) nothing.
TEST(InteractableTest, ARestingObjectWhoseSupportIsTakenAwayFallsWithinThirtySteps) {
    // The stand is a box 2 units high centred at y = 1, so its top is at 2 and the cup rests on it
    // with its centre at 2.5.
    PlayRoom room("," + InteractableJson("Cup", {0, 2.5f, 0}) + R"(,
  {"name": "Stand", "layer": 14, "transform": {"position": [0, 1, 0]},
   "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 2]}]})");
    room.world.Step(120);
    platform::Rigidbody& cup = *room.InteractableOf("Cup").interactableRigidbody();
    // The test is about a sleeping body; one still awake would notice the missing stand by itself.
    ASSERT_TRUE(cup.IsSleeping());
    const float resting = room.Find("Cup").GetNode().Position().y;
    ASSERT_NEAR(resting, 2.5f, 0.05f);
    int awakeSteps = 0;
    // Sixty steps cover two spans of thirty, so wake-ups fall within the loop and must each end in
    // sleep again before the step is over.
    for (int i = 0; i < 60; ++i) {
        room.world.Step();
        awakeSteps += cup.IsSleeping() ? 0 : 1;
    }
    EXPECT_EQ(awakeSteps, 0) << "its wake-ups find nothing changed around it: it stays asleep";

    // Taken away sideways: nothing tells the sleeping cup, but its next wake-up does.
    room.Find("Stand").GetNode().SetPosition({10.0f, 1.0f, 0.0f});
    int steps = 0;
    // A drop of more than 0.001 counts as falling. The limit of 40 steps ends the loop if the cup
    // never moves, and the check below then fails with a count above 30.
    while (steps < 40 && room.Find("Cup").GetNode().Position().y > resting - 0.001f) {
        room.world.Step();
        ++steps;
    }
    EXPECT_LE(steps, 30) << "it starts to fall at its next wake-up";
    room.world.Step(60);
    EXPECT_NEAR(room.Find("Cup").GetNode().Position().y, 0.5f, 0.05f) << "it fell to the floor";
}

// The cup must be woken by the impact itself. The ball starts 4 units to the left and flies along
// +X at 8 units per second, so the cup has to be pushed the same way, by more than 0.2.
TEST(InteractableTest, ARestingObjectHitByAThrownOneMoves) {
    PlayRoom room("," + InteractableJson("Cup", {0, 0.5f, 0}) + "," + InteractableJson("Ball", {-4, 0.5f, 0}));
    room.world.Step(120);
    // Without this the cup might still be awake from settling, and the test would not show that a
    // hit wakes it.
    ASSERT_TRUE(room.InteractableOf("Cup").interactableRigidbody()->IsSleeping());
    const float before = room.Find("Cup").GetNode().Position().x;
    room.InteractableOf("Ball").interactableRigidbody()->SetVelocity({8.0f, 0.0f, 0.0f});
    room.world.Step(40);
    EXPECT_GT(room.Find("Cup").GetNode().Position().x, before + 0.2f);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
