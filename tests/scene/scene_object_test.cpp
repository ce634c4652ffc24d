// Activation and the creation calls of objects, and the lookups on an object and its hierarchy.
#include "platform/scene/scene_object.h"

#include <gtest/gtest.h>

#include "support/lifecycle_probe.h"
#include "support/test_world.h"

namespace {

using platform::Component;
using platform::Ref;
using platform::SceneObject;
using platform::testing::AddProbe;
using platform::testing::Probe;
using platform::testing::TestWorld;
using platform::testing::Trace;

TEST(SceneObjectLifecycleTest, EachComponentAwakesAndEnablesBeforeTheNextInComponentOrder) {
    Trace trace;  // outlives the world: its shutdown calls are recorded too
    TestWorld world;
    auto& object = world.Spawn("Object");
    // The object is switched off before the probes are added; on an active object each probe would
    // wake inside AddProbe and the order on activation could not be seen.
    object.SetActive(false);
    AddProbe(object, trace, "A");
    AddProbe(object, trace, "B");
    EXPECT_EQ(trace.Joined(), "");

    object.SetActive(true);

    // Each component finishes its Awake and OnEnable pair before the next one starts, so A's
    // OnEnable cannot count on B having woken.
    EXPECT_EQ(trace.Joined(), "A.Awake A.OnEnable B.Awake B.OnEnable");
}

TEST(SceneObjectLifecycleTest, AnObjectActivatedInsideAnAwakeRunsItsOwnCallsAtOnce) {
    Trace trace;
    TestWorld world;
    auto& first = world.Spawn("First");
    auto& other = world.Spawn("Other");
    first.SetActive(false);
    other.SetActive(false);
    AddProbe(other, trace, "Other");
    // The callback runs inside A's Awake, after the event is recorded, so the nested activation
    // falls between A's Awake and A's OnEnable.
    AddProbe(first, trace, "A", [&other](Probe&) { other.SetActive(true); });
    AddProbe(first, trace, "B");

    first.SetActive(true);

    // Other runs to the end of its OnEnable before SetActive returns. Its calls are nested, not
    // queued behind those of First.
    EXPECT_EQ(trace.Joined(), "A.Awake Other.Awake Other.OnEnable A.OnEnable B.Awake B.OnEnable");
}

TEST(SceneObjectLifecycleTest,
     ParentsWakeBeforeChildrenAndInactiveChildrenWaitForTheirOwnActivation) {
    Trace trace;
    TestWorld world;
    auto& parent = world.Spawn("Parent");
    parent.SetActive(false);
    auto& child = world.SpawnChild(parent, "Child");
    auto& hidden = world.SpawnChild(parent, "Hidden");
    // Hidden is switched off by its own flag, while Child is inactive only because of its parent.
    // Activating the parent therefore wakes Child alone.
    hidden.SetActive(false);
    AddProbe(parent, trace, "Parent");
    AddProbe(child, trace, "Child");
    AddProbe(hidden, trace, "Hidden");

    parent.SetActive(true);
    EXPECT_EQ(trace.Joined(), "Parent.Awake Parent.OnEnable Child.Awake Child.OnEnable");
    EXPECT_FALSE(hidden.ActiveInHierarchy());

    trace.Clear();
    // The parent is active by now, so setting the object's own flag is enough to wake it inside
    // this call.
    hidden.SetActive(true);
    EXPECT_EQ(trace.Joined(), "Hidden.Awake Hidden.OnEnable");
}

TEST(SceneObjectLifecycleTest, DeactivationCascadesAndReactivationEnablesAgainWithoutASecondAwake) {
    Trace trace;
    TestWorld world;
    auto& parent = world.Spawn("Parent");
    auto& child = world.SpawnChild(parent, "Child");
    auto& hidden = world.SpawnChild(parent, "Hidden");
    hidden.SetActive(false);
    AddProbe(parent, trace, "P");
    AddProbe(child, trace, "C");
    AddProbe(hidden, trace, "H");
    // This frame lets Start run before the trace is cleared. Without it, the later count of zero
    // for Start would fail, as the first Start would still be due.
    world.Step();
    trace.Clear();

    parent.SetActive(false);
    EXPECT_EQ(trace.Joined(), "P.OnDisable C.OnDisable");
    // ActiveInHierarchy needs the object and all its ancestors switched on; ActiveSelf is the
    // object's own flag. Deactivating the parent changes the first for Child and leaves the
    // second, which is how Child knows to come back.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    trace.Clear();
    parent.SetActive(true);
    world.Step();
    EXPECT_EQ(trace.Count("P.Awake"), 0);
    EXPECT_EQ(trace.Count("P.Start"), 0);  // Start runs once in a component's life
    EXPECT_EQ(trace.events.front(), "P.OnEnable");
    EXPECT_EQ(trace.Count("C.OnEnable"), 1);
    // Hidden has its own flag off, so neither the first activation nor this one has woken it.
    EXPECT_EQ(trace.Count("H.Awake"), 0);
}

TEST(SceneObjectLifecycleTest, ADisabledComponentAwakesButIsEnabledOnlyWhenSwitchedOn) {
    Trace trace;
    TestWorld world;
    auto& object = world.Spawn("Object");
    object.SetActive(false);
    auto probe = AddProbe(object, trace, "A");
    // Disabling before the first activation separates the two calls: Awake depends on the object
    // being active, OnEnable also on the component being enabled. Start and the updates wait for
    // the latter too.
    probe->SetEnabled(false);

    object.SetActive(true);
    world.Step();
    EXPECT_EQ(trace.Joined(), "A.Awake");

    trace.Clear();
    probe->SetEnabled(true);
    // OnEnable runs inside SetEnabled, but Start waits for the next frame, so it is the second
    // event after the clear.
    EXPECT_EQ(trace.Joined(), "A.OnEnable");
    world.Step();
    EXPECT_EQ(trace.events.at(1), "A.Start");
    probe->SetEnabled(false);
    EXPECT_EQ(trace.events.back(), "A.OnDisable");
}

TEST(SceneObjectLifecycleTest, AComponentAddedToAnActiveObjectAwakesBeforeAddComponentReturns) {
    Trace trace;
    TestWorld world;
    auto& object = world.Spawn("Object");
    AddProbe(object, trace, "A");
    // No frame has been stepped, so a caller may use what Awake sets up as soon as it holds the
    // component.
    EXPECT_EQ(trace.Joined(), "A.Awake A.OnEnable");
}

TEST(SceneObjectLifecycleTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    Trace trace;
    TestWorld world;
    auto& shelf = world.Spawn("Shelf");
    shelf.SetActive(false);
    auto& cup = world.Spawn("Cup");
    AddProbe(cup, trace, "Cup");
    // Clearing drops the Awake and OnEnable from adding the probe, so only the effects of the
    // moves are compared.
    trace.Clear();

    // Cup's own flag stays on; it goes inactive because Shelf is. Moving it back to the root
    // enables it again without a second Awake.
    cup.GetNode().SetParent(&shelf.GetNode());
    EXPECT_EQ(trace.Joined(), "Cup.OnDisable");
    cup.GetNode().SetParent(nullptr);
    EXPECT_EQ(trace.Joined(), "Cup.OnDisable Cup.OnEnable");
}

TEST(SceneObjectTest, LayerIsClampedTo0Through31WithAWarning) {
    TestWorld world;
    auto& object = world.Spawn("Object");
    // Values outside the range are moved to the nearest end, 40 to 31 and -2 to 0, rather than
    // refused.
    object.SetLayer(40);
    EXPECT_EQ(object.Layer(), 31);
    object.SetLayer(-2);
    EXPECT_EQ(object.Layer(), 0);
    EXPECT_TRUE(world.LogContains("Layer must be 0-31"));
}

TEST(SceneObjectTest, PathNamesEveryObjectFromTheSceneRoot) {
    TestWorld world;
    auto& a = world.Spawn("A");
    auto& b = world.SpawnChild(a, "B");
    auto& c = world.SpawnChild(b, "C");
    EXPECT_EQ(c.Path(), "A/B/C");
    // FindByPath reads the same form that Path writes, and gives null as soon as a name on the way
    // is missing.
    EXPECT_EQ(world.GetScene().FindByPath("A/B/C"), &c);
    EXPECT_EQ(world.GetScene().FindByPath("A/X"), nullptr);
}

// --- lookups ---------------------------------------------------------------------------------

struct IStorageEvent {
    // The interface does not derive from Component. A lookup by it has to get from a component to
    // its second base class, as in the two classes below that implement it.
    virtual ~IStorageEvent() = default;
    virtual int Id() const = 0;
};
class Storage : public Component {
public:
    int value = 0;
};
class ReceiverStorage : public Storage, public IStorageEvent {
public:
    int Id() const override { return 1; }
};
class Counter : public Component, public IStorageEvent {
public:
    int Id() const override { return 2; }
};

TEST(SceneObjectLookupTest, FindsByClassBaseClassAndInterfaceInComponentOrder) {
    TestWorld world;
    auto& object = world.Spawn("Object");
    object.AddComponent<Counter>();
    auto receiver = object.AddComponent<ReceiverStorage>();
    auto plain = object.AddComponent<Storage>();

    EXPECT_EQ(object.GetComponent<ReceiverStorage>(), receiver);
    // ReceiverStorage was added before the plain Storage and is one too, so a lookup by the base
    // class returns it first.
    EXPECT_EQ(object.GetComponent<Storage>(), Ref<Storage>(receiver));
    // Counter comes first among the components that implement the interface, hence Id 2.
    EXPECT_EQ(object.GetComponent<IStorageEvent>()->Id(), 2);

    std::vector<Ref<IStorageEvent>> events;
    // The element type of the vector selects what is looked up. The plain Storage does not
    // implement the interface, so two of the three components match.
    object.GetComponents(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->Id(), 2);
    EXPECT_EQ(events[1]->Id(), 1);

    std::vector<Ref<Storage>> storages;
    object.GetComponents(storages);
    EXPECT_EQ(storages.size(), 2u);
    EXPECT_EQ(storages[1], plain);
}

TEST(SceneObjectLookupTest, ADestroyedComponentIsNoLongerFound) {
    TestWorld world;
    auto& object = world.Spawn("Object");
    auto first = object.AddComponent<Storage>();
    auto second = object.AddComponent<Storage>();
    world->Destroy(*first);
    // No frame is stepped after Destroy, so the lookup must pass over the component at once.
    EXPECT_EQ(object.GetComponent<Storage>(), second);
}

TEST(SceneObjectLookupTest, ChildrenAreSearchedDepthFirstAndInactiveOnesOnlyWhenAsked) {
    TestWorld world;
    auto& root = world.Spawn("Root");
    auto& a = world.SpawnChild(root, "A");
    auto& a1 = world.SpawnChild(a, "A1");
    auto& b = world.SpawnChild(root, "B");
    auto inA1 = a1.AddComponent<Storage>();
    auto inB = b.AddComponent<Storage>();
    // A's whole branch is searched before B, so the component on the grandchild A1 wins over the
    // one on B, although B is closer to the root.
    EXPECT_EQ(root.GetComponentInChildren<Storage>(), inA1);

    // Only A is switched off, but A1 is inactive through it, so a search limited to active objects
    // skips the whole branch and reaches B.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Storage>(), inB);
    EXPECT_EQ(root.GetComponentInChildren<Storage>(true), inA1);

    std::vector<Ref<Storage>> active;
    root.GetComponentsInChildren(active);
    EXPECT_EQ(active.size(), 1u);
    std::vector<Ref<Storage>> all;
    root.GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);
}

