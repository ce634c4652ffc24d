/*
 * Renders the whole clip table once and checks the sounds as data: level, silence at the ends,
 * loop continuity, uniqueness and length. Other tests check the table's paths, the WAV encoding
 * and the committed files against fresh renders. Clips() and the cached renders are parallel
 * lists, so index i must mean the same clip in both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "clip_table.h"
#include "recipes.h"
#include "wav.h"

namespace {

using namespace soundgen;

// The RIFF header takes 12 bytes, the format chunk 24 and the data chunk's own header 8; samples
// start right after.
constexpr std::size_t kWavHeader = 44;

// Every clip is rendered once for the whole suite; the renders are the expensive part.
class SoundgenTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The renders are pushed in table order, which is
    // what lets Rendered(i) stand for Clips()[i].
    static void SetUpTestSuite() {
        renders_ = new std::vector<Signal>();
        for (const ClipSpec& clip : Clips()) {
            renders_->push_back(Render(clip.recipe, clip.params, clip.loop));
        }
    }
    static void TearDownTestSuite() {
        delete renders_;
        renders_ = nullptr;
    }
    static const Signal& Rendered(std::size_t index) { return (*renders_)[index]; }

private:
    static inline std::vector<Signal>* renders_ = nullptr;
};

// Lowest byte first: the bytes 0x34 0x12 give 0x1234. The caller must keep at + count within the
// vector, and count at 4 or less.
std::uint32_t ReadLittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

std::vector<std::int16_t> Samples(const std::vector<std::uint8_t>& wav) {
    std::vector<std::int16_t> samples;
    // Looking one byte ahead drops an odd last byte, and data no longer than the header gives an
    // empty list instead of a read past the end. The cast restores the sign: 0x8001 becomes
    // -32767.
    for (std::size_t at = kWavHeader; at + 1 < wav.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(ReadLittleEndian(wav, at, 2)));
    }
    return samples;
}

// Measures a copy of the window, so first + count must not exceed the signal's length.
float LevelOf(const Signal& signal, std::size_t first, std::size_t count) {
    return Rms(Signal(signal.begin() + static_cast<std::ptrdiff_t>(first),
                      signal.begin() + static_cast<std::ptrdiff_t>(first + count)));
}

TEST_F(SoundgenTest, RendersEveryClipIdenticallyEachTime) {
    for (std::size_t i = 0; i < Clips().size(); ++i) {
        const ClipSpec& clip = Clips()[i];
        // Exact equality of floats is intended. State carried over from one render to the next,
        // such as a random source that is not restarted, would show up here.
        EXPECT_EQ(Render(clip.recipe, clip.params, clip.loop), Rendered(i)) << clip.path;
    }
}

TEST_F(SoundgenTest, EveryClipIsClearlyAudibleAndNeverClips) {
    for (std::size_t i = 0; i < Clips().size(); ++i) {
        const Signal& signal = Rendered(i);
        const std::string path(Clips()[i].path);
        ASSERT_FALSE(signal.empty()) << path;
        EXPECT_TRUE(std::all_of(signal.begin(), signal.end(), [](float s) {
            return std::isfinite(s);
        })) << path;
        // The peak has to lie between 0.1 and 0.8 of full scale, which leaves headroom when clips
        // are mixed. The RMS floor also rejects a clip that is a single spike in near silence.
        EXPECT_GE(Peak(signal), 0.1f) << path;
        EXPECT_LE(Peak(signal), 0.8f) << path;
        EXPECT_GE(Rms(signal), 0.03f) << path;
    }
}

TEST_F(SoundgenTest, NoTwoClipsAreTheSame) {
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (std::size_t i = 0; i < Clips().size(); ++i) {
        // Keyed by the encoded bytes, so clips whose differences vanish in 16-bit rounding count
        // as equal. When the key exists, emplace returns the earlier entry, and the message can
        // name it.
        const auto [where, added] = seen.emplace(EncodeWav(Rendered(i)), Clips()[i].path);
        EXPECT_TRUE(added) << Clips()[i].path << " sounds exactly like " << where->second;
    }
}

TEST_F(SoundgenTest, OneShotClipsStartAndEndInSilence) {
    for (std::size_t i = 0; i < Clips().size(); ++i) {
        if (Clips()[i].loop) continue;
        const Signal& signal = Rendered(i);
        EXPECT_LT(std::abs(signal.front()), 0.01f) << Clips()[i].path;
        EXPECT_LT(std::abs(signal.back()), 0.01f) << Clips()[i].path;
    }
}

TEST_F(SoundgenTest, LoopingClipsRunOnThroughTheLoopPoint) {
    for (std::size_t i = 0; i < Clips().size(); ++i) {
        const ClipSpec& clip = Clips()[i];
        if (!clip.loop) continue;
        const Signal& signal = Rendered(i);
        // The jump from the last sample back to the first is no larger than the signal's own
        // steps from one sample to the next.
        std::vector<float> steps;
        for (std::size_t s = 1; s < signal.size(); ++s)
            steps.push_back(std::abs(signal[s] - signal[s - 1]));
        std::sort(steps.begin(), steps.end());
        // The 99.9th percentile, not the maximum, so a few sharp jumps inside the clip cannot
        // excuse a click at the loop point. With 96,000 samples there are 95,999 steps and index
        // 95,903 is taken, leaving 95 larger ones out.
        const float usualStep = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(signal.front() - signal.back()), usualStep) << clip.path;
        // A steady loop keeps its level across the loop point: no fade out and back in.
        if (clip.recipe != Recipe::Song) {
            // A twentieth of a second at each end. The limits 0.67 and 1.5 are roughly reciprocal,
            // so a rise and a drop in level are treated alike.
            const std::size_t window = kSampleRate / 20;
            const float head = LevelOf(signal, 0, window);
            const float tail = LevelOf(signal, signal.size() - window, window);
            EXPECT_GT(head, tail * 0.67f) << clip.path;
            EXPECT_LT(head, tail * 1.5f) << clip.path;
        }
    }
}

TEST_F(SoundgenTest, SongsLastAWholeNumberOfBarsOfFifteenToThirtySeconds) {
    for (std::size_t i = 0; i < Clips().size(); ++i) {
        const ClipSpec& clip = Clips()[i];
        if (clip.recipe != Recipe::Song) continue;
        const std::size_t samples = Rendered(i).size();
        EXPECT_EQ(samples, SongLength(clip.params.count, clip.params.tempo)) << clip.path;
        // The length divides evenly into count * 4 parts, so each part is a whole number of
        // samples and no rounding builds up over the loop.
        EXPECT_EQ(samples % static_cast<std::size_t>(clip.params.count * 4), 0u) << clip.path;
        EXPECT_GE(samples, 15u * kSampleRate) << clip.path;
        EXPECT_LE(samples, 30u * kSampleRate) << clip.path;
    }
}

TEST(SoundgenClipTableTest, NamesEachFileAndSettingOnceWithPlainRelativePaths) {
    std::set<std::string_view> paths;
    std::set<std::string_view> fields;
    for (const ClipSpec& clip : Clips()) {
        EXPECT_TRUE(paths.insert(clip.path).second) << "duplicate file " << clip.path;
        const std::string path(clip.path);
        EXPECT_TRUE(path.ends_with(".wav")) << path;
        EXPECT_NE(path.front(), '/') << path;
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
        // Clips without a field are exempt from the naming rule. For a field called Pop,
        // "ui/Pop.wav" and "Pop.wav" pass, but "ui/BigPop.wav" fails because the slash belongs to
        // the suffix.
        if (clip.field.empty()) continue;
        EXPECT_TRUE(fields.insert(clip.field).second) << "two clips for " << clip.field;
        // A SceneSound clip is named after its setting, so scene data can be written by eye.
        EXPECT_TRUE(path.ends_with("/" + std::string(clip.field) + ".wav") ||
                    path == std::string(clip.field) + ".wav")
            << path;
    }
}

TEST_F(SoundgenTest, ShippedClipsFitTheSizeBudget) {
    std::size_t bytes = 0;
    // Sizes are worked out from the renders, two bytes a sample plus the header, without reading
    // the files.
    for (std::size_t i = 0; i < Clips().size(); ++i) bytes += kWavHeader + 2 * Rendered(i).size();
    // Room for the places' music and ambiences beside every effect, voice and song.
    EXPECT_LT(bytes, 12u * 1024 * 1024);
}

TEST_F(SoundgenTest, CommittedClipsMatchTheirRecipes) {
    // Fails when a recipe was tuned without regenerating: soundgen --out assets/sounds
    for (std::size_t i = 0; i < Clips().size(); ++i) {
        const std::string path =
            std::string(DOVREL_ASSETS_DIR) + "/sounds/" + std::string(Clips()[i].path);
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << "missing " << path;
        const std::vector<std::uint8_t> committed{std::istreambuf_iterator<char>(file), {}};
        // The render goes through the encoder and back, so both sides have had the same rounding
        // and are compared as 16-bit integers.
        const std::vector<std::int16_t> expected = Samples(EncodeWav(Rendered(i)));
        const std::vector<std::int16_t> actual = Samples(committed);
        // Must stop the test on a mismatch, because the loop below indexes expected with actual's
        // length.
        ASSERT_EQ(actual.size(), expected.size()) << path;
        int largestDifference = 0;
        for (std::size_t s = 0; s < actual.size(); ++s) {
            largestDifference = std::max(largestDifference, std::abs(actual[s] - expected[s]));
        }
        // A couple of steps of slack for last-bit differences between maths libraries.
        EXPECT_LE(largestDifference, 2) << path;
    }
}

TEST(SoundgenWavTest, WritesAMono16BitHeaderAndClipsOutOfRangeSamples) {
    const std::vector<std::uint8_t> wav = EncodeWav({0.0f, 0.5f, 1.0f, -1.0f, 2.0f, -3.0f});
    ASSERT_EQ(wav.size(), kWavHeader + 12);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: six samples make a file of 56 bytes, and the
    // field holds 48.
    EXPECT_EQ(ReadLittleEndian(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(ReadLittleEndian(wav, 20, 2), 1u);  // integer PCM
    EXPECT_EQ(ReadLittleEndian(wav, 22, 2), 1u);  // one channel
    EXPECT_EQ(ReadLittleEndian(wav, 24, 4), static_cast<std::uint32_t>(kSampleRate));
    // Bytes per second: one channel of two-byte samples.
    EXPECT_EQ(ReadLittleEndian(wav, 28, 4), static_cast<std::uint32_t>(kSampleRate * 2));
    EXPECT_EQ(ReadLittleEndian(wav, 32, 2), 2u);
    EXPECT_EQ(ReadLittleEndian(wav, 34, 2), 16u);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(ReadLittleEndian(wav, 40, 4), 12u);
    // Full scale is 32767 both ways, so 0.5 gives 16383.5 and rounds to 16384. The inputs 2.0 and
    // -3.0 are limited to full scale instead of wrapping round to the opposite sign.
    EXPECT_EQ(Samples(wav), (std::vector<std::int16_t>{0, 16384, 32767, -32767, 32767, -32767}));
}

}  // namespace
