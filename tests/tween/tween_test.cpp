/*
 * Checks the life of tweens and sequences in the service: when they start, advance, loop, call
 * back, complete and die. The tests create tweens, step the world in 20 ms frames and compare node
 * values and the probe's log, whose entries carry the frame number counted from 0. Three rules run
 * through them: nothing is written inside the creating call, tweens write in the order they were
 * created, and a tween ends without completing when its target or the owner of a current callback
 * is destroyed. The sequence tests then apply the same ideas to parts placed on a shared timeline.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include "platform/math/curve.h"
#include "tween_fixture.h"

namespace {
using platform::Ease;
using platform::LoopType;
using platform::TweenDef;
using platform::Vec3;
using tween_test::Probe;
using TweenCore = tween_test::TweenTest;

TEST_F(TweenCore, MovesOverItsDurationByTheClocksProgressSinceCreation) {
    tweens.LocalMove(node, Vec3(10.0f, 0.0f, 0.0f), {.duration = 0.1f, .ease = Ease::Linear})
        .OnComplete(probe, &Probe::Completed);
    EXPECT_EQ(node.LocalPosition().x, 0.0f);  // nothing happens inside the call
    Frames(1);
    EXPECT_NEAR(node.LocalPosition().x, 2.0f, 1e-4f);
    // Five frames in all fill the 0.1 s, at 2 units a frame. Frames count from 0, so the fifth
    // logs as 4.
    Frames(4);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 10.0f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"complete@4"}));
    EXPECT_EQ(tweens.ActiveTweens(), 0);
}

TEST_F(TweenCore, StartsAfterItsDelayAndReadsItsStartValueThen) {
    // The delay fills two frames. The start value is read at the end of the second, where the
    // start callback also fires, and the move then runs from 6 to 10, so one frame later it is
    // half way at 8.
    tweens.LocalMoveX(node, 10.0f, {.duration = 0.04f, .ease = Ease::Linear, .delay = 0.04f})
        .OnStart(probe, &Probe::Started);
    Frames(1);
    EXPECT_TRUE(probe.calls.empty());
    node.SetLocalPosition(Vec3(6.0f, 1.0f, 2.0f));  // moved during the delay: the tween starts from here
    Frames(1);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"start@1"}));
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 6.0f);
    Frames(1);
    EXPECT_NEAR(node.LocalPosition().x, 8.0f, 1e-4f);
    EXPECT_EQ(node.LocalPosition().y, 1.0f);  // a single-axis tween leaves the others alone
    EXPECT_EQ(node.LocalPosition().z, 2.0f);
}

TEST_F(TweenCore, ZeroLengthTweensAndZeroDelayCallsCompleteInTheNextUpdate) {
    // Even a zero duration waits for the update. Both end in the same one, in the order they were
    // created, which the expected log depends on.
    tweens.Scale(node, Vec3(3.0f), {.duration = 0.0f}).OnComplete(probe, &Probe::Completed);
    tweens.DelayedCall(probe, 0.0f, [this] { probe.calls.push_back("call@" + probe.Frame()); });
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_EQ(node.LocalScale(), Vec3(1.0f));
    Frames(1);
    EXPECT_EQ(node.LocalScale(), Vec3(3.0f));
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"complete@0", "call@0"}));
}

TEST_F(TweenCore, ATweenMadeDuringTheTweenPhaseFirstAdvancesInTheNextFrame) {
    tweens.DelayedCall(probe, 0.0f, [this] {
        // The inner call is created while the update is running and must wait for the next frame.
        // Otherwise a zero-delay call that kept making another would never let the frame end.
        tweens.DelayedCall(probe, 0.0f, [this] { probe.calls.push_back("inner@" + probe.Frame()); });
    });
    Frames(1);
    EXPECT_TRUE(probe.calls.empty());
    Frames(1);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"inner@1"}));
}

TEST_F(TweenCore, KillNeverCompletesAndAStaleHandleKillsNothing) {
    const platform::TweenHandle first =
        tweens.LocalMoveX(node, 10.0f, {.duration = 0.1f}).OnComplete(probe, &Probe::Completed);
    Frames(1);
    first.Kill();
    EXPECT_FALSE(first.IsActive());
    const float stopped = node.LocalPosition().x;
    Frames(10);
    // Exact equality is right here: a killed tween must not write again, not even the same value
    // with rounding.
    EXPECT_EQ(node.LocalPosition().x, stopped);
    EXPECT_TRUE(probe.calls.empty());

    const platform::TweenHandle second = tweens.LocalMoveY(node, 5.0f, {.duration = 0.04f});  // may reuse the slot
    // The old handle has to be told apart from a new tween in the same slot, or these two calls
    // would kill and pause the second one.
    first.Kill();
    first.Pause();
    EXPECT_TRUE(second.IsPlaying());
    Frames(2);
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 5.0f);
    second.Kill();  // finished: a no-op
}

TEST_F(TweenCore, KillsTweensByTheExactTargetTheyWrite) {
    platform::SceneObject& other = scene.CreateObject("Other");
    tweens.LocalMoveX(node, 10.0f, {.duration = 1.0f});
    tweens.Scale(node, Vec3(2.0f), {.duration = 1.0f});
    tweens.LocalMoveX(other.GetNode(), 10.0f, {.duration = 1.0f});
    tweens.TweenFloat(ProbeRef(), &tween_test::GetLevel, &tween_test::SetLevel, 1.0f, {.duration = 1.0f});
    // The move and the scale both write this node, so two are killed whatever their property,
    // while the tween on the other node is untouched.
    EXPECT_EQ(tweens.KillTweensOf(node), 2);
    Frames(1);
    EXPECT_EQ(node.LocalPosition().x, 0.0f);
    EXPECT_GT(other.GetNode().LocalPosition().x, 0.0f);
    EXPECT_GT(probe.level, 0.0f);  // a component on the same object is another target
    EXPECT_EQ(tweens.KillTweensOf(probe), 1);
    // Of the four tweens, two went with the node and one with the probe, which leaves the one on
    // the other node.
    EXPECT_EQ(tweens.ActiveTweens(), 1);
}

TEST_F(TweenCore, LaterTweensOnTheSamePropertyWriteLast) {
    tweens.LocalMoveX(node, 10.0f, {.duration = 0.1f, .ease = Ease::Linear});
    tweens.LocalMoveX(node, -10.0f, {.duration = 0.1f, .ease = Ease::Linear});
    Frames(1);
    // The second starts from what the first wrote this frame (2) and writes last: 2 + (-12 * 0.2).
    EXPECT_NEAR(node.LocalPosition().x, -0.4f, 1e-4f);
}

TEST_F(TweenCore, ATweenPausedAndPlayedAgainStillWritesInCreationOrder) {
    // Running tweens live in arrays by property; a tween that leaves its place there and comes back
    // may take a place freed by another. Its turn in the frame stays that of its creation.
    platform::SceneObject& other = scene.CreateObject("Other");
    const platform::TweenHandle first = tweens.LocalMoveX(node, 10.0f, {.duration = 1.0f, .ease = Ease::Linear});
    tweens.LocalMoveX(node, -10.0f, {.duration = 1.0f, .ease = Ease::Linear});
    const platform::TweenHandle third = tweens.LocalMoveX(other.GetNode(), 1.0f, {.duration = 1.0f});
    Frames(2);
    // The first tween leaves its place, the third frees one, and only then does the first come
    // back. If the place decided the order, the first might now write after the second.
    first.Pause();
    third.Kill();
    first.Play();
    // Both tweens took their start values in frame one, so moving the node here does not change
    // what they write next.
    node.SetLocalPosition(Vec3(0.0f));
    Frames(1);
    // The first writes 10 * 0.06 = 0.6; the second blends from its start (the first's 0.2 of frame
    // one) towards -10 and writes last: 0.2 + (-10.2 * 0.06).
    EXPECT_NEAR(node.LocalPosition().x, 0.2f - 10.2f * 0.06f, 1e-4f);
}

TEST_F(TweenCore, CallbacksDuringTheUpdateReachTweensThatRunOnTheirOwn) {
    // Three running tweens, then a call that kills one, speeds one up and destroys the target of
    // the last, all while the frame's update is walking them.
    platform::SceneObject& doomed = scene.CreateObject("Doomed");
    const platform::TweenHandle killed = tweens.LocalMoveY(node, 10.0f, {.duration = 1.0f, .ease = Ease::Linear});
    const platform::TweenHandle faster = tweens.LocalMoveZ(node, 10.0f, {.duration = 1.0f, .ease = Ease::Linear});
    const platform::TweenHandle onDoomed = tweens.LocalMoveX(doomed.GetNode(), 10.0f, {.duration = 1.0f});
    platform::TweenHandle started;
    // The call falls due in the third frame. It was created last, so the three moves have already
    // written that frame when it runs, which is why y stops at 0.6 and not at 0.4.
    tweens.DelayedCall(probe, 0.06f, [&] {
        killed.Kill();
        faster.SetSpeed(2.0f);
        world.Destroy(doomed);
        started = tweens.LocalMoveX(node, 5.0f, {.duration = 0.04f, .ease = Ease::Linear});
    });
    Frames(3);
    EXPECT_NEAR(node.LocalPosition().y, 0.6f, 1e-4f);
    // The tween is inactive as soon as its target is destroyed, before the memory itself is
    // released.
    EXPECT_FALSE(onDoomed.IsActive());
    Frames(1);  // the destroyed object's memory is gone: nothing may write it now
    EXPECT_NEAR(node.LocalPosition().y, 0.6f, 1e-4f);
    // Three frames at normal speed make 0.06 s and the fourth counts double: 0.06 + 0.04 = 0.10,
    // so z is at 1.
    EXPECT_NEAR(faster.Elapsed(), 0.10f, 1e-6f);
    EXPECT_NEAR(node.LocalPosition().z, 1.0f, 1e-4f);
    EXPECT_NEAR(node.LocalPosition().x, 2.5f, 1e-4f);  // made during the update: first advanced now
    // The faster move and the one made inside the call remain; the killed one, the one on the
    // destroyed object and the call itself are gone.
    EXPECT_EQ(tweens.ActiveTweens(), 2);
}

TEST_F(TweenCore, LoopsRestartOrRunBackAndForthTheirCount) {
    struct Case {
        LoopType type;
        int loops;
        float atSevenFrames;  // e = 0.14 s: lap 1, 40% in
        float atEnd;
    };
    // Seven frames are 40 percent into the second lap: a restart is at 4, a yoyo on its way back
    // at 6. A yoyo ends at the start after an even number of laps and at the target after an odd
    // one.
    const Case cases[] = {{LoopType::Restart, 3, 4.0f, 10.0f}, {LoopType::Yoyo, 2, 6.0f, 0.0f}, {LoopType::Yoyo, 3, 6.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        node.SetLocalPosition(Vec3(0.0f));
        probe.calls.clear();
        tweens.LocalMoveX(node, 10.0f, {.duration = 0.1f, .ease = Ease::Linear, .loops = c.loops, .loopType = c.type})
            .OnLoop(probe, &Probe::Looped)
            .OnComplete(probe, &Probe::Completed);
        Frames(7);
        EXPECT_NEAR(node.LocalPosition().x, c.atSevenFrames, 1e-3f);
        EXPECT_EQ(probe.Count("loop"), 1);
        // Together with the seven frames above this runs past the end, so any callback or write
        // after completion would show in the checks.
        Frames(5 * c.loops);
        EXPECT_NEAR(node.LocalPosition().x, c.atEnd, 1e-4f);
        // The end of the last lap raises the loop callback as well as the completion.
        EXPECT_EQ(probe.Count("loop"), c.loops);
        EXPECT_EQ(probe.Count("complete"), 1);
    }
}

// Laps are counted from the end of the delay, also while the tween runs frame after frame inside
// one (where it takes its lean path).
TEST_F(TweenCore, ADelayedTweenRunsItsLapsFromTheEndOfItsDelay) {
    tweens.LocalMoveX(node, 10.0f, {.duration = 0.2f, .ease = Ease::Linear, .delay = 0.04f, .loops = 2,
                                    .loopType = LoopType::Yoyo});
    struct Sample {
        int frame;  // 20 ms each: time since the delay ended is (frame - 2) * 20 ms
        float x;
    };
    // A lap is ten frames after a delay of two, so the turning point falls on frame 12 and the end
    // on frame 22. Frame 13 is already one unit back, at 9.
    const Sample samples[] = {{2, 0.0f}, {3, 1.0f}, {4, 2.0f}, {6, 4.0f}, {9, 7.0f}, {12, 10.0f}, {13, 9.0f}, {17, 5.0f}, {22, 0.0f}};
    int frame = 0;
    for (const Sample& sample : samples) {
        // Only the frames since the previous sample are run, so the samples must be listed in
        // rising order.
        Frames(sample.frame - frame);
        frame = sample.frame;
        EXPECT_NEAR(node.LocalPosition().x, sample.x, 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(tweens.ActiveTweens(), 0);
}

TEST_F(TweenCore, EndlessLoopsNeverComplete) {
    const platform::TweenHandle h =
        tweens.LocalMoveX(node, 1.0f, {.duration = 0.1f, .loops = -1, .loopType = LoopType::Yoyo})
            .OnLoop(probe, &Probe::Looped)
            .OnComplete(probe, &Probe::Completed);
    // A lap takes five frames, so 100 frames hold 20 laps.
    Frames(100);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(probe.Count("loop"), 20);
    EXPECT_EQ(probe.Count("complete"), 0);
}

TEST_F(TweenCore, DiesSilentlyWhenItsTargetOrACallbackOwnerIsDestroyed) {
    platform::SceneObject& target = scene.CreateObject("Target");
    platform::SceneObject& listener = scene.CreateObject("Listener");
    Probe& other = *listener.AddComponent<Probe>();
    const platform::TweenHandle onTarget =
        tweens.LocalMoveX(target.GetNode(), 10.0f, {.duration = 0.1f}).OnComplete(probe, &Probe::Completed);
    // The node this tween moves survives. The tween must die all the same, because the owner of
    // its completion callback is destroyed.
    const platform::TweenHandle ownedByOther =
        tweens.LocalMoveX(node, 10.0f, {.duration = 0.1f}).OnComplete(other, &Probe::Completed);
    tweens.DelayedCall(other, 0.04f, &Probe::Started);
    Frames(1);
    world.Destroy(target);
    world.Destroy(listener);
    // The handles report the deaths straight after the destruction, before another frame has run.
    EXPECT_FALSE(onTarget.IsActive());
    EXPECT_FALSE(ownedByOther.IsActive());
    onTarget.Goto(0.05f);  // handles of dead tweens touch nothing
    const float stopped = node.LocalPosition().x;
    Frames(10);  // the destroyed objects' memory goes in the first of these frames
    EXPECT_EQ(tweens.ActiveTweens(), 0);
    EXPECT_EQ(node.LocalPosition().x, stopped);
    // The probe listened to the tween whose target was destroyed. Dying is not completing, so it
    // hears nothing.
    EXPECT_TRUE(probe.calls.empty());
}

TEST_F(TweenCore, OnlyTheOwnersOfTheCallbacksSetNowDecideWhetherATweenLives) {
    // Owners: 'D' is destroyed after the first frame, 'S' survives. Callbacks are set in the order given.
    struct Case {
        const char* onLoop;      // owners of the on-loop callbacks set, in order
        const char* onComplete;  // owners of the on-complete callbacks set, in order
        bool lives;
    };
    const Case cases[] = {
        {"D", "D", false},   // one owner
        {"S", "D", false},   // two owners: the destroyed one was noted second
        {"D", "S", false},
        {"", "DS", true},    // replaced: the destroyed owner no longer calls back
        {"DS", "S", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("loop ") + c.onLoop + ", complete " + c.onComplete);
        probe.calls.clear();
        node.SetLocalPosition(Vec3(0.0f));
        platform::SceneObject& doomed = scene.CreateObject("Doomed");
        Probe& byDoomed = *doomed.AddComponent<Probe>();
        // Maps a letter of the table to the probe that will own the callback.
        const auto owner = [&](char o) -> Probe& { return o == 'D' ? byDoomed : probe; };
        const platform::TweenHandle h = tweens.LocalMoveX(node, 10.0f, {.duration = 0.04f, .ease = Ease::Linear});
        // Each letter sets the callback again and replaces the one before. With "DS" the surviving
        // owner is the one left, so the tween no longer depends on the destroyed one.
        for (const char* o = c.onLoop; *o; ++o) h.OnLoop(owner(*o), &Probe::Looped);
        for (const char* o = c.onComplete; *o; ++o) h.OnComplete(owner(*o), &Probe::Completed);
        Frames(1);
        world.Destroy(doomed);
        EXPECT_EQ(h.IsActive(), c.lives);
        Frames(2);
        // The object is destroyed after one of two frames, half way. A tween that dies leaves the
        // node at 5, and one that lives goes on to 10.
        EXPECT_EQ(node.LocalPosition().x, c.lives ? 10.0f : 5.0f);
        EXPECT_EQ(probe.Count("complete"), c.lives ? 1 : 0);
        EXPECT_EQ(tweens.ActiveTweens(), 0);
    }
}

TEST_F(TweenCore, CallbacksStillReachAnInactiveOwnerAndTweensRunOnInactiveTargets) {
    tweens.LocalMoveX(node, 10.0f, {.duration = 0.04f}).OnComplete(probe, &Probe::Completed);
    // Switching the object off comes before the first frame, so the whole move and its callback
    // run while both target and owner are inactive.
    object.SetActive(false);
    Frames(2);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 10.0f);
    EXPECT_EQ(probe.Count("complete"), 1);
}

TEST_F(TweenCore, UnscaledTimeIgnoresTheTimeScale) {
    world.SetTimeScale(0.5f);
    tweens.DelayedCall(probe, 0.1f, [this] { probe.calls.push_back("unscaled@" + probe.Frame()); }, {.unscaled = true});
    tweens.DelayedCall(probe, 0.1f, [this] { probe.calls.push_back("scaled@" + probe.Frame()); });
    // At half speed a frame gives scaled tweens only 10 ms. The unscaled call needs five frames
    // and logs 4; the scaled one needs ten and logs 9.
    Frames(10);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"unscaled@4", "scaled@9"}));
}

TEST_F(TweenCore, PausesResumesAndRunsAtItsSpeed) {
    // At double speed one frame counts as 0.04 s of the 0.2 s, which is 2 of the 10 units.
    const platform::TweenHandle h = tweens.LocalMoveX(node, 10.0f, {.duration = 0.2f, .ease = Ease::Linear, .speed = 2.0f});
    Frames(1);
    EXPECT_NEAR(node.LocalPosition().x, 2.0f, 1e-4f);
    h.Pause();
    Frames(3);
    EXPECT_NEAR(node.LocalPosition().x, 2.0f, 1e-4f);
    h.Play();
    h.SetSpeed(1.0f);
    // The paused frames added nothing: elapsed time goes from 0.04 to 0.06 s, which is 3 units.
    Frames(1);
    EXPECT_NEAR(node.LocalPosition().x, 3.0f, 1e-4f);
    // The speed factor itself tweens: 1 -> 0 over 0.04 s slows and then stops it.
    tweens.TweenSpeed(h, 0.0f, {.duration = 0.04f, .ease = Ease::Linear});
    // Five frames are more than the two the speed tween needs, so the factor has reached 0 before
    // the position is recorded. From there the move gains no time, and the comparison can be
    // exact.
    Frames(5);
    const float stalled = node.LocalPosition().x;
    Frames(2);
    EXPECT_EQ(node.LocalPosition().x, stalled);
    EXPECT_EQ(h.Speed(), 0.0f);
}

TEST_F(TweenCore, GotoMovesToATimeAndMayPauseThere) {
    const platform::TweenHandle h = tweens.LocalMoveX(node, 10.0f, {.duration = 1.0f, .ease = Ease::Linear});
    // The position is written inside the call. False leaves the tween paused there, so the three
    // frames that follow change nothing until Play.
    h.Goto(0.5f, false);
    EXPECT_NEAR(node.LocalPosition().x, 5.0f, 1e-4f);
    Frames(3);
    EXPECT_NEAR(node.LocalPosition().x, 5.0f, 1e-4f);
    h.Play();
    Frames(1);
    EXPECT_NEAR(node.LocalPosition().x, 5.2f, 1e-4f);
}

TEST_F(TweenCore, RelativeTweensAddToTheirStartValue) {
    node.SetLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
    // The target is an offset added on each axis to the value read at the start, not a position.
    tweens.LocalMove(node, Vec3(1.0f), {.duration = 0.0f, .relative = true});
    Frames(1);
    EXPECT_EQ(node.LocalPosition(), Vec3(2.0f, 3.0f, 4.0f));
}

TEST_F(TweenCore, ACustomCurveReplacesTheEase) {
    // After a fifth of the time the curve gives 0.8, and 0.8 of the way from 0 to 10 is 8. With an
    // ease in its place the value would be rising from 0.
    const platform::Curve curve = platform::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);  // runs backwards
    tweens.TweenFloat(ProbeRef(), &tween_test::GetLevel, &tween_test::SetLevel, 10.0f, {.duration = 0.1f, .curve = &curve});
    Frames(1);
    EXPECT_NEAR(probe.level, 8.0f, 1e-3f);
}

TEST_F(TweenCore, GrowingPastTheCapacityWorksAndIsLoggedOnce) {
    tween_test::WarningSink sink;
    // The log is handed a pointer to a local object, so the sink has to be removed before the test
    // returns. That is done ahead of the checks.
    platform::Log::AddSink(&sink);
    tweens.SetCapacity(2, 1);
    // All 300 write the same property, far beyond the capacity of 2. The last one created writes
    // last, so 299 remains only if the order survived the growth.
    for (int i = 0; i < 300; ++i) tweens.LocalMoveX(node, static_cast<float>(i), {.duration = 0.1f, .ease = Ease::Linear});
    tweens.CreateSequence();
    tweens.CreateSequence();
    Frames(5);
    platform::Log::RemoveSink(&sink);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 299.0f);
    EXPECT_EQ(sink.lines.size(), 2u);  // one for tweens, one for sequences
}

// ---- sequences -------------------------------------------------------------------------------

TEST_F(TweenCore, ASequencePlaysItsPartsInTimelineOrder) {
    const platform::SequenceHandle s = tweens.CreateSequence();
    s.Append(tweens.LocalMoveX(node, 10.0f, {.duration = 0.1f, .ease = Ease::Linear}))
        .AppendInterval(0.04f)
        .AppendCallback(probe, [this] { probe.calls.push_back("gap over@" + probe.Frame()); })
        .Append(tweens.LocalMoveX(node, 20.0f, {.duration = 0.1f, .ease = Ease::Linear}))
        .Insert(0.0f, tweens.Scale(node, Vec3(2.0f), {.duration = 0.04f, .ease = Ease::Linear}))
        .InsertCallback(0.02f, probe, [this] { probe.calls.push_back("at 0.02@" + probe.Frame()); })
        .OnComplete(probe, &Probe::Completed);
    // The appended parts make 0.1 + 0.04 + 0.1. The inserted scale and callback lie within that
    // span and add no length.
    EXPECT_FLOAT_EQ(s.Duration(), 0.24f);
    Frames(2);
    EXPECT_EQ(node.LocalScale(), Vec3(2.0f));
    EXPECT_NEAR(node.LocalPosition().x, 4.0f, 1e-3f);
    Frames(5);  // e = 0.14: the gap is over; the second move starts from where the first ended
    EXPECT_NEAR(node.LocalPosition().x, 10.0f, 1e-3f);
    // One frame is a fifth of the second move, so 10 + 0.2 * 10 = 12. Had it read its start when
    // it was created, it would run from 0 and show 4.
    Frames(1);
    EXPECT_NEAR(node.LocalPosition().x, 12.0f, 1e-3f);
    Frames(4);
    EXPECT_NEAR(node.LocalPosition().x, 20.0f, 1e-3f);
    // A callback fires in the frame whose end reaches its time: 0.02 s in frame 0, 0.14 s in frame
    // 6, and the end at 0.24 s in frame 11.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"at 0.02@0", "gap over@6", "complete@11"}));
    EXPECT_EQ(tweens.ActiveSequences(), 0);
    EXPECT_EQ(tweens.ActiveTweens(), 0);
}

TEST_F(TweenCore, ASequenceLoopsByRestartingOrRunningBack) {
    struct Case {
        LoopType type;
        float atLapTwoStart;  // 0.02 s into the second lap
        float atEnd;
    };
    const Case cases[] = {{LoopType::Restart, 2.0f, 10.0f}, {LoopType::Yoyo, 8.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        node.SetLocalPosition(Vec3(0.0f));
        probe.calls.clear();
        // Each part lasts two and a half frames, so the change from one to the other falls inside
        // a frame and the time left over must carry into the next part. Together they move 2 units
        // a frame.
        tweens.CreateSequence({.loops = 2, .loopType = c.type})
            .Append(tweens.LocalMoveX(node, 5.0f, {.duration = 0.05f, .ease = Ease::Linear}))
            .Append(tweens.LocalMoveX(node, 10.0f, {.duration = 0.05f, .ease = Ease::Linear}))
            .AppendCallback(probe, [this] { probe.calls.push_back("end of lap"); })
            .OnLoop(probe, &Probe::Looped);
        Frames(6);
        EXPECT_NEAR(node.LocalPosition().x, c.atLapTwoStart, 1e-3f);
        // Two laps end at frame ten; the eleventh shows that the end value stays.
        Frames(5);
        EXPECT_NEAR(node.LocalPosition().x, c.atEnd, 1e-3f);
        EXPECT_EQ(probe.Count("loop"), 2);
        // The callback sits at the end of the lap. A yoyo passes it once going forward and then
        // runs away from it, while a restart reaches it in both laps.
        EXPECT_EQ(probe.Count("end of lap"), c.type == LoopType::Restart ? 2 : 1);  // callbacks fire going forward
    }
}

TEST_F(TweenCore, ARestartedSequenceRewindsItsPartsAndPlaysAgain) {
    const platform::SequenceHandle s =
        tweens.CreateSequence()
            .Append(tweens.LocalMoveX(node, 10.0f, {.duration = 0.04f, .ease = Ease::Linear}))
            .AppendCallback(probe, [this] { probe.calls.push_back("half@" + probe.Frame()); })
            .Append(tweens.LocalMoveY(node, 10.0f, {.duration = 0.04f, .ease = Ease::Linear}))
            .OnComplete(probe, &Probe::Completed);
    Frames(3);
    EXPECT_NEAR(node.LocalPosition().y, 5.0f, 1e-4f);
    // After three frames x has finished and y is half way. Restart puts both parts back to their
    // start values inside the call, before another frame runs.
    s.Restart();
    EXPECT_EQ(node.LocalPosition(), Vec3(0.0f));
    Frames(4);
    EXPECT_EQ(node.LocalPosition(), Vec3(10.0f, 10.0f, 0.0f));
    // The first run logs its middle at frame 1. The restarted one plays frames 3 to 6 and logs its
    // middle at 4 and its end at 6; the first run never completed.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"half@1", "half@4", "complete@6"}));
}

TEST_F(TweenCore, KillingASequenceKillsItsPartsWithoutCompleting) {
    const platform::TweenHandle part = tweens.LocalMoveX(node, 10.0f, {.duration = 0.1f});
    const platform::SequenceHandle s = tweens.CreateSequence().Append(part).OnComplete(probe, &Probe::Completed);
    Frames(1);
    // The part belongs to the sequence once appended, so its own handle goes dead with it.
    s.Kill();
    EXPECT_FALSE(part.IsActive());
    const float stopped = node.LocalPosition().x;
    Frames(10);
    EXPECT_EQ(node.LocalPosition().x, stopped);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_EQ(tweens.ActiveTweens(), 0);
}

TEST_F(TweenCore, ASequenceKilledByItsOwnCallbackStopsThereWhileANewOneTakesItsPlace) {
    for (const bool fromAPart : {false, true}) {
        SCOPED_TRACE(fromAPart ? "a part's on-complete" : "a timeline callback");
        node.SetLocalPosition(Vec3(0.0f));
        probe.calls.clear();
        platform::SequenceHandle s = tweens.CreateSequence();
        // The handle is captured by reference because the callback is made before or while the
        // sequence is being filled, and must reach the same one when it runs.
        const auto replace = [this, &s] {
            s.Kill();
            // Most likely in the storage the killed one freed; its parts are more than the old ones.
            platform::SequenceHandle next = tweens.CreateSequence();
            // Eight parts of one frame each scale x to 2, 3 and so on up to 9, so the final 9
            // shows that the new sequence ran all of its own parts.
            for (int i = 0; i < 8; ++i) next.Append(tweens.ScaleX(node, 2.0f + static_cast<float>(i), {.duration = 0.02f}));
        };
        const platform::TweenHandle first = tweens.LocalMoveX(node, 1.0f, {.duration = 0.02f});
        if (fromAPart) first.OnComplete(probe, replace);
        s.Append(first);
        if (!fromAPart) s.AppendCallback(probe, replace);
        s.Join(tweens.LocalMoveY(node, 1.0f, {.duration = 0.02f})).Append(tweens.LocalMoveZ(node, 1.0f, {.duration = 0.02f}));
        // One frame ends the first part and triggers the replacement. The y and z parts come after
        // that point in the walk, so they must never write.
        Frames(1);
        EXPECT_EQ(node.LocalPosition(), Vec3(1.0f, 0.0f, 0.0f));  // nothing after the kill ran
        Frames(10);
        EXPECT_EQ(node.LocalPosition(), Vec3(1.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(node.LocalScale().x, 9.0f);
        EXPECT_EQ(tweens.ActiveSequences(), 0);
        // The next round scales from 1 again.
        node.SetLocalScale(Vec3(1.0f));
    }
}

TEST_F(TweenCore, APartWhoseTargetIsDestroyedBeforeItsTurnIsSkippedAndTheRestPlays) {
    platform::SceneObject& later = scene.CreateObject("Later");
    const platform::TweenHandle doomed = tweens.LocalMoveX(later.GetNode(), 5.0f, {.duration = 0.04f});
    tweens.CreateSequence()
        .Append(tweens.LocalMoveX(node, 10.0f, {.duration = 0.04f, .ease = Ease::Linear}))
        .Append(doomed)
        .Append(tweens.LocalMoveY(node, 10.0f, {.duration = 0.04f, .ease = Ease::Linear}))
        .OnComplete(probe, &Probe::Completed);
    Frames(1);
    // The doomed part is waiting for its turn, so the sequence has to notice later that its target
    // is gone without touching the object.
    world.Destroy(later);
    EXPECT_FALSE(doomed.IsActive());
    Frames(6);  // the object's memory goes in the first of these; its part's turn comes after
    EXPECT_EQ(node.LocalPosition(), Vec3(10.0f, 10.0f, 0.0f));
    // The skipped part keeps its 0.04 s on the timeline: three parts of two frames end in frame 5.
    // Had its time been cut out, the completion would log as 3.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"complete@5"}));
    EXPECT_EQ(tweens.ActiveTweens(), 0);
    EXPECT_EQ(tweens.ActiveSequences(), 0);
}

}  // namespace
