/*
 * Exercises coroutines owned by a component: when they start, which frame resumes them and what
 * ends them early. Stepper's routines write lines tagged with the frame number, and the fixture
 * advances the world by fixed 20 ms steps, so waits can be checked to the exact frame. Frame
 * numbers start at 0, which makes a wait of five frames end at frame 4. Destruction of stopped
 * routines is observed through a counter raised by a local variable's destructor and through the
 * count of frames in use.
 */
#include "platform/time/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {
using platform::Routine;

// Counts destructions of routine locals, to show that a stopped frame is destroyed, not leaked.
int localsDestroyed = 0;
// Declared before a co_await, it lives in the coroutine frame, so its destructor runs when the
// body leaves its scope or when the suspended frame is destroyed.
struct Local {
    ~Local() { ++localsDestroyed; }
};

// Tracked supplies the handle from which a Ref is made, so a waiting routine can tell a finished
// operation from one that no longer exists.
struct FakeOperation final : platform::Tracked {
    bool done = false;
    bool Done() const { return done; }
};

class Stepper : public platform::Component {
public:
    std::vector<std::string> log;
    platform::Ref<FakeOperation> operation;
    bool ready = false;

    // Marks the component's per-frame call in the same log, which shows whether a routine resumed
    // before or after it.
    void Update() override { log.push_back("update"); }

    std::string Frame() const { return std::to_string(GetWorld().Time().frameCount); }

    Routine WaitGame(float seconds) {
        log.push_back("begin@" + Frame());
        co_await platform::WaitSeconds(seconds);
        log.push_back("end@" + Frame());
    }
    Routine WaitReal(float seconds) {
        co_await platform::WaitSecondsUnscaled(seconds);
        log.push_back("end@" + Frame());
    }
    Routine FrameThenEnd() {
        co_await platform::WaitFrame();
        log.push_back("frame@" + Frame());
        co_await platform::WaitEndOfFrame();
        log.push_back("end-of-frame@" + Frame());
    }
    Routine HoldsLocal() {
        Local local;
        co_await platform::WaitSeconds(1.0f);
        log.push_back("resumed");
    }
    Routine Forever() {
        while (true) {
            co_await platform::WaitFrame();
            log.push_back("tick");
        }
    }
    Routine DeactivatesItself() {
        co_await platform::WaitFrame();
        Object().SetActive(false);
        log.push_back("after deactivation");
        co_await platform::WaitFrame();
        // Reached only if the routine survived its own object's deactivation, so its absence from
        // the log is the proof.
        log.push_back("never");
    }
    Routine Child() {
        Local local;
        log.push_back("child begin");
        co_await platform::WaitSeconds(0.04f);
        log.push_back("child end@" + Frame());
    }
    Routine Parent() {
        log.push_back("parent begin");
        // Awaiting starts the child at once and suspends the parent until the child has finished.
        co_await Child();
        log.push_back("parent end@" + Frame());
    }
    Routine AwaitOperation() {
        co_await platform::WaitUntilDone(operation);
        log.push_back("operation done@" + Frame());
    }
    Routine AwaitFlag() {
        co_await platform::WaitUntil{[this] { return ready; }};
        log.push_back("ready@" + Frame());
    }
};

class RoutineTest : public ::testing::Test {
protected:
    platform::World world;
    // Members initialise in declaration order: the world must exist before the service, and the
    // object before its component is added.
    platform::RoutineService& routines = world.AddService<platform::RoutineService>(world);
    platform::Scene& scene = world.CreateScene("Routines");
    platform::SceneObject& object = scene.CreateObject("Stepper");
    Stepper& stepper = *object.AddComponent<Stepper>();

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.RunFrame(platform::kFixedStepUs);
    }
    // Drops the per-frame "update" lines so that a test can compare only what the routines wrote.
    std::vector<std::string> RoutineLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : stepper.log) {
            if (line != "update") lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstSuspension) {
    platform::StartRoutine(stepper, &Stepper::WaitGame, 1.0f);
    // No frame has been run, so the line comes from StartRoutine itself, which executes the body
    // up to the co_await.
    EXPECT_EQ(stepper.log, (std::vector<std::string>{"begin@0"}));
}

