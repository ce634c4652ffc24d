// The state controller: pose triggers and their resets, eating and drinking, the dressing
// reaction, receivers by pose and age, blinking and random poses, optional views, the shadow.
#include "characters/character_state_controller.h"

#include <gtest/gtest.h>

#include "characters/character_room.h"
#include "characters/character_voices.h"
#include "core/sound_kit.h"

namespace Kestrova::Quennet::testing {
namespace {

constexpr Vec3 kAt{0.0f, 0.0f, 0.0f};

// One character at the origin with shortcuts to its controller and animator. Members are
// initialised in the order they are declared and controller is read from ana, so ana has to stay
// declared before it.
struct ControllerRoom : CharacterRoom {
    explicit ControllerRoom(const std::string& settings = "",
                            const std::vector<std::string>& skip = {}, const std::string& more = "")
        : CharacterRoom("," + CharacterJson("Ana", kAt, settings, skip) + more),
          ana(Character("Ana")),
          controller(*ana.stateController()),
          animator(AnimatorOf("Ana")) {}
    // A trigger reads as true from the moment it is set until the animator takes it in a world
    // step. A false value can therefore mean never set or already used, and tests check before
    // stepping when the difference matters. Plain flags such as LookLeft are read the same way.
    bool Fired(const char* trigger) const { return animator.GetBool(trigger); }
    bool MouthShown() const { return ana.containerMouth->Object().ActiveSelf(); }

