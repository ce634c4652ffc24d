/*
 * Renders sound events sample by sample and mixes them into a Track. Each event function turns its
 * start and length into sample positions, keeps its own phase, noise source, filters or delay line
 * in locals, and adds the shaped result to what the track already holds, so events can overlap
 * without sharing state. A given seed repeats the same noise. Nothing here limits the sum of
 * overlapping events; Normalize rescales a finished signal to a chosen peak.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kEdgeFade = 0.006f;  // seconds of fade at both ends of every event

// Rounds up so that a partial sample still counts: 0.0001 s is 2.205 samples and gives 3. A length
// of zero or less gives 0, so the event loops never run and never divide by that length.
std::size_t SampleCount(float seconds) {
    return seconds <= 0.0f ? 0 : static_cast<std::size_t>(std::ceil(seconds * kSampleRate));
}

std::size_t StartIndex(float seconds) {
    return seconds <= 0.0f ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Exponential glide from `from` to `to` at `progress` 0 ... 1.
float Glide(float from, float to, float progress) {
    // A target of 0 means "hold", which is how unset end values work. From 200 to 800, halfway
    // gives 200 * 4^0.5 = 400, so equal times cover equal musical intervals.
    if (to <= 0.0f || to == from) return from;
    return from * std::pow(to / from, progress);
}

float ClampCutoff(float hz) {
    // The upper limit is 9922.5 Hz, short of half the sample rate, where the tangent in
    // Filter::Process would run off to infinity.
    return std::clamp(hz, 20.0f, 0.45f * kSampleRate);
}

// The level of an event at `t` seconds into it.
float Level(Shape shape, float t, float length, float attack, float decay, float release = 0) {
    // Shape, attack, release and edge fade are multiplied together. With a 0.002 s attack in a 0.2
    // s event, the level at 0.004 s is therefore still held to 0.004 / 0.006 of the curve by the
    // edge fade.
    float level = 1.0f;
    switch (shape) {
        case Shape::Decay:
            if (t > attack && decay > 0.0f) level = std::exp(-(t - attack) / decay);
            break;
        case Shape::Flat:
            break;
        case Shape::Swell: {
            const float arch = std::sin(std::numbers::pi_v<float> * t / length);
            level = arch * arch;
            break;
        }
        case Shape::Endless:
            return 1.0f;
    }
    if (attack > 0.0f && t < attack) level *= t / attack;
    if (release > 0.0f && length - t < release) level *= std::max(0.0f, length - t) / release;
    // Capped at a quarter of the length so that the two fades never meet: a 0.01 s event fades for
    // 0.0025 s at each end.
    const float fade = std::min(kEdgeFade, length * 0.25f);
    if (t < fade) level *= t / fade;
    if (length - t < fade) level *= std::max(0.0f, length - t) / fade;
    return level;
}

}  // namespace

Random::Random(std::uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    Next();
}

std::uint32_t Random::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // When rot is 0 the mask makes the left shift 0 instead of 32, which would be undefined for a
    // 32-bit value.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Unit() {
    return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);
}

float Random::Range(float low, float high) {
    return low + (high - low) * Unit();
}

int Random::Below(int count) {
    return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(count));
}

Track Track::Loop(std::size_t length) {
    Track track;
    track.samples_.assign(length, 0.0f);
    track.loops_ = true;
    return track;
}

void Track::Add(std::size_t index, float value) {
    // A looping track never grows: with 1000 samples, index 1050 lands on 50. The empty check
    // avoids a modulo by zero.
    if (loops_) {
        if (samples_.empty()) return;
        samples_[index % samples_.size()] += value;
        return;
    }
    if (index >= samples_.size()) samples_.resize(index + 1, 0.0f);
    samples_[index] += value;
}

namespace {

// Correction for a jump of height 2 at phase 0 (polynomial band-limited step).
float Blep(float p, float dt) {
    if (dt <= 0.0f) return 0.0f;
    // In the sample after the jump the correction climbs from -1 to 0; in the sample before it,
    // from 0 to 1. At p = 0 a saw of -1 thus becomes 0, the middle of its jump.
    if (p < dt) {
        const float x = p / dt;
        return x + x - x * x - 1.0f;
    }
    if (p > 1.0f - dt) {
        const float x = (p - 1.0f) / dt;
        return x * x + x + x + 1.0f;
    }
    return 0.0f;
}

float Wrap(float p) {
    return p - std::floor(p);
}

}  // namespace

float Oscillate(Wave wave, double phase, double increment) {
    const auto p = static_cast<float>(phase - std::floor(phase));
    const auto dt = static_cast<float>(std::min(increment, 0.5));
    switch (wave) {
        case Wave::Sine:
            return std::sin(static_cast<float>(kTwoPi) * p);
        case Wave::Triangle:
            return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case Wave::Square:
            return (p < 0.5f ? 1.0f : -1.0f) + Blep(p, dt) - Blep(Wrap(p + 0.5f), dt);
        case Wave::Saw:
            return 2.0f * p - 1.0f - Blep(p, dt);
        case Wave::Pulse:
            // This step is 1.33 high instead of 2, hence the factor 0.665. Adding 0.75 moves the
            // falling edge from 0.25 to phase 0, where Blep expects a jump.
            return (p < 0.25f ? 1.0f : -0.33f) + 0.665f * (Blep(p, dt) - Blep(Wrap(p + 0.75f), dt));
    }
    return 0.0f;
}

Filter::Filter(Mode mode, float q) : mode_(mode), k_(1.0f / std::max(q, 0.1f)) {}

float Filter::Process(float input, float hz) {
    // The coefficients are worked out anew for each sample, so the cutoff can sweep while the two
    // integrator states carry on smoothly. Those states also mean that one Filter must serve one
    // signal, fed in order. Here v1 is the band-pass and v2 the low-pass output.
    const float g = std::tan(std::numbers::pi_v<float> * ClampCutoff(hz) / kSampleRate);
    const float a1 = 1.0f / (1.0f + g * (g + k_));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = input - ic2_;
    const float v1 = a1 * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode_) {
        case Mode::Low:
            return v2;
        case Mode::Band:
            return k_ * v1;  // unity gain at the centre, whatever the resonance
        case Mode::High:
            return input - k_ * v1 - v2;
    }
    return 0.0f;
}

void AddTone(Track& track, const Tone& tone) {
    const std::size_t count = SampleCount(tone.length);
    const std::size_t first = StartIndex(tone.start);
    Filter smooth(Filter::Mode::Low, 0.7f);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        float freq = Glide(tone.freq, tone.endFreq, t / tone.length);
        if (tone.vibratoDepth > 0.0f) {
            const float swing = std::sin(static_cast<float>(kTwoPi) * tone.vibratoRate * t);
            freq = Transpose(freq, tone.vibratoDepth * swing);
        }
        // The phase is summed step by step because the frequency moves; computing it as freq * t
        // would make the pitch wrong during glides and vibrato.
        phase += freq / kSampleRate;
        float value = Oscillate(tone.wave, phase, freq / kSampleRate);
        if (tone.cutoff > 0.0f) value = smooth.Process(value, tone.cutoff);
        track.Add(first + i,
                  value * tone.gain *
                      Level(tone.shape, t, tone.length, tone.attack, tone.decay, tone.release));
    }
}

void AddNoise(Track& track, const Noise& noise) {
    const std::size_t count = SampleCount(noise.length);
    const std::size_t first = StartIndex(noise.start);
    Random random(noise.seed);
    Filter filter(noise.mode, noise.q);
    float flutter = 1.0f;
    float flutterTarget = 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        if (noise.grain > 0.0f) {
            // Every 48 samples, about 459 times a second, a new level between 1 - grain and 1 is
            // drawn. The 5% step per sample covers roughly 91% of the distance before the next
            // draw, so the level flutters without jumping.
            if (i % 48 == 0) flutterTarget = 1.0f - noise.grain * random.Unit();
            flutter += (flutterTarget - flutter) * 0.05f;
        }
        const float white = random.Range(-1.0f, 1.0f) * flutter;
        const float hz = Glide(noise.cutoff, noise.endCutoff, t / noise.length);
        const float value = filter.Process(white, hz);
        track.Add(first + i, value * noise.gain *
                                 Level(noise.shape, t, noise.length, noise.attack, noise.decay,
                                       noise.release));
    }
}

void AddBell(Track& track, const Bell& bell) {
    const std::size_t count = SampleCount(bell.length);
    const std::size_t first = StartIndex(bell.start);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // The modulation dies faster than the loudness, which makes the ring mellow: with a decay
        // of 0.3 the index falls by e every 0.18 s.
        const double index = bell.index * std::exp(-t / (bell.decay * 0.6f));
        const double modulator = std::sin(kTwoPi * bell.freq * bell.ratio * t);
        const auto value = static_cast<float>(std::sin(kTwoPi * bell.freq * t + index * modulator));
        track.Add(first + i,
                  value * bell.gain * Level(Shape::Decay, t, bell.length, 0.002f, bell.decay));
    }
}

void AddSyllable(Track& track, const Syllable& syllable) {
    const std::size_t count = SampleCount(syllable.length);
    const std::size_t first = StartIndex(syllable.start);
    Random random(syllable.seed);
    Filter formant1(Filter::Mode::Band, 6.0f);
    Filter formant2(Filter::Mode::Band, 9.0f);
    Filter body(Filter::Mode::Low, 0.7f);
    const float vibratoRate = random.Range(5.0f, 6.5f);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float progress = t / syllable.length;
        const float swing = std::sin(static_cast<float>(kTwoPi) * vibratoRate * t);
        const float pitch = Transpose(Glide(syllable.pitch, syllable.endPitch, progress),
                                      syllable.vibratoDepth * swing);
        phase += pitch / kSampleRate;
        // A falling ramp per cycle is a crude but friendly glottal pulse.
        const float source =
            (1.0f - syllable.breath) * -Oscillate(Wave::Saw, phase, pitch / kSampleRate) +
            syllable.breath * random.Range(-1.0f, 1.0f);
        const float f1 = Glide(syllable.f1, syllable.endF1, progress);
        const float f2 = Glide(syllable.f2, syllable.endF2, progress);
        // The filters run side by side on the same source. The low-pass at twice the pitch
        // restores the fundamental, which the two narrow resonances would mostly remove.
        const float voiced = formant1.Process(source, f1) + 0.6f * formant2.Process(source, f2) +
                             0.25f * body.Process(source, pitch * 2.0f);
        // Fades in over 20 ms and out over 40 ms. Syllables shorter than 0.06 s never reach full
        // level: one of 0.05 s peaks at about 0.83.
        const float edge = std::min({1.0f, t / 0.02f, (syllable.length - t) / 0.04f});
        track.Add(first + i, voiced * syllable.gain * std::max(edge, 0.0f));
    }
}

void AddPluck(Track& track, const Pluck& pluck) {
    const std::size_t count = SampleCount(pluck.length);
    const std::size_t first = StartIndex(pluck.start);
    // The two-point average in the loop delays by half a sample; the rest of the period is a
    // fractional delay read by linear interpolation, so high notes stay in tune.
    const float period = std::max(2.0f, kSampleRate / std::max(pluck.freq, 20.0f) - 0.5f);
    // The two spare cells keep both interpolated reads off the cell being written. At 330 Hz the
    // period is about 66.32 and the size 69, so reading 2.68 cells ahead in the ring equals 66.32
    // samples behind.
    const std::size_t size = static_cast<std::size_t>(std::ceil(period)) + 2;
    Random random(pluck.seed);
    std::vector<float> line(size);
    const float smoothing = 0.15f + 0.8f * std::clamp(pluck.brightness, 0.0f, 1.0f);
    float previous = 0.0f;
    float mean = 0.0f;
    for (float& value : line) {
        previous += (random.Range(-1.0f, 1.0f) - previous) * smoothing;
        value = previous;
        mean += value;
    }
    mean /= static_cast<float>(size);
    // A constant offset passes through the averaging unchanged and would fade only by `sustain`,
    // so it is removed before the string starts ringing.
    for (float& value : line) value -= mean;
    const float back = static_cast<float>(size) - period;  // read position behind the writer
    const auto whole = static_cast<std::size_t>(std::floor(back));
    const float fraction = back - static_cast<float>(whole);
    float last = 0.0f;
    for (std::size_t i = 0, write = 0; i < count; ++i, write = (write + 1) % size) {
        const float t = static_cast<float>(i) / kSampleRate;
        const std::size_t read = (write + whole) % size;
        const float out = line[read] * (1.0f - fraction) + line[(read + 1) % size] * fraction;
        // Averaging neighbouring samples dulls the high partials a little on each pass, as a real
        // string does.
        line[write] = pluck.sustain * 0.5f * (out + last);
        last = out;
        track.Add(first + i, out * pluck.gain * Level(Shape::Flat, t, pluck.length, 0.0f, 0.0f));
    }
}

void Normalize(Signal& signal, float peak) {
    const float largest = Peak(signal);
    if (largest <= 0.0f) return;
    const float scale = peak / largest;
    for (float& sample : signal) sample *= scale;
}

float Peak(const Signal& signal) {
    float largest = 0.0f;
    for (const float sample : signal) largest = std::max(largest, std::abs(sample));
    return largest;
}

float Rms(const Signal& signal) {
    if (signal.empty()) return 0.0f;
    double sum = 0.0;
    for (const float sample : signal) sum += static_cast<double>(sample) * sample;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(signal.size())));
}

float Transpose(float base, float semitones) {
    return base * std::exp2(semitones / 12.0f);
}

}  // namespace soundgen
