// Pointer events: targets per kind, tap versus drag, hand-over, ending by code, many pointers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/event_system.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "support/scripted_pointer.h"
#include "support/test_world.h"

namespace platform {
namespace {

using testing::ScriptedPointer;
using testing::TestWorld;

// Small handler components write "object:kind" entries into this one shared log as a scripted
// finger presses, moves and lifts in a scene, and the tests compare the log with the events they
// expect in order. A touch goes from the finger through the event system and the ray casters to an
// object, then up its ancestors to a handler. Building an InputScene empties the log, so a test
// must create its scene before making any gesture. The random storm at the end counts handler
// calls instead of reading the log.
std::vector<std::string> g_log;

// The entry carries the object's name and not the component's type, so two handlers on one object
// differ only by kind, as in "Toy:Tap" and "Toy:BeginDrag".
void Note(const Component& c, const char* kind) { g_log.push_back(c.Object().Name() + ":" + kind); }

class DownUpHandler final : public Component {
public:
    void OnPointerDown(PointerEventData&) override { Note(*this, "Down"); }
    void OnPointerUp(PointerEventData&) override { Note(*this, "Up"); }
};

class TapHandler final : public Component {
public:
    void OnTap(PointerEventData&) override { Note(*this, "Tap"); }
};

// Records what each drag brought and can end its own gesture from inside OnDrag; an endAfter of 0
// leaves the gesture to run until the finger lifts.
class DragHandler final : public Component {
public:
    void OnBeginDrag(PointerEventData& d) override {
        Note(*this, "BeginDrag");
        lastPointer = d.pointerId;
    }
    void OnDrag(PointerEventData& d) override {
        Note(*this, "Drag");
        ++drags;
        lastDelta = d.delta;
        // The count is never reset, so equality makes this fire once: with endAfter at 2 it is the
        // second drag that ends the gesture.
        if (endAfter > 0 && drags == endAfter) EventSystem::Of(GetWorld()).EndDrag(d);
    }
    void OnEndDrag(PointerEventData&) override { Note(*this, "EndDrag"); }
    int drags = 0;
    int endAfter = 0;
    // No test pointer has the id -1, so this value means that no drag has begun.
    int lastPointer = -1;
    Vec2 lastDelta{0.0f};
};

/// Hands the gesture to target as soon as a drag begins, the way a dock button hands its finger on.
class HandOverOnDrag final : public Component {
public:
    void OnBeginDrag(PointerEventData& d) override {
        // Noted before the transfer, because the transfer brings this object its EndDrag; the
        // other way round the log would show the end ahead of the beginning.
        Note(*this, "BeginDrag");
        // With an empty target nothing is handed over and the drag stays here.
        if (SceneObject* t = target.Get()) EventSystem::Of(GetWorld()).TransferTouch(d, *t);
    }
    void OnEndDrag(PointerEventData&) override { Note(*this, "EndDrag"); }
    Ref<SceneObject> target;
};

/// A tap handler added by a press handler in the middle of a gesture.
class LateTapHandler final : public Component {
public:
    // OnTap puts this flag into its log entry, which is how a test sees whether Start ran before
    // the first event.
    void Start() override { started = true; }
    void OnTap(PointerEventData&) override { Note(*this, started ? "Tap(started)" : "Tap(not started)"); }
    bool started = false;
};

class AddsTapHandlerOnDown final : public Component {
public:
    void OnPointerDown(PointerEventData&) override { Object().AddComponent<LateTapHandler>(); }
};

/// A scene seen by one camera at the origin looking along +Z, with a 3D ray caster.
struct InputScene {
    // Declared ahead of finger, whose initialiser uses it: members are built in the order they are
    // declared.
    TestWorld world;
    Ref<Camera> camera;
    ScriptedPointer finger{world, 0};

