/*
 * Holds a channel's settings and play state, and tells the AudioService when either changes in a
 * way the backend must hear. Play, Stop and the setters update the fields first and then notify,
 * because the service copies the fields into its snapshot during the call. The position is only
 * reset here; the service advances it and also clears playing_ when a clip runs out. Listeners
 * just announce being enabled and disabled.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_service.h"
#include "platform/data/registry.h"
#include "platform/scene/log.h"

namespace platform {
namespace {
// Ids start at 1 and count up without locking, so channels have to be created, and copied, on one
// thread.
std::uint32_t NextChannelId() {
    static std::uint32_t next = 1;
    return next++;
}
// Has to run before std::clamp, which hands a NaN straight back. Infinity also takes the fallback
// instead of the nearest limit.
float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
}  // namespace

void AudioSource::Describe(Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip_, "the clip to play");
    s.Field("volume", &AudioSource::volume_, "loudness, 0..1");
    s.Field("pitch", &AudioSource::pitch_, "playback speed; 1 is normal");
    s.Field("loop", &AudioSource::loop_, "start over at the end of the clip");
    s.Field("mute", &AudioSource::mute_, "play silently");
    s.Field("playOnAwake", &AudioSource::playOnAwake_, "play whenever enabled on an active object");
    s.Field("bypassEffects", &AudioSource::bypassEffects_, "skip the channel's own effects");
    s.Field("bypassListenerEffects", &AudioSource::bypassListenerEffects_, "skip the listener's effects");
    s.Field("bypassReverbZones", &AudioSource::bypassReverbZones_, "skip reverb zones");
    s.Field("spatialBlend", &AudioSource::spatialBlend_, "0: heard the same everywhere; 1: positioned");
    s.Field("priority", &AudioSource::priority_, "0 (most important) .. 256");
    s.Interface<IVolumeTweenTarget>();
    s.Method("Play", &AudioSource::Play);
    s.Method("Stop", &AudioSource::Stop);
}

AudioSource::AudioSource() : channelId_(NextChannelId()) {}

// The play state and the cached service are left to their member initialisers. A new setting must
// be added to this list, or copies silently lose it.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), volume_(other.volume_), pitch_(other.pitch_), loop_(other.loop_),
      mute_(other.mute_), playOnAwake_(other.playOnAwake_), bypassEffects_(other.bypassEffects_),
      bypassListenerEffects_(other.bypassListenerEffects_), bypassReverbZones_(other.bypassReverbZones_),
      spatialBlend_(other.spatialBlend_), priority_(other.priority_), channelId_(NextChannelId()) {}

// Looked up on first use and then kept; a null result is not remembered as final, so the next call
// asks again.
AudioService* AudioSource::Service() {
    if (service_ == nullptr) service_ = GetWorld().Service<AudioService>();
    return service_;
}

void AudioSource::Awake() {
    // Scene data may hold anything; keep the settings inside their ranges from the start.
    volume_ = std::clamp(Finite(volume_, 1.0f), 0.0f, 1.0f);
    pitch_ = std::clamp(Finite(pitch_, 1.0f), -3.0f, 3.0f);
    spatialBlend_ = std::clamp(Finite(spatialBlend_, 0.0f), 0.0f, 1.0f);
    priority_ = std::clamp(priority_, 0, 256);
}

// Runs on each enabling, so a channel switched off and on starts its clip over. Testing the clip
// here avoids the warning Play would log.
void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Released is sent even for a channel that is not playing, since a backend may keep resources for
// it after a Stop.
void AudioSource::OnDestroy() {
    playing_ = false;
    if (AudioService* service = Service()) service->Released(channelId_);
}

void AudioSource::Play() {
    if (!clip_) {
        Log::WarningOnce("AudioSource.Play", "AudioSource: Play without a clip; set a clip first", &Object());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::WarningOnce("AudioSource.PlayInactive",
                         "AudioSource: cannot play a disabled channel or one on an inactive object", &Object());
        return;
    }
    playing_ = true;
    positionUs_ = 0;
    // Time counts from this moment, so the next advance does not add what passed before Play.
    advancedToUs_ = GetWorld().Time().unscaledUs;
    if (AudioService* service = Service()) service->Started(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    // Cleared before the service is told, so the snapshot reports position 0.
    positionUs_ = 0;
    if (AudioService* service = Service()) service->Stopped(*this);
}

void AudioSource::SetClip(Asset<AudioClip> clip) {
    // Stopping comes first so that the snapshot sent to the backend still names the old clip. The
    // new clip does not start by itself.
    Stop();
    clip_ = std::move(clip);
}

// An idle channel sends nothing; its next Play passes on the current settings in full.
void AudioSource::Changed() {
    if (!playing_) return;
    if (AudioService* service = Service()) service->Changed(*this);
}

void AudioSource::SetVolume(float volume) {
    // A non-finite request keeps the current volume, while 1.5 becomes 1.0 and, if the volume is
    // already 1.0, ends at the next line without a backend call.
    const float clamped = std::clamp(Finite(volume, volume_), 0.0f, 1.0f);
    if (clamped == volume_) return;
    volume_ = clamped;
    Changed();
}

// The position advances once a frame, so a new pitch applies to all the time since the last
// advance, including the part before this call.
void AudioSource::SetPitch(float pitch) {
    const float clamped = std::clamp(Finite(pitch, pitch_), -3.0f, 3.0f);
    if (clamped == pitch_) return;
    pitch_ = clamped;
    Changed();
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    Changed();
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    Changed();
}

void AudioSource::SetSpatialBlend(float blend) {
    const float clamped = std::clamp(Finite(blend, spatialBlend_), 0.0f, 1.0f);
    if (clamped == spatialBlend_) return;
    spatialBlend_ = clamped;
    Changed();
}

// No Changed call is needed, as the snapshot sent to the backend does not carry the priority.
void AudioSource::SetPriority(int priority) { priority_ = std::clamp(priority, 0, 256); }

TweenHandle FadeVolume(Ref<AudioSource> source, float to, TweenDef def) {
    AudioSource* channel = source.Get();
    if (channel == nullptr) return {};
    TweenService* tweens = Tweens(channel->GetWorld());
    if (tweens == nullptr) return {};
    // The tween sees the channel as an IVolumeTweenTarget, whose setter leads to SetVolume, so
    // faded values are clamped and forwarded like direct ones.
    return tweens->FadeVolume(Ref<IVolumeTweenTarget>(source), to, def);
}

void AudioListener::Describe(Schema<AudioListener>&) {}

void AudioListener::OnEnable() {
    if (AudioService* service = GetWorld().Service<AudioService>()) service->ListenerEnabled(*this);
}

void AudioListener::OnDisable() {
    if (AudioService* service = GetWorld().Service<AudioService>()) service->ListenerDisabled(*this);
}

void RegisterAudioComponents(Registry& registry) {
    registry.Add<AudioSource>("AudioSource");
    registry.Add<AudioListener>("AudioListener");
}

}  // namespace platform
