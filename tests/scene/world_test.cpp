// The frame loop: phase order, first-frame calls, fixed steps, deferred destruction and quitting.
#include "platform/scene/world.h"

#include <gtest/gtest.h>

#include "support/lifecycle_probe.h"
#include "support/test_world.h"

namespace {

using platform::Component;
using platform::SceneObject;
using platform::World;
using platform::WorldService;
using platform::testing::AddProbe;
using platform::testing::Probe;
using platform::testing::TestWorld;
using platform::testing::TestWorldOptions;
using platform::testing::Trace;

// Records every frame phase into a trace and runs an optional action in the pointer phase.
class PhaseRecorder : public WorldService {
public:
    // Keeps only the address of the trace, so a test declares its Trace before the world:
    // OnShutdown still writes to it while the world is torn down. The label tells two recorders on
    // one world apart.
    PhaseRecorder(Trace& trace, std::string label) : trace_(&trace), label_(std::move(label)) {}
    void OnPointerPhase() override {
        Add("Pointer");
        if (onPointer) onPointer();
    }
    void OnBeforeFixedStep() override { Add("BeforeFixedStep"); }
    void OnFixedStep() override { Add("FixedStep"); }
    void OnRoutinePhase() override { Add("Routines"); }
    void OnTweenPhase() override { Add("Tweens"); }
    void OnAnimationPhase() override { Add("Animation"); }
    void OnLatePhase() override { Add("Late"); }
    void OnRenderPhase() override { Add("Render"); }
    void OnEndOfFramePhase() override { Add("EndOfFrame"); }
    void OnObjectDestroyed(SceneObject& object) override { Add("Destroyed:" + object.Name()); }
    void OnObjectDeactivated(SceneObject& object) override { Add("Deactivated:" + object.Name()); }
    void OnShutdown() override { Add("Shutdown"); }
    std::function<void()> onPointer;

private:
    void Add(const std::string& what) { trace_->Add(label_ + "." + what); }
    Trace* trace_;
    std::string label_;
};

TestWorldOptions Bare() {
    return {.installServices = false};
}

TEST(WorldFrameTest, RunsThePhasesInFrameOrder) {
    Trace trace;
    TestWorld world(Bare());
    world->AddService<PhaseRecorder>(trace, "S");
    auto& object = world.Spawn("Object");
    auto probe = AddProbe(object, trace, "C");
    // Destroying in Update splits the effects over the frame: the services hear of it at once,
    // between C.Update and S.Routines, LateUpdate never comes, and OnDisable and OnDestroy wait
    // until after S.EndOfFrame.
    probe->onUpdate = [&world](Probe& p) { world->Destroy(p.Object()); };
    trace.Clear();

    world.Step();

    EXPECT_EQ(
        trace.Joined(),
        "C.Start S.Pointer S.BeforeFixedStep C.FixedUpdate S.FixedStep C.Update "
        "S.Deactivated:Object S.Destroyed:Object S.Routines S.Tweens S.Animation S.Late S.Render "
        "S.EndOfFrame C.OnDisable C.OnDestroy");
}

TEST(WorldFrameTest, StartRunsOnceBeforeTheFirstCallEvenOneEarlierInTheSameFrame) {
    Trace trace;
    TestWorld world(Bare());
    auto& recorder = world->AddService<PhaseRecorder>(trace, "S");
    auto& object = world.Spawn("Object");
    // The object is inactive before the probe is added, so Awake and OnEnable hold back until the
    // pointer action activates it.
    object.SetActive(false);
    AddProbe(object, trace, "C");
    recorder.onPointer = [&object] { object.SetActive(true); };
    trace.Clear();
    world.Step();
    // Enabled in the pointer phase: phase (1) of this frame is past, so Start comes just before the
    // first per-step call.
    EXPECT_EQ(trace.Joined(),
              "S.Pointer C.Awake C.OnEnable S.BeforeFixedStep C.Start C.FixedUpdate S.FixedStep "
              "C.Update S.Routines "
              "S.Tweens S.Animation C.LateUpdate S.Late S.Render S.EndOfFrame");
    recorder.onPointer = nullptr;
    world.Step(3);
    EXPECT_EQ(trace.Count("C.Start"), 1);
}

TEST(WorldFrameTest, EnsureStartedLetsAServiceStartAComponentBeforeItsFirstEvent) {
    Trace trace;
    TestWorld world(Bare());
    auto& object = world.Spawn("Object");
    auto probe = AddProbe(object, trace, "C");
    // AddProbe has recorded Awake and OnEnable as events 0 and 1, so Start must be event 2. The
    // second call and the frame after it must add no other Start.
    world->EnsureStarted(*probe);
    world->EnsureStarted(*probe);
    world.Step();
    EXPECT_EQ(trace.Count("C.Start"), 1);
    EXPECT_EQ(trace.events.at(2), "C.Start");
}

TEST(WorldFrameTest, AComponentAddedDuringUpdateStartsBeforeItsFirstLateUpdateAndUpdatesNextFrame) {
    Trace trace;
    TestWorld world(Bare());
    auto& spawner = world.Spawn("Spawner");
    auto probe = AddProbe(spawner, trace, "Spawner");
    probe->onUpdate = [&trace](Probe& p) {
        AddProbe(p.Object(), trace, "Added");
        // Removes the action after its first run; otherwise the spawner would add another probe in
        // the next frame and "Added.Start" would be recorded there again.
        p.onUpdate = nullptr;
    };
    world.Step();
    // The per-frame walk that was under way does not reach it; the late walk does, after Start.
    EXPECT_EQ(trace.Count("Added.Update"), 0);
    const std::string joined = trace.Joined();
    EXPECT_NE(
        joined.find("Added.Awake Added.OnEnable Spawner.LateUpdate Added.Start Added.LateUpdate"),
        std::string::npos)
        << joined;

    trace.Clear();
    world.Step();
    EXPECT_EQ(trace.Count("Added.Start"), 0);
    EXPECT_EQ(trace.Count("Added.Update"), 1);
}

TEST(WorldFrameTest, OnlyEnabledComponentsOnActiveObjectsGetPerFrameCalls) {
    Trace trace;
    TestWorld world(Bare());
    auto& shown = world.Spawn("Shown");
    auto& hidden = world.Spawn("Hidden");
    AddProbe(shown, trace, "On");
    auto off = AddProbe(shown, trace, "Off");
    AddProbe(hidden, trace, "Hidden");
    off->SetEnabled(false);
    hidden.SetActive(false);
    trace.Clear();
    world.Step();
    // Searching back from position 0 can match only at the start, so this is a prefix test:
    // "On.Update" gives 0, while "Off.Update" gives npos and fails.
    for (const auto& event : trace.events) EXPECT_EQ(event.rfind("On.", 0), 0u) << event;
}

TEST(WorldFrameTest, AComponentDisabledEarlierInTheWalkGetsNoFurtherCall) {
    Trace trace;
    TestWorld world(Bare());
    auto& object = world.Spawn("Object");
    auto first = AddProbe(object, trace, "A");
    auto second = AddProbe(object, trace, "B");
    world.Step();
    // A was added before B and is updated first, so B is switched off before the walk reaches it.
    // The step above has already taken both probes through Start.
    first->onUpdate = [second](Probe&) { second->SetEnabled(false); };
    trace.Clear();
    world.Step();
    EXPECT_EQ(trace.Count("A.Update"), 1);
    EXPECT_EQ(trace.Count("B.Update"), 0);
    EXPECT_EQ(trace.Count("B.LateUpdate"), 0);
}

// expectedSteps is frames * frameUs * timeScale / 20'000, as a step covers 20 ms of game time. For
// example, 2 frames of 50'000 us at scale 1 make 100'000 us, hence 5 steps; 10 frames of 20'000 us
// at 0.5 make the same. This holds only while no frame has more than five steps to run.
struct StepCase {
    std::int64_t frameUs;
    float timeScale;
    int frames;
    int expectedSteps;
};

TEST(WorldFrameTest, FixedStepsFollowScaledGameTimeAtFiftyHertz) {
    const StepCase cases[] = {
        {20'000, 1.0f, 10, 10},  // one step per test frame
        {10'000, 1.0f, 10, 5},   // half-length frames: every other frame
        {50'000, 1.0f, 2, 5},    // 100 ms: 2.5 steps a frame, remainder carried
        {20'000, 0.5f, 10, 5},   // half speed
        {20'000, 0.0f, 10, 0},   // paused
        {100'000, 1.0f, 3, 15},  // exactly five a frame: nothing dropped
    };
    for (const StepCase& c : cases) {
        Trace trace;
        TestWorld world(Bare());
        world.SetFrameUs(c.frameUs);
        world->SetTimeScale(c.timeScale);
        AddProbe(world.Spawn("Object"), trace, "C");
        world.Step(c.frames);
        EXPECT_EQ(trace.Count("C.FixedUpdate"), c.expectedSteps)
            << c.frameUs << " us x" << c.timeScale << " over " << c.frames << " frames";
        // The last row sits right on the limit: 100'000 us is five steps, which one frame may run,
        // so no backlog arises and nothing is logged.
        EXPECT_FALSE(world.LogContains("backlog"));
    }
}

// A frame of 1 s holds 50 steps of 20 ms, of which five run and the rest are dropped. Two such
// frames give 10 calls instead of 100, and the second adds no further log line. The short frame
// afterwards runs one step, for its own 20 ms.
TEST(WorldFrameTest, ALongFrameRunsFiveStepsAndDropsTheBacklogLoggingItOnce) {
    Trace trace;
    TestWorld world(Bare());
    AddProbe(world.Spawn("Object"), trace, "C");
    world.SetFrameUs(1'000'000);
    world.Step(2);
    EXPECT_EQ(trace.Count("C.FixedUpdate"), 10);
    EXPECT_EQ(world.LogSink().Count("backlog"), 1);
    // Nothing of the dropped second is owed later.
    world.SetFrameUs(20'000);
    trace.Clear();
    world.Step();
    EXPECT_EQ(trace.Count("C.FixedUpdate"), 1);
}

// Four frames of 20'000 us make 80'000 us unscaled and, at half speed, 40'000 us of game time,
// which is two fixed steps. DeltaSeconds depends on where it is read: 0.02 in FixedUpdate, the
// full step, but 0.01 in Update, the scaled frame.
TEST(WorldFrameTest, ClocksCountMicrosecondsAndDeltaReadsTheFixedStepInsideSteps) {
    TestWorld world(Bare());
    world->SetTimeScale(0.5f);
    auto probe = world.Spawn("Object").AddComponent<Probe>();
    float deltaInStep = 0.0f;
    float deltaInUpdate = 0.0f;
    probe->onFixedUpdate = [&](Probe& p) { deltaInStep = p.GetWorld().Time().DeltaSeconds(); };
    probe->onUpdate = [&](Probe& p) { deltaInUpdate = p.GetWorld().Time().DeltaSeconds(); };
    world.Step(4);
    const platform::Clock& time = world->Time();
    EXPECT_EQ(time.unscaledUs, 80'000);
    EXPECT_EQ(time.gameUs, 40'000);
    EXPECT_EQ(time.fixedUs, 40'000);
    EXPECT_EQ(time.frameCount, 4);
    EXPECT_FLOAT_EQ(deltaInStep, 0.02f);
    EXPECT_FLOAT_EQ(deltaInUpdate, 0.01f);
}

// --- destruction -----------------------------------------------------------------------------

TEST(WorldDestroyTest, DestroyTakesEffectAtOnceAndTheCallsComeAtTheEndOfTheFrameChildrenFirst) {
    Trace trace;
    TestWorld world(Bare());
    world->AddService<PhaseRecorder>(trace, "S");
    auto& parent = world.Spawn("Parent");
    auto& child = world.SpawnChild(parent, "Child");
    auto parentProbe = AddProbe(parent, trace, "P");
    auto childProbe = AddProbe(child, trace, "C");
    // Taken while both objects live, so that they can be tested after Destroy, when they must read
    // false although the memory is still there.
    auto parentRef = parent.GetRef();
    auto childRef = child.GetRef();
    world.Step();
    trace.Clear();

    world->Destroy(parent);

    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(parentProbe);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(trace.Joined(),
              "S.Deactivated:Child S.Destroyed:Child S.Deactivated:Parent S.Destroyed:Parent");
    EXPECT_EQ(world.GetScene().Roots().size(), 1u);  // memory stays until the end of the frame

    trace.Clear();
    world.Step();
    EXPECT_EQ(trace.Count("P.Update"), 0);
    EXPECT_EQ(trace.Count("C.Update"), 0);
    const std::string joined = trace.Joined();
    // The search is for one unbroken run of text, so it also proves that the child is through
    // OnDestroy before the parent gets OnDisable, with no other call in between.
    EXPECT_NE(joined.find("S.EndOfFrame C.OnDisable C.OnDestroy P.OnDisable P.OnDestroy"),
              std::string::npos)
        << joined;
    EXPECT_TRUE(world.GetScene().Roots().empty());
    EXPECT_EQ(world.GetScene().ObjectCount(), 0u);
}

// First's OnDestroy destroys Second, whose OnDestroy destroys Third. Both requests arise while the
// end of the frame is already destroying objects, yet a single Step must work through all three
// and leave nothing pending.
TEST(WorldDestroyTest, DestructionRepeatsUntilNothingIsPending) {
    Trace trace;
    TestWorld world(Bare());
    auto& first = world.Spawn("First");
    auto& second = world.Spawn("Second");
    auto& third = world.Spawn("Third");
    auto firstProbe = AddProbe(first, trace, "First");
    AddProbe(second, trace, "Second");
    AddProbe(third, trace, "Third");
    firstProbe->onDestroy = [&](Probe&) { world->Destroy(second); };
    world.Step();
    world.GetScene().FindRoot("Second")->GetComponent<Probe>()->onDestroy = [&](Probe&) {
        world->Destroy(third);
    };

    world->Destroy(first);
    world.Step();

    EXPECT_EQ(trace.Count("Second.OnDestroy"), 1);
    EXPECT_EQ(trace.Count("Third.OnDestroy"), 1);
    EXPECT_EQ(world->PendingDestructionCount(), 0u);
    EXPECT_TRUE(world.GetScene().Roots().empty());
}

TEST(WorldDestroyTest, ADestroyedComponentLeavesItsObjectWhichKeepsRunning) {
    Trace trace;
    TestWorld world(Bare());
    auto& object = world.Spawn("Object");
    auto a = AddProbe(object, trace, "A");
    AddProbe(object, trace, "B");
    world.Step();
    trace.Clear();

    // Destroys a component, not its object: the Ref turns false at once, OnDisable and OnDestroy
    // follow in the next Step, and only B is left in Components().
    world->Destroy(*a);
    EXPECT_FALSE(a);
    world.Step();

    EXPECT_EQ(trace.Count("A.Update"), 0);
    EXPECT_EQ(trace.Count("A.OnDisable"), 1);
    EXPECT_EQ(trace.Count("A.OnDestroy"), 1);
    EXPECT_EQ(trace.Count("B.Update"), 1);
    EXPECT_EQ(object.Components().size(), 1u);
}

TEST(WorldDestroyTest, AnObjectThatNeverWokeGetsNoDestroyCall) {
    Trace trace;
    TestWorld world(Bare());
    auto& object = world.Spawn("Object");
    // Made inactive before the probe is added, so Awake never runs. A component that never woke
    // gets neither OnDisable nor OnDestroy, which leaves the trace empty.
    object.SetActive(false);
    AddProbe(object, trace, "A");
    world->Destroy(object);
    world.Step();
    EXPECT_EQ(trace.Joined(), "");
}

TEST(WorldDestroyTest, DestroyingTheSameThingTwiceOrAChildThenItsParentIsSafe) {
    Trace trace;
    TestWorld world(Bare());
    auto& parent = world.Spawn("Parent");
    auto& child = world.SpawnChild(parent, "Child");
    AddProbe(child, trace, "C");
    // The references stay usable between these calls because the memory is kept until the end of
    // the frame. Destroying the parent covers its children too, so the child is reached three
    // times but must get a single OnDestroy.
    world->Destroy(child);
    world->Destroy(child);
    world->Destroy(parent);
    world.Step();
    EXPECT_EQ(trace.Count("C.OnDestroy"), 1);
    EXPECT_TRUE(world.GetScene().Roots().empty());
}

// --- refs ------------------------------------------------------------------------------------

TEST(RefTest, ARefKeptFromAnEarlierWorldTestsFalse) {
    platform::Ref<Probe> kept;
    platform::Ref<SceneObject> keptObject;
    {
        TestWorld first(Bare());
        auto& object = first.Spawn("Object");
        kept = object.AddComponent<Probe>();
        keptObject = object.GetRef();
        EXPECT_TRUE(kept);
    }
    TestWorld second(Bare());
    // The new world's things take the freed slots; generations are never reused.
    for (int i = 0; i < 8; ++i) second.Spawn("Filler").AddComponent<Probe>();
    // Even where a filler has taken the old slot, its generation differs from the one in the kept
    // handle, so the Ref cannot come to mean the wrong probe.
    EXPECT_FALSE(kept);
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_FALSE(keptObject);
}

TEST(RefTest, IsSixteenBytesAndComparesByTarget) {
    static_assert(sizeof(platform::Ref<Probe>) == 16);
    static_assert(std::is_trivially_copyable_v<platform::Ref<Probe>>);
    TestWorld world(Bare());
    auto& object = world.Spawn("Object");
    auto probe = object.AddComponent<Probe>();
    platform::Ref<Component> asBase = probe;
    EXPECT_EQ(asBase, probe);
    EXPECT_EQ(object.GetNode().GetRef()->Object().Name(), "Object");
    world->Destroy(object);
    EXPECT_FALSE(object.GetNode().GetRef());  // a node shares its object's identity
}

// --- quitting and the current world ------------------------------------------------------------

TEST(WorldShutdownTest,
     QuitReachesEveryComponentThenScenesUnloadInReverseAndServicesShutDownInReverse) {
    // Declared outside the block: the calls under test come from the world's destructor at the
    // closing brace and are read afterwards.
    Trace trace;
    {
        TestWorld world(Bare());
        world->AddService<PhaseRecorder>(trace, "S1");
        world->AddService<PhaseRecorder>(trace, "S2");
        AddProbe(world.Spawn("A"), trace, "A");
        auto& later = world->CreateScene("Later");
        AddProbe(later.CreateObject("B"), trace, "B");
        world.Step();
        trace.Clear();
    }
    const std::string joined = trace.Joined();
    // Order is tested by offset in the joined text: the smaller offset came first. Both quit calls
    // must precede the first OnDestroy, which is B's because its scene was created later.
    const auto pos = [&joined](const char* s) { return joined.find(s); };
    ASSERT_NE(pos("A.OnApplicationQuit"), std::string::npos) << joined;
    ASSERT_NE(pos("B.OnApplicationQuit"), std::string::npos) << joined;
    EXPECT_LT(pos("B.OnApplicationQuit"), pos("B.OnDestroy"));
    EXPECT_LT(pos("A.OnApplicationQuit"), pos("B.OnDestroy"));
    EXPECT_LT(pos("B.OnDestroy"), pos("A.OnDestroy"));  // reverse load order
    EXPECT_LT(pos("A.OnDestroy"), pos("S2.Shutdown"));
    EXPECT_LT(pos("S2.Shutdown"), pos("S1.Shutdown"));
}

// Objects made from OnDestroy at quit, two levels deep: the first is refused, so none outlives the
// services (before, the second was freed after them and its destructor reached a freed service).
struct QuitWatch : WorldService {
    // The flag falls when the service is freed, which tells ~Nest whether it runs before or after
    // that. The test itself sets it to true once the service is added.
    ~QuitWatch() override { alive = false; }
    static inline bool alive = false;
};
struct Nest : Component {
    int depth = 0;
    static inline int freedAfterServices = 0;
    static inline int made = 0;
    ~Nest() override { freedAfterServices += QuitWatch::alive ? 0 : 1; }
    // Each Nest makes one further object, and the chain stops at depth 2. Were nothing refused,
    // Top would make Nested1 and Nested1 would make Nested2, so made would reach 2. The Ref from
    // AddComponent is tested before depth is written through it.
    void OnDestroy() override {
        if (depth >= 2) return;
        auto& nested = Object().GetScene().CreateObject("Nested" + std::to_string(depth + 1));
        ++made;
        if (auto next = nested.AddComponent<Nest>()) next->depth = depth + 1;
    }
};

TEST(WorldShutdownTest, ObjectsMadeWhileQuittingAreRefusedSoNothingOutlivesTheServices) {
    Nest::freedAfterServices = 0;
    Nest::made = 0;
    platform::testing::RecordingLogSink quitLog;  // outlives the world, whose own sink goes first
    // Held by pointer so that the world can be destroyed at a chosen line, between adding and
    // removing the log sink.
    auto world = std::make_unique<TestWorld>(Bare());
    (*world)->AddService<QuitWatch>();
    QuitWatch::alive = true;
    world->Spawn("Top").AddComponent<Nest>();
    world->Step();
    platform::Log::AddSink(&quitLog);
    world.reset();
    platform::Log::RemoveSink(&quitLog);

    EXPECT_EQ(Nest::made, 1);  // the refused object never woke, so its own OnDestroy never ran
    EXPECT_EQ(Nest::freedAfterServices, 0);
    EXPECT_TRUE(quitLog.Contains("cannot be made while the application quits"));
}

// Worlds nest: the inner one is current while it lives, and destroying it hands the role back to
// the outer one. The first check also needs every earlier test to have destroyed its world.
TEST(WorldShutdownTest, CurrentIsTheNewestLiveWorld) {
    EXPECT_EQ(World::Current(), nullptr);
    {
        TestWorld outer(Bare());
        EXPECT_EQ(World::Current(), &outer.GetWorld());
        {
            TestWorld inner(Bare());
            EXPECT_EQ(World::Current(), &inner.GetWorld());
        }
        EXPECT_EQ(World::Current(), &outer.GetWorld());
    }
    EXPECT_EQ(World::Current(), nullptr);
}

class Manager : public Component {};

// The inactive and the disabled Manager both sit in the first scene, ahead of the wanted one in
// the second, so a search that ignored either state would return the wrong Ref.
TEST(WorldLookupTest, FindFirstActiveSearchesLoadedScenesInOrderSkippingDisabledAndInactive) {
    TestWorld world(Bare());
    auto& inactive = world.Spawn("Inactive");
    inactive.AddComponent<Manager>();
    inactive.SetActive(false);
    auto disabled = world.Spawn("Disabled").AddComponent<Manager>();
    disabled->SetEnabled(false);
    auto& second = world->CreateScene("Second");
    auto wanted = second.CreateObject("Root").AddComponent<Manager>();
    world.Spawn("Child", {}, &world.Spawn("Empty").GetNode());

    EXPECT_EQ(world->FindFirstActive<Manager>(), wanted);
    // Made last but in the first scene, so it wins over the older one in the second: scene order
    // counts, not age.
    auto earlier = world.Spawn("Late root").AddComponent<Manager>();
    EXPECT_EQ(world->FindFirstActive<Manager>(), earlier);  // the first scene comes first
    EXPECT_EQ(world->FindFirstActive<Component>(), platform::Ref<Component>(earlier));
}

}  // namespace

namespace {

int gWorldsSeen = 0;
platform::Ref<Component> gCachedSingleton;
void CountWorld(World&) {
    ++gWorldsSeen;
}
void ClearSingletonCache() {
    gCachedSingleton.Reset();
}

TEST(WorldCreationHookTest, EveryNewWorldRunsTheCreationHooksAndTestWorldsTheirResetHooks) {
    World::AddCreationHook(&CountWorld);
    World::AddCreationHook(&CountWorld);  // once only
    platform::testing::AddResetHook(&ClearSingletonCache);
    const int before = gWorldsSeen;
    {
        TestWorld first(Bare());
        gCachedSingleton = first.Spawn("Manager").AddComponent<Manager>();
    }
    // If the repeated registration had counted, this one world would have raised the number by 2.
    EXPECT_EQ(gWorldsSeen, before + 1);
    // A static holding a Ref from the last world is already false; the reset hook also empties it.
    EXPECT_FALSE(gCachedSingleton);
    // The dead Ref still carries its old handle, so the cache is false but not empty. That gives
    // the last check its meaning: the handle is empty only because making the second TestWorld ran
    // ClearSingletonCache.
    EXPECT_NE(gCachedSingleton.Handle(), platform::SlotHandle{});
    TestWorld second(Bare());
    EXPECT_EQ(gWorldsSeen, before + 2);
    EXPECT_EQ(gCachedSingleton.Handle(), platform::SlotHandle{});
}

}  // namespace

namespace {

TEST(WorldDestroyTest, AChildMadeUnderADestroyedObjectGoesWithItAndServicesHearOfIt) {
    Trace trace;
    TestWorld world(Bare());
    world->AddService<PhaseRecorder>(trace, "S");
    auto& parent = world.Spawn("Parent");
    auto parentProbe = AddProbe(parent, trace, "P");
    platform::Ref<SceneObject> late;
    // Runs at the end of the frame, when the parent is already being destroyed, so the Destroy
    // call below cannot have seen this child. It must still be gone when Step returns.
    parentProbe->onDestroy = [&](Probe& p) {
        late = world.SpawnChild(p.Object(), "MadeInOnDestroy").GetRef();
    };
    world->Destroy(parent);
    // The parent counts as destroyed but its memory remains until the end of the frame, so a child
    // can still be attached; it is inactive from the start.
    auto& early = world.SpawnChild(parent, "MadeAfterDestroy");
    auto earlyRef = early.GetRef();
    EXPECT_FALSE(early.ActiveInHierarchy());

    world.Step();

    EXPECT_FALSE(earlyRef);
    EXPECT_FALSE(late);
    EXPECT_EQ(trace.Count("S.Destroyed:MadeAfterDestroy"),
              1);  // services drop what they hold for it
    EXPECT_EQ(trace.Count("S.Destroyed:MadeInOnDestroy"), 1);
    EXPECT_EQ(world.GetScene().ObjectCount(), 0u);
}

}  // namespace

namespace {

// The frame count rounds up: 0.03 s is 30'000 us, so one frame of 20'000 us falls short and two
// run; 0.1 s at 16'667 us needs six, as five reach only 83'335 us. An exact fit such as 0.02 s
// adds no extra frame, and zero seconds runs none.
TEST(TestWorldTest, StepSecondsRunsWholeFramesUntilTheTimeHasPassed) {
    const std::tuple<std::int64_t, double, std::int64_t> cases[] = {{20'000, 1.0, 50},
                                                                    {20'000, 0.03, 2},
                                                                    {20'000, 0.02, 1},
                                                                    {16'667, 0.1, 6},
                                                                    {20'000, 0.0, 0}};
    for (const auto& [frameUs, seconds, frames] : cases) {
        TestWorld world({.frameUs = frameUs, .installServices = false});
        world.StepSeconds(seconds);
        EXPECT_EQ(world->Time().frameCount, frames)
            << frameUs << " us frames for " << seconds << " s";
    }
}

}  // namespace
