#pragma once
// Where channels' sound goes: OpenAL in the game, nothing on a machine without a sound card, and
// a recorder in tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.h"

namespace platform {

class AudioClip;
class SceneObject;

/// What a backend needs to know about one channel at a call.
struct AudioChannelState {
    std::uint32_t channel = 0;     ///< the channel's id, unique in the process
    const SceneObject* object = nullptr;  ///< the channel's object (valid during the call only)
    const AudioClip* clip = nullptr;
    float volume = 1.0f;           ///< 0..1
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0.0f;     ///< 0: flat (no position), 1: positioned at worldPosition
    Vec3 worldPosition{0.0f};
    std::int64_t positionUs = 0;   ///< playing position in the clip
    std::int64_t gameUs = 0;       ///< the game clock at the call
};

/// The output device of the audio service. Every call is on the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts the channel's clip from positionUs with the given settings.
    virtual void Play(const AudioChannelState& state) = 0;
    /// Stops the channel (a later Play starts over).
    virtual void Stop(const AudioChannelState& state) = 0;
    /// The channel's volume, pitch, loop, mute or position settings changed while it plays.
    virtual void Update(const AudioChannelState& state) = 0;
    /// The channel reached the end of its clip (not looping) and stopped by itself.
    virtual void Ended(const AudioChannelState& state) { Stop(state); }
    /// The channel is gone for good; free what the backend holds for it.
    virtual void Release(std::uint32_t channel) = 0;
    /// Where the listener is: world position, forward and up (left-handed, Y up).
    virtual void SetListener(Vec3 position, Vec3 forward, Vec3 up) { (void)position, (void)forward, (void)up; }
    /// A positioned channel (spatialBlend > 0) moved; called once a frame while it plays.
    virtual void Move(const AudioChannelState& state) { (void)state; }
};

/// Plays nothing: the fallback when no sound device can be opened.
class NullAudioBackend final : public AudioBackend {
public:
    void Play(const AudioChannelState&) override {}
    void Stop(const AudioChannelState&) override {}
    void Update(const AudioChannelState&) override {}
    void Release(std::uint32_t) override {}
};

/// Records every call, for tests: what played, on which channel and object, with which settings,
/// and when (game microseconds).
class RecordingAudioBackend final : public AudioBackend {
public:
    enum class Kind { Play, Stop, Update, Ended };
    /// One recorded call.
    struct Event {
        Kind kind = Kind::Play;
        std::uint32_t channel = 0;
        std::string objectPath;
        std::string clip;  ///< the clip's name, empty when none
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool mute = false;
        std::int64_t gameUs = 0;
    };

    void Play(const AudioChannelState& state) override { Record(Kind::Play, state); }
    void Stop(const AudioChannelState& state) override { Record(Kind::Stop, state); }
    void Update(const AudioChannelState& state) override { Record(Kind::Update, state); }
    void Ended(const AudioChannelState& state) override { Record(Kind::Ended, state); }
    void Release(std::uint32_t) override {}

    /// At most this many events are kept (a long headless run drops the oldest half when full).
    static constexpr std::size_t kMaxEvents = 65536;
    /// Every call so far, oldest first.
    const std::vector<Event>& Events() const { return events_; }
    /// Only the Play calls, oldest first.
    std::vector<Event> Plays() const;
    void Clear() { events_.clear(); }

private:
    void Record(Kind kind, const AudioChannelState& state);
    std::vector<Event> events_;
};

/// Opens the default OpenAL device; nullptr (and the reason in error) when there is none.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string& error);

}  // namespace platform