    CharacterProperty& ana;
    CharacterStateController& controller;
    platform::Animator& animator;
};

TEST(CharacterStateControllerTest, PoseTriggersFireOnAChangeOfPoseOrWhenTheStateIsReset) {
    struct Case {
        CharacterState first;
        CharacterState second;
        bool reset;
        const char* trigger;
        bool firesAgain;
    };
    // The happy variants share the pose of their plain state, so going from Seated to SeatedHappy
    // leaves the sitting animation running. Repeating a state fires again only with reset.
    // InSelectionBar is a standing state, yet entering it from Idle counts as a change and fires
    // PositionStand.
    const Case cases[] = {
        {CharacterState::Idle, CharacterState::Idle, true, "PositionStand", true},
        {CharacterState::Idle, CharacterState::Idle, false, "PositionStand", false},
        {CharacterState::Seated, CharacterState::SeatedHappy, false, "PositionSit", false},
        {CharacterState::Seated, CharacterState::Seated, true, "PositionSit", true},
        {CharacterState::LyingDown, CharacterState::LyingDownHappy, false, "PositionSleeping",
         false},
        {CharacterState::Idle, CharacterState::Seated, false, "PositionSit", true},
        {CharacterState::Idle, CharacterState::InSelectionBar, false, "PositionStand", true},
    };
    for (const Case& c : cases) {
        ControllerRoom room;
        room.controller.SetState(c.first);
        room.world.Step(2);  // the animator takes the trigger
        // The first trigger has been used up by now, so one that reads true below was set by this
        // call.
        room.controller.SetState(c.second, c.reset);
        EXPECT_EQ(room.Fired(c.trigger), c.firesAgain)
            << c.trigger << " after " << static_cast<int>(c.first);
    }
}

TEST(CharacterStateControllerTest,
     EverySetStateUnfiresThePoseTriggersButNotTheLooksAndTheAnimalsEating) {
    ControllerRoom room;
    for (const char* trigger :
         {"PositionStand", "RandomPose1_Female", "RandomPose2", "RandomPose3", "RandomPose4",
          "Clap", "DressUp", "AnimalEat", "AnimalStopEating"}) {
        // No world step runs in this test, so the animator cannot use up the triggers. Those that
        // read false later were cleared by SetState.
        room.animator.SetTrigger(trigger);
    }
    room.animator.SetBool("LookLeft", true);
    room.controller.SetState(CharacterState::Seated);
    for (const char* trigger : {"PositionStand", "RandomPose1_Female", "RandomPose2", "RandomPose3",
                                "RandomPose4", "Clap", "DressUp"}) {
        EXPECT_FALSE(room.Fired(trigger)) << trigger;
    }
    EXPECT_TRUE(room.Fired("PositionSit"));
    EXPECT_TRUE(room.Fired("LookLeft"));
    EXPECT_TRUE(room.Fired("AnimalEat"));
    EXPECT_TRUE(room.Fired("AnimalStopEating"));
}

TEST(CharacterStateControllerTest, EatingChewsAndReturnsToTheBasePoseWithoutRestartingIt) {
    ControllerRoom room;
    room.controller.SetState(CharacterState::Seated);
    room.world.Step(2);
    room.controller.SetState(CharacterState::Eating);
    // Eating is something done on top of a pose and is not stored as the state, which is how the
    // character knows what to go back to.
    EXPECT_EQ(room.controller.characterState(), CharacterState::Seated);
    EXPECT_TRUE(room.MouthShown());
    EXPECT_EQ(room.Plays("characterEating"), 1);
    ASSERT_FALSE(room.Manager().soundKit->voiceChannels().empty());
    EXPECT_TRUE(room.Manager().soundKit->voiceChannels()[0]->IsPlaying())
        << "eating is heard on the voice channel";
    // The mouth opens at once and changes about every 0.2 seconds. It is shut at 0.21, open again
    // at 0.41, and shut for good by 1.71, when the meal is over.
    room.world.StepSeconds(0.21);
    EXPECT_FALSE(room.MouthShown());
    room.world.StepSeconds(0.2);
    EXPECT_TRUE(room.MouthShown());
    room.world.StepSeconds(1.3);
    EXPECT_FALSE(room.MouthShown());
    EXPECT_EQ(room.controller.characterState(), CharacterState::Seated);
    EXPECT_TRUE(room.controller.isSitting());
    // The sitting trigger was used up before the meal, so a restart of the pose would show as a
    // fresh one here.
    EXPECT_FALSE(room.Fired("PositionSit")) << "the pose is kept, not restarted";
    EXPECT_TRUE(room.animator.IsInState("Sit"));
}

TEST(CharacterStateControllerTest, ADrinkOfferedWhileEatingIsNotCutOffByTheEatingTimers) {
    // People and animals eat on different timers, so both are interrupted.
    for (const char* age : {"Adult", "NonHumanoid"}) {
        ControllerRoom room(std::string(R"(, "characterAge": ")") + age + "\"");
        room.controller.SetState(CharacterState::Eating);
        room.world.StepSeconds(0.5);
        room.controller.SetState(CharacterState::Drinking);
        // The drink starts 0.5 seconds into the meal. Six more seconds pass the end of both meals,
        // about 1.7 seconds for a person and five for an animal, so a timer left running would
        // have closed the mouth by then.
        room.world.StepSeconds(6.0);
        EXPECT_TRUE(room.controller.isOpeningMouth) << age;
        EXPECT_TRUE(room.MouthShown()) << age;
        EXPECT_FALSE(room.Fired("AnimalStopEating")) << age;
        EXPECT_EQ(room.Plays("characterDrinking"), 1) << age;
    }
}

TEST(CharacterStateControllerTest, AnAnimalEatsForFiveSecondsThenStopsAndStandsAgain) {
    ControllerRoom room(R"(, "characterAge": "NonHumanoid", "characterSpecies": "Dog")");
    room.controller.SetState(CharacterState::Eating);
    EXPECT_TRUE(room.Fired("AnimalEat"));
    EXPECT_EQ(room.Plays("characterEating"), 0) << "animals eat quietly";
    room.world.Step(2);
    EXPECT_TRUE(room.animator.IsInState("AnimalEating"));
    // The two steps before this take 0.04 seconds at 50 steps a second, so this check falls at
    // 4.94 seconds, just short of five. The next one falls at 5.14, just past it.
    room.world.StepSeconds(4.9);
    EXPECT_TRUE(room.animator.IsInState("AnimalEating"));
    room.world.StepSeconds(0.2);
    EXPECT_TRUE(room.animator.IsInState("Stand"));
}

TEST(CharacterStateControllerTest, TheOpenMouthVoiceStopsAndTheMouthClosesWhenTheBasePoseReturns) {
    ControllerRoom room;
    room.controller.SetState(CharacterState::OpeningMouth);
    EXPECT_TRUE(room.MouthShown());
    // The whole list is compared, so no other effect may be playing. The file name follows from
    // the Adult and Female defaults in CharacterJson.
    EXPECT_EQ(room.PlayingEffects(),
              std::vector<std::string>{"sounds/voices/adultFemaleOpenMouth.wav"});
    // Opening the mouth leaves the stored state alone, so this passes the base pose back in, here
    // without asking for a reset.
    room.controller.SetState(room.controller.characterState());
    EXPECT_FALSE(room.MouthShown());
    EXPECT_FALSE(room.controller.isOpeningMouth);
    EXPECT_TRUE(room.PlayingEffects().empty());
}

TEST(CharacterStateControllerTest, NewClothesGetAReactionOnlyAfterTheQuietStart) {
    ControllerRoom room;
    // Comes before any world step of the test's own, inside the quiet time. Posing is already
    // running, so the missing DressUp is due to the time and not to an idle controller.
    room.controller.SetState(CharacterState::ChangingClothes);
    EXPECT_TRUE(room.controller.IsPosing());
    EXPECT_FALSE(room.Fired("DressUp"));
    room.world.StepSeconds(2.0);
    room.controller.SetState(CharacterState::ChangingClothes);
    EXPECT_TRUE(room.Fired("DressUp"))
        << "a standing character with empty hands always shows its new clothes";
    // The reaction is drawn at random, so the test checks the range and not one value.
    const int like = room.animator.GetInteger("RandomLikeNum");
    EXPECT_GE(like, 1);
    EXPECT_LE(like, 4);
    EXPECT_EQ(room.controller.characterState(), CharacterState::Idle);
}

TEST(CharacterStateControllerTest, ReceiversFollowThePoseByAge) {
    struct Case {
        const char* age;
        CharacterState state;
        Vec3 head, body, leftArm;
    };
    // A 9 marks a receiver that must stay where the test put it. NonHumanoid moves the head
    // receiver and leaves the body and arms, and None moves nothing. The happy rows use the same
    // places as their plain pose.
    const Case cases[] = {
        {"Adult", CharacterState::Idle, {0, 0, 0}, {0, 0, 0}, {0.6f, 0.76f, -0.16f}},
        {"Adult", CharacterState::SeatedHappy, {0, -0.4f, 0}, {0, -0.4f, 0}, {0.6f, 0.32f, -0.16f}},
        {"Teen", CharacterState::LyingDown, {0, -0.7f, 0.6f}, {0, -0.2f, -2}, {0.5f, 0.1f, -0.3f}},
        {"Kid", CharacterState::Seated, {0, -0.1f, 0}, {0, -0.1f, 0}, {0.45f, 0.13f, -0.1f}},
        {"Baby", CharacterState::Seated, {0, 0, 0}, {0, 0, 0}, {0.45f, 0.13f, -0.03f}},
        {"Baby", CharacterState::LyingDownHappy, {0, -0.2f, 0.5f}, {0, 0, 0}, {0.45f, 0.09f, 0}},
        {"NonHumanoid", CharacterState::LyingDown, {-0.1f, -0.16f, -0.2f}, {9, 9, 9}, {9, 9, 9}},
        {"None", CharacterState::Seated, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}},
    };
    for (const Case& c : cases) {
        ControllerRoom room(std::string(R"(, "characterAge": ")") + c.age + "\"");
        // Marks the receivers so the unmoved ones show.
        for (platform::Node* n :
             {room.ana.headReceiver.Get(), room.ana.bodyReceiver.Get(),
              room.ana.leftArmReceiver.Get(), room.ana.rightArmReceiver.Get()}) {
            // No receiver position in the table lies near (9, 9, 9), so a moved receiver cannot be
            // mistaken for an untouched one.
            n->SetLocalPosition(Vec3(9.0f));
        }
        room.controller.SetState(c.state);
        const std::string label =
            std::string(c.age) + " " + std::to_string(static_cast<int>(c.state));
        EXPECT_NEAR(glm::distance(room.ana.headReceiver->LocalPosition(), c.head), 0.0f, 1e-5f)
            << label;
        EXPECT_NEAR(glm::distance(room.ana.bodyReceiver->LocalPosition(), c.body), 0.0f, 1e-5f)
            << label;
        EXPECT_NEAR(glm::distance(room.ana.leftArmReceiver->LocalPosition(), c.leftArm), 0.0f,
                    1e-5f)
            << label;
        // The right arm is expected at the left arm's place with x negated: 0.6 for the left gives
        // -0.6 for the right. An untouched receiver is still at +9, so that row must not be
        // mirrored. The exact comparison holds because 9 is written into the table and not
        // computed.
        const Vec3 mirrored =
            c.leftArm.x == 9.0f ? c.leftArm : Vec3(-c.leftArm.x, c.leftArm.y, c.leftArm.z);
        EXPECT_NEAR(glm::distance(room.ana.rightArmReceiver->LocalPosition(), mirrored), 0.0f,
                    1e-5f)
            << label;
    }
}

TEST(CharacterStateControllerTest, BlinkingAndRandomPosesStopWithTheCharacterAndStartAgainWithIt) {
    ControllerRoom room;
    platform::Node& eyes = *room.ana.containerEyesNormal;
    float narrowest = 1.0f;
    // Runs 220 steps, or 4.4 seconds at 50 steps a second. The smallest height is kept from all of
    // them because a blink is short and a single look at the end could miss it.
    for (int i = 0; i < 220; ++i) {
        room.world.Step(1);
        narrowest = std::min(narrowest, eyes.LocalScale().y);
    }
    EXPECT_LT(narrowest, 0.2f) << "a blink within four seconds";
    EXPECT_TRUE(room.controller.IsPosing());

    room.Find("Ana").SetActive(false);
    room.world.Step(1);
    EXPECT_FALSE(room.controller.IsBlinking());
    EXPECT_FALSE(room.controller.IsPosing());
    // Compared exactly, because stopping in the middle of a blink must put the scale back to full
    // and not leave it partly closed.
    EXPECT_EQ(eyes.LocalScale().y, 1.0f) << "the eyes stay open";
    room.world.StepSeconds(5.0);
    EXPECT_EQ(eyes.LocalScale().y, 1.0f);

    room.Find("Ana").SetActive(true);
    // No step runs after the object is switched on, so blinking, posing and the pose trigger all
    // have to start within that call.
    EXPECT_TRUE(room.controller.IsBlinking());
    EXPECT_TRUE(room.controller.IsPosing());
    EXPECT_TRUE(room.Fired("PositionStand"))
        << "the animator starts from its entry, so the pose is replayed";
}

TEST(CharacterStateControllerTest,
     RandomPosesComeEveryEighteenToTwentyFourSecondsAndPoseOneNeedsAGender) {
    for (const char* gender : {"Female", "Undefined"}) {
        ControllerRoom room(std::string(R"(, "characterGender": ")") + gender + "\"");
        int poses = 0;
        int poseOnes = 0;
        std::string_view last = room.animator.CurrentStateName();
        // 50 steps a second for 240 seconds. Gaps of 18 to 24 seconds give between 10 and 13 draws
        // in that time, which is why 14 is a safe upper bound below.
        for (int frame = 0; frame < 50 * 240; ++frame) {
            room.world.Step(1);
            const std::string_view state = room.animator.CurrentStateName();
            // Counts changes into a pose, so one that lasts many frames is counted once.
            if (state != last && state.starts_with("RandomPose")) {
                ++poses;
                if (state == "RandomPose1") ++poseOnes;
            }
            last = state;
        }
        // About eleven draws in four minutes, a quarter of them pose 1.
        const bool undefined = std::string_view(gender) == "Undefined";
        // Without a gender a draw of pose 1 shows nothing, so fewer poses are seen for the same
        // number of draws and the lower bound drops from 8 to 4.
        EXPECT_GE(poses, undefined ? 4 : 8) << gender;
        EXPECT_LE(poses, 14) << gender;
        if (undefined) {
            EXPECT_EQ(poseOnes, 0);
        } else {
            EXPECT_GT(poseOnes, 0);
        }
    }
}

TEST(CharacterStateControllerTest, ARigWithoutTheOptionalViewsWorksAndWarnsOnceForEach) {
    // The views are still in the rig. Leaving out the references is enough to make them missing
    // for the character.
    ControllerRoom room("", {"containerMouth", "containerMouthSick", "containerEyesSick"});
    // Opening the mouth and then eating both need the missing mouth view, and chewing asks for it
    // repeatedly. The count of one below shows that the warning is not repeated.
    room.controller.SetState(CharacterState::OpeningMouth);
    room.controller.SetState(CharacterState::Eating);
    room.world.StepSeconds(2.0);
    room.controller.SetState(CharacterState::LyingDown);
    room.controller.ShowEyesSurprise();
    // A view that is present must still work after the missing ones have been asked for.
    EXPECT_TRUE(room.ana.containerEyesSuprise->Object().ActiveSelf());
    EXPECT_EQ(room.world.LogSink().Count("Character doesn't have a Container Mouth reference"), 1);
    EXPECT_EQ(room.world.LogSink().Count("Character doesn't have a Container Mouth Sick reference"),
              1);
    EXPECT_EQ(room.world.LogSink().Count("Character doesn't have a Container Eyes Sick reference"),
              1);
}

TEST(CharacterStateControllerTest, EyesShowOneViewAndTheLooksFollowTheHand) {
    ControllerRoom room;
    // The answer depends on the stored pose and on the state asked about. Standing allows Eating
    // but not Drinking, and the last check gets false for Eating because the character is lying by
    // then.
    EXPECT_TRUE(room.controller.CheckIfStandOrSit(CharacterState::Eating));
    EXPECT_FALSE(room.controller.CheckIfStandOrSit(CharacterState::Drinking));
    room.controller.ShowEyesSurprise();
    EXPECT_FALSE(room.ana.containerEyesNormal->Object().ActiveSelf());
    EXPECT_FALSE(room.ana.containerEyesSmile->Object().ActiveSelf());
    EXPECT_TRUE(room.ana.containerEyesSuprise->Object().ActiveSelf());
    room.controller.SetState(CharacterState::LyingDownHappy);
    EXPECT_TRUE(room.ana.containerEyesSmile->Object().ActiveSelf());

    room.controller.LookAtHand(CharacterBodyPart::RightArm);
    EXPECT_TRUE(room.Fired("LookRight"));
    EXPECT_FALSE(room.Fired("LookLeft"));
    // Looking right is still on from the call before, so this shows that a part other than a hand
    // does not clear it either.
    room.controller.LookAtHand(CharacterBodyPart::Head);
    EXPECT_TRUE(room.Fired("LookRight")) << "other parts change nothing";
    room.controller.StopLookingHand();
    EXPECT_FALSE(room.Fired("LookRight"));
    EXPECT_FALSE(room.controller.CheckIfStandOrSit(CharacterState::Eating)) << "lying, nobody eats";
}

/// A table top on the surface layer whose node is top below the top of its box.
std::string TableJson(float nodeY, float topAboveNode) {
    // The box is 0.4 high, so its centre goes 0.2 below the wanted top. A topAboveNode of 0 puts
    // the centre at -0.2 and the top level with the node; 0.2 puts the centre at 0 and the top 0.2
    // above it.
    return R"(, {"name": "Table", "layer": 14, "transform": {"position": [0, )" +
           std::to_string(nodeY) +
           R"(, 0]}, "components": [{"type": "BoxCollider", "size": [3, 0.4, 3], "center": [0, )" +
           std::to_string(topAboveNode - 0.2f) + ", 0]}]}";
}

TEST(CharacterShadowControllerTest, TheShadowReturnsOnlyOnASurfaceLevelWithTheCharacter) {
    struct Case {
        float topAboveNode;
        bool shown;
    };
    // The table's node is at height 1 in both cases, and Ana starts above it at 1.5. The top is at
    // 1.0 in the first case, level with the node, and at 1.2 in the second, where the shadow must
    // stay hidden.
    for (const Case c : {Case{0.0f, true}, Case{0.2f, false}}) {
        CharacterRoom room(
            "," + CharacterJson("Ana", {0.0f, 1.5f, 0.0f}, R"(, "characterLocation": "Room")") +
            TableJson(1.0f, c.topAboveNode));
        platform::SceneObject& ana = room.Character("Ana").Object();
        CharacterShadowController& shadow = *ana.GetComponent<CharacterShadowController>();
        platform::SceneObject& blob = ana.GetNode().FindChild("Shadow")->Object();
        EXPECT_FALSE(shadow.isShowingShadow());
        // 80 steps are 1.6 seconds, time for her to come down onto the table before the shadow is
        // checked.
        room.world.Step(80);
        EXPECT_EQ(shadow.isShowingShadow(), c.shown) << c.topAboveNode;
        EXPECT_EQ(blob.ActiveSelf(), c.shown);
        if (c.shown) {
            // The shadow grows in over a short time, so its size is read a little later. The 1.2
            // is the x value of shadowScale in CharacterJson.
            room.world.StepSeconds(0.3);
            EXPECT_NEAR(blob.GetNode().LocalScale().x, 1.2f, 1e-3f);
            room.BeginDrag(ana.Path());
            EXPECT_FALSE(shadow.isShowingShadow()) << "hidden while held";
            // Back to a third of the full 1.2 as soon as the drag begins, so that it can grow in
            // again from there.
            EXPECT_NEAR(blob.GetNode().LocalScale().x, 0.4f, 1e-5f);
        }
    }
}

TEST(CharacterVoicesTest, VoicesFollowAgeGenderAndSpecies) {
    struct Case {
        const char* age;
        const char* gender;
        const char* species;
        const char* pickup;
        const char* dubious;
        const char* animationDubious;
    };
    // The pickup voice follows the species for animals and androids, while the android's dubious
    // voice still follows age and gender. Voices asked for by the animation have no baby form:
    // babies and animals get a kid's voice there, and an Undefined gender gets the female one.
    const Case cases[] = {
        {"Adult", "Male", "Human", "adultMalePickup", "adultMaleDubious", "adultMaleDubious"},
        {"Adult", "Female", "Android", "droidPickup", "adultFemaleDubious", "adultFemaleDubious"},
        {"Teen", "Female", "Human", "teenFemalePickup", "teenFemaleDubious", "teenFemaleDubious"},
        {"Kid", "Male", "Human", "kidMalePickup", "kidMaleDubious", "kidMaleDubious"},
        {"Baby", "Female", "Human", "babyPickup", "babyDubious", "kidFemaleDubious"},
        {"NonHumanoid", "Male", "Cat", "cat1Pickup", "babyDubious", "kidMaleDubious"},
        {"NonHumanoid", "Female", "Dog", "dog2Pickup", "babyDubious", "kidFemaleDubious"},
        {"NonHumanoid", "Undefined", "Pig", "pig2Pickup", "babyDubious", "kidFemaleDubious"},
    };
    for (const Case& c : cases) {
        CharacterRoom room("," +
                           CharacterJson("Ana", kAt,
                                         std::string(R"(, "characterAge": ")") + c.age +
                                             R"(", "characterGender": ")" + c.gender +
                                             R"(", "characterSpecies": ")" + c.species + "\""));
        CharacterVoices& voices = *room.Find("Ana").GetComponent<CharacterVoices>();
        // Turns an empty channel into readable text, so a voice that did not play fails the
        // comparison instead of dereferencing nothing.
        const auto clipOf = [](const Ref<platform::AudioSource>& channel) {
            return channel ? channel->Clip().Path() : std::string("(none)");
        };
        EXPECT_EQ(clipOf(voices.PlayPickupVoice()),
                  std::string("sounds/voices/") + c.pickup + ".wav")
            << c.age << c.species;
        EXPECT_EQ(clipOf(voices.PlayDubiousVoice()),
                  std::string("sounds/voices/") + c.dubious + ".wav")
            << c.age;
        room.Find("Ana/View").GetComponent<CharacterAnimationEvents>()->PlayDubiousVoice();
        // The direct call above has already played the dubious voice once. Where both routes use
        // the same clip the count is 2, as for an Adult; a Baby plays babyDubious first and
        // kidFemaleDubious once here.
        EXPECT_EQ(room.Plays(c.animationDubious),
                  c.dubious == std::string_view(c.animationDubious) ? 2 : 1)
            << c.age;
    }
}

TEST(CharacterVoicesTest, PickingACharacterUpMakesItSpeak) {
    // Only the age is set, so the gender stays at CharacterJson's Female and the expected clip is
    // the girl's.
    CharacterRoom room("," + CharacterJson("Ana", kAt, R"(, "characterAge": "Kid")"));
    room.BeginDrag("Ana");
    EXPECT_EQ(room.Plays("kidFemalePickup"), 1);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