    InputScene() {
        g_log.clear();
        // Ten units in front of the z = 0 plane, so an object with a smaller z is nearer to the
        // eye.
        SceneObject& eye = world.Spawn("Eye", {0.0f, 0.0f, -10.0f});
        camera = eye.AddComponent<Camera>();
        eye.AddComponent<PhysicsRaycaster3D>();
    }
    /// A touchable box at x, y on the z = 0 plane.
    SceneObject& Touchable(std::string name, Vec3 position, Node* parent = nullptr) {
        // The collider is what the 3D ray caster can hit. No handler is added, so each test
        // chooses which events the object answers.
        SceneObject& object = world.Spawn(std::move(name), position, parent);
        object.AddComponent<BoxCollider>();
        return object;
    }
    Vec2 ScreenOf(const SceneObject& o) const { return ScriptedPointer::ScreenPointOf(o, *camera); }
    EventSystem& Events() { return EventSystem::Of(world.GetWorld()); }
};

// Each case builds a new scene, which also empties the log. Moving 0.95 of the threshold must
// still be a tap and 1.05 must be a drag; the exact threshold is left untested.
TEST(EventSystemTest, ADragBeginsOnlyPastTheThresholdAndATapOnlyWithout) {
    struct Case {
        float moveInThresholds;
        bool expectTap;
    };
    const Case cases[] = {{0.0f, true}, {0.5f, true}, {0.95f, true}, {1.05f, false}, {4.0f, false}};
    for (const Case& c : cases) {
        InputScene s;
        SceneObject& toy = s.Touchable("Toy", {0.0f, 0.0f, 0.0f});
        toy.AddComponent<TapHandler>();
        toy.AddComponent<DragHandler>();
        const Vec2 at = s.ScreenOf(toy);
        s.finger.Press(at);
        // The distance is measured from the press point and covered in three steps, so it is the
        // total movement that counts and not the size of one step.
        s.finger.MoveTo(at + Vec2(s.Events().DragThreshold() * c.moveInThresholds, 0.0f), 3);
        s.finger.Release();
        const bool tapped = std::find(g_log.begin(), g_log.end(), "Toy:Tap") != g_log.end();
        const bool dragged = std::find(g_log.begin(), g_log.end(), "Toy:BeginDrag") != g_log.end();
        EXPECT_EQ(tapped, c.expectTap) << c.moveInThresholds;
        EXPECT_EQ(dragged, !c.expectTap) << c.moveInThresholds;
    }
}

// Root takes drags, Mid takes taps and Leaf takes down and up, while only Leaf has a collider. One
// touch on Leaf must therefore reach three different objects, depending on the kind of event.
TEST(EventSystemTest, EachKindGoesToTheNearestAncestorThatHandlesIt) {
    InputScene s;
    SceneObject& root = s.world.Spawn("Root", {0.0f, 0.0f, 0.0f});
    root.AddComponent<DragHandler>();
    SceneObject& mid = s.world.SpawnChild(root, "Mid");
    mid.AddComponent<TapHandler>();
    SceneObject& leaf = s.Touchable("Leaf", {0.0f, 0.0f, 0.0f}, &mid.GetNode());
    leaf.AddComponent<DownUpHandler>();

    s.finger.Tap(s.ScreenOf(leaf));
    EXPECT_EQ(g_log, (std::vector<std::string>{"Leaf:Down", "Leaf:Up", "Mid:Tap"}));

    g_log.clear();
    const Vec2 at = s.ScreenOf(leaf);
    s.finger.Press(at);
    // The drag target is already settled at the press, before the finger has moved at all.
    EXPECT_EQ(s.Events().Pointer(0)->pointerDrag.Get(), &root);
    EXPECT_EQ(s.Events().Pointer(0)->pointerPress.Get(), &leaf);
    // The box is one unit deep around z = 0, so the face towards the camera lies at -0.5.
    EXPECT_NEAR(s.Events().Pointer(0)->pressWorldPosition.z, -0.5f, 1e-3f);
    s.finger.MoveTo(at + Vec2(100.0f, 0.0f), 4);
    s.finger.Release();
    // Four steps give four drags, so the step that begins the drag also delivers one. Leaf still
    // gets its Up, ahead of Root's EndDrag, and Mid gets no tap.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Leaf:Down", "Root:BeginDrag", "Root:Drag", "Root:Drag", "Root:Drag",
                                               "Root:Drag", "Leaf:Up", "Root:EndDrag"}));
}

TEST(EventSystemTest, DisabledAndInactiveHandlersAreSkippedOnTheWayUp) {
    InputScene s;
    SceneObject& root = s.world.Spawn("Root");
    Ref<TapHandler> rootTap = root.AddComponent<TapHandler>();
    SceneObject& leaf = s.Touchable("Leaf", {0.0f, 0.0f, 0.0f}, &root.GetNode());
    leaf.AddComponent<TapHandler>()->SetEnabled(false);
    // A child of the touched object with an enabled handler: it must stay silent, since the search
    // goes up from the hit and not down.
    SceneObject& handlerChild = s.world.SpawnChild(leaf, "Unrelated");
    handlerChild.AddComponent<TapHandler>();

    s.finger.Tap(s.ScreenOf(leaf));
    EXPECT_EQ(g_log, std::vector<std::string>{"Root:Tap"});
    g_log.clear();
    rootTap->SetEnabled(false);
    s.finger.Tap(s.ScreenOf(leaf));
    EXPECT_TRUE(g_log.empty());
    // An inactive object is not hit at all.
    rootTap->SetEnabled(true);
    leaf.SetActive(false);
    // The leaf lies straight ahead of the camera, so this point would meet it if it were active.
    // Root's handler is enabled again, so the silence must come from the missing hit.
    s.finger.Tap({640.0f, 360.0f});
    EXPECT_TRUE(g_log.empty());
}

