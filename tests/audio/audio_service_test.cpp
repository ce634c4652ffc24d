/*
 * Exercises the audio service in its two set-ups: over a real OpenAL device with two sources, and
 * in a default test world, where a recorder is expected. The device test follows PlayingCount down
 * as one source runs out and the other is destroyed.
 */
#include "platform/audio/audio_service.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_world.h"

namespace platform {
namespace {

// The OpenAL backend against OpenAL Soft's null output, so no sound card is needed.
TEST(AudioServiceTest, TheOpenAlBackendPlaysLoopsAndReleasesChannels) {
    // OpenAL Soft picks its driver from this variable when it starts up, so it must be set before
    // the service is added.
    setenv("ALSOFT_DRIVERS", "null", 1);
    testing::TestWorld world({.installServices = false});
    AudioService& service = world->AddService<AudioService>(world.GetWorld(), AudioOutput::Device);
    ASSERT_EQ(dynamic_cast<NullAudioBackend*>(&service.Backend()), nullptr) << "OpenAL did not open its null device";
    world.Spawn("Ear", {0, 1, 0}).AddComponent<AudioListener>();

    SceneObject& speaker = world.Spawn("Speaker", {2, 0, 0});
    const Ref<AudioSource> flat = speaker.AddComponent<AudioSource>();
    const Ref<AudioSource> positioned = speaker.AddComponent<AudioSource>();
    const Asset<AudioClip> clip("sounds/beep.wav", AudioClip::Silence("beep", 0.1));
    flat->SetClip(clip);
    positioned->SetClip(clip);
    positioned->SetSpatialBlend(1.0f);
    positioned->SetLoop(true);
    flat->Play();
    positioned->Play();
    flat->SetVolume(0.3f);
    flat->SetMute(true);
    // Six frames are 120 ms, past the 0.1 s clip, so the flat source has ended while the looping
    // one goes on.
    world.Step(6);
    EXPECT_FALSE(flat->IsPlaying());
    EXPECT_TRUE(positioned->IsPlaying());
    EXPECT_EQ(service.PlayingCount(), 1);
    world->Destroy(speaker);
    world.Step(1);
    EXPECT_EQ(service.PlayingCount(), 0);
}

TEST(AudioServiceTest, HeadlessWorldsRecordInsteadOfPlaying) {
    testing::TestWorld world;
    AudioService* service = world->Service<AudioService>();
    ASSERT_NE(service, nullptr);
    EXPECT_NE(service->Recorder(), nullptr);
}

}  // namespace
}  // namespace platform
