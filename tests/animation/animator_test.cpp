// Animator state machines: parameters, transitions, state-entry behaviours, clips and clip events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/data/data_issues.h"
#include "platform/data/read_context.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"
#include "support/alloc/allocation_counter.h"
#include "support/test_world.h"

namespace platform {
namespace {

// Global because the controller data creates the behaviours and a test holds no reference to them.
// It outlives a test, so SetUp empties it.
std::vector<std::string> g_entered;

/// Records the states it is told about, with its own setting.
struct EnterProbe final : StateMachineBehaviour {
    // The label comes from the controller's JSON, which lets a test see that a behaviour received
    // its own settings.
    static void Describe(Schema<EnterProbe>& s) { s.Field("label", &EnterProbe::label, "written into the record"); }
    // An entry reads label, state and object, as in "eyes:Idle@Kid". The layer index is left out.
    void OnStateEnter(Animator& animator, std::string_view stateName, int) override {
        g_entered.push_back(label + ":" + std::string(stateName) + "@" + animator.Object().Name());
    }
    std::string label;
};

/// Receives clip events.
class EventProbe final : public Component {
public:
    // Clip events name their receiver's method as text, so both methods have to be registered here
    // to be found.
    static void Describe(Schema<EventProbe>& s) {
        s.Method("Clap", &EventProbe::Clap);
        s.Method("Say", &EventProbe::Say);
    }
    void Clap() { ++claps; }
    // Takes the event's argument, while Clap covers events that carry none.
    void Say(std::string text) { said.push_back(std::move(text)); }
    int claps = 0;
    std::vector<std::string> said;
};

// Idle is the hub, with one way out for each kind of parameter: trigger, bool, int and float.
// Speed starts at 1, above the 0.5 limit, so Slow is not taken at once. Like leaves only by its
// exit time. Seated and Slow have no transitions of their own, so PositionStand's any-state
// transition is what brings them back to Idle.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "PositionSit", "type": "Trigger"},
    {"name": "PositionStand", "type": "Trigger"},
    {"name": "LookLeft", "type": "Bool"},
    {"name": "RandomLikeNum", "type": "Int"},
    {"name": "Speed", "type": "Float", "defaultFloat": 1}
  ],
  "layers": [{
    "entryState": "Idle",
    "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "PositionStand", "mode": "If"}]}],
    "states": [
      {"name": "Idle", "behaviours": [{"type": "EnterProbe", "label": "eyes"}],
       "transitions": [
         {"to": "Seated", "conditions": [{"parameter": "PositionSit", "mode": "If"}]},
         {"to": "Look", "conditions": [{"parameter": "LookLeft", "mode": "If"}]},
         {"to": "Like", "conditions": [{"parameter": "RandomLikeNum", "mode": "Equals", "threshold": 2}]},
         {"to": "Slow", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}]}]},
      {"name": "Seated"},
      {"name": "Look", "transitions": [{"to": "Idle", "conditions": [{"parameter": "LookLeft", "mode": "IfNot"}]}]},
      {"name": "Like", "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
      {"name": "Slow"}
    ]
  }]
})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_entered.clear();
        // Has to come before a controller is parsed, because the JSON names the behaviour by this
        // string and an unknown name counts as a data issue.
        RegisterStateBehaviour<EnterProbe>("EnterProbe");
        (void)detail::ClassInfoOf<EventProbe>();
    }

    /// The test controller, with clip attached to state stateName when given.
    static Asset<AnimatorController> Controller(const char* text = kController, const char* stateName = nullptr,
                                                AnimationClip clip = {}) {
        DataIssues issues;
        ReadContext context(issues, "test.controller.json");
        std::shared_ptr<AnimatorController> controller = AnimatorController::FromJson(text, context);
        // Data issues fail the test here, so this helper is for valid controllers only. The test
        // with bad data calls FromJson itself.
        EXPECT_TRUE(issues.Empty()) << (issues.Empty() ? "" : issues.All()[0].problem);
        if (stateName != nullptr) {
            // The index is used unchecked, so stateName must name a state of the first layer.
            const int state = controller->layers[0].FindState(stateName);
            controller->layers[0].states[static_cast<std::size_t>(state)].clip =
                Asset<AnimationClip>("clip", std::make_shared<AnimationClip>(std::move(clip)));
        }
        return Asset<AnimatorController>("test.controller.json", controller);
    }

    /// Attaches clip to state stateName of layer (a controller built by Controller()).
    static void AttachClip(Asset<AnimatorController>& controller, const char* stateName, AnimationClip clip,
                           std::size_t layer = 0) {
        // Changes the controller that the asset reference shares, so the tests attach their clips
        // before they spawn an animator with it.
        AnimatorLayer& data = controller->layers[layer];
        data.states[static_cast<std::size_t>(data.FindState(stateName))].clip =
            Asset<AnimationClip>(stateName, std::make_shared<AnimationClip>(std::move(clip)));
    }
    /// A looping one-second clip holding property at value.
    static AnimationClip Hold(std::vector<std::pair<const char*, float>> values) {
        // Both ends of each curve have the same value, so the pose does not depend on the time
        // within the clip and any change a test sees comes from a fade or a layer weight. The
        // empty path means the animated object itself.
        AnimationClip clip{.length = 1.0f, .loop = true};
        for (const auto& [property, value] : values) {
            clip.curves.push_back({.path = "", .property = property, .curve = Curve::Linear(0.0f, value, 1.0f, value)});
        }
        return clip;
    }

    Ref<Animator> Spawn(Asset<AnimatorController> controller) {
        SceneObject& object = world_.Spawn("Kid");
        // Inactive while it is put together, so the animator already has its controller when it
        // first becomes active.
        object.SetActive(false);
        Ref<Animator> animator = object.AddComponent<Animator>();
        animator->controller = std::move(controller);
        object.SetActive(true);
        return animator;
    }

    // Each Step advances 0.02 s, and the step counts in these tests are worked out from that.
    testing::TestWorld world_;
};

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumedByIt) {
    Ref<Animator> animator = Spawn(Controller());
    EXPECT_EQ(animator->CurrentStateName(), "") << "the entry state is entered in the first animation phase";
    EXPECT_EQ(animator->NormalizedTime(), 0.0f);
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    animator->SetTrigger("PositionSit");
    // A second set before the next step leaves one pending trigger, not two. The single transition
    // below clears it.
    animator->SetTrigger("PositionSit");
    EXPECT_TRUE(animator->GetBool("PositionSit"));
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Seated");
    EXPECT_FALSE(animator->GetBool("PositionSit")) << "consumed by the transition";

    animator->SetTrigger("PositionStand");
    animator->ResetTrigger("PositionStand");
    world_.Step(3);
    EXPECT_EQ(animator->CurrentStateName(), "Seated") << "a reset trigger fires nothing";

    // Seated has no transitions of its own, so only the any-state transition can lead back to
    // Idle.
    animator->SetTrigger("PositionStand");
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "any-state transition";
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "an any-state transition does not re-enter its own target";
}

