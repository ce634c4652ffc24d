/*
 * Checks how WAV and Ogg Vorbis data become clips of 16-bit samples, and how bad data is refused.
 * Most tests build a small file in memory with Wav and hand the bytes to DecodeAudioClip; the Ogg
 * tests use a recorded tone, and the last one walks the asset folder. A failed decode gives a null
 * clip and a reason in the error string. A clip made by AudioClip::LoadAsset also knows its file,
 * so it can release its samples and decode them again when asked.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include "platform/data/asset.h"
#include "platform/data/data_issues.h"
#include "platform/data/read_context.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// Builds a RIFF WAVE file around raw sample bytes.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& data,
                              bool withExtraChunk = false) {
    // The sizes and rates in the header are derived from the arguments and nothing is validated,
    // so a test can ask for a header that no decoder should accept, such as a rate of zero.
    std::vector<std::uint8_t> out;
    // WAV numbers are little-endian, lowest byte first: 8000 is 0x1F40 and is written as 40 1F 00
    // 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Copies exactly four characters, leaving out the terminating zero.
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    u32(0);  // readers must not depend on the RIFF size
    tag("WAVE");
    if (withExtraChunk) {
        tag("LIST");
        // The size counts the 3 content bytes but not the padding byte that RIFF adds to reach an
        // even offset. A reader that skipped only 3 bytes would look for the next tag one byte too
        // early.
        u32(3);
        out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size, padded
    }
    tag("fmt ");
    // The length of the fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(16);
    u16(static_cast<std::uint16_t>(format));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    tag("data");
    u32(static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(AudioClipTest, DecodesEachWavSampleFormatToSixteenBitSamples) {
    std::vector<std::uint8_t> floats(8);
    const float values[] = {1.0f, -0.5f};
    std::memcpy(floats.data(), values, 8);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        int channels;
        std::vector<std::int16_t> samples;
    };
    // 8-bit samples are unsigned with silence at 128, so 0 becomes (0 - 128) * 256 = -32768 and
    // 255 becomes 127 * 256 = 32512. A float of 1.0 must stop at 32767, because 32768 does not fit
    // in 16 bits.
    const Case cases[] = {
        {"8-bit mono", Wav(1, 1, 8000, 8, {0, 128, 255}), 1, {-32768, 0, 32512}},
        {"16-bit stereo", Wav(1, 2, 44100, 16, {0x01, 0x00, 0xFF, 0xFF}), 2, {1, -1}},
        {"float mono", Wav(3, 1, 22050, 32, floats), 1, {32767, -16384}},
        {"with other chunks", Wav(1, 1, 8000, 16, {0x10, 0x00}, true), 1, {16}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto clip = DecodeAudioClip(c.file, "pop", error);
        ASSERT_NE(clip, nullptr) << c.name << ": " << error;
        EXPECT_EQ(clip->Channels(), c.channels) << c.name;
        EXPECT_EQ(clip->Samples(), c.samples) << c.name;
        EXPECT_EQ(clip->Name(), "pop");
    }
}

TEST(AudioClipTest, LengthIsFramesOverTheSampleRate) {
    std::string error;
    // 8000 frames of 4 bytes, times 3 / 2, is 48'000 bytes or 12'000 stereo frames, which last 1.5
    // s.
    const auto clip = DecodeAudioClip(Wav(1, 2, 8000, 16, std::vector<std::uint8_t>(8000 * 4 * 3 / 2)), "x", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Frames(), 12000);
    EXPECT_DOUBLE_EQ(clip->Length(), 1.5);
    EXPECT_EQ(clip->LengthUs(), 1'500'000);
    // 0.25 s at 22050 Hz is 5512.5 frames, so the length can only be right to within one frame.
    EXPECT_NEAR(AudioClip::Silence("s", 0.25)->Length(), 0.25, 1.0 / 22050);
}

// A loaded clip holds no samples until asked, decodes them from its file then, and never plays
// what a file changed under it has become: it plays silence of the length it was loaded with.
TEST(AudioClipTest, ALoadedClipDecodesItsFileWhenAskedAndPlaysSilenceWhenTheFileChanged) {
    const std::vector<std::uint8_t> pcm = {0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x40, 0x00};
    const std::vector<std::uint8_t> wav = Wav(1, 1, 8000, 16, pcm);
    // The pairs of bytes in pcm read as little-endian numbers: 0x10 0x00 is 16.
    const std::vector<std::int16_t> decoded = {16, 32, 48, 64};
    enum class Afterwards { Unchanged, Removed, Shortened };
    const struct {
        const char* name;
        Afterwards afterwards;
        std::vector<std::int16_t> played;
    } cases[] = {
        {"the file as it was", Afterwards::Unchanged, decoded},
        {"the file removed", Afterwards::Removed, {0, 0, 0, 0}},
        {"a shorter sound in its place", Afterwards::Shortened, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "audio_clip_reload.wav";
        // The temporary stream closes at the end of the statement, so the whole file is on disk
        // before the clip needs it. Each case writes it afresh, as the one before may have removed
        // or replaced it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        DataIssues issues;
        ReadContext context(issues, "sounds/reload.wav");
        const AssetFile file{"sounds/reload.wav", path.string(), std::string(wav.begin(), wav.end())};
        const std::unique_ptr<AudioClip> clip = AudioClip::LoadAsset(file, context);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_FALSE(clip->HoldsSamples()) << c.name;
        // The frame count is known from loading, although no samples are held yet.
        EXPECT_EQ(clip->Frames(), 4) << c.name;
        EXPECT_EQ(clip->Samples(), decoded) << c.name;
        // Without this the clip could answer the next Samples call from memory and never notice
        // what happened to the file.
        clip->ReleaseSamples();

        std::error_code ec;
        if (c.afterwards == Afterwards::Removed) std::filesystem::remove(path, ec);
        if (c.afterwards == Afterwards::Shortened) {
            // A valid file with one frame instead of four. It decodes without error, so only the
            // comparison with the loaded length can reveal the change.
            const std::vector<std::uint8_t> shorter = Wav(1, 1, 8000, 16, {0x01, 0x00});
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(shorter.data()), static_cast<std::streamsize>(shorter.size()));
        }
        EXPECT_EQ(clip->Samples(), c.played) << c.name;
        // The length stays as loaded, so whoever relied on it earlier still gets 4 frames, silent
        // or not.
        EXPECT_EQ(clip->Frames(), 4) << c.name;
        std::filesystem::remove(path, ec);
    }
    std::string error;
    const auto inMemory = DecodeAudioClip(wav, "memory", error);
    // There is no file to decode from again, so releasing must leave these samples in place.
    inMemory->ReleaseSamples();
    EXPECT_EQ(inMemory->Samples(), decoded) << "a clip with no file keeps its samples";
}

TEST(AudioClipTest, RefusesFilesItCannotReadWithAReason) {
    std::vector<std::uint8_t> truncatedFormat = Wav(1, 1, 8000, 16, {0, 0});
    // 12 bytes of RIFF header and 8 of chunk header remain, so the format chunk is announced but
    // none of its 16 bytes follow.
    truncatedFormat.resize(20);
    std::vector<std::uint8_t> noData = Wav(1, 1, 8000, 16, {});
    // Removes the tag and size of the empty data chunk, 8 bytes, so the file ends after a complete
    // format chunk.
    noData.resize(noData.size() - 8);
    // The cases from 24-bit to zero rate are well-formed containers whose format fields are
    // refused; the others are broken or of another kind.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"riff but not wave", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"truncated format", truncatedFormat},
        {"no data chunk", noData},
        {"24-bit", Wav(1, 1, 8000, 24, {0, 0, 0})},
        {"compressed wav", Wav(2, 1, 8000, 4, {0})},
        {"six channels", Wav(1, 6, 8000, 16, std::vector<std::uint8_t>(12))},
        {"zero rate", Wav(1, 1, 0, 16, {0, 0})},
        {"broken ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DecodeAudioClip(c.bytes, "x", error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(AudioClipTest, ADataChunkLongerThanTheFileIsReadUpToTheEnd) {
    std::vector<std::uint8_t> file = Wav(1, 1, 8000, 16, {1, 0, 2, 0, 3, 0});
    file.resize(file.size() - 2);  // the size field still says 6 bytes
    std::string error;
    const auto clip = DecodeAudioClip(file, "x", error);
    ASSERT_NE(clip, nullptr) << error;
    // Four of the six announced bytes are left, which makes two whole samples.
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{1, 2}));
}

TEST(AudioClipTest, DecodesOggVorbis) {
    // tests/audio/data/tone.ogg: 0.5 s of a 440 Hz left and a 660 Hz right tone at 22050 Hz.
    const std::string path = std::string(DOVREL_ASSETS_DIR) + "/../tests/audio/data/tone.ogg";
    std::string error;
    const auto clip = LoadAudioClipFile(path, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_NEAR(clip->Length(), 0.5, 0.01);
    std::int16_t loudest = 0;
    for (const std::int16_t sample : clip->Samples()) loudest = std::max<std::int16_t>(loudest, sample);
    // A decoder that gave the right length but only silence would pass the checks above; this one
    // needs a real signal.
    EXPECT_GT(loudest, 8000);
}

TEST(AudioClipTest, TruncatedOrDamagedOggFilesNeverCrashTheDecoder) {
    const std::string path = std::string(DOVREL_ASSETS_DIR) + "/../tests/audio/data/tone.ogg";
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened gives an empty vector, and the cuts below would then reach
    // past its end.
    ASSERT_GT(whole.size(), 1000u);
    for (std::size_t cut : {std::size_t{4}, std::size_t{40}, std::size_t{200}, whole.size() / 2, whole.size() - 1}) {
        std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        std::string error;
        const auto clip = DecodeAudioClip(bytes, "cut", error);
        // Both outcomes are allowed: a refusal with a reason, or a clip of what could be decoded,
        // which must not be longer than the whole tone of 0.5 s.
        if (clip == nullptr) {
            EXPECT_FALSE(error.empty()) << cut;
        } else {
            EXPECT_LE(clip->Length(), 0.5 + 0.01) << cut;
        }
    }
    std::vector<std::uint8_t> flipped = whole;
    // Changes every 97th byte from offset 100 on, leaving the start intact so that the damage lies
    // deeper in the file. The result is ignored, since the test only asks that decoding returns.
    for (std::size_t i = 100; i < flipped.size(); i += 97) flipped[i] ^= 0x5A;
    std::string error;
    (void)DecodeAudioClip(flipped, "flipped", error);
}

TEST(AudioClipTest, EveryShippedSoundDecodes) {
    std::error_code ec;
    int found = 0;
    const std::filesystem::path root(DOVREL_ASSETS_DIR);
    // The error code keeps a missing folder from throwing: the loop then does not run, found stays
    // 0 and the test is skipped.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string extension = it->path().extension().string();
        if (extension != ".wav" && extension != ".ogg") continue;
        ++found;
        std::string error;
        const auto clip = LoadAudioClipFile(it->path().string(), error);
        ASSERT_NE(clip, nullptr) << it->path() << ": " << error;
        EXPECT_GT(clip->Length(), 0.0) << it->path();
    }
    if (found == 0) GTEST_SKIP() << "no sounds shipped yet";
}

}  // namespace
}  // namespace platform
