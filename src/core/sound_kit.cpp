/*
 * Plays clips through a fixed pool of sources on one object and mutes that pool by two player
 * switches. Awake fills the three channel lists; PlayClip by kind then picks a source through
 * FreeChannel and passes it to the overload that sets it up and starts it. A toggle flips its
 * flag, applies both flags to the pool and only then notifies, so a listener already finds the
 * channels muted or audible.
 */
#include "core/sound_kit.h"

#include <string>

#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace KestrovaKit {

void SoundKit::Describe(platform::Schema<SoundKit>& s) {
    s.Field("debugSoundKit", &SoundKit::debugSoundKit, "log preference changes with their listeners");
    s.Method("ToggleSoundPreference", &SoundKit::ToggleSoundPreference);
    s.Method("ToggleMusicPreference", &SoundKit::ToggleMusicPreference);
}

void SoundKit::Awake() {
    audioListener_ = Object().AddComponent<platform::AudioListener>();
    Object().SetName("AudioListener");
    for (int i = 0; i < kMusicChannels; ++i) musicChannels_.push_back(CreateEmptyChannel());
    for (int i = 0; i < kSfxChannels; ++i) sfxChannels_.push_back(CreateEmptyChannel());
    for (int i = 0; i < kVoiceChannels; ++i) voiceChannels_.push_back(CreateEmptyChannel());
}

// Adds the source but puts it in no list; Awake does that for the pool. A source made for another
// caller is therefore never handed out by FreeChannel.
platform::Ref<platform::AudioSource> SoundKit::CreateEmptyChannel() {
    platform::Ref<platform::AudioSource> channel = Object().AddComponent<platform::AudioSource>();
    if (platform::AudioSource* source = channel.Get()) {
        source->SetBypassEffects(true);
        source->SetBypassListenerEffects(true);
        source->SetBypassReverbZones(true);
        source->SetPlayOnAwake(false);
    }
    return channel;
}

// Takes the first idle channel in list order: with the first two of the four effects channels
// playing, the third is returned. Destroyed channels are skipped, and a kind other than voice or
// music uses the effects list.
platform::Ref<platform::AudioSource> SoundKit::FreeChannel(SoundKitChannel kind) const {
    const auto& channels = kind == SoundKitChannel::VOICE_CHANNEL   ? voiceChannels_
                           : kind == SoundKitChannel::MUSIC_CHANNEL ? musicChannels_
                                                                    : sfxChannels_;
    for (const auto& channel : channels) {
        if (channel && !channel->IsPlaying()) return channel;
    }
    // Every channel busy: the first one is cut off by the new clip.
    return channels.empty() ? platform::Ref<platform::AudioSource>() : channels.front();
}

platform::Ref<platform::AudioSource> SoundKit::PlayClip(const platform::Asset<platform::AudioClip>& soundClip,
                                                        SoundKitChannel soundChannel) {
    return PlayClip(soundClip, FreeChannel(soundChannel));
}

platform::Ref<platform::AudioSource> SoundKit::PlayClip(const platform::Asset<platform::AudioClip>& soundClip,
                                                        platform::Ref<platform::AudioSource> source) {
    platform::AudioSource* channel = source.Get();
    // An empty or destroyed source plays nothing and comes back as it was passed, so the result
    // must be checked before use.
    if (channel == nullptr) return source;
    // Pitch, loop and volume are reset on every play, so a caller's earlier changes never carry over.
    channel->SetPitch(1.0f);
    channel->SetClip(soundClip);
    channel->SetLoop(false);
    channel->SetVolume(1.0f);
    channel->Play();
    return source;
}

// Sets mute from the current flags. PlayClip resets volume but leaves mute alone, so a clip
// started on a pooled channel while its switch is off stays silent until the switch is flipped
// back.
void SoundKit::ApplySwitches() {
    for (const auto& channel : musicChannels_) {
        if (channel) channel->SetMute(!actualMusicPreference_);
    }
    for (const auto* list : {&sfxChannels_, &voiceChannels_}) {
        for (const auto& channel : *list) {
            if (channel) channel->SetMute(!actualSoundPreference_);
        }
    }
}

void SoundKit::ToggleSoundPreference() {
    actualSoundPreference_ = !actualSoundPreference_;
    ApplySwitches();
    Notify(onSoundPreferenceChanged, actualSoundPreference_, "Sound");
}

void SoundKit::ToggleMusicPreference() {
    actualMusicPreference_ = !actualMusicPreference_;
    ApplySwitches();
    Notify(onMusicPreferenceChanged, actualMusicPreference_, "Music");
}

// With no listeners nothing is logged, even when debugSoundKit is set. The callbacks run before
// the text is built, so the log names the owners that are in the list after they have run.
void SoundKit::Notify(platform::CallbackList<bool>& list, bool value, const char* eventName) {
    if (list.Empty()) return;
    list.Invoke(value);
    if (!debugSoundKit) return;
    std::string text = std::string("<color=green>") + eventName + " Preference Event: Now is " +
                       (value ? "True" : "False") + "</color>\nList of Delegates Listening:\n";
    list.ForEachOwner([&text](const platform::Ref<platform::Tracked>& owner) {
        text += " ---> " + platform::DescribeOwner(owner) + "\n";
    });
    text += "End of Delegates List";
    platform::Log::Info(text, &Object());
}

}  // namespace KestrovaKit