TEST_F(AnimatorTest, BoolIntegerAndFloatConditionsAndExitTimesChooseTheNextState) {
    // Like has to have a clip here, since its exit time of 1 is measured against the clip's
    // length.
    Ref<Animator> animator = Spawn(Controller(kController, "Like", AnimationClip{.length = 0.1f}));
    world_.Step();
    animator->SetBool("LookLeft", true);
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Look");
    world_.Step(2);
    EXPECT_EQ(animator->CurrentStateName(), "Look") << "a bool stays set";
    animator->SetBool("LookLeft", false);
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // Equals needs the exact threshold of 2, so 3 must not pass.
    animator->SetInteger("RandomLikeNum", 3);
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetInteger("RandomLikeNum", 2);
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Like");
    // Put back before Like ends. Left at 2, the condition would send Idle straight back to Like
    // and Slow would not be reached cleanly.
    animator->SetInteger("RandomLikeNum", 0);
    // Like was entered at time 0 in the step before, so four steps reach 0.08 s. The fifth reaches
    // 0.1 s, which is the normalized exit time of 1.
    world_.Step(4);
    EXPECT_EQ(animator->CurrentStateName(), "Like") << "0.08 s of a 0.1 s clip";
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "left at its exit time";

    animator->SetFloat("Speed", 0.25f);
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Slow");
}