TEST(SceneObjectLookupTest, InParentFindsTheObjectItselfOrItsNearestAncestor) {
    TestWorld world;
    auto& top = world.Spawn("Top");
    auto& middle = world.SpawnChild(top, "Middle");
    auto& leaf = world.SpawnChild(middle, "Leaf");
    auto onTop = top.AddComponent<Storage>();
    auto onMiddle = middle.AddComponent<Storage>();

    // The search starts at the object itself and climbs, so Leaf stops at Middle, Middle finds its
    // own component, and Top's is reached only from Top. With no match, the Ref tests false.
    EXPECT_EQ(leaf.GetComponentInParent<Storage>(), onMiddle);
    EXPECT_EQ(middle.GetComponentInParent<Storage>(), onMiddle);
    EXPECT_EQ(top.GetComponentInParent<Storage>(), onTop);
    EXPECT_FALSE(leaf.GetComponentInParent<Counter>());
}

}  // namespace

namespace {

TEST(SceneObjectLifecycleTest, AnObjectDestroyingItselfInAwakeStopsItsRemainingCalls) {
    // The duplicate-singleton pattern: the second instance destroys its own object when it wakes.
    Trace trace;
    TestWorld world;
    auto& object = world.Spawn("Duplicate");
    // The object has to be inactive here, because the callback is set only after the probe is
    // added, and on an active object Awake would already have run.
    object.SetActive(false);
    auto first = AddProbe(object, trace, "A");
    auto second = AddProbe(object, trace, "B");
    first->onAwake = [&world](Probe& p) { world->Destroy(p.Object()); };

    object.SetActive(true);
    // The frame completes the destruction, after which both Refs test false, B's included.
    world.Step();

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // A gets no OnEnable after its Awake, and with that no OnDisable either.
    EXPECT_EQ(trace.Joined(), "A.Awake A.OnDestroy");  // B never woke: no calls at all
}

}  // namespace

