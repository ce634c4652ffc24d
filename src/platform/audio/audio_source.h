#pragma once
// Audio channels (AudioSource) and the scene's ear (AudioListener).
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/data/asset.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace platform {

template <class T>
class Schema;
class AudioService;

/// One audio channel: plays one clip at a time with its own volume, pitch, loop and mute.
/// Playing time runs on the unscaled clock (sound keeps going while game time is paused), scaled
/// by pitch; a channel without a loop stops by itself at the end of its clip. Disabling the
/// component or deactivating its object stops it.
class AudioSource : public Component, public IVolumeTweenTarget {
public:
    static void Describe(Schema<AudioSource>& s);
    AudioSource();
    /// A copy takes the settings only: a channel of its own, not playing.
    AudioSource(const AudioSource& other);

    // Volume fades (see FadeVolume below).
    float TweenVolume() const override { return volume_; }
    void SetTweenVolume(float volume) override { SetVolume(volume); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts the clip from its beginning (restarting it when already playing). Without a clip, or
    /// when disabled or on an inactive object, it logs a warning once and does nothing.
    void Play();
    /// Stops playing; the next Play starts from the beginning. No-op when not playing.
    void Stop();
    /// True from Play until Stop or the end of a clip that does not loop.
    bool IsPlaying() const { return playing_; }
    /// Playing position in seconds within the clip (0 when stopped).
    double Time() const { return static_cast<double>(positionUs_) * 1e-6; }

    const Asset<AudioClip>& Clip() const { return clip_; }
    /// Sets the clip; a playing channel stops (as when a clip is swapped under a player).
    void SetClip(Asset<AudioClip> clip);
    /// 0..1.
    float Volume() const { return volume_; }
    /// Sets the volume, clamped to 0..1.
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    /// Sets the playback speed (1 is normal), clamped to -3..3; at 0 or below the position stands still.
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    /// Switching the loop off while playing lets the current pass run to its end.
    void SetLoop(bool loop);
    bool Mute() const { return mute_; }
    /// A muted channel keeps playing silently.
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    /// Play whenever the component becomes enabled on an active object (if it has a clip).
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool BypassEffects() const { return bypassEffects_; }
    void SetBypassEffects(bool bypass) { bypassEffects_ = bypass; }
    bool BypassListenerEffects() const { return bypassListenerEffects_; }
    void SetBypassListenerEffects(bool bypass) { bypassListenerEffects_ = bypass; }
    bool BypassReverbZones() const { return bypassReverbZones_; }
    void SetBypassReverbZones(bool bypass) { bypassReverbZones_ = bypass; }
    /// 0: heard the same everywhere; 1: positioned at the object (distance and direction).
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    /// 0 (most important) .. 256; kept as a setting.
    int Priority() const { return priority_; }
    void SetPriority(int priority);

    /// This channel's id in the backends, unique in the process.
    std::uint32_t ChannelId() const { return channelId_; }

private:
    friend class AudioService;
    void Changed();
    AudioService* Service();

    Asset<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool bypassEffects_ = false;
    bool bypassListenerEffects_ = false;
    bool bypassReverbZones_ = false;
    float spatialBlend_ = 0.0f;
    int priority_ = 128;

    std::uint32_t channelId_;
    AudioService* service_ = nullptr;
    bool playing_ = false;
    std::int64_t positionUs_ = 0;
    std::int64_t advancedToUs_ = 0;  // unscaled clock the position was last advanced to
};

/// Fades the channel's volume to `to` (0..1) with def's timing and ease; the tween dies with the
/// channel. Returns an empty handle when the channel is gone or the world has no tween service.
TweenHandle FadeVolume(Ref<AudioSource> source, float to, TweenDef def = {});

/// The scene's ear: positioned sounds are heard from its object. One per scene; with several
/// enabled, the first one enabled is used (and a warning is logged).
class AudioListener : public Component {
public:
    static void Describe(Schema<AudioListener>& s);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