TEST_F(AnimatorTest, StateEntryBehavioursGetTheirSettingsAndTheAnimatedObject) {
    Ref<Animator> animator = Spawn(Controller());
    world_.Step();
    // Exactly one record after the first step: the entry state counts as an entry too.
    ASSERT_EQ(g_entered, std::vector<std::string>{"eyes:Idle@Kid"});
    // Seated has no behaviour, so going there adds nothing and only the return to Idle makes the
    // second record.
    animator->SetTrigger("PositionSit");
    world_.Step();
    animator->SetTrigger("PositionStand");
    world_.Step();
    EXPECT_EQ(g_entered.size(), 2u) << "told again on every entry, not while staying";
    world_.Step(5);
    EXPECT_EQ(g_entered.size(), 2u);

    animator->Play("Seated");
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Seated");
    animator->Play("Idle");
    world_.Step();
    EXPECT_EQ(g_entered.size(), 3u) << "Play enters the state like a transition";
    animator->Play("NoSuchState");
    EXPECT_TRUE(world_.LogContains("no state named \"NoSuchState\""));
}

TEST_F(AnimatorTest, ReactivationReplaysFromTheEntryStateAndKeepsParameters) {
    Ref<Animator> animator = Spawn(Controller());
    world_.Step();
    animator->SetTrigger("PositionSit");
    world_.Step();
    ASSERT_EQ(animator->CurrentStateName(), "Seated");

    animator->Object().SetActive(false);
    // Seated has no use for this trigger and the object is inactive, so it can only fire if it is
    // still pending when the animator starts over in Idle.
    animator->SetTrigger("PositionSit");  // set while hidden, as a location does before it shows
    world_.Step(3);
    animator->Object().SetActive(true);
    // One step both enters Idle and takes the pending transition to Seated. The final state alone
    // would look the same if the animator had just stayed in Seated; the second Idle record shows
    // that it did start over.
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Seated") << "entry state first, then the pending trigger";
    EXPECT_EQ(g_entered.size(), 2u) << "the entry state's behaviour runs again";
}

TEST_F(AnimatorTest, ClipEventsCallTheirMethodsOnceAtTheirTimes) {
    // With events at 0 and 0.05 s in a 0.2 s loop, the calls are due at 0, 0.05, 0.2 and 0.25 s of
    // play.
    AnimationClip clip{.length = 0.2f, .loop = true};
    clip.events = {{.time = 0.0f, .method = "Say", .argument = "start"}, {.time = 0.05f, .method = "Clap"}};
    Ref<Animator> animator = Spawn(Controller(kController, "Idle", clip));
    Ref<EventProbe> probe = animator->Object().AddComponent<EventProbe>();
    world_.Step();  // enters Idle at time 0
    world_.Step();  // 0 .. 0.02
    EXPECT_EQ(probe->said, std::vector<std::string>{"start"});
    EXPECT_EQ(probe->claps, 0);
    world_.Step(2);  // .. 0.06
    EXPECT_EQ(probe->claps, 1);
    // Stops between two events: 0.22 s is past the second "start" at 0.2 s but short of the second
    // clap at 0.25 s.
    world_.Step(8);  // .. 0.22: the second pass began at 0.2
    EXPECT_EQ(probe->said.size(), 2u) << "a looping clip's events fire on every pass";
    EXPECT_EQ(probe->claps, 1);

    probe->SetEnabled(false);
    // Runs on to 0.42 s, past the clap due at 0.25 s, so an unchanged count means the event was
    // withheld and not merely late.
    world_.Step(10);
    EXPECT_EQ(probe->claps, 1) << "disabled components get no animation events";
}