TEST_F(RoutineTest, WaitsGameOrRealSecondsUnderATimeScale) {
    struct Case {
        bool unscaled;
        float timeScale;
        std::string expected;  // 0.1 s at 20 ms frames: the end of frame 4 (real), or of frame 9 at half speed
    };
    // Each 20 ms frame adds 0.02 s at normal speed, so 0.1 s takes five frames, 0 to 4. At half
    // speed a frame adds 0.01 s of game time and it takes ten, 0 to 9; the unscaled wait ignores
    // the scale and ends at 4 again.
    const Case cases[] = {{false, 1.0f, "end@4"}, {false, 0.5f, "end@9"}, {true, 0.5f, "end@4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        stepper.log.clear();
        world.SetTimeScale(c.timeScale);
        // The world is shared by the cases, so frame numbers keep growing. The second case starts
        // at frame 12 and ends at 21, which is 9 after subtraction.
        const std::int64_t startFrame = world.Time().frameCount;
        if (c.unscaled) {
            platform::StartRoutine(stepper, &Stepper::WaitReal, 0.1f);
        } else {
            platform::StartRoutine(stepper, &Stepper::WaitGame, 0.1f);
        }
        Frames(12);
        const std::vector<std::string> lines = RoutineLines();
        ASSERT_FALSE(lines.empty());
        // WaitGame logs a begin line as well, so the end line is the last one.
        const std::string end = lines.back();
        const int frame = std::stoi(end.substr(end.find('@') + 1)) - static_cast<int>(startFrame);
        EXPECT_EQ("end@" + std::to_string(frame), c.expected);
    }
}

TEST_F(RoutineTest, WaitFrameResumesNextFrameAndEndOfFrameAfterTheFrameUpdates) {
    platform::StartRoutine(stepper, &Stepper::FrameThenEnd);
    Frames(2);
    // Frame 0: the per-frame call, then the routine phase resumes it, then the end of that same frame.
    EXPECT_EQ(stepper.log, (std::vector<std::string>{"update", "frame@0", "end-of-frame@0", "update"}));
}

TEST_F(RoutineTest, StoppingDestroysTheFrameWithoutResumingIt) {
    // Compared with a baseline rather than zero, so frames that were in use earlier do not disturb
    // the check.
    const std::size_t framesBefore = platform::detail::RoutineFramesInUse();
    localsDestroyed = 0;
    platform::RoutineHandle handle = platform::StartRoutine(stepper, &Stepper::HoldsLocal);
    EXPECT_TRUE(routines.IsRunning(handle));
    platform::StopRoutine(stepper, handle);
    EXPECT_FALSE(handle);
    // Sixty frames are 1.2 s, longer than the 1 s wait, so a routine that was still scheduled
    // would have logged "resumed" by now.
    Frames(60);
    EXPECT_EQ(localsDestroyed, 1);
    EXPECT_TRUE(RoutineLines().empty());
    EXPECT_EQ(platform::detail::RoutineFramesInUse(), framesBefore);
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, StoppingAFinishedOrStaleHandleIsANoOp) {
    // A wait of zero seconds is over within the first frame, which leaves the handle naming a
    // finished routine.
    const platform::RoutineHandle first = platform::StartRoutine(stepper, &Stepper::WaitGame, 0.0f);
    Frames(1);
    EXPECT_FALSE(routines.IsRunning(first));
    const platform::RoutineHandle second = platform::StartRoutine(stepper, &Stepper::Forever);
    routines.Stop(first);  // may name the slot the second one reuses
    EXPECT_TRUE(routines.IsRunning(second));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesButDisablingTheComponentDoesNot) {
    platform::StartRoutine(stepper, &Stepper::Forever);
    // Disabling ends the component's updates but not its routines, so two frames still give two
    // ticks.
    stepper.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(RoutineLines(), (std::vector<std::string>{"tick", "tick"}));
    object.SetActive(false);
    object.SetActive(true);  // reactivation does not bring it back
    Frames(2);
    EXPECT_EQ(RoutineLines().size(), 2u);
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingAnAncestorStopsTheRoutine) {
    platform::SceneObject& parent = scene.CreateObject("Parent");
    object.GetNode().SetParent(&parent.GetNode());
    platform::StartRoutine(stepper, &Stepper::Forever);
    parent.SetActive(false);
    // The stepper's object was not switched off itself; it became inactive through its parent, and
    // that must be enough.
    Frames(2);
    EXPECT_TRUE(RoutineLines().empty());
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsObjectRunsOnToItsNextSuspension) {
    platform::StartRoutine(stepper, &Stepper::DeactivatesItself);
    // The first frame resumes the routine, which switches its object off while its own frame is
    // executing. That frame cannot be destroyed until it suspends, so the line after SetActive is
    // still logged.
    Frames(3);
    EXPECT_EQ(RoutineLines(), (std::vector<std::string>{"after deactivation"}));
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerMidRoutineDropsItSilently) {
    localsDestroyed = 0;
    platform::StartRoutine(stepper, &Stepper::HoldsLocal);
    world.Destroy(object);
    Frames(60);
    EXPECT_EQ(localsDestroyed, 1);
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, DestroyingOnlyTheComponentStopsItsRoutines) {
    localsDestroyed = 0;
    platform::StartRoutine(stepper, &Stepper::HoldsLocal);
    world.Destroy(stepper);
    // Checked before a frame is run: destroying the component ends its routines immediately, not
    // at the next update.
    EXPECT_EQ(localsDestroyed, 1);
    EXPECT_EQ(routines.Count(), 0u);
    Frames(1);
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsAsAChildAndResumesItsParent) {
    platform::StartRoutine(stepper, &Stepper::Parent);
    EXPECT_EQ(RoutineLines(), (std::vector<std::string>{"parent begin", "child begin"}));
    // The child's 0.04 s is two frames, 0 and 1. The parent resumes in the same frame in which the
    // child ends, so both lines say 1.
    Frames(3);
    EXPECT_EQ(RoutineLines(),
              (std::vector<std::string>{"parent begin", "child begin", "child end@1", "parent end@1"}));
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, StoppingTheParentStopsTheChild) {
    localsDestroyed = 0;
    platform::RoutineHandle handle = platform::StartRoutine(stepper, &Stepper::Parent);
    platform::StopRoutine(stepper, handle);
    Frames(5);
    // The one destroyed local belongs to the child, which shows that stopping the parent's handle
    // also destroyed the routine it was awaiting.
    EXPECT_EQ(localsDestroyed, 1);
    EXPECT_EQ(RoutineLines(), (std::vector<std::string>{"parent begin", "child begin"}));
}

TEST_F(RoutineTest, WaitsForAnOperationOrAPredicate) {
    FakeOperation operation;
    stepper.operation = platform::Ref<FakeOperation>(&operation, operation.Handle());
    platform::StartRoutine(stepper, &Stepper::AwaitOperation);
    platform::StartRoutine(stepper, &Stepper::AwaitFlag);
    // Frames 0 and 1 pass with neither condition met. Both are set before frame 2, the first one
    // that can see them.
    Frames(2);
    EXPECT_TRUE(RoutineLines().empty());
    operation.done = true;
    stepper.ready = true;
    Frames(1);
    EXPECT_EQ(RoutineLines(), (std::vector<std::string>{"operation done@2", "ready@2"}));
}

TEST_F(RoutineTest, AnOperationThatIsGoneCountsAsDone) {
    {
        FakeOperation operation;
        stepper.operation = platform::Ref<FakeOperation>(&operation, operation.Handle());
    }
    platform::StartRoutine(stepper, &Stepper::AwaitOperation);
    EXPECT_EQ(RoutineLines(), (std::vector<std::string>{"operation done@0"}));
}

TEST_F(RoutineTest, ARoutineDoesNotStartOnAnInactiveObject) {
    object.SetActive(false);
    const platform::RoutineHandle handle = platform::StartRoutine(stepper, &Stepper::WaitGame, 1.0f);
    // The empty handle and the missing "begin" line together show that the body was never entered,
    // not merely stopped at its first wait.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(RoutineLines().empty());
}

TEST_F(RoutineTest, ReusesPooledFramesOnceWarm) {
    const std::size_t before = platform::detail::RoutineFramesInUse();
    // Each pass creates two coroutine frames, the parent's and the child's, and one stop must give
    // back both. A single frame kept per pass would leave the count 100 higher.
    for (int i = 0; i < 100; ++i) {
        platform::RoutineHandle handle = platform::StartRoutine(stepper, &Stepper::Parent);
        platform::StopRoutine(stepper, handle);
    }
    EXPECT_EQ(platform::detail::RoutineFramesInUse(), before);
}

}  // namespace
