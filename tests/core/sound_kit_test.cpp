/*
 * Exercises SoundKit in a stepped world: how a play picks its channel, what it resets on that
 * channel, and how the two switches mute channels and tell their subscribers. The clips are silent
 * and differ in name and length, so a test recognises a play by the channel returned, by the
 * clip's name or in the recorder. No time passes between plays unless a test steps the world, so
 * channels stay busy until then.
 */
#include "core/sound_kit.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_service.h"
#include "support/test_world.h"

namespace KestrovaKit {
namespace {

using platform::Asset;
using platform::AudioClip;

// The asset gets a path while the clip inside keeps the bare name, and it is the bare name that
// the checks on Clip()->Name() compare.
Asset<AudioClip> Clip(const std::string& name, double seconds = 1.0) {
    return Asset<AudioClip>("sounds/" + name + ".wav", AudioClip::Silence(name, seconds, 8'000));
}

/// Remembers the switch values it was told.
class PreferenceListener final : public platform::Component {
public:
    void OnChanged(bool value) { told.push_back(value); }
    std::vector<bool> told;
};

class SoundKitTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: world, kitObject, kit. Each needs
    // the one before it, so the declarations must keep that order.
    SoundKitTest() : kitObject(world.Spawn("Sounds")), kit(*kitObject.AddComponent<SoundKit>()) {}
    platform::RecordingAudioBackend& Recorder() { return *world->Service<platform::AudioService>()->Recorder(); }

    platform::testing::TestWorld world;
    platform::SceneObject& kitObject;
    SoundKit& kit;
};

TEST_F(SoundKitTest, CreationAddsTheListenerAndTwoFourAndOneQuietChannels) {
    // The object was spawned as "Sounds"; the kit renames the object it is added to.
    EXPECT_EQ(kitObject.Name(), "AudioListener");
    EXPECT_TRUE(kit.audioListener());
    ASSERT_EQ(kit.musicChannels().size(), 2u);
    ASSERT_EQ(kit.sfxChannels().size(), 4u);
    ASSERT_EQ(kit.voiceChannels().size(), 1u);
    for (const auto* list : {&kit.musicChannels(), &kit.sfxChannels(), &kit.voiceChannels()}) {
        for (const auto& channel : *list) {
            EXPECT_TRUE(channel->BypassEffects() && channel->BypassListenerEffects() && channel->BypassReverbZones());
            EXPECT_FALSE(channel->PlayOnAwake());
            EXPECT_FALSE(channel->IsPlaying());
        }
    }
    EXPECT_TRUE(kit.GetSoundPreference());
    EXPECT_TRUE(kit.GetMusicPreference());
}

TEST_F(SoundKitTest, AFifthEffectInOneFrameCutsOffTheFirstChannel) {
    std::vector<platform::Ref<platform::AudioSource>> used;
    // Five plays meet four channels with no step between them, so none has finished. fx0 to fx3
    // take channels 0 to 3, and fx4 goes back to channel 0 and replaces fx0.
    for (int i = 0; i < 5; ++i) used.push_back(kit.PlayClip(Clip("fx" + std::to_string(i))));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(used[static_cast<std::size_t>(i)], kit.sfxChannels()[static_cast<std::size_t>(i)]);
    EXPECT_EQ(used[4], kit.sfxChannels()[0]);
    EXPECT_EQ(kit.sfxChannels()[0]->Clip()->Name(), "fx4");
}

TEST_F(SoundKitTest, EachKindUsesItsOwnChannelsAndAFinishedChannelIsFreeAgain) {
    EXPECT_EQ(kit.PlayClip(Clip("song"), SoundKitChannel::MUSIC_CHANNEL), kit.musicChannels()[0]);
    EXPECT_EQ(kit.PlayClip(Clip("song2"), SoundKitChannel::MUSIC_CHANNEL), kit.musicChannels()[1]);
    EXPECT_EQ(kit.PlayClip(Clip("hello"), SoundKitChannel::VOICE_CHANNEL), kit.voiceChannels()[0]);
    // There is a single voice channel, so a second voice takes it over even though the first has
    // not ended.
    EXPECT_EQ(kit.PlayClip(Clip("hi"), SoundKitChannel::VOICE_CHANNEL), kit.voiceChannels()[0]);
    EXPECT_EQ(kit.PlayClip(Clip("short", 0.05)), kit.sfxChannels()[0]);
    EXPECT_EQ(kit.PlayClip(Clip("long", 5.0)), kit.sfxChannels()[1]);
    // 0.2 s ends the 0.05 s clip but not the 5 s one. The next play takes channel 0 again although
    // channels 2 and 3 were never used, so the search begins at the front and does not go round.
    world.StepSeconds(0.2);
    EXPECT_EQ(kit.PlayClip(Clip("next")), kit.sfxChannels()[0]);
}

TEST_F(SoundKitTest, APlayResetsACallersLoopVolumeAndPitch) {
    platform::Ref<platform::AudioSource> channel = kit.PlayClip(Clip("loop"));
    channel->SetLoop(true);
    channel->SetVolume(0.5f);
    channel->SetPitch(1.5f);
    channel->Stop();
    // The reset belongs to the play, not to Stop(): a channel handed in by the caller loses its
    // loop, volume and pitch at this point.
    kit.PlayClip(Clip("once"), channel);
    EXPECT_FALSE(channel->Loop());
    EXPECT_FLOAT_EQ(channel->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(channel->Pitch(), 1.0f);
    EXPECT_TRUE(channel->IsPlaying());
}

TEST_F(SoundKitTest, TheSwitchesMuteTheirKindsButNeverTheCallersOwnChannels) {
    // This channel is in none of the kit's three lists, so the switches must pass it by.
    platform::Ref<platform::AudioSource> ambience = kit.CreateEmptyChannel();
    kit.PlayClip(Clip("song"), SoundKitChannel::MUSIC_CHANNEL);
    kit.ToggleMusicPreference();
    // Only the first music channel is playing, but the idle one is muted as well.
    EXPECT_TRUE(kit.musicChannels()[0]->Mute() && kit.musicChannels()[1]->Mute());
    EXPECT_TRUE(kit.musicChannels()[0]->IsPlaying());  // muted, not stopped
    EXPECT_FALSE(kit.sfxChannels()[0]->Mute());

    kit.ToggleSoundPreference();
    for (const auto& c : kit.sfxChannels()) EXPECT_TRUE(c->Mute());
    // Voices have no switch of their own and follow the sound switch.
    EXPECT_TRUE(kit.voiceChannels()[0]->Mute());
    EXPECT_FALSE(ambience->Mute());

    // A play while off sounds muted; switching back on unmutes without restarting.
    kit.PlayClip(Clip("fx"));
    EXPECT_TRUE(Recorder().Plays().back().mute);
    kit.ToggleMusicPreference();
    EXPECT_FALSE(kit.musicChannels()[0]->Mute());
    EXPECT_EQ(kit.musicChannels()[0]->Clip()->Name(), "song");
    // The music switch is back on while sound is still off: the two are independent.
    EXPECT_FALSE(kit.GetSoundPreference());
    EXPECT_TRUE(kit.GetMusicPreference());
}

TEST_F(SoundKitTest, ToggleNotifiesSubscribersAndLogsThemOnlyWithDebugging) {
    platform::SceneObject& panel = world.Spawn("Panel");
    PreferenceListener& listener = *panel.AddComponent<PreferenceListener>();
    // This toggle and the one below cancel out, so sound is on again when the listener subscribes
    // and its first notice is false.
    kit.ToggleSoundPreference();  // nobody listening: nothing told, nothing logged
    kit.debugSoundKit = true;
    kit.ToggleSoundPreference();
    EXPECT_FALSE(world.LogContains("Preference Event"));

    // Both events report to the same listener, so the two entries in told are the sound switch and
    // then the music switch.
    kit.onSoundPreferenceChanged.Subscribe(listener, &PreferenceListener::OnChanged);
    kit.onMusicPreferenceChanged.Subscribe(listener, &PreferenceListener::OnChanged);
    kit.ToggleSoundPreference();
    kit.ToggleMusicPreference();
    EXPECT_EQ(listener.told, (std::vector<bool>{false, false}));
    EXPECT_TRUE(world.LogContains("<color=green>Sound Preference Event: Now is False</color>\nList of Delegates Listening:\n"
                                  " ---> Panel ("));
    EXPECT_TRUE(world.LogContains("<color=green>Music Preference Event: Now is False</color>\n"));
    EXPECT_TRUE(world.LogContains(")\nEnd of Delegates List"));

    kit.debugSoundKit = false;
    world.LogSink().Clear();
    kit.ToggleSoundPreference();
    EXPECT_EQ(listener.told.back(), true);
    EXPECT_FALSE(world.LogContains("Preference Event"));
}

TEST_F(SoundKitTest, ANotificationNeverReachesADestroyedListener) {
    platform::SceneObject& panel = world.Spawn("Panel");
    kit.onSoundPreferenceChanged.Subscribe(*panel.AddComponent<PreferenceListener>(), &PreferenceListener::OnChanged);
    // The listener does not unsubscribe. The toggle right after this comes before any step, so the
    // event must already pass over the dead owner; the later check shows that its entry has been
    // dropped too.
    world->Destroy(panel);
    kit.ToggleSoundPreference();
    world.Step(2);
    kit.ToggleSoundPreference();
    EXPECT_TRUE(kit.onSoundPreferenceChanged.Empty());
}

}  // namespace
}  // namespace KestrovaKit