TEST(EventSystemTest, TransferTouchFromADragBeginHandsTheRestOfTheGestureOver) {
    InputScene s;
    SceneObject& button = s.Touchable("Button", {-3.0f, 0.0f, 0.0f});
    Ref<HandOverOnDrag> handOver = button.AddComponent<HandOverOnDrag>();
    button.AddComponent<TapHandler>();
    // The character has no collider: the gesture reaches it through the transfer, not through a
    // ray.
    SceneObject& character = s.world.Spawn("Character", {5.0f, 0.0f, 0.0f});
    Ref<DragHandler> drag = character.AddComponent<DragHandler>();
    handOver->target = character.GetRef();

    const Vec2 at = s.ScreenOf(button);
    s.finger.Press(at);
    s.finger.MoveTo(at + Vec2(50.0f, 0.0f), 3);
    s.finger.Release();
    // The button's drag is closed before the character's begins, and the button gets no tap on
    // release. All three steps arrive as drags at the character, including the one in which the
    // hand-over happened.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Button:BeginDrag", "Button:EndDrag", "Character:BeginDrag", "Character:Drag",
                                               "Character:Drag", "Character:Drag", "Character:EndDrag"}));
    EXPECT_EQ(drag->drags, 3);
    EXPECT_EQ(s.Events().Pointer(0), nullptr);
}

TEST(EventSystemTest, ADragEndedByCodeGetsNoMoreDragsNoDragEndAndNoTap) {
    InputScene s;
    SceneObject& toy = s.Touchable("Toy", {0.0f, 0.0f, 0.0f});
    toy.AddComponent<TapHandler>();
    Ref<DragHandler> drag = toy.AddComponent<DragHandler>();
    // The finger makes six steps, but the handler ends the drag on its second event; the later
    // steps and the release must add nothing to the log.
    drag->endAfter = 2;
    const Vec2 at = s.ScreenOf(toy);
    s.finger.Press(at);
    s.finger.MoveTo(at + Vec2(80.0f, 0.0f), 6);
    s.finger.Release();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Toy:BeginDrag", "Toy:Drag", "Toy:Drag"}));
    EXPECT_FALSE(s.Events().Pointer(0));
}

TEST(EventSystemTest, SeveralPointersDragSeparateObjectsAtOnce) {
    InputScene s;
    SceneObject& left = s.Touchable("Left", {-3.0f, 0.0f, 0.0f});
    Ref<DragHandler> leftDrag = left.AddComponent<DragHandler>();
    SceneObject& right = s.Touchable("Right", {3.0f, 0.0f, 0.0f});
    Ref<DragHandler> rightDrag = right.AddComponent<DragHandler>();
    ScriptedPointer second(s.world, 7);
    const Vec2 a = s.ScreenOf(left);
    const Vec2 b = s.ScreenOf(right);
    s.finger.Press(a);
    second.Press(b);
    for (int i = 1; i <= 5; ++i) {
        // Both pointers are moved directly and the world is stepped once, so the two movements
        // fall in the same frame.
        s.Events().Move(0, a + Vec2(0.0f, 10.0f * static_cast<float>(i)));
        s.Events().Move(7, b - Vec2(0.0f, 20.0f * static_cast<float>(i)));
        s.world.Step();
    }
    EXPECT_EQ(leftDrag->lastPointer, 0);
    EXPECT_EQ(rightDrag->lastPointer, 7);
    // The delta covers one frame, not the whole drag: the left finger has gone 50 in all but only
    // 10 since the frame before.
    EXPECT_EQ(leftDrag->lastDelta, Vec2(0.0f, 10.0f));
    EXPECT_EQ(rightDrag->lastDelta, Vec2(0.0f, -20.0f));
    EXPECT_EQ(s.Events().Pointer(0)->pressPosition, a);
    EXPECT_EQ(s.Events().Pointer(7)->pressPosition, b);
    s.finger.Release();
    second.Release();
    // Counted per object, because the order in which the two gestures interleave is not what is
    // tested.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Left:EndDrag"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Right:EndDrag"), 1);
}

