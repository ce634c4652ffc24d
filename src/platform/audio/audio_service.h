#pragma once
// The audio service: advances the channels once a frame and drives the output backend.
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/ref.h"
#include "platform/scene/world.h"

namespace platform {

class Registry;

/// How the audio output is chosen.
enum class AudioOutput {
    Device,     ///< OpenAL on the default device, silent (null) when there is none
    Recording,  ///< a RecordingAudioBackend (tests and headless runs)
    Null,       ///< nothing
};

/// Channels' playing positions, clip ends and the listener, in the late phase (9) of each frame.
class AudioService final : public WorldService {
public:
    AudioService(World& world, AudioOutput output);
    /// With a backend of the caller's choosing.
    AudioService(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioService() override;

    AudioBackend& Backend() { return *backend_; }
    /// The recording backend when one is installed, else nullptr.
    RecordingAudioBackend* Recorder() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }
    /// The listener in use, or an empty Ref.
    Ref<AudioListener> Listener() const;
    /// Number of channels playing now.
    int PlayingCount() const;

    void OnLatePhase() override;
    void OnShutdown() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    AudioChannelState StateOf(const AudioSource& source) const;
    void Started(AudioSource& source);
    void Stopped(AudioSource& source);
    void Changed(AudioSource& source);
    void Released(std::uint32_t channel);
    void ListenerEnabled(AudioListener& listener);
    void ListenerDisabled(AudioListener& listener);

    World* world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> playing_;
    std::vector<Ref<AudioListener>> listeners_;
};

/// Registers AudioSource and AudioListener.
void RegisterAudioComponents(Registry& registry);

}  // namespace platform
