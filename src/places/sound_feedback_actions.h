#pragma once
// Feedback actions that answer a tap with sounds, music and particles.
#include <cstdint>
#include <vector>

#include "places/tap_reaction.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/data/asset.h"

namespace platform {
class ParticleSystem;
}

namespace Kestrova::Quennet {

/// The tap sound and tap stars at the finger.
class FeedbackActionDefault final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionDefault>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    bool playFeedbackSound = true;
    bool playFeedbackParticle = true;
};

/// Tap stars at the finger.
class FeedbackActionTapParticles final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionTapParticles>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;
};

/// The scene's drag sound, after delay seconds.
class FeedbackActionTapAudioClip final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionTapAudioClip>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    float delay = 0.0f;

private:
    void PlayNow();
};

/// The next of clips, after delay seconds: each tap plays the following one, round and round.
class FeedbackActionPlayAudioClip final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionPlayAudioClip>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    /// The clip the next tap plays.
    std::int32_t clipIndex() const { return clipIndex_; }

    std::vector<platform::Asset<platform::AudioClip>> clips;
    float delay = 0.0f;

private:
    void PlayNow();
    std::int32_t clipIndex_ = 0;
};

/// Plays a particle effect.
class FeedbackActionPlayParticles final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionPlayParticles>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    platform::Ref<platform::ParticleSystem> particles;
};

/// The next background track, with a particle effect (a radio).
class FeedbackActionChangeMusic final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionChangeMusic>& s);
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    platform::Ref<platform::ParticleSystem> particles;
};

/// A sound that switches with the prop (a radio, a tap): the clip of the new state plays, looping
/// when asked; the clip it replaces finishes its current pass. Silent until play first begins.
class FeedbackActionToggleAudioClip final : public platform::Component, public IFeedbackAction {
public:
    static void Describe(platform::Schema<FeedbackActionToggleAudioClip>& s);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void PlayFeedbackAction(platform::PointerEventData* eventData) override;

    bool isActive() const { return isActive_; }
    bool isGameStarted() const { return isGameStarted_; }
    /// The channel it last played on (empty before the first play).
    const platform::Ref<platform::AudioSource>& channel() const { return channel_; }

    platform::Asset<platform::AudioClip> activeClip;
    platform::Asset<platform::AudioClip> inactiveClip;
    bool activeOnStart = false;
    bool playInLoop = false;
    float volume = 1.0f;

private:
    void OnGameStateChanged();
    void Play();

    bool isActive_ = false;
    bool isGameStarted_ = false;
    bool subscribed_ = false;
    platform::Ref<platform::AudioSource> channel_;
};

/// Shows tap stars at the tap's screen position; nothing without touch data (a reaction triggered
/// by code has no finger to show them at).
void ShowTapParticlesAt(const platform::PointerEventData* eventData);
/// Plays the scene's tap sound on the effects channels.
void PlayTapSound();

}  // namespace Kestrova::Quennet