// The tap handler does not exist yet when the press arrives, so the tap's receiver has to be
// looked up after the press handler has run.
TEST(EventSystemTest, AHandlerAddedMidGestureStartsBeforeItsFirstEvent) {
    InputScene s;
    SceneObject& toy = s.Touchable("Toy", {0.0f, 0.0f, 0.0f});
    toy.AddComponent<AddsTapHandlerOnDown>();
    // Press and release within one frame: the new handler's tap comes in the same pointer phase.
    s.Events().Press(0, s.ScreenOf(toy));
    s.Events().Release(0);
    s.world.Step();
    EXPECT_EQ(g_log, std::vector<std::string>{"Toy:Tap(started)"});
}

class FakeCanvas final : public ICanvasRaycaster {
public:
    bool RaycastCanvas(Vec2 screen, RaycastResult& hit) override {
        // Claims the strip up to and including x = 100 at every height, and nothing once the
        // button reference is empty.
        if (screen.x > 100.0f || !button) return false;
        hit.object = button;
        return true;
    }
    Ref<SceneObject> button;
};

TEST(EventSystemTest, TheCanvasIsAskedFirstThenTheNearestOf2DAnd3D) {
    InputScene s;
    s.camera->Object().AddComponent<PhysicsRaycaster2D>();
    SceneObject& uiButton = s.world.Spawn("UIButton");
    uiButton.AddComponent<TapHandler>();
    FakeCanvas canvas;
    canvas.button = uiButton.GetRef();
    s.Events().AddCanvasRaycaster(&canvas);
    SceneObject& behind = s.Touchable("Box", {0.0f, 0.0f, 0.0f});
    behind.AddComponent<TapHandler>();
    // At z = -2 the card is in front of the box, whose near face is at -0.5, so the second tap
    // goes to the card. Moved to z = 3 it is behind, and the third goes to the box.
    SceneObject& card = s.world.Spawn("Card", {0.0f, 0.0f, -2.0f});
    card.AddComponent<BoxCollider2D>();
    card.AddComponent<TapHandler>();

    s.finger.Tap({50.0f, 360.0f});
    s.finger.Tap(s.ScreenOf(behind));
    card.GetNode().SetPosition({0.0f, 0.0f, 3.0f});
    s.finger.Tap(s.ScreenOf(behind));
    // The event system was given a pointer to a local object, so it has to be taken out before the
    // test ends. The last tap, at the same spot as the first, then finds nothing and adds no
    // fourth entry.
    s.Events().RemoveCanvasRaycaster(&canvas);
    s.finger.Tap({50.0f, 360.0f});
    EXPECT_EQ(g_log, (std::vector<std::string>{"UIButton:Tap", "Card:Tap", "Box:Tap"}));
}

TEST(EventSystemTest, ACasterSeesOnlyItsLayersAndNothingWhenDisabled) {
    InputScene s;
    SceneObject& toy = s.Touchable("Toy", {0.0f, 0.0f, 0.0f});
    toy.SetLayer(8);
    toy.AddComponent<TapHandler>();
    Ref<PhysicsRaycaster3D> caster = s.camera->Object().GetComponent<PhysicsRaycaster3D>();
    // The mask has one bit per layer: bit 8 lets the toy on layer 8 be hit, bit 9 does not. The
    // third tap has every layer allowed but the caster disabled, so one tap is logged in all.
    caster->SetEventMask(1u << 8);
    s.finger.Tap(s.ScreenOf(toy));
    caster->SetEventMask(1u << 9);
    s.finger.Tap(s.ScreenOf(toy));
    caster->SetEventMask(kAllLayers);
    caster->SetEnabled(false);
    s.finger.Tap(s.ScreenOf(toy));
    EXPECT_EQ(g_log, std::vector<std::string>{"Toy:Tap"});
}

TEST(EventSystemTest, TheBackKeyIsSeenDuringOneFrame) {
    InputScene s;
    EXPECT_FALSE(s.Events().BackKeyPressed());
    s.Events().PressBack();
    s.world.Step();
    EXPECT_TRUE(s.Events().BackKeyPressed());
    s.world.Step();
    EXPECT_FALSE(s.Events().BackKeyPressed());
}

// Counts calls into the troublemakers, so the storm can show that its gestures really reached
// handlers.
int g_stormEvents = 0;

