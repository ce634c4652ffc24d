#pragma once
// Audio clips: decoded sound data (WAV or Ogg Vorbis) with its length.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AssetFile;
class ReadContext;

/// A decoded sound: interleaved signed 16-bit samples, mono or stereo. Immutable once made; the
/// asset database owns loaded clips and components point at them.
///
/// A clip loaded from a sound file keeps no samples until something asks for them (the sound
/// device does when it first plays the clip, and lets them go once it holds its own copy): they
/// are decoded from the file again then. A run without a sound device never holds them.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    /// The asset database's loader for clips ("sounds/pop.wav", "music/theme.ogg"); a file that
    /// cannot be decoded is one data issue and no clip.
    static std::unique_ptr<AudioClip> LoadAsset(const AssetFile& file, ReadContext& context);
    /// A clip of silence, for tests and placeholders.
    static std::shared_ptr<AudioClip> Silence(std::string name, double seconds, int sampleRate = 22050);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    /// 1 (mono) or 2 (stereo).
    int Channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    std::int64_t Frames() const;
    /// Length in seconds.
    double Length() const;
    /// Length in microseconds.
    std::int64_t LengthUs() const;
    /// The samples, decoded from the clip's file again when they were let go. Should the file have
    /// changed or gone since the clip was loaded, the clip plays as silence of its length.
    const std::vector<std::int16_t>& Samples() const;
    /// Lets the samples of a clip loaded from a file go (the next Samples() decodes them again);
    /// does nothing for a clip made in memory.
    void ReleaseSamples() const;
    /// False while the samples are let go.
    bool HoldsSamples() const { return !samples_.empty() || frames_ == 0; }
    /// Process-wide identity of this clip, never reused (backends key their buffers on it).
    std::uint64_t Id() const { return id_; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::int64_t frames_;
    // A cache of the decoded file while source_ names one: let go and restored by const calls.
    mutable std::vector<std::int16_t> samples_;
    std::string source_;  // the sound file to decode again; empty for a clip made in memory
    std::uint64_t id_;
};

/// Decodes a RIFF WAVE file (PCM 8 or 16 bit, IEEE float 32 bit; mono or stereo) or an Ogg Vorbis
/// file, told apart by their first bytes. Returns nullptr and sets error on anything else, on a
/// truncated or inconsistent file, or on a sound longer than an hour.
std::shared_ptr<AudioClip> DecodeAudioClip(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string& error);

/// Reads and decodes a sound file; nullptr with error on failure.
std::shared_ptr<AudioClip> LoadAudioClipFile(const std::string& path, std::string& error);

}  // namespace platform
