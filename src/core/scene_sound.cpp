/*
 * Runs the scene's background music as a chain that renews itself, and plays its named clips
 * through the sound kit. PlayMusic starts a track and schedules its own next call; ChangeMusic
 * fades the track out and then joins the same chain. The chosen volume is kept apart from the
 * channel, so each new track can take it over.
 */
#include "core/scene_sound.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/sound_kit.h"

namespace Kestrova::Quennet {

void SceneSound::Describe(platform::Schema<SceneSound>& s) {
    s.Field("backgroundMusics", &SceneSound::backgroundMusics, "background tracks; the rotation uses the first three");
    s.Field("musicSource", &SceneSound::musicSource, "the music channel of the current track; set by PlayMusic");
    s.Field("ambianceSource", &SceneSound::ambianceSource, "an ambience channel; nothing reads it");
// Expands once per name in the clip list, so a clip added there is both declared and described.
#define DOVREL_DESCRIBE_CLIP(name) s.Field(#name, &SceneSound::name, "the clip played as " #name);
    DOVREL_SCENE_SOUND_CLIPS(DOVREL_DESCRIBE_CLIP)
#undef DOVREL_DESCRIBE_CLIP
    s.Method("ChangeMusic", &SceneSound::ChangeMusic);
    s.Method("SetMusicVolume", &SceneSound::SetMusicVolume);
}

void SceneSound::Start() {
    musicVolume_ = 1.0f;
    PlayMusic();
}

void SceneSound::OnDestroy() {
    if (platform::AudioSource* source = musicSource.Get()) source->Stop();
}

void SceneSound::PlayMusic() {
    // When ChangeMusic leads here early, the call already scheduled would otherwise fire as well
    // and cut the new track short.
    nextTrackCall_.Kill();
    const int tracks = std::min<int>(kRotationLength, static_cast<int>(backgroundMusics.size()));
    // With fewer than three tracks the rotation walks the ones there are; with none it stays silent.
    if (tracks == 0) return;
    // With three tracks the index runs 1, 2, 0, 1 from its initial 0; with one track it stays 0.
    actualMusicNumber_ = actualMusicNumber_ + 1 >= tracks ? 0 : actualMusicNumber_ + 1;
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (!manager || !manager->soundKit) return;
    const platform::Asset<platform::AudioClip>& track = backgroundMusics[static_cast<std::size_t>(actualMusicNumber_)];
    musicSource = manager->soundKit->PlayClip(track, KestrovaKit::SoundKitChannel::MUSIC_CHANNEL);
    if (platform::AudioSource* source = musicSource.Get()) source->SetVolume(musicVolume_);
    // A 90 s track brings the next call after 91 s; an empty entry counts as 0 s, so the rotation
    // moves on after 1 s.
    const float length = track ? static_cast<float>(track->Length()) : 0.0f;
    if (platform::TweenService* tweens = platform::Tweens(GetWorld())) {
        nextTrackCall_ = tweens->DelayedCall(*this, length + kPauseBetweenTracks, &SceneSound::PlayMusic);
    }
}

void SceneSound::ChangeMusic() {
    platform::TweenHandle fade = platform::FadeVolume(musicSource, 0.0f, {.duration = 0.5f});
    // Without an active fade there is no completion to wait for, so the switch happens at once.
    if (fade.IsActive()) {
        fade.OnComplete(*this, &SceneSound::OnMusicFadedOut);
    } else {
        OnMusicFadedOut();
    }
}

void SceneSound::OnMusicFadedOut() {
    // Must precede PlayMusic, which points musicSource at the next track's channel.
    if (platform::AudioSource* source = musicSource.Get()) source->Stop();
    PlayMusic();
}

void SceneSound::SetMusicVolume(float newVolume) {
    musicVolume_ = newVolume;
    if (platform::AudioSource* source = musicSource.Get()) source->SetVolume(newVolume);
}

void SceneSound::FadeMusicVolume(float newVolume, float duration) {
    // Takes the target at once, so a track that starts during the fade begins at the final volume.
    musicVolume_ = newVolume;
    platform::FadeVolume(musicSource, newVolume, {.duration = duration});
}

// The clip is chosen by member pointer, as in PlaySceneSoundClip(&SceneSound::coinDrop), and read
// from the live instance.
void PlaySceneSoundClip(platform::Asset<platform::AudioClip> SceneSound::*clip) {
    const platform::Ref<GameManager> manager = GameManager::instance();
    const platform::Ref<SceneSound> sounds = SceneSound::instance();
    if (!manager || !manager->soundKit || !sounds) return;
    manager->soundKit->PlayClip((*sounds).*clip, KestrovaKit::SoundKitChannel::SFX_CHANNEL);
}

}  // namespace Kestrova::Quennet