/// Handlers that make trouble: they destroy, disable, hand over and end gestures at random.
class Troublemaker final : public Component {
public:
    void OnPointerDown(PointerEventData& d) override { Act(d); }
    void OnTap(PointerEventData& d) override { Act(d); }
    void OnBeginDrag(PointerEventData& d) override { Act(d); }
    void OnDrag(PointerEventData& d) override { Act(d); }
    void OnEndDrag(PointerEventData& d) override { Act(d); }
    std::vector<Ref<SceneObject>>* others = nullptr;

private:
    void Act(PointerEventData& d) {
        ++g_stormEvents;
        Random& r = GetWorld().GetRandom();
        // Rolls run from 0 to 39 and only 0 to 4 cause trouble, so about seven events in eight
        // pass quietly and gestures live long enough to get anywhere.
        const int roll = r.RangeExclusive(0, 40);
        EventSystem& events = EventSystem::Of(GetWorld());
        if (roll == 0) {
            GetWorld().Destroy(Object());
        } else if (roll == 1) {
            SetEnabled(false);
        } else if (roll == 2 && others != nullptr && !others->empty()) {
            // The chosen entry may be empty because its object was destroyed, and it may also be
            // this very object.
            if (SceneObject* o = (*others)[static_cast<std::size_t>(r.RangeExclusive(0, static_cast<int>(others->size())))].Get()) {
                events.TransferTouch(d, *o);
            }
        } else if (roll == 3) {
            events.EndDrag(d);
        } else if (roll == 4) {
            Object().SetActive(false);
        }
    }
};

TEST(EventSystemTest, AStormOfRandomGesturesNeverBreaksAnything) {
    InputScene s;
    g_stormEvents = 0;
    std::vector<Ref<SceneObject>> objects;
    // Brings the set back to strength: switched-off objects and handlers are turned on again, and
    // an empty reference, whether new or left by a destroyed object, gets a fresh toy.
    auto respawn = [&] {
        for (Ref<SceneObject>& o : objects) {
            if (o && !o->ActiveSelf()) o->SetActive(true);
            if (o) {
                if (Ref<Troublemaker> t = o->GetComponent<Troublemaker>()) t->SetEnabled(true);
                continue;
            }
            Random& r = s.world.TestRandom();
            SceneObject& created = s.Touchable("Toy", {r.Range(-6.0f, 6.0f), r.Range(-3.0f, 3.0f), r.Range(0.0f, 4.0f)});
            // Without this the bodies would fall out of the camera's view and later presses would
            // miss them.
            created.AddComponent<Rigidbody>()->SetUseGravity(false);
            created.AddComponent<Troublemaker>()->others = &objects;
            o = created.GetRef();
        }
    };
    // Creates twelve empty references for respawn to fill. The size never changes afterwards, so
    // the random indices below 12 stay valid.
    objects.resize(12);
    respawn();
    Random& r = s.world.TestRandom();
    std::vector<ScriptedPointer> fingers;
    for (int id = 0; id < 3; ++id) fingers.emplace_back(s.world, id);
    for (int gesture = 0; gesture < 2000; ++gesture) {
        ScriptedPointer& f = fingers[static_cast<std::size_t>(r.RangeExclusive(0, 3))];
        Vec2 at(r.Range(0.0f, 1280.0f), r.Range(0.0f, 720.0f));
        // Half the presses aim at an object so that the handlers see plenty of gestures.
        if (const SceneObject* aim = objects[static_cast<std::size_t>(r.RangeExclusive(0, 12))].Get();
            aim != nullptr && !f.Pressed() && r.RangeExclusive(0, 2) == 0) {
            at = s.ScreenOf(*aim);
        }
        if (!f.Pressed()) {
            f.Press(at, 0);
        } else if (r.RangeExclusive(0, 3) == 0) {
            // A held finger lifts one time in three and otherwise moves on, so gestures of
            // different fingers overlap.
            f.Release(0);
        } else {
            f.MoveTo(at, r.RangeInclusive(1, 3));
        }
        s.world.Step();
        // Runs every twentieth round, so destroyed or disabled toys stay that way for a while
        // before they return.
        if (gesture % 20 == 0) respawn();
    }
    for (ScriptedPointer& f : fingers) {
        if (f.Pressed()) f.Release();
    }
    s.world.Step(3);
    // Getting here without a crash is the main check; the count makes sure the storm was not an
    // empty one.
    EXPECT_GT(g_stormEvents, 500);
}

}  // namespace
}  // namespace platform
