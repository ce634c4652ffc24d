/*
 * Decodes WAV and Ogg Vorbis data into interleaved 16-bit samples and manages how long those
 * samples stay in memory. DecodeAudioClip picks a decoder from the first bytes, and both decoders
 * accept one or two channels at 1000 to 192000 Hz. A clip loaded as an asset is decoded once to
 * check it and learn its length, then drops its samples and remembers its file. Samples decodes
 * that file again when they are asked for, so the file has to stay unchanged while the program
 * runs.
 */
#include "platform/audio/audio_clip.h"

#include "platform/data/asset.h"
#include "platform/data/read_context.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/scene/log.h"
// Debian's libstb carries the decoder; the header must not compile a second copy of it.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform {
namespace {

// The limit counts frames, 691,200,000 of them, not time: at 48000 Hz it allows four hours.
constexpr std::int64_t kMaxFrames = 3600LL * 192000;  // an hour at the highest rate we accept

// Ids start at 1 and are not reused. The counter is a plain integer, so clips must not be created
// on several threads at once.
std::uint64_t NextClipId() {
    static std::uint64_t next = 1;
    return next++;
}

// Builds the little-endian value byte by byte, which works for any alignment and host byte order:
// 44 AC 00 00 in hex gives 44100.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int16_t FloatToSample(float value) {
    // NaN would pass through clamp, and lround has no defined result for it, so non-finite values
    // become silence.
    if (!std::isfinite(value)) return 0;
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    // The scale is symmetric: -1 gives -32767, never -32768, and 0.5 gives 16384 after rounding.
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

// Expects the caller to have matched "RIFF" already. It walks the chunks first and validates
// afterwards, so unknown chunks are skipped and a repeated format or data chunk overrides the
// earlier one.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + offset;
        const std::uint32_t size = ReadU32(chunk + 4);
        const std::size_t available = bytes.size() - offset - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the chunk body, so a smaller or cut-off
            // chunk would mean reading past it.
            if (size < 16 || size > available) {
                error = "the format chunk is truncated";
                return nullptr;
            }
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            bits = ReadU16(chunk + 22);
            // The sub-format's first two bytes sit at body offset 24, hence the need for at least
            // 26 bytes.
            if (format == 0xFFFE && size >= 26) format = ReadU16(chunk + 32);  // extensible: sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min<std::size_t>(size, available);  // tolerate a short last chunk
        }
        // A chunk that claims more than is left must be the last; stepping over it would put
        // offset beyond the data.
        if (size > available) break;
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        offset += 8 + size + (size & 1u);
    }
    if (format == 0) {
        error = "no format chunk";
        return nullptr;
    }
    if (data == nullptr) {
        error = "no data chunk";
        return nullptr;
    }
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
        error = "unsupported channel count or sample rate";
        return nullptr;
    }
    const bool pcm8 = format == 1 && bits == 8;
    const bool pcm16 = format == 1 && bits == 16;
    const bool float32 = format == 3 && bits == 32;
    if (!pcm8 && !pcm16 && !float32) {
        error = "unsupported sample format (8/16-bit PCM or 32-bit float only)";
        return nullptr;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames.
    const std::size_t frames = dataSize / frameBytes;
    if (static_cast<std::int64_t>(frames) > kMaxFrames) {
        error = "the sound is too long";
        return nullptr;
    }
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (pcm8) {
            // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
        } else if (pcm16) {
            samples[i] = static_cast<std::int16_t>(ReadU16(data + i * 2));
        } else {
            const std::uint32_t raw = ReadU32(data + i * 4);
            float value = 0.0f;
            // Copying the bits reinterprets them as a float without breaking the aliasing rules.
            std::memcpy(&value, &raw, sizeof value);
            samples[i] = FloatToSample(value);
        }
    }
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(samples));
}

std::shared_ptr<AudioClip> DecodeVorbis(std::span<const std::uint8_t> bytes, std::string name,
                                        std::string& error) {
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "the file is too large";
        return nullptr;
    }
    int vorbisError = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &vorbisError, nullptr);
    if (vorbis == nullptr) {
        error = "not a readable Ogg Vorbis file (error " + std::to_string(vorbisError) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = info.channels;
    if (channels < 1 || channels > 2 || info.sample_rate < 1000 || info.sample_rate > 192000) {
        // The decoder handle has no owner object, so each way out after opening must close it.
        stb_vorbis_close(vorbis);
        error = "unsupported channel count or sample rate";
        return nullptr;
    }
    // Decode in blocks rather than trusting the stream's declared length.
    std::vector<std::int16_t> samples;
    std::int16_t block[4096];
    for (;;) {
        // The last argument counts shorts, not frames, and the result counts frames per channel: a
        // full stereo block is 2048 frames.
        const int frames = stb_vorbis_get_samples_short_interleaved(vorbis, channels, block, 4096);
        if (frames <= 0) break;
        samples.insert(samples.end(), block, block + frames * channels);
        // Testing inside the loop bounds memory use, as the total can pass the limit by one block
        // at most.
        if (static_cast<std::int64_t>(samples.size()) / channels > kMaxFrames) {
            stb_vorbis_close(vorbis);
            error = "the sound is too long";
            return nullptr;
        }
    }
    stb_vorbis_close(vorbis);
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(info.sample_rate), channels,
                                       std::move(samples));
}

}  // namespace