namespace {

// A hook that re-parents an object while its parent's children are being (de)activated must not
// make the walk skip a sibling.
enum class Moves { Itself, EarlierSibling, Parent };
struct ReparentCase {
    const char* name;
    bool onActivation;  // the move happens in B's OnEnable (activation) or OnDisable (deactivation)
    Moves moves;
};

class ReparentInsideAHookTest : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(ReparentInsideAHookTest, EverySiblingEndsInTheStateOfItsPlace) {
    const ReparentCase c = GetParam();
    Trace trace;
    TestWorld world;
    auto& other = world.Spawn("Other");
    auto& parent = world.Spawn("Parent");
    // In the activation cases the hierarchy is built under an inactive parent, so nothing wakes
    // early. In the deactivation cases the parent stays on and the siblings are already running
    // when it is switched off.
    if (c.onActivation) parent.SetActive(false);
    auto& a = world.SpawnChild(parent, "A");
    auto& b = world.SpawnChild(parent, "B");
    auto& d = world.SpawnChild(parent, "D");
    // B's hook always makes the move; what varies is the object moved: B itself, A, which the walk
    // has already passed, or the parent whose children are being walked.
    SceneObject* moved = c.moves == Moves::Itself ? &b : c.moves == Moves::EarlierSibling ? &a : &parent;
    bool done = false;
    // The move happens once, so a second OnEnable or OnDisable of B caused by the move does not
    // move anything again. The flag also proves below that the hook ran at all.
    const auto move = [&](Probe&) {
        if (done) return;
        done = true;
        moved->GetNode().SetParent(&other.GetNode());
    };
    AddProbe(a, trace, "A");
    auto probeB = AddProbe(b, trace, "B");
    (c.onActivation ? probeB->onEnable : probeB->onDisable) = move;
    AddProbe(d, trace, "D");
    world.Step();

