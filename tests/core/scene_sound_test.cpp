/*
 * Runs the background music rotation in a stepped world and reads from the audio recorder which
 * tracks were started and in what order. The fixture builds a manager holding the SoundKit first,
 * then fills a SceneSound while its object is inactive and switches it on. From there the tests
 * advance time and either let the schedule change the track or call ChangeMusic(), checking the
 * order, the timing, the volume and the muting.
 */
#include "core/scene_sound.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/sound_kit.h"
#include "platform/audio/audio_service.h"
#include "support/test_world.h"

namespace Kestrova::Quennet {
namespace {

using platform::Asset;
using platform::AudioClip;

class SceneSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SceneObject& managerObject = world.Spawn("Manager");
        kit = managerObject.AddComponent<KestrovaKit::SoundKit>();
        GameManager& manager = *managerObject.AddComponent<GameManager>();
        manager.soundKit = kit;
        platform::SceneObject& soundsObject = world.Spawn("Sounds");
        // The object stays inactive until the track list is filled, so that the component wakes
        // with all three tracks and with the manager's soundKit already assigned.
        soundsObject.SetActive(false);
        sounds = soundsObject.AddComponent<SceneSound>();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "track" + std::to_string(i);
            // Each clip lasts 2 s and the next follows 1 s after its end, so unprompted starts lie
            // 3 s apart. The waiting times in the tests are built on that.
            sounds->backgroundMusics.push_back(Asset<AudioClip>(name, AudioClip::Silence(name, 2.0, 8'000)));
        }
        soundsObject.SetActive(true);
    }
    // Lists one name for each start, repeats included, so the result also shows how often the
    // rotation advanced.
    std::vector<std::string> TracksPlayed() {
        std::vector<std::string> names;
        for (const auto& e : world->Service<platform::AudioService>()->Recorder()->Plays()) names.push_back(e.clip);
        return names;
    }

    platform::testing::TestWorld world;
    platform::Ref<KestrovaKit::SoundKit> kit;
    platform::Ref<SceneSound> sounds;
};

TEST_F(SceneSoundTest, TheRotationStartsAtTheSecondTrackAndFollowsOneSecondAfterEachEnds) {
    world.Step();
    EXPECT_EQ(TracksPlayed(), (std::vector<std::string>{"track1"}));
    EXPECT_EQ(sounds->musicSource, kit->musicChannels()[0]);
    EXPECT_FLOAT_EQ(sounds->musicVolume(), 1.0f);
    // Track1 began in the first step. At 2.9 s the change is not yet due and at 3.1 s track2 has
    // begun; 6.1 s and 9.1 s then bring track0 and track1.
    world.StepSeconds(2.9);
    EXPECT_EQ(TracksPlayed().size(), 1u);
    world.StepSeconds(0.2);
    world.StepSeconds(3.0);
    world.StepSeconds(3.0);
    EXPECT_EQ(TracksPlayed(), (std::vector<std::string>{"track1", "track2", "track0", "track1"}));
}

TEST_F(SceneSoundTest, ChangeMusicFadesOutThenPlaysTheNextTrackAndReArmsTheRotation) {
    world.Step();
    sounds->ChangeMusic();
    // Halfway through the wait the old track is still fading and nothing new has begun. After 0.6
    // s the next track plays, and at full volume, not at the level the fade ended on.
    world.StepSeconds(0.3);
    EXPECT_LT(sounds->musicSource->Volume(), 1.0f);
    EXPECT_EQ(TracksPlayed().size(), 1u);
    world.StepSeconds(0.3);
    EXPECT_EQ(TracksPlayed(), (std::vector<std::string>{"track1", "track2"}));
    EXPECT_FLOAT_EQ(sounds->musicSource->Volume(), 1.0f);
    // The old schedule (3 s after the first track began) was cancelled: the next change is 3 s after this one.
    world.StepSeconds(2.6);
    // By now 3.2 s have passed since ChangeMusic(), so a leftover schedule from the first track
    // would already have started a third one.
    EXPECT_EQ(TracksPlayed().size(), 2u);
    world.StepSeconds(0.5);
    EXPECT_EQ(TracksPlayed().size(), 3u);
}

TEST_F(SceneSoundTest, TwoQuickChangesEachAdvanceTheRotation) {
    world.Step();
    sounds->ChangeMusic();
    // The second call comes only five steps after the first, and neither absorbs the other: track2
    // and track0 are both recorded. The 1 s wait stays below the 3 s rhythm, so no scheduled
    // change mixes in.
    world.Step(5);
    sounds->ChangeMusic();
    world.StepSeconds(1.0);
    EXPECT_EQ(TracksPlayed(), (std::vector<std::string>{"track1", "track2", "track0"}));
}

TEST_F(SceneSoundTest, TheMusicVolumeCarriesOverToTheNextTrack) {
    world.Step();
    sounds->FadeMusicVolume(0.4f, 0.5f);
    world.StepSeconds(0.6);
    EXPECT_NEAR(sounds->musicSource->Volume(), 0.4f, 1e-4f);
    // The fade to silence must not overwrite the chosen level; the next track has to come back at
    // 0.4, not at 0 or 1.
    sounds->ChangeMusic();
    world.StepSeconds(0.6);
    EXPECT_NEAR(sounds->musicSource->Volume(), 0.4f, 1e-4f);
    sounds->SetMusicVolume(0.7f);
    EXPECT_FLOAT_EQ(sounds->musicSource->Volume(), 0.7f);
}

TEST_F(SceneSoundTest, MusicSwitchedOffPlaysTheNextTrackMuted) {
    world.Step();
    kit->ToggleMusicPreference();
    sounds->ChangeMusic();
    world.StepSeconds(0.6);
    // Being switched off does not stop the rotation: the second track is still started. This check
    // also makes sure that the last entry read below belongs to it.
    ASSERT_EQ(TracksPlayed().size(), 2u);
    EXPECT_TRUE(world->Service<platform::AudioService>()->Recorder()->Plays().back().mute);
}

TEST(SceneSoundShortListTest, FewerThanThreeTracksRotateOverTheOnesThereAre) {
    platform::testing::TestWorld world;
    platform::SceneObject& managerObject = world.Spawn("Manager");
    managerObject.AddComponent<GameManager>()->soundKit = managerObject.AddComponent<KestrovaKit::SoundKit>();
    platform::SceneObject& soundsObject = world.Spawn("Sounds");
    soundsObject.SetActive(false);
    platform::Ref<SceneSound> sounds = soundsObject.AddComponent<SceneSound>();
    // With one track, the start at the second one has to wrap round to index 0. The clip lasts 0.5
    // s, so starts lie 1.5 s apart and about four fit into 5 s; the check asks for three to leave
    // some margin.
    sounds->backgroundMusics.push_back(Asset<AudioClip>("only", AudioClip::Silence("only", 0.5, 8'000)));
    soundsObject.SetActive(true);
    world.StepSeconds(5.0);
    EXPECT_EQ(sounds->actualMusicNumber(), 0);
    EXPECT_GE(world->Service<platform::AudioService>()->Recorder()->Plays().size(), 3u);
}

}  // namespace
}  // namespace Kestrova::Quennet