TEST_F(AnimatorTest, CurvesAnimateDescendantsByPath) {
    AnimationClip clip{.length = 1.0f};
    // All three curves are straight lines, so values can be read off the time: at 0.5 s the scale
    // is 0.5 and the angle 45. The "active" curve ends at 1.1 s so that it gives about 0.545 at
    // 0.5 s and 0.455 at 0.6 s, clearly on either side of one half.
    clip.curves = {{.path = "Eyes", .property = "localScale.y", .curve = Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f)},
                   {.path = "Eyes", .property = "localEulerAngles.z", .curve = Curve::Linear(0.0f, 0.0f, 1.0f, 90.0f)},
                   {.path = "Hat", .property = "active", .curve = Curve::Linear(0.0f, 1.0f, 1.1f, 0.0f)}};
    Ref<Animator> animator = Spawn(Controller(kController, "Idle", clip));
    SceneObject& eyes = world_.SpawnChild(animator->Object(), "Eyes");
    SceneObject& hat = world_.SpawnChild(animator->Object(), "Hat");
    world_.Step();
    // The step before entered the state at time 0, so these 25 steps alone make up the 0.5 s.
    world_.Step(25);  // 0.5 s
    EXPECT_NEAR(eyes.GetNode().LocalScale().y, 0.5f, 1e-4f);
    EXPECT_NEAR(eyes.GetNode().LocalEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(eyes.GetNode().LocalScale().x, 1.0f) << "other axes untouched";
    EXPECT_TRUE(hat.ActiveSelf());
    world_.Step(5);  // 0.6 s
    // The curve has fallen below one half but is not yet 0, so the switch happens midway and not
    // at the end of the curve.
    EXPECT_FALSE(hat.ActiveSelf());
    EXPECT_NEAR(animator->NormalizedTime(), 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, BadControllerDataIsReportedAndNeverCrashes) {
    DataIssues issues;
    ReadContext context(issues, "bad.controller.json");
    const auto controller = AnimatorController::FromJson(R"({"layers": [{"entryState": "Nowhere", "states": [
        {"name": "A", "behaviours": [{"type": "NoSuchBehaviour"}],
         "transitions": [{"to": "B", "conditions": [{"parameter": "x"}]}, {"to": "A"}]}]}]})",
                                                         context);
    // Faulty data still yields a controller. Its unknown entry state falls back to the first
    // state, index 0.
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(issues.Count(), 4u) << "unknown behaviour, unknown target, a transition with nothing to wait for, unknown entry";
    EXPECT_EQ(controller->layers[0].EntryIndex(), 0);

    // An empty document gives a controller without layers or parameters. Setting a trigger and
    // stepping must still work, with the unknown name only logged.
    Ref<Animator> animator = Spawn(Asset<AnimatorController>("bad", std::shared_ptr<AnimatorController>(
                                                                        AnimatorController::FromJson("{}", context))));
    animator->SetTrigger("Missing");
    world_.Step();
    EXPECT_TRUE(world_.LogContains("no parameter of that name"));
}

// No entry state is named, so the first one, Stand, is used. The conditions leave out their mode
// and still work as plain triggers. Going to Sit fades over 0.2 s, while the way back has no
// duration.
constexpr const char* kPoses = R"({
  "parameters": [{"name": "Sit", "type": "Trigger"}, {"name": "Clap", "type": "Trigger"}],
  "layers": [{
    "states": [
      {"name": "Stand", "transitions": [{"to": "Sit", "duration": 0.2, "conditions": [{"parameter": "Sit"}]}]},
      {"name": "Sit", "transitions": [{"to": "Stand", "conditions": [{"parameter": "Clap"}]}]}
    ]
  }]
})";

