// The OpenAL Soft backend: one AL source per channel, one AL buffer per clip.
#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"

namespace platform {
namespace {

// OpenAL is right-handed; the engine is left-handed with +Z forward, so Z flips.
void ToAl(Vec3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // The point (1, 2, 3) becomes (1, 2, -3), and the engine's forward (0, 0, 1) becomes (0, 0,
    // -1), the way an OpenAL listener faces by default.
    out[2] = -v.z;
}

// Owns the device and the context, which must already be current when it is constructed. Sources
// are made on a channel's first Play and kept until Release; Stop, Update and Move ignore a
// channel that has none.
class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    // The order matters: a buffer cannot be deleted while a source holds it, a context should not
    // be current when destroyed, and a device cannot close while it still has contexts.
    ~OpenAlBackend() override {
        for (auto& [channel, source] : sources_) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void Play(const AudioChannelState& state) override {
        const ALuint source = SourceFor(state.channel);
        const ALuint buffer = BufferFor(state.clip);
        // Both helpers return 0 on failure.
        if (source == 0 || buffer == 0) return;
        // OpenAL refuses a new AL_BUFFER on a source that is playing, so a restart has to stop it
        // first.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(source, state);
        // Microseconds to seconds: 2500000 gives 2.5. The offset refers to the attached buffer, so
        // it is set after AL_BUFFER.
        alSourcef(source, AL_SEC_OFFSET, static_cast<float>(state.positionUs) * 1e-6f);
        alSourcePlay(source);
    }

    void Stop(const AudioChannelState& state) override {
        const auto it = sources_.find(state.channel);
        if (it != sources_.end()) alSourceStop(it->second);
    }

    // Leaves the playing offset alone, so a change of volume or pitch does not make the sound
    // jump.
    void Update(const AudioChannelState& state) override {
        const auto it = sources_.find(state.channel);
        if (it != sources_.end()) Apply(it->second, state);
    }

    void Move(const AudioChannelState& state) override {
        const auto it = sources_.find(state.channel);
        if (it == sources_.end()) return;
        float position[3];
        ToAl(state.worldPosition, position);
        alSourcefv(it->second, AL_POSITION, position);
    }

    void Release(std::uint32_t channel) override {
        const auto it = sources_.find(channel);
        if (it == sources_.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        // Erased last, because the delete call above reads the source name through the iterator.
        sources_.erase(it);
    }

    void SetListener(Vec3 position, Vec3 forward, Vec3 up) override {
        float at[3], upAl[3], orientation[6];
        ToAl(position, at);
        alListenerfv(AL_POSITION, at);
        ToAl(forward, orientation);
        ToAl(up, upAl);
        // OpenAL takes the orientation as six floats, forward then up, so the flipped up vector
        // fills the second half.
        orientation[3] = upAl[0];
        orientation[4] = upAl[1];
        orientation[5] = upAl[2];
        alListenerfv(AL_ORIENTATION, orientation);
    }

private:
    void Apply(ALuint source, const AudioChannelState& state) {
        // Muting only drops the gain; the source runs on, and unmuting is heard from wherever the
        // clip has got to.
        alSourcef(source, AL_GAIN, state.mute ? 0.0f : state.volume);
        // AL_PITCH must be positive, so 0 and negative pitches are sent as 0.01.
        alSourcef(source, AL_PITCH, state.pitch > 0.01f ? state.pitch : 0.01f);
        alSourcei(source, AL_LOOPING, state.loop ? AL_TRUE : AL_FALSE);
        // The blend acts as a switch here: 0.3 is positioned just as fully as 1.
        const bool flat = state.spatialBlend <= 0.0f;
        // A relative source at the origin sits on the listener and moves with it, so distance and
        // direction have no effect.
        alSourcei(source, AL_SOURCE_RELATIVE, flat ? AL_TRUE : AL_FALSE);
        float position[3] = {0.0f, 0.0f, 0.0f};
        if (!flat) ToAl(state.worldPosition, position);
        alSourcefv(source, AL_POSITION, position);
    }

    ALuint SourceFor(std::uint32_t channel) {
        const auto it = sources_.find(channel);
        if (it != sources_.end()) return it->second;
        ALuint source = 0;
        // OpenAL holds an error until it is read; clearing an old one keeps it from being blamed
        // on the call below.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        sources_[channel] = source;
        return source;
    }

    ALuint BufferFor(const AudioClip* clip) {
        if (clip == nullptr || clip->Samples().empty()) return 0;
        // Keyed by Id and not by address, since a buffer can outlive its clip and a later clip
        // might reuse the address.
        const auto it = buffers_.find(clip->Id());
        if (it != buffers_.end()) return it->second;
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer, format, clip->Samples().data(),
                     static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)), clip->SampleRate());
        // A failed upload is not entered in the map, so the next Play of the clip tries again.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        clip->ReleaseSamples();  // OpenAL keeps its own copy for as long as the buffer lives
        // Buffers live until shutdown: clips are few and shared, and a buffer cannot be deleted
        // while any source still holds it.
        buffers_[clip->Id()] = buffer;
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<std::uint32_t, ALuint> sources_;
    std::unordered_map<std::uint64_t, ALuint> buffers_;
};

}  // namespace

// On failure error is set and whatever was opened is closed again, context before device; on
// success the backend takes over both.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        error = "OpenAL found no output device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "OpenAL could not make a context";
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace platform
