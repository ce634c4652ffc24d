// The ambience recipe: the quiet looping sound of a place under its music. A steady bed of
// overlapping noise grains (arches half a grain apart add up to a constant level, so the loop has
// no seam) with the place's small events scattered over it, clear of the loop point.
#include <algorithm>
#include <cmath>

#include "effect_pieces.h"

namespace soundgen {
namespace {

using Mode = Filter::Mode;

// Events keep this far from both ends, so the loop point carries only the bed.
constexpr float kEdge = 0.2f;

void AddBed(Track& t, float length, Mode mode, float cutoff, float gain, float grain, Random& random) {
    const float step = length / std::max(1.0f, std::round(length / 0.25f));
    for (float s = 0.0f; s < length - step * 0.5f; s += step) {
        AddNoise(t, {.mode = mode,
                     .shape = Shape::Swell,
                     .start = s,
                     .length = 2.0f * step,
                     .cutoff = cutoff * random.Range(0.9f, 1.1f),
                     .q = 0.7f,
                     .grain = grain,
                     .gain = gain,
                     .seed = random.Next()});
    }
}

// A small bird: two to four quick whistles gliding up or down.
void AddChirps(Track& t, float start, Random& random) {
    const int notes = 2 + random.Below(3);
    const float base = random.Range(2600.0f, 4200.0f);
    for (int n = 0; n < notes; ++n) {
        const float at = start + 0.09f * static_cast<float>(n);
        const bool up = random.Unit() < 0.5f;
        AddTone(t, {.start = at,
                    .length = 0.07f,
                    .freq = base * (up ? 0.85f : 1.15f),
                    .endFreq = base * (up ? 1.15f : 0.8f),
                    .attack = 0.006f,
                    .decay = 0.03f,
                    .gain = random.Range(0.25f, 0.4f)});
    }
}

// A car going by in the distance: a band of noise that swells and drops in pitch.
void AddPassingCar(Track& t, float start, float length, Random& random) {
    AddNoise(t, {.mode = Mode::Low,
                 .shape = Shape::Swell,
                 .start = start,
                 .length = length,
                 .cutoff = random.Range(700.0f, 900.0f),
                 .endCutoff = random.Range(300.0f, 400.0f),
                 .q = 0.8f,
                 .grain = 0.1f,
                 .gain = 0.45f,
                 .seed = random.Next()});
}

void Street(Track& t, const Params& p, Random& random) {
    AddBed(t, p.length, Mode::Low, 260.0f, 0.5f, 0.15f, random);
    AddPassingCar(t, kEdge + 0.3f, p.length * 0.4f, random);
    AddPassingCar(t, p.length * 0.55f, p.length * 0.35f, random);
    const int birds = std::max(3, static_cast<int>(p.length * 0.9f));
    for (int i = 0; i < birds; ++i) AddChirps(t, random.Range(kEdge, p.length - kEdge - 0.4f), random);
}

// A clock: tick and tock every half second, on the half-beats so none falls on the loop point.
void AddClock(Track& t, float length, float hz, float gain, Random& random) {
    const int ticks = static_cast<int>(std::round(length / 0.5f));
    for (int i = 0; i < ticks; ++i) {
        const float at = 0.25f + 0.5f * static_cast<float>(i);
        AddTick(t, at, i % 2 == 0 ? hz : hz * 0.75f, gain, random.Next());
    }
}

void Room(Track& t, const Params& p, Random& random) {
    AddBed(t, p.length, Mode::Low, 180.0f, 0.25f, 0.0f, random);
    AddClock(t, p.length, p.pitch, 0.5f, random);
}

// A kettle on a low flame: a simmering rumble, bubbles rising, a faint singing tone, and a clock.
void Kitchen(Track& t, const Params& p, Random& random) {
    AddBed(t, p.length, Mode::Band, 420.0f, 0.45f, 0.35f, random);
    const int bubbles = static_cast<int>(p.length * 9.0f);
    for (int i = 0; i < bubbles; ++i) {
        AddBubble(t, random.Range(kEdge, p.length - kEdge - 0.1f), random.Range(350.0f, 900.0f),
                  0.12f * random.Range(0.5f, 1.0f));
    }
    AddTone(t, {.shape = Shape::Swell,
                .start = p.length * 0.3f,
                .length = p.length * 0.4f,
                .freq = 1760.0f,
                .vibratoRate = 5.0f,
                .vibratoDepth = 0.15f,
                .gain = 0.05f});
    AddClock(t, p.length, p.pitch, 0.3f, random);
}

// A tap dripping into a basin now and then.
void Bathroom(Track& t, const Params& p, Random& random) {
    AddBed(t, p.length, Mode::Low, 220.0f, 0.25f, 0.0f, random);
    const int drips = std::max(2, static_cast<int>(p.length * 1.2f));
    const float gap = (p.length - 2.0f * kEdge) / static_cast<float>(drips);
    for (int i = 0; i < drips; ++i) {
        const float at = kEdge + gap * (static_cast<float>(i) + random.Range(0.1f, 0.6f));
        const float hz = random.Range(900.0f, 1300.0f);
        AddTone(t, {.start = at, .length = 0.09f, .freq = hz, .endFreq = hz * 1.8f, .attack = 0.001f, .decay = 0.03f,
                    .gain = 0.5f});
        AddBell(t, {.start = at + 0.01f, .length = 0.25f, .freq = hz * 2.7f, .ratio = 2.0f, .index = 0.3f,
                    .decay = 0.06f, .gain = 0.06f});
    }
}

}  // namespace

void AddAmbience(Track& track, const Params& params) {
    Random random(params.seed);
    switch (params.style) {
        case 1: Room(track, params, random); break;
        case 2: Kitchen(track, params, random); break;
        case 3: Bathroom(track, params, random); break;
        default: Street(track, params, random); break;
    }
}

}  // namespace soundgen