TEST_F(AnimatorTest, ATransitionWithADurationFadesFromThePoseItLeavesTheShortWayRound) {
    Asset<AnimatorController> controller = Controller(kPoses);
    // Only Stand moves y. When Sit takes over, y has no new target in the clip and must return to
    // the value it had before animation, 0.
    AttachClip(controller, "Stand", Hold({{"localPosition.x", 0.0f}, {"localPosition.y", 2.0f}, {"localEulerAngles.z", 350.0f}}));
    AttachClip(controller, "Sit", Hold({{"localPosition.x", 10.0f}, {"localEulerAngles.z", 10.0f}}));
    Ref<Animator> animator = Spawn(controller);
    Node& node = animator->GetNode();
    world_.Step();
    EXPECT_FLOAT_EQ(node.LocalPosition().y, 2.0f);

    animator->SetTrigger("Sit");
    world_.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Sit");
    EXPECT_TRUE(animator->IsInTransition());
    // The step that enters Sit is time 0 of the fade, so the new pose has no share yet.
    EXPECT_NEAR(node.LocalPosition().x, 0.0f, 1e-4f) << "the fade starts at the pose it leaves";
    // Half of the fade: x is midway from 0 to 10, and y midway from 2 to 0.
    world_.Step(5);  // 0.1 s of 0.2
    EXPECT_NEAR(node.LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(node.LocalPosition().y, 1.0f, 1e-3f) << "what Sit leaves alone fades to its value before animation";
    const float z = node.LocalEulerAngles().z;
    // Halfway from 350 to 10 the short way is 0, which rounding may turn into a value just under
    // 360, so both sides are accepted.
    EXPECT_TRUE(z < 1e-2f || z > 360.0f - 1e-2f) << "350 to 10 passes through 0, not 180: " << z;
    world_.Step(5);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(node.LocalPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(node.LocalPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(node.LocalEulerAngles().z, 10.0f, 1e-3f);

    // A single step is enough to tell a cut from a fade, since a fade would still show x at 10.
    animator->SetTrigger("Clap");
    world_.Step();
    EXPECT_NEAR(node.LocalPosition().x, 0.0f, 1e-4f) << "a transition without a duration cuts";
}

TEST_F(AnimatorTest, CrossFadeInterruptedMidwayFadesOnFromWhereItWas) {
    Asset<AnimatorController> controller = Controller(kPoses);
    AttachClip(controller, "Stand", Hold({{"localPosition.x", 0.0f}}));
    AttachClip(controller, "Sit", Hold({{"localPosition.x", 10.0f}}));
    Ref<Animator> animator = Spawn(controller);
    world_.Step();
    animator->CrossFade("Sit", 0.2f);
    world_.Step(6);  // entered, then 0.1 s
    ASSERT_NEAR(animator->GetNode().LocalPosition().x, 5.0f, 1e-3f);
    // Starts while the first fade is half done and x is 5. Half of the new fade towards 0 gives
    // 2.5; a fade that began at Sit's full pose of 10 would give 5.
    animator->CrossFade("Stand", 0.2f);
    world_.Step(6);
    EXPECT_NEAR(animator->GetNode().LocalPosition().x, 2.5f, 1e-3f);
    animator->CrossFade("Nowhere", 0.2f);
    EXPECT_TRUE(world_.LogContains("no state named \"Nowhere\""));
}

// Arms lies over Body at half weight. The states have no clips of their own; the test attaches
// them by layer.
constexpr const char* kLayers = R"({
  "layers": [
    {"name": "Body", "states": [{"name": "Idle"}]},
    {"name": "Arms", "defaultWeight": 0.5, "states": [{"name": "Wave"}]}
  ]
})";

TEST_F(AnimatorTest, LayersBlendOverTheLayersBelowAtTheirWeight) {
    Asset<AnimatorController> controller = Controller(kLayers);
    AttachClip(controller, "Idle", Hold({{"localPosition.x", 0.0f}}), 0);
    // The upper layer writes x, which Body writes too, and the y scale, which nothing else writes,
    // so both kinds of blending are covered.
    AttachClip(controller, "Wave", Hold({{"localPosition.x", 10.0f}, {"localScale.y", 3.0f}}), 1);
    Ref<Animator> animator = Spawn(controller);
    Node& node = animator->GetNode();
    world_.Step();
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    // Half of 10 over Body's 0 gives 5. For the scale, half of 3 over the untouched 1 gives 2.
    EXPECT_NEAR(node.LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(node.LocalScale().y, 2.0f, 1e-4f) << "nothing below writes it: over its value before animation";

    animator->SetLayerWeight(1, 0.25f);
    world_.Step();
    EXPECT_NEAR(node.LocalPosition().x, 2.5f, 1e-4f);
    // A weight above 1 is limited to 1, so x reaches 10 and not 70.
    animator->SetLayerWeight(1, 7.0f);
    world_.Step();
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    EXPECT_NEAR(node.LocalPosition().x, 10.0f, 1e-4f);
    // At weight 0 the scale has to return to 1. Merely not writing it any more would leave the 3
    // from the step before.
    animator->SetLayerWeight(1, 0.0f);
    world_.Step();
    EXPECT_NEAR(node.LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(node.LocalScale().y, 1.0f, 1e-4f);
}

/// Notes whether it had started when an animation event reached it.
class StartThenEvent final : public Component {
public:
    static void Describe(Schema<StartThenEvent>& s) { s.Method("Clap", &StartThenEvent::Clap); }
    void Start() override { started = true; }
    // Copies the flag at the moment of the call. Looking at it after the step would not show which
    // of the two came first.
    void Clap() { startedAtEvent = started; ++claps; }
    bool started = false;
    bool startedAtEvent = false;
    int claps = 0;
};

/// Adds a StartThenEvent to its object in its first Update, the frame the event is due.
class AddsReceiver final : public Component {
public:
    void Update() override {
        // The flag limits this to the first Update, so a single receiver is added.
        if (!added) receiver = Object().AddComponent<StartThenEvent>();
        added = true;
    }
    bool added = false;
    Ref<StartThenEvent> receiver;
};

TEST_F(AnimatorTest, AnEventReachesAReceiverAfterItsStart) {
    (void)detail::ClassInfoOf<StartThenEvent>();
    AnimationClip clip{.length = 1.0f};
    clip.events = {{.time = 0.0f, .method = "Clap"}};
    Ref<Animator> animator = Spawn(Controller(kController, "Idle", clip));
    Ref<AddsReceiver> adder = animator->Object().AddComponent<AddsReceiver>();
    world_.Step();  // Update adds the receiver; the animation phase enters Idle and fires its time-0 event
    ASSERT_TRUE(adder->receiver);
    // Exactly one call: the event is neither lost because the receiver is new nor delivered again.
    EXPECT_EQ(adder->receiver->claps, 1);
    EXPECT_TRUE(adder->receiver->startedAtEvent);
}

TEST_F(AnimatorTest, StateEntriesFadesAndEventsAllocateNothingOnceEachStateWasEntered) {
    (void)detail::ClassInfoOf<EventProbe>();
    Asset<AnimatorController> controller = Controller(kPoses);
    // The two states animate partly different properties, so each switch also has to handle ones
    // that the other state does not write.
    AnimationClip stand = Hold({{"localPosition.x", 0.0f}, {"localEulerAngles.y", 40.0f}});
    // Both events fall in the first two steps after Stand is entered, so every entry brings two
    // claps.
    stand.events = {{.time = 0.0f, .method = "Clap"}, {.time = 0.01f, .method = "Clap"}};
    AttachClip(controller, "Stand", stand);
    AttachClip(controller, "Sit", Hold({{"localPosition.x", 10.0f}, {"localScale.z", 2.0f}}));
    Ref<Animator> animator = Spawn(controller);
    Ref<EventProbe> probe = animator->Object().AddComponent<EventProbe>();
    world_.Step(2);
    const auto cycle = [&] {
        animator->SetTrigger("Sit");
        world_.Step(4);
        animator->SetTrigger("Clap");
        world_.Step(4);
    };
    // One unmeasured round enters both states, so the counter below sees repeated entries only.
    cycle();
    testing::AllocationCounter counter;
    for (int i = 0; i < 5; ++i) cycle();
    EXPECT_EQ(counter.Count(), 0u);
    // The first two steps give 2 claps. Six rounds, the unmeasured one included, give 2 each: 2 +
    // 12 = 14. This also shows that the measured rounds really fired events.
    EXPECT_EQ(probe->claps, 14);
}

TEST_F(AnimatorTest, TheFirstEntryOfAStateLongAfterTheControllerLoadedAllocatesNothing) {
    Asset<AnimatorController> controller = Controller(kPoses);
    AttachClip(controller, "Stand", Hold({{"localPosition.x", 0.0f}, {"localEulerAngles.y", 40.0f}}));
    AttachClip(controller, "Sit", Hold({{"localPosition.x", 10.0f}, {"localScale.z", 2.0f}}));
    Ref<Animator> animator = Spawn(controller);
    // Only Stand is entered before counting starts. Whatever Sit needs must therefore be set up by
    // now, not on its first entry.
    world_.Step(2);
    testing::AllocationCounter counter;
    animator->SetTrigger("Sit");  // never entered before: a character's first pose, minutes into play
    world_.Step(4);
    EXPECT_EQ(counter.Count(), 0u);
    // One step enters Sit and three more take 0.06 s of the 0.2 s fade. The check rules out a
    // count of zero that comes from nothing having happened.
    EXPECT_GT(animator->Object().GetNode().LocalPosition().x, 0.0f) << "the pose is under way";
}

}  // namespace
}  // namespace platform