// Members initialise in their declaration order, whatever this list says: frames_ needs channels_
// set before it, and samples not yet moved away. The clamps keep later divisions by rate and
// channel count away from zero.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(std::max(sampleRate, 1)),
      channels_(std::clamp(channels, 1, 2)),
      frames_(static_cast<std::int64_t>(samples.size()) / channels_),
      samples_(std::move(samples)),
      id_(NextClipId()) {}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    // An empty vector means "released" only if the clip has frames and a source; otherwise it is
    // returned as it is, which avoids a pointless reload of an empty clip.
    if (!samples_.empty() || frames_ == 0 || source_.empty()) return samples_;
    std::string error;
    const std::shared_ptr<AudioClip> again = LoadAudioClipFile(source_, error);
    // Rate, channels and frames must match because the length has already been reported to others.
    // The contents themselves are not compared.
    if (again && again->sampleRate_ == sampleRate_ && again->channels_ == channels_ && again->frames_ == frames_) {
        samples_ = std::move(again->samples_);
    } else {
        Log::WarningOnce("audio.reload." + source_, "The sound file " + source_ + " changed or went away while the game ran; the clip \"" + name_ +
                     "\" plays as silence. Keep the assets folder as it was while the game runs.");
        // Silence of the full length keeps the sample count consistent with frames_, and being
        // non-empty it prevents another reload attempt on the next call.
        samples_.assign(static_cast<std::size_t>(frames_ * channels_), 0);
    }
    return samples_;
}

void AudioClip::ReleaseSamples() const {
    // Without a source the samples could not be brought back, so they stay. Otherwise, pointers
    // into the sample data are invalid after this call.
    if (source_.empty()) return;
    samples_.clear();
    samples_.shrink_to_fit();
}

std::unique_ptr<AudioClip> AudioClip::LoadAsset(const AssetFile& file, ReadContext& context) {
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept. "sfx/door.open.ogg" becomes
    // "door.open", as just the last extension is cut.
    std::string name = file.path.substr(file.path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    std::shared_ptr<AudioClip> clip = DecodeAudioClip({bytes, file.bytes.size()}, std::move(name), error);
    if (!clip) {
        context.Issue("cannot read the sound: " + error, "no clip");
        return nullptr;
    }
    auto loaded = std::make_unique<AudioClip>(std::move(*clip));
    // The decode above checked the file; its samples wait in the file until a sound device asks.
    std::error_code ec;
    // An absolute path keeps the reload working if the current directory changes. If there is no
    // path or it cannot be resolved, the clip keeps its samples in memory.
    const std::filesystem::path source = file.fullPath.empty() ? std::filesystem::path() : std::filesystem::absolute(file.fullPath, ec);
    if (!source.empty() && !ec) {
        loaded->source_ = source.string();
        // Must follow the assignment of source_, as ReleaseSamples does nothing without it.
        loaded->ReleaseSamples();
    }
    return loaded;
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds, int sampleRate) {
    // Adding 0.5 rounds to the nearest frame: 0.5 seconds at 11025 Hz gives 5513. Negative lengths
    // give an empty clip.
    const auto frames = static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate + 0.5);
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::vector<std::int16_t>(frames, 0));
}

std::int64_t AudioClip::Frames() const { return frames_; }

double AudioClip::Length() const { return static_cast<double>(Frames()) / sampleRate_; }

// Multiplying first keeps the precision, and the decoders' frame limit keeps the product well
// within 64 bits. The result is cut, not rounded: one frame at 44100 Hz is 22.
std::int64_t AudioClip::LengthUs() const { return Frames() * 1'000'000 / sampleRate_; }

// The content decides, not the file extension. On failure the result is null and error holds the
// reason.
std::shared_ptr<AudioClip> DecodeAudioClip(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string& error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        return DecodeWav(bytes, std::move(name), error);
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        return DecodeVorbis(bytes, std::move(name), error);
    }
    error = "not a WAV or Ogg Vorbis file";
    return nullptr;
}

// Serves the reload in Samples as well. It does not set source_ on the clip it returns; LoadAsset
// does that for the clips whose samples may be released.
std::shared_ptr<AudioClip> LoadAudioClipFile(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    return DecodeAudioClip(bytes, std::move(name), error);
}

}  // namespace platform