    // Passing the case's flag starts the walk under test: true activates the parent, false
    // deactivates it.
    parent.SetActive(c.onActivation);

    ASSERT_TRUE(done);
    for (SceneObject* object : {&a, &b, &d}) {
        const platform::Node* up = object->GetNode().Parent();
        // What is expected follows from where each object ended up, not from where it began: the
        // siblings' own flags are on, so each must match its present parent.
        const bool expected = up->Object().ActiveInHierarchy();
        EXPECT_EQ(object->ActiveInHierarchy(), expected) << object->Name();
        const std::string label = object->Name();
        // Enables minus disables must be 1 for an active object and 0 for an inactive one. If B
        // moves itself during deactivation, it is enabled, disabled and enabled again under Other,
        // 2 - 1 = 1; D, left behind, has 1 - 1 = 0.
        EXPECT_EQ(trace.Count(label + ".OnEnable") - trace.Count(label + ".OnDisable"), expected ? 1 : 0)
            << object->Name();
    }
    // One more frame checks that the updates agree with the state: exactly one for an active
    // object, none for an inactive one.
    trace.Clear();
    world.Step();
    for (SceneObject* object : {&a, &b, &d}) {
        EXPECT_EQ(trace.Count(object->Name() + ".Update"), object->ActiveInHierarchy() ? 1 : 0) << object->Name();
    }
}

// The six cases pair both directions with each of the three moves. The names become part of the
// test names, so GoogleTest allows only letters, digits and underscores in them, and they must
// differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReparentInsideAHookTest,
    ::testing::Values(ReparentCase{"ActivationMovesItself", true, Moves::Itself},
                      ReparentCase{"ActivationMovesAnEarlierSibling", true, Moves::EarlierSibling},
                      ReparentCase{"ActivationMovesTheParent", true, Moves::Parent},
                      ReparentCase{"DeactivationMovesItself", false, Moves::Itself},
                      ReparentCase{"DeactivationMovesAnEarlierSibling", false, Moves::EarlierSibling},
                      ReparentCase{"DeactivationMovesTheParent", false, Moves::Parent}),
    [](const ::testing::TestParamInfo<ReparentCase>& info) { return std::string(info.param.name); });

TEST(SceneLifecycleTest, ARootThatReparentsItselfWhileItsSceneActivatesDoesNotHideTheNextRoot) {
    Trace trace;
    TestWorld world;
    world->Scenes().SetSceneList({{"Held", "held.json"}});
    world->Scenes().SetBuilder([&trace](platform::Scene& scene, std::string_view) {
        auto& first = scene.CreateObject("First");
        auto& second = scene.CreateObject("Second");
        auto& third = scene.CreateObject("Third");
        // First is enabled a second time when Third wakes. By then it has a parent, so the check
        // keeps it from moving again.
        AddProbe(first, trace, "First")->onEnable = [&third](Probe& p) {
            if (p.Object().GetNode().Parent() == nullptr) p.Object().GetNode().SetParent(&third.GetNode());
        };
        AddProbe(second, trace, "Second");
        AddProbe(third, trace, "Third");
        return true;
    });

    world->Scenes().LoadSceneAsync("Held");
    world.Step();

    // First leaves the list of roots during the walk over it, and Second slides into its place. A
    // walk that only moved on to the next index would pass Second by.
    EXPECT_EQ(trace.Count("Second.OnEnable"), 1);
    EXPECT_EQ(trace.Count("Third.OnEnable"), 1);
    // First went inactive under Third, which had not woken yet, and woke again with it.
    const platform::SceneObject* first = world->Scenes().LoadedScenes().back()->FindByPath("Third/First");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveInHierarchy());
}

}  // namespace
