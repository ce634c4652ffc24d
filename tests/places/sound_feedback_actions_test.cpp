// Sounds, music and particles that answer a tap, and a sound that switches with its prop.
#include "places/sound_feedback_actions.h"

#include <gtest/gtest.h>

#include "core/scene_sound.h"
#include "places/props_scene.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"

namespace Kestrova::Quennet::testing {
namespace {

// Loads props whose tap actions make sound, music or particles, triggers them from code and reads
// the recorded plays, particle state or log. The play count is cumulative, so later expectations
// include earlier plays. The toggle tests also depend on the game state: a clip stays silent until
// play has begun for the first time. Two of them therefore build their own world and set the state
// step by step.
TEST(PlayAudioClipTest, EachTapPlaysTheNextClipAfterItsDelayRoundAndRound) {
    PropsScene s("," + PropJson("Piano", 0, R"(, {"type": "FeedbackActionPlayAudioClip", "delay": 0.2,
        "clips": ["sounds/props/doorbell.wav", "sounds/props/squeakyToy.wav"]}, {"type": "FeedbackActionTapAudioClip", "delay": 0.1})"));
    s.Trigger("Piano");
    // At 0.15 s the drag sound, due at 0.1 s, has played and the doorbell, due at 0.2 s, has not.
    // The next step reaches 0.25 s and passes the doorbell's delay.
    s.world.StepSeconds(0.15);
    EXPECT_EQ(s.Plays("OnDrag"), 1) << "the drag sound after 0.1 s";
    EXPECT_EQ(s.Plays("doorbell"), 0);
    s.world.StepSeconds(0.1);
    EXPECT_EQ(s.Plays("doorbell"), 1);
    s.Trigger("Piano");
    // The two triggers come without time between them, so both delays run together and neither may
    // cancel the other. With two clips, the second trigger takes the squeaky toy and the third
    // wraps round to the doorbell, which brings its total to two.
    s.Trigger("Piano");
    s.world.StepSeconds(0.3);
    EXPECT_EQ(s.Plays("squeakyToy"), 1);
    EXPECT_EQ(s.Plays("doorbell"), 2);
}

TEST(PlayAudioClipTest, WithoutClipsItWarnsOnceAndPlaysNothing) {
    PropsScene s("," + PropJson("Piano", 0, R"(, {"type": "FeedbackActionPlayAudioClip"})"));
    s.Trigger("Piano");
    s.Trigger("Piano");
    s.world.Step(2);
    // Two triggers must leave a single warning, so the action has to remember that it has already
    // complained.
    EXPECT_EQ(s.world.LogSink().Count("Feedback Action Play Audio Clip has no clips"), 1);
}

TEST(ChangeMusicTest, TheRadioMovesTheMusicOnAndPlaysItsNotes) {
    // Both effects have playOnAwake off, so if they are playing after the trigger, the trigger
    // started them. The two actions each name their own effect, which shows that both ran.
    PropsScene s("," + PropJson("Radio", 0, R"(, {"type": "FeedbackActionChangeMusic", "particles": "Radio/Notes"},
                                             {"type": "FeedbackActionPlayParticles", "particles": "Radio/Sparks"})",
                                 R"(, {"name": "Notes", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
                                       {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})"));
    // The starting track is read rather than assumed, and the last check asks only that the number
    // has changed.
    const int track = s.Get<SceneSound>("Game").actualMusicNumber();
    s.Trigger("Radio");
    EXPECT_TRUE(s.Get<platform::ParticleSystem>("Radio/Notes").IsPlaying());
    EXPECT_TRUE(s.Get<platform::ParticleSystem>("Radio/Sparks").IsPlaying());
    // Unlike the particles, which are checked at once, the track number is given 0.6 s to change.
    s.world.StepSeconds(0.6);
    EXPECT_NE(s.Get<SceneSound>("Game").actualMusicNumber(), track);
}

TEST(ToggleAudioClipTest, SilentBeforePlayThenEachStatePlaysItsClipAndTheLoopEndsItsPass) {
    PropsScene s("," + PropJson("Fan", 0, R"(, {"type": "FeedbackActionToggleAudioClip", "activeClip": "sounds/props/airConditioner.wav",
        "inactiveClip": "sounds/props/doorSlid.wav", "activeOnStart": true, "playInLoop": true, "volume": 0.5})"));
    FeedbackActionToggleAudioClip& fan = s.Get<FeedbackActionToggleAudioClip>("Fan");
    EXPECT_EQ(s.Plays("airConditioner"), 0) << "activated before the game first played";
    EXPECT_TRUE(fan.isGameStarted());
    // Shown again while playing (its location comes back into view), the looping clip starts.
    s.Find("Fan").SetActive(false);
    s.Find("Fan").SetActive(true);
    ASSERT_EQ(s.Plays("airConditioner"), 1);
    // The source is kept from before the trigger, so the later checks look at the very channel
    // that was looping, whatever the action does with its own channel afterwards.
    const Ref<platform::AudioSource> loop = fan.channel();
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->Loop());
    EXPECT_FLOAT_EQ(loop->Volume(), 0.5f);
    s.Trigger("Fan");
    EXPECT_FALSE(fan.isActive());
    EXPECT_EQ(s.Plays("doorSlid"), 1);
    // Switching off clears the loop flag but does not stop the source. Calling stop here would cut
    // the clip short and fail the next check.
    EXPECT_FALSE(loop->Loop()) << "the active clip ends at the end of its pass";
    EXPECT_TRUE(loop->IsPlaying());
}

TEST(ToggleAudioClipTest, NothingSoundsUntilTheGameHasReachedPlay) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(PropsSceneJson("," + PropJson("Fan", 0, R"(, {"type": "FeedbackActionToggleAudioClip",
        "activeClip": "sounds/props/airConditioner.wav", "inactiveClip": "sounds/props/doorSlid.wav"})")));
    world.Step(1);
    TapReaction& fan = *scene.FindByPath("Fan")->GetComponent<TapReaction>();
    GameManager& manager = *scene.FindByPath("Manager")->GetComponent<GameManager>();
    // Counts recorded plays by part of the clip name, so "airConditioner" matches
    // "sounds/props/airConditioner.wav".
    const auto plays = [&](std::string_view clip) {
        int count = 0;
        for (const auto& play : world->Service<platform::AudioService>()->Recorder()->Plays()) {
            count += play.clip.find(clip) != std::string::npos ? 1 : 0;
        }
        return count;
    };
    fan.TriggerTapReaction(nullptr);
    manager.SetGameState(GameState::GameTitle);
    // There are two silent triggers, an even number, so flipping the state on both would bring it
    // back to where it began. The third trigger, in play, is then the one that switches the fan
    // on.
    fan.TriggerTapReaction(nullptr);
    EXPECT_EQ(plays("airConditioner") + plays("doorSlid"), 0);
    manager.SetGameState(GameState::Playing);
    fan.TriggerTapReaction(nullptr);
    EXPECT_EQ(plays("airConditioner"), 1);
    manager.SetGameState(GameState::GameTitle);
    fan.TriggerTapReaction(nullptr);
    EXPECT_EQ(plays("doorSlid"), 1) << "once play has begun, the game having left it changes nothing";
}

TEST(ToggleAudioClipTest, LoadedBeforeTheGameManagerItStaysQuietAndSoundsOncePlayBegins) {
    platform::testing::TestWorld world;
    // The fan is loaded as a scene of its own, with no manager in the world yet. It must stay
    // quiet about that, and still notice the manager that arrives with the second scene.
    platform::Scene& props = world.LoadSceneText(R"({"objects": [)" + PropJson("Fan", 0, R"(, {"type": "FeedbackActionToggleAudioClip",
        "activeClip": "sounds/props/airConditioner.wav", "inactiveClip": "sounds/props/doorSlid.wav"})") + "]}",
                                                 "props.scene.json");
    world.Step(1);
    EXPECT_EQ(world.LogSink().Count("is needed in the scene"), 0) << "a play scene opened before the start scene";
    platform::Scene& managers = world.LoadSceneText(PropsSceneJson(""));
    world.Step(1);
    // Play has to begin before the trigger, since a trigger without it makes no sound.
    managers.FindByPath("Manager")->GetComponent<GameManager>()->SetGameState(GameState::Playing);
    props.FindByPath("Fan")->GetComponent<TapReaction>()->TriggerTapReaction(nullptr);
    int plays = 0;
    for (const auto& play : world->Service<platform::AudioService>()->Recorder()->Plays()) {
        plays += play.clip.find("airConditioner") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(plays, 1);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
