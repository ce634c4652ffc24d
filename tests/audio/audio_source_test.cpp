/*
 * Checks how audio sources and listeners behave over a recording backend that makes no sound. A
 * test changes a source, advances the world by whole frames, then compares the source's state with
 * the events the recorder kept, so timing comes from the stepped clock and not from real playback.
 * Most source tests share one fixture with a single short clip; the listener and scene data tests
 * build their own worlds.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_service.h"
#include "support/test_world.h"

namespace platform {
namespace {

using Kind = RecordingAudioBackend::Kind;

// A test world with one channel and a 0.1 s clip; one Step is 20 ms.
struct AudioFixture {
    // Relies on a default TestWorld supplying an AudioService with a recorder. The clip is set
    // after the source is added, so adding it starts nothing and tests begin with a silent
    // channel.
    AudioFixture() {
        service = world->Service<AudioService>();
        recorder = service->Recorder();
        object = &world.Spawn("Speaker");
        source = object->AddComponent<AudioSource>();
        source->SetClip(Clip("pop", 0.1));
    }
    static Asset<AudioClip> Clip(std::string name, double seconds) {
        return Asset<AudioClip>("sounds/" + name + ".wav", AudioClip::Silence(name, seconds, 10'000));
    }
    // Declared first, so it is built before the other members and destroyed after them; the
    // pointers and the Ref below all lead into this world.
    testing::TestWorld world;
    AudioService* service = nullptr;
    RecordingAudioBackend* recorder = nullptr;
    SceneObject* object = nullptr;
    Ref<AudioSource> source;
};

TEST(AudioSourceTest, PlayRecordsTheClipChannelObjectSettingsAndGameTime) {
    AudioFixture f;
    ASSERT_NE(f.recorder, nullptr);
    // Three frames bring the game clock to 60,000 us, so the recorded start time is told apart
    // from a default of zero.
    f.world.Step(3);
    f.source->SetVolume(0.5f);
    f.source->SetPitch(1.5f);
    f.source->Play();
    EXPECT_TRUE(f.source->IsPlaying());
    const auto plays = f.recorder->Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "pop");
    EXPECT_EQ(plays[0].channel, f.source->ChannelId());
    EXPECT_EQ(plays[0].objectPath, "Speaker");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FALSE(plays[0].mute);
    EXPECT_EQ(plays[0].gameUs, f.world->Time().gameUs);
    EXPECT_EQ(plays[0].gameUs, 60'000);
}

TEST(AudioSourceTest, AChannelStopsByItselfAtTheEndOfItsClip) {
    AudioFixture f;
    f.source->Play();
    // Four frames make 80 ms of the 100 ms clip. The fifth reaches the end exactly, and that frame
    // already counts as ended.
    f.world.Step(4);
    EXPECT_TRUE(f.source->IsPlaying());
    EXPECT_NEAR(f.source->Time(), 0.08, 1e-9);
    f.world.Step(1);
    EXPECT_FALSE(f.source->IsPlaying());
    // Time falls back to zero at the end of the clip instead of staying at its length.
    EXPECT_EQ(f.source->Time(), 0.0);
    ASSERT_FALSE(f.recorder->Events().empty());
    EXPECT_EQ(f.recorder->Events().back().kind, Kind::Ended);
    EXPECT_EQ(f.service->PlayingCount(), 0);
}

TEST(AudioSourceTest, PlayingTimeFollowsPitchAndTheUnscaledClock) {
    struct Case {
        float pitch;
        float timeScale;
        int framesToEnd;
    };
    // The frame count is 100 ms divided by the pitch, rounded up to whole 20 ms frames: pitch 2
    // needs 50 ms, which is 2.5 frames and so 3, and pitch 0.5 needs 200 ms or 10. A time scale of
    // 0 still gives 5, because playback does not follow scaled game time.
    for (const Case c : {Case{1.0f, 1.0f, 5}, Case{2.0f, 1.0f, 3}, Case{0.5f, 1.0f, 10}, Case{1.0f, 0.0f, 5}}) {
        AudioFixture f;
        f.world->SetTimeScale(c.timeScale);
        f.source->SetPitch(c.pitch);
        f.source->Play();
        // Stops one frame short, so the two checks pin the end to a single frame.
        f.world.Step(c.framesToEnd - 1);
        EXPECT_TRUE(f.source->IsPlaying()) << c.pitch << " " << c.timeScale;
        f.world.Step(1);
        EXPECT_FALSE(f.source->IsPlaying()) << c.pitch << " " << c.timeScale;
    }
}

TEST(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioFixture f;
    f.source->Play();
    f.world.Step(3);
    f.source->Play();
    EXPECT_EQ(f.source->Time(), 0.0);
    // Had the second Play kept the old position, 60 ms plus 80 ms would have passed the end of the
    // clip.
    f.world.Step(4);
    EXPECT_TRUE(f.source->IsPlaying());  // the second start has its own full length
    EXPECT_EQ(f.recorder->Plays().size(), 2u);
}

TEST(AudioSourceTest, ALoopingChannelWrapsAndSwitchingTheLoopOffLetsThePassRunOut) {
    AudioFixture f;
    f.source->SetLoop(true);
    f.source->Play();
    f.world.Step(7);  // 140 ms: into the second pass
    EXPECT_TRUE(f.source->IsPlaying());
    // 140 ms less one full pass of 100 ms leaves 40 ms.
    EXPECT_NEAR(f.source->Time(), 0.04, 1e-9);
    f.source->SetLoop(false);
    EXPECT_EQ(f.recorder->Events().back().kind, Kind::Update);
    EXPECT_FALSE(f.recorder->Events().back().loop);
    // From 40 ms, two frames reach 80 ms and the third reaches 100 ms. Switching the loop off
    // neither cuts the current pass short nor starts another.
    f.world.Step(2);
    EXPECT_TRUE(f.source->IsPlaying());
    f.world.Step(1);
    EXPECT_FALSE(f.source->IsPlaying());
}

TEST(AudioSourceTest, AMutedChannelKeepsPlayingSilently) {
    AudioFixture f;
    f.source->Play();
    f.source->SetMute(true);
    EXPECT_TRUE(f.source->IsPlaying());
    EXPECT_EQ(f.recorder->Events().back().kind, Kind::Update);
    EXPECT_TRUE(f.recorder->Events().back().mute);
    // Muted frames still use up the clip: these four bring it to 80 ms, so the one further step
    // below ends it.
    f.world.Step(4);
    EXPECT_TRUE(f.source->IsPlaying());
    f.source->SetMute(false);
    EXPECT_FALSE(f.recorder->Events().back().mute);
    // Settings changed while stopped reach the next Play, not the backend.
    f.world.Step(1);
    // Counted once the clip has ended, so an event sent for the next setting change would show up
    // as a larger number.
    const std::size_t events = f.recorder->Events().size();
    f.source->SetMute(true);
    EXPECT_EQ(f.recorder->Events().size(), events);
    f.source->Play();
    EXPECT_TRUE(f.recorder->Events().back().mute);
}

TEST(AudioSourceTest, VolumeAndPitchStayInTheirRanges) {
    AudioFixture f;
    struct Case {
        float set;
        float volume;
    };
    // The volume is clamped to 0..1. It is set back to 1 before each case, so NAN, which has no
    // place in the range, is expected to leave the earlier value.
    for (const Case c : {Case{0.25f, 0.25f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{NAN, 1.0f}, Case{INFINITY, 1.0f}}) {
        f.source->SetVolume(1.0f);
        f.source->SetVolume(c.set);
        EXPECT_FLOAT_EQ(f.source->Volume(), c.volume) << c.set;
    }
    f.source->SetPitch(10.0f);
    EXPECT_FLOAT_EQ(f.source->Pitch(), 3.0f);
}

TEST(AudioSourceTest, DisablingOrDeactivatingStopsAndPlayOnAwakeStartsAgain) {
    AudioFixture f;
    f.source->Play();
    // Deactivating the object is a real stop and not a pause: the backend gets a Stop event.
    f.object->SetActive(false);
    EXPECT_FALSE(f.source->IsPlaying());
    EXPECT_EQ(f.recorder->Events().back().kind, Kind::Stop);

    f.object->SetActive(true);  // playOnAwake is on by default and the channel has a clip
    EXPECT_TRUE(f.source->IsPlaying());
    f.source->SetEnabled(false);
    EXPECT_FALSE(f.source->IsPlaying());

    // Must come before SetEnabled, since enabling is the moment at which a source with playOnAwake
    // starts.
    f.source->SetPlayOnAwake(false);
    f.source->SetEnabled(true);
    EXPECT_FALSE(f.source->IsPlaying());
}

TEST(AudioSourceTest, PlayWithoutAClipOrWhileInactiveWarnsOnceAndPlaysNothing) {
    AudioFixture f;
    SceneObject& other = f.world.Spawn("Silent");
    const Ref<AudioSource> empty = other.AddComponent<AudioSource>();
    empty->Play();
    // The second failing Play on the same source adds no warning. The disabled source further down
    // brings the total to 2, so one source's warning does not silence another's.
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_EQ(f.world.LogSink().CountLevel(LogLevel::Warning), 1);

    f.source->SetEnabled(false);
    f.source->Play();
    EXPECT_FALSE(f.source->IsPlaying());
    EXPECT_EQ(f.world.LogSink().CountLevel(LogLevel::Warning), 2);
    EXPECT_TRUE(f.recorder->Plays().empty());
}

TEST(AudioSourceTest, SwappingTheClipStopsThePlayingOne) {
    AudioFixture f;
    f.source->Play();
    // Swapping stops the old clip but does not start the new one; that takes another Play.
    f.source->SetClip(AudioFixture::Clip("ding", 1.0));
    EXPECT_FALSE(f.source->IsPlaying());
    f.source->Play();
    EXPECT_EQ(f.recorder->Plays().back().clip, "ding");
}

TEST(AudioSourceTest, DestroyingAPlayingChannelDropsItQuietly) {
    AudioFixture f;
    f.source->Play();
    f.world->Destroy(*f.object);
    // Ten frames are 200 ms, twice the clip, so the service has stepped well past the moment when
    // the destroyed channel would have ended.
    f.world.Step(10);
    EXPECT_FALSE(f.source);
    EXPECT_EQ(f.service->PlayingCount(), 0);
}

TEST(AudioSourceTest, FadeVolumeTweensTheChannelVolume) {
    AudioFixture f;
    // Without the loop the 0.1 s clip would end together with the fade, and the check that a
    // source at volume 0 still plays could not hold.
    f.source->SetLoop(true);
    f.source->Play();
    const TweenHandle fade = FadeVolume(f.source, 0.0f, {.duration = 0.1f, .ease = Ease::Linear});
    EXPECT_TRUE(fade.IsActive());
    f.world.Step(8);
    EXPECT_FLOAT_EQ(f.source->Volume(), 0.0f);
    EXPECT_TRUE(f.source->IsPlaying());
    // Fading an empty reference is allowed and gives back a handle that is not active.
    EXPECT_FALSE(FadeVolume(Ref<AudioSource>(), 1.0f).IsActive());
}

TEST(AudioListenerTest, TheFirstEnabledListenerIsUsedAndASecondOneIsReported) {
    testing::TestWorld world;
    AudioService* service = world->Service<AudioService>();
    EXPECT_FALSE(service->Listener());
    const Ref<AudioListener> first = world.Spawn("Ear").AddComponent<AudioListener>();
    EXPECT_EQ(service->Listener(), first);
    const Ref<AudioListener> second = world.Spawn("OtherEar").AddComponent<AudioListener>();
    // A later listener does not take over while the first is enabled; it costs one warning.
    // Disabling the first hands the role to the second.
    EXPECT_EQ(service->Listener(), first);
    EXPECT_EQ(world.LogSink().CountLevel(LogLevel::Warning), 1);
    first->SetEnabled(false);
    EXPECT_EQ(service->Listener(), second);
}

TEST(AudioSourceTest, SceneDataSetsTheClipAndTheSettings) {
    testing::TestWorld world;
    Scene& scene = world.LoadSceneText(R"({"objects": [{"name": "Kit", "components": [
        {"type": "AudioSource", "clip": "sounds/OpenWindow.wav", "volume": 0.4, "loop": true,
         "playOnAwake": false, "bypassEffects": true, "bypassListenerEffects": true, "bypassReverbZones": true},
        {"type": "AudioListener"}]}]})");
    SceneObject* kit = scene.FindRoot("Kit");
    ASSERT_NE(kit, nullptr);
    const Ref<AudioSource> source = kit->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->Clip());
    // The clip is named after its file, without folder and extension. The positive length below
    // shows that sound data was loaded and not just a path.
    EXPECT_EQ(source->Clip()->Name(), "OpenWindow");
    EXPECT_GT(source->Clip()->Length(), 0.0);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    EXPECT_TRUE(source->Loop());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->BypassEffects() && source->BypassListenerEffects() && source->BypassReverbZones());
    EXPECT_TRUE(world->Service<AudioService>()->Listener());
}

}  // namespace
}  // namespace platform
