/*
 * Renders plucked notes and measures their pitch by searching the spectrum around the wanted
 * frequency, then checks by hand-placed samples that a looping track folds late samples back to
 * its start.
 */
#include "synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

namespace {

using namespace soundgen;

// The frequency near `guess`, to a quarter of a hertz, at which `signal` is strongest.
float StrongestFrequency(const Signal& signal, float guess) {
    // The signal must hold at least kFrom + kWindow = 9000 samples, since the sums read indices
    // 1000 to 8999.
    constexpr std::size_t kFrom = 1000;
    constexpr std::size_t kWindow = 8000;
    constexpr double kTwoPi = 6.283185307179586;
    float strongest = guess;
    double best = -1.0;
    for (float hz = guess * 0.95f; hz < guess * 1.05f; hz += 0.25f) {
        double re = 0.0;
        double im = 0.0;
        for (std::size_t i = 0; i < kWindow; ++i) {
            // A raised cosine fades both ends to zero, so a tone that does not fit a whole number
            // of cycles spreads less into its neighbours.
            const double window = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / kWindow);
            const double angle = kTwoPi * hz * static_cast<double>(i) / kSampleRate;
            re += window * signal[kFrom + i] * std::cos(angle);
            im += window * signal[kFrom + i] * std::sin(angle);
        }
        if (re * re + im * im > best) {
            best = re * re + im * im;
            strongest = hz;
        }
    }
    return strongest;
}

TEST(SynthTest, PluckedNotesSoundAtTheirPitch) {
    for (const float freq : {196.0f, 523.25f, 784.0f, 1318.5f}) {
        Track track;
        AddPluck(track, {.length = 0.6f, .freq = freq, .sustain = 0.999f});
        const float cents = 1200.0f * std::log2(StrongestFrequency(track.Samples(), freq) / freq);
        EXPECT_LT(std::abs(cents), 5.0f) << freq << " Hz";
    }
}

TEST(SynthTest, ALoopingTrackWrapsWhatRunsPastItsEndIntoItsStart) {
    Track loop = Track::Loop(100);
    loop.Add(10, 0.25f);
    loop.Add(130, 0.5f);
    // With a length of 100, 210 lands on 10 and adds to the 0.25 there, giving 0.375.
    loop.Add(210, 0.125f);
    ASSERT_EQ(loop.Samples().size(), 100u);
    EXPECT_FLOAT_EQ(loop.Samples()[10], 0.375f);
    EXPECT_FLOAT_EQ(loop.Samples()[30], 0.5f);
}

}  // namespace
