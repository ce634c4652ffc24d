// Building blocks of the sound generator: a seeded random source, a mixing track and the
// few sound events every recipe is made of (tones, filtered noise, bells, voiced syllables).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

/// Sample rate of every generated clip, in Hz.
inline constexpr int kSampleRate = 22050;

/// A mono signal at kSampleRate; samples are nominally within -1 ... 1.
using Signal = std::vector<float>;

/// A small deterministic random source (PCG32); the same seed always gives the same sequence.
class Random {
public:
    /// Starts the sequence of `seed`.
    explicit Random(std::uint32_t seed);
    /// The next raw 32-bit value.
    std::uint32_t Next();
    /// Uniform in 0 ... 1.
    float Unit();
    /// Uniform in `low` ... `high`.
    float Range(float low, float high);
    /// Uniform integer in 0 ... count-1; 0 when count is 0.
    int Below(int count);

private:
    std::uint64_t state_;
};

/// Where sound events are mixed. A looping track has a fixed length and wraps every event's
/// tail into its head, so the last sample leads seamlessly into the first; a one-shot track
/// grows to hold whatever is added.
class Track {
public:
    /// A one-shot track, empty until something is added.
    Track() = default;
    /// A looping track of exactly `length` samples.
    static Track Loop(std::size_t length);

    /// Adds `value` at sample `index` (wrapped on a looping track).
    void Add(std::size_t index, float value);
    /// True for a looping track.
    bool Loops() const { return loops_; }
    /// The mixed samples.
    const Signal& Samples() const { return samples_; }
    /// Moves the mixed samples out of the track.
    Signal Take() { return std::move(samples_); }

private:
    Signal samples_;
    bool loops_ = false;
};

/// Oscillator shapes; the edgy ones are rounded off by the tone's filter.
enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, Pulse };

/// The oscillator's value at `phase` (in cycles; only the fractional part counts). With the
/// phase `increment` per sample, the jumps of the edgy shapes are smoothed against aliasing.
float Oscillate(Wave wave, double phase, double increment = 0.0);

/// How an event's loudness moves between its attack and its end.
enum class Shape : std::uint8_t {
    Decay,    ///< falls exponentially with the time constant `decay`
    Flat,     ///< holds until the end
    Swell,    ///< rises and falls as one smooth arch over the whole length
    Endless,  ///< no fades at all: a tone that fills a looping track exactly, end to start
};

/// Resonant state-variable filter (topology-preserving form; stable for any cutoff below Nyquist).
class Filter {
public:
    /// Response taken from the filter.
    enum class Mode : std::uint8_t { Low, Band, High };
    /// A filter of the given mode and resonance (q 0.5 is gentle, 5 is sharp).
    Filter(Mode mode, float q);
    /// Filters one sample with cutoff `hz`.
    float Process(float input, float hz);

private:
    Mode mode_;
    float k_;
    float ic1_ = 0.0f;
    float ic2_ = 0.0f;
};

/// A pitched note.
struct Tone {
    Wave wave = Wave::Sine;
    Shape shape = Shape::Decay;
    float start = 0.0f;         ///< seconds from the start of the track
    float length = 0.2f;        ///< seconds
    float freq = 440.0f;        ///< Hz at the start
    float endFreq = 0.0f;       ///< Hz at the end (exponential glide); 0 keeps `freq`
    float attack = 0.004f;      ///< seconds to full loudness
    float decay = 0.1f;         ///< seconds for the level to fall by e (Shape::Decay)
    float vibratoRate = 0.0f;   ///< Hz
    float vibratoDepth = 0.0f;  ///< semitones
    float cutoff = 0.0f;        ///< Hz of a gentle low-pass; 0 leaves the wave as it is
    float release = 0.0f;       ///< seconds of fade before the end
    float gain = 0.5f;          ///< peak level
};

/// Filtered white noise.
struct Noise {
    Filter::Mode mode = Filter::Mode::Band;
    Shape shape = Shape::Decay;
    float start = 0.0f;      ///< seconds
    float length = 0.2f;     ///< seconds
    float cutoff = 1000.0f;  ///< Hz at the start
    float endCutoff = 0.0f;  ///< Hz at the end (exponential sweep); 0 keeps `cutoff`
    float q = 1.0f;          ///< filter resonance
    float attack = 0.002f;   ///< seconds
    float decay = 0.05f;     ///< seconds (Shape::Decay)
    float grain = 0.0f;      ///< 0 smooth ... 1 crackly (random level flutter)
    float release = 0.0f;    ///< seconds of fade before the end
    float gain = 0.5f;       ///< peak level, before filtering
    std::uint32_t seed = 1;
};

/// A two-operator FM bell: bright at the strike, mellowing as it rings.
struct Bell {
    float start = 0.0f;   ///< seconds
    float length = 1.0f;  ///< seconds until silent
    float freq = 880.0f;  ///< Hz of the carrier
    float ratio = 3.5f;   ///< modulator frequency / carrier frequency
    float index = 2.0f;   ///< modulation depth at the strike
    float decay = 0.3f;   ///< seconds for the level to fall by e
    float gain = 0.4f;    ///< peak level
};

/// One voiced syllable: a buzzing source shaped by two vowel resonances that may glide.
struct Syllable {
    float start = 0.0f;         ///< seconds
    float length = 0.15f;       ///< seconds
    float pitch = 220.0f;       ///< Hz of the voice at the start
    float endPitch = 0.0f;      ///< Hz at the end; 0 keeps `pitch`
    float f1 = 700.0f;          ///< first resonance at the start, Hz
    float f2 = 1200.0f;         ///< second resonance at the start, Hz
    float endF1 = 0.0f;         ///< first resonance at the end; 0 keeps `f1`
    float endF2 = 0.0f;         ///< second resonance at the end; 0 keeps `f2`
    float breath = 0.05f;       ///< share of breathy noise, 0 ... 1
    float vibratoDepth = 0.2f;  ///< semitones
    float gain = 0.5f;          ///< peak level
    std::uint32_t seed = 1;
};

/// A plucked string (Karplus-Strong): a burst of noise ringing in a tuned delay line.
struct Pluck {
    float start = 0.0f;       ///< seconds
    float length = 0.6f;      ///< seconds until silent
    float freq = 330.0f;      ///< Hz
    float brightness = 0.5f;  ///< 0 muted ... 1 twangy
    float sustain = 0.996f;   ///< feedback per pass, below 1; higher rings longer
    float gain = 0.5f;        ///< peak level
    std::uint32_t seed = 1;
};

/// Mixes one event into `track`. Every event fades in and out over a few milliseconds, so
/// nothing starts or stops with a click.
void AddTone(Track& track, const Tone& tone);
void AddNoise(Track& track, const Noise& noise);
void AddBell(Track& track, const Bell& bell);
void AddSyllable(Track& track, const Syllable& syllable);
void AddPluck(Track& track, const Pluck& pluck);

/// Scales `signal` so that its largest magnitude is `peak`; a silent signal stays silent.
void Normalize(Signal& signal, float peak);

/// Largest magnitude of `signal`.
float Peak(const Signal& signal);
/// Root-mean-square level of `signal`; 0 for an empty one.
float Rms(const Signal& signal);

/// Frequency of the note `semitones` away from `base`.
float Transpose(float base, float semitones);

}  // namespace soundgen
