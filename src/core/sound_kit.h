#pragma once
// The application's audio channels: music, effects and voices, with the player's two switches.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/time/callback.h"

namespace KestrovaKit {

/// The kind of channel a clip is played on.
enum class SoundKitChannel : std::int32_t {
    MUSIC_CHANNEL = 0,
    SFX_CHANNEL = 1,
    VOICE_CHANNEL = 2,
};

/// Owns the listener and a fixed set of channels on its own object and hands out a free one for
/// every clip. Reached through GameManager::soundKit; lives for the whole run.
class SoundKit final : public platform::Component {
public:
    static void Describe(platform::Schema<SoundKit>& s);

    /// Adds the listener (renaming the object "AudioListener") and the 2 music, 4 effects and 1
    /// voice channels.
    void Awake() override;

    /// Plays clip on a free channel of the kind (the first one when all are busy); returns it.
    /// An empty Ref when the kind has no channel.
    platform::Ref<platform::AudioSource> PlayClip(const platform::Asset<platform::AudioClip>& soundClip,
                                                  SoundKitChannel soundChannel = SoundKitChannel::SFX_CHANNEL);
    /// Plays clip on source with pitch 1, volume 1 and no loop; returns source.
    platform::Ref<platform::AudioSource> PlayClip(const platform::Asset<platform::AudioClip>& soundClip,
                                                  platform::Ref<platform::AudioSource> source);
    /// Flips the effects switch, which mutes effects and voice channels, and notifies.
    void ToggleSoundPreference();
    /// Flips the music switch, which mutes music channels, and notifies.
    void ToggleMusicPreference();
    bool GetSoundPreference() const { return actualSoundPreference_; }
    bool GetMusicPreference() const { return actualMusicPreference_; }
    /// A new channel on the kit's object for a caller that keeps it; the switches never touch it.
    platform::Ref<platform::AudioSource> CreateEmptyChannel();

    const platform::Ref<platform::AudioListener>& audioListener() const { return audioListener_; }
    const std::vector<platform::Ref<platform::AudioSource>>& musicChannels() const { return musicChannels_; }
    const std::vector<platform::Ref<platform::AudioSource>>& sfxChannels() const { return sfxChannels_; }
    const std::vector<platform::Ref<platform::AudioSource>>& voiceChannels() const { return voiceChannels_; }

    static constexpr int kMusicChannels = 2;
    static constexpr int kSfxChannels = 4;
    static constexpr int kVoiceChannels = 1;

    /// Logs preference changes with their listeners.
    bool debugSoundKit = false;
    /// Invoked with the new music switch after every toggle.
    platform::CallbackList<bool> onMusicPreferenceChanged;
    /// Invoked with the new effects switch after every toggle.
    platform::CallbackList<bool> onSoundPreferenceChanged;

private:
    platform::Ref<platform::AudioSource> FreeChannel(SoundKitChannel kind) const;
    void ApplySwitches();
    void Notify(platform::CallbackList<bool>& list, bool value, const char* eventName);

    platform::Ref<platform::AudioListener> audioListener_;
    std::vector<platform::Ref<platform::AudioSource>> musicChannels_;
    std::vector<platform::Ref<platform::AudioSource>> sfxChannels_;
    std::vector<platform::Ref<platform::AudioSource>> voiceChannels_;
    bool actualSoundPreference_ = true;
    bool actualMusicPreference_ = true;
};

}  // namespace KestrovaKit

namespace platform {
template <>
struct EnumNames<KestrovaKit::SoundKitChannel> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> values{
        {{"MUSIC_CHANNEL", 0}, {"SFX_CHANNEL", 1}, {"VOICE_CHANNEL", 2}}};
};
}  // namespace platform
