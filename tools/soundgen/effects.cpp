// The effect recipes for taps, the interface, characters, the home and water.
#include <algorithm>
#include <cmath>

#include "effect_pieces.h"

namespace soundgen {

using Mode = Filter::Mode;

// One hz sets both layers: the noise band sits at hz, and a sine an octave below, at half the
// gain, gives it body. At 2600, as in Creak, the sine is at 1300 Hz. Only the noise takes the
// seed.
void AddTick(Track& track, float start, float hz, float gain, std::uint32_t seed) {
    AddNoise(track, {.mode = Mode::Band,
                     .start = start,
                     .length = 0.025f,
                     .cutoff = hz,
                     .q = 4.0f,
                     .attack = 0.0005f,
                     .decay = 0.005f,
                     .gain = gain,
                     .seed = seed});
    AddTone(track, {.wave = Wave::Sine,
                    .start = start,
                    .length = 0.03f,
                    .freq = hz * 0.5f,
                    .attack = 0.0005f,
                    .decay = 0.008f,
                    .gain = gain * 0.5f});
}

// Length stretches only the tone and its decay; the noise burst at the front stays at 0.08 s. With
// length 0.15 the tone's decay is 0.045 s, and with a length under 0.08 the noise outlasts the
// tone.
void AddThud(Track& track, float start, float hz, float length, float gain, std::uint32_t seed) {
    AddTone(track, {.start = start,
                    .length = length,
                    .freq = hz,
                    .endFreq = hz * 0.5f,
                    .attack = 0.002f,
                    .decay = length * 0.3f,
                    .gain = gain});
    AddNoise(track, {.mode = Mode::Low,
                     .start = start,
                     .length = 0.08f,
                     .cutoff = 420.0f,
                     .endCutoff = 150.0f,
                     .q = 0.7f,
                     .decay = 0.02f,
                     .gain = gain * 0.8f,
                     .seed = seed});
}

// Slides up to 1.7 times hz, such as 500 to 850 Hz, in a fixed 0.06 s. It takes no seed, so
// callers vary hz and gain themselves to keep a run of bubbles from sounding alike.
void AddBubble(Track& track, float start, float hz, float gain) {
    AddTone(track, {.start = start,
                    .length = 0.06f,
                    .freq = hz,
                    .endFreq = hz * 1.7f,
                    .attack = 0.003f,
                    .decay = 0.02f,
                    .gain = gain});
}

// Each partial takes two draws from the caller's random, pitch first and then gain, so a call
// moves on the sequence the caller draws from afterwards. Adding or removing a ratio therefore
// changes later sounds as well.
void AddPlate(Track& track, float start, float hz, float ring, float gain, Random& random) {
    constexpr float kRatios[] = {1.0f, 1.59f, 2.14f, 2.3f, 2.65f, 3.16f, 3.9f};
    int i = 0;
    for (const float ratio : kRatios) {
        // Higher partials die sooner: with ring 0.3 the first has a decay of 0.3 s, the third 0.15
        // and the seventh 0.075. The tone's length is tied to it, so high partials are also
        // shorter.
        const float decay = ring / (1.0f + 0.5f * static_cast<float>(i));
        AddTone(track,
                {.start = start,
                 .length = decay * 5.0f,
                 .freq = hz * ratio * random.Range(0.99f, 1.01f),
                 .attack = 0.001f,
                 .decay = decay,
                 .gain = gain * random.Range(0.5f, 1.0f) / (1.0f + 0.6f * static_cast<float>(i))});
        ++i;
    }
}

namespace {

// The slide runs from pitch to pitch * bend, so a bend below 1 falls and one above 1 rises. The
// lengths are fixed; p.length has no effect here.
void Pop(Track& t, const Params& p) {
    AddTone(t, {.length = 0.1f,
                .freq = p.pitch,
                .endFreq = p.pitch * p.bend,
                .attack = 0.001f,
                .decay = 0.035f,
                .gain = 0.8f});
    // The click on top scales with tone; at tone 0 its gain is 0, which leaves the bare slide.
    AddNoise(t, {.length = 0.012f,
                 .cutoff = p.pitch * 4.0f,
                 .q = 1.5f,
                 .decay = 0.003f,
                 .gain = 0.25f * p.tone,
                 .seed = p.seed});
}

void Blip(Track& t, const Params& p) {
    // At least one note, which also keeps the division below from a count of zero.
    const int count = std::max(p.count, 1);
    // Notes share the clip evenly: length 0.3 with 3 notes starts them at 0, 0.1 and 0.2 s, each
    // 0.095 s long, so a small gap separates them.
    const float step = p.length / static_cast<float>(count);
    constexpr Wave kWaves[] = {Wave::Triangle, Wave::Square, Wave::Sine, Wave::Pulse};
    // The unsigned cast keeps the index within 0 to 3 even for a negative style; style 5 wraps
    // round to Square.
    const Wave wave = kWaves[static_cast<std::size_t>(p.style) % 4];
    float freq = p.pitch;
    for (int i = 0; i < count; ++i) {
        // The filter follows the note, from 2 times freq at tone 0 to 8 times at tone 1, so low
        // and high notes keep the same colour.
        AddTone(t, {.wave = wave,
                    .start = step * static_cast<float>(i),
                    .length = step * 0.95f,
                    .freq = freq,
                    .attack = 0.003f,
                    .decay = step * 0.45f,
                    .cutoff = freq * (2.0f + 6.0f * p.tone),
                    .gain = 0.5f});
        // Bend is the ratio from one note to the next here: 400 Hz with bend 1.5 goes on to 600
        // and 900.
        freq *= p.bend;
    }
}

// Takes only pitch and seed from the settings; the length is the one fixed in AddTick.
void Click(Track& t, const Params& p) {
    AddTick(t, 0.0f, p.pitch, 0.8f, p.seed);
}

void TickTock(Track& t, const Params& p) {
    const int count = std::max(p.count, 1);
    const float step = p.length / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // Even beats tick at the full pitch and odd ones tock lower: pitch 2000 gives 2000 and
        // 1400, with the triangle below them at 500 and 350 Hz. An odd count ends on a tick, so
        // repeating the clip would put two ticks in a row.
        const float hz = (i % 2 == 0) ? p.pitch : p.pitch * 0.7f;
        AddTick(t, step * static_cast<float>(i), hz, 0.7f, p.seed + static_cast<unsigned>(i));
        AddTone(t, {.wave = Wave::Triangle,
                    .start = step * static_cast<float>(i),
                    .length = 0.05f,
                    .freq = hz * 0.25f,
                    .decay = 0.012f,
                    .gain = 0.3f});
    }
}

void Thud(Track& t, const Params& p) {
    AddThud(t, 0.0f, p.pitch, p.length, 0.8f, p.seed);
}

void Whoosh(Track& t, const Params& p) {
    AddNoise(t, {.mode = Mode::Band,
                 .shape = Shape::Swell,
                 .length = p.length,
                 .cutoff = p.pitch,
                 .endCutoff = p.pitch * p.bend,
                 .q = 1.2f,
                 .grain = 0.1f,
                 .gain = 1.0f,
                 .seed = p.seed});
    // A lower layer at half the pitch follows the same bend, so both sweep in parallel, and it
    // ends at 80% of the length. Tone sets its level, down to nothing at 0, and seed + 1 gives it
    // noise of its own.
    AddNoise(t, {.mode = Mode::Low,
                 .shape = Shape::Swell,
                 .length = p.length * 0.8f,
                 .cutoff = p.pitch * 0.5f,
                 .endCutoff = p.pitch * 0.5f * p.bend,
                 .q = 0.7f,
                 .gain = 0.4f * p.tone,
                 .seed = p.seed + 1});
}

// Here p.length is the length of one note, not of the whole chime. Notes start 0.16 s apart and
// overlap: 3 notes of 1 s end at 0.32 + 1 = 1.32 s.
void Chime(Track& t, const Params& p) {
    float freq = p.pitch;
    for (int i = 0; i < std::max(p.count, 1); ++i) {
        AddBell(t, {.start = 0.16f * static_cast<float>(i),
                    .length = p.length,
                    .freq = freq,
                    .ratio = 3.5f,
                    .index = 0.6f + 2.0f * p.tone,
                    .decay = p.length * 0.3f,
                    .gain = 0.4f});
        freq *= p.bend;
    }
}

void Sparkle(Track& t, const Params& p) {
    constexpr float kSteps[] = {0, 4, 7, 12, 16, 19, 24, 28};
    // The upper bound is the size of kSteps, so a longer run needs more steps in the table as well
    // as a higher limit.
    const int count = std::clamp(p.count, 1, 8);
    for (int i = 0; i < count; ++i) {
        const float start = 0.075f * static_cast<float>(i);
        const float freq = Transpose(p.pitch, kSteps[i]);
        // The last note rings on, 0.9 s against 0.4, to close the run. With 8 notes it starts at
        // 0.525 s and ends at 1.425, whatever p.length says.
        const bool last = i == count - 1;
        AddBell(t, {.start = start,
                    .length = last ? 0.9f : 0.4f,
                    .freq = freq,
                    .ratio = 2.0f,
                    .index = 0.5f + p.tone,
                    .decay = last ? 0.3f : 0.12f,
                    .gain = 0.35f});
        // A pluck an octave below each bell, at the same start, gives the note a firmer onset.
        AddPluck(t, {.start = start,
                     .length = 0.3f,
                     .freq = freq * 0.5f,
                     .brightness = 0.4f,
                     .sustain = 0.99f,
                     .gain = 0.25f,
                     .seed = p.seed + static_cast<unsigned>(i)});
    }
}

// Like Chime, each note lasts p.length, but they start only 0.09 s apart, so a few notes sound as
// a strum. Four notes of 0.5 s end at 0.27 + 0.5 = 0.77 s.
void PluckNotes(Track& t, const Params& p) {
    float freq = p.pitch;
    const int count = std::max(p.count, 1);
    for (int i = 0; i < count; ++i) {
        AddPluck(t, {.start = 0.09f * static_cast<float>(i),
                     .length = p.length,
                     .freq = freq,
                     .brightness = p.tone,
                     .sustain = 0.994f,
                     .gain = 0.6f,
                     .seed = p.seed + static_cast<unsigned>(i)});
        freq *= p.bend;
    }
}

void Boing(Track& t, const Params& p) {
    // A spring: the pitch swings around its rest note and settles.
    const auto count = static_cast<std::size_t>(p.length * kSampleRate);
    // Counted in cycles and summed sample by sample. Working the phase out as pitch times time
    // would make the wave jump whenever the pitch moves, and double keeps the many small steps
    // from losing precision.
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float s = static_cast<float>(i) / kSampleRate;
        // Starts with a reach of 45% around the rest note and shrinks to about a third of that
        // after 0.35 of the length. Tone speeds the swing up from 9 to 13 times a second.
        const float swing = 0.45f * std::exp(-s / (p.length * 0.35f)) *
                            std::sin(2.0f * kPi * (9.0f + 4.0f * p.tone) * s);
        // The bend applies as a power of the elapsed share, so the rest note glides from pitch to
        // pitch * bend by equal ratios: with bend 0.25 it is at half the pitch midway.
        phase += p.pitch * (1.0f + swing) * std::pow(p.bend, s / p.length) / kSampleRate;
        // Fades in over 4 ms and out over the last 10 ms, since the decay alone leaves the sine
        // well above zero at the end and cutting it there would click.
        const float edge = std::min({1.0f, s / 0.004f, (p.length - s) / 0.01f});
        t.Add(i, 0.7f * Oscillate(Wave::Sine, phase) * std::exp(-s / (p.length * 0.4f)) * edge);
    }
    // A fixed 0.1 s bump at the front marks the moment the spring is struck.
    AddThud(t, 0.0f, p.pitch * 0.6f, 0.1f, 0.3f, p.seed);
}

void Clap(Track& t, const Params& p) {
    // One generator serves the whole clip, so p.seed fixes all its variation. The draws follow
    // code order; inserting one changes each sound after it.
    Random random(p.seed);
    for (int c = 0; c < std::max(p.count, 1); ++c) {
        const float start = 0.14f * static_cast<float>(c) + random.Range(0.0f, 0.015f);
        // Three bursts 8 ms apart, each 15 ms long, run into one another and are heard as many
        // hands rather than as separate clicks.
        for (int burst = 0; burst < 3; ++burst) {
            AddNoise(t, {.start = start + 0.008f * static_cast<float>(burst),
                         .length = 0.015f,
                         .cutoff = p.pitch,
                         .q = 1.5f,
                         .attack = 0.0005f,
                         .decay = 0.004f,
                         .gain = 0.8f,
                         .seed = random.Next()});
        }
        // The tail starts at 0.024 s, where a fourth burst would come, and lasts much longer than
        // the bursts; moving their spacing means moving this too.
        AddNoise(t, {.start = start + 0.024f,
                     .length = 0.12f,
                     .cutoff = p.pitch * 0.9f,
                     .q = 1.2f,
                     .decay = 0.03f,
                     .gain = 0.7f,
                     .seed = random.Next()});
    }
}

void Gulp(Track& t, const Params& p) {
    Random random(p.seed);
    for (int g = 0; g < std::max(p.count, 1); ++g) {
        const float start = 0.3f * static_cast<float>(g);
        // Each gulp shifts its pitch by up to 10% either way so repeats differ, then slides up to
        // 2.3 times that: 200 Hz ends at 460. The noise below shares its start as the wet onset.
        const float hz = p.pitch * random.Range(0.9f, 1.1f);
        AddTone(t, {.start = start,
                    .length = 0.14f,
                    .freq = hz,
                    .endFreq = hz * 2.3f,
                    .attack = 0.01f,
                    .decay = 0.05f,
                    .cutoff = 1500.0f,
                    .gain = 0.7f});
        AddNoise(t, {.mode = Mode::Low,
                     .start = start,
                     .length = 0.06f,
                     .cutoff = 350.0f,
                     .decay = 0.02f,
                     .gain = 0.6f,
                     .seed = random.Next()});
    }
}

void Munch(Track& t, const Params& p) {
    Random random(p.seed);
    for (int b = 0; b < std::max(p.count, 1); ++b) {
        // The jitter is at most 0.03 s and a bite lasts 0.1 s, so with bites 0.22 s apart at least
        // 0.09 s of quiet remains between them. Both layers use this start, or the bite would
        // split in two.
        const float start = 0.22f * static_cast<float>(b) + random.Range(0.0f, 0.03f);
        AddNoise(t, {.start = start,
                     .length = 0.1f,
                     .cutoff = p.pitch * random.Range(0.8f, 1.2f),
                     .q = 0.8f,
                     .decay = 0.03f,
                     .grain = 0.9f,
                     .gain = 0.9f,
                     .seed = random.Next()});
        AddNoise(t, {.mode = Mode::Low,
                     .start = start,
                     .length = 0.06f,
                     .cutoff = 500.0f,
                     .decay = 0.02f,
                     .gain = 0.5f,
                     .seed = random.Next()});
    }
}

void Creak(Track& t, const Params& p) {
    // The latch: a tick at zero, with the creak following 0.03 s later. Its pitch is fixed,
    // whatever p.pitch is.
    AddTick(t, 0.0f, 2600.0f, 0.6f, p.seed);
    AddTone(t, {.wave = Wave::Pulse,
                .shape = Shape::Swell,
                .start = 0.03f,
                .length = p.length,
                .freq = p.pitch,
                .endFreq = p.pitch * p.bend,
                .vibratoRate = 7.0f,
                .vibratoDepth = 0.8f,
                .cutoff = 1400.0f,
                .gain = 0.35f});
    // Style 1 ends with a shut. It starts 0.01 s before the creak stops, and the whole sound then
    // lasts until p.length + 0.14 s.
    if (p.style == 1) AddThud(t, p.length + 0.02f, 150.0f, 0.12f, 0.5f, p.seed + 1);
}

void Hum(Track& t, const Params& p) {
    if (t.Loops()) {
        // Whole cycles per loop and no fades, so the hum runs on through the loop point.
        const auto samples = static_cast<float>(t.Samples().size());
        const auto wholeCycles = [&](float hz) {
            // Rounds to the nearest pitch that fits the loop: 100.3 Hz over 2 s is 200.6 cycles,
            // which becomes 201, or 100.5 Hz. The count comes from the track's real samples, as
            // p.length may not be a whole number of them.
            return std::max(1.0f, std::round(hz * samples / kSampleRate)) * kSampleRate / samples;
        };
        // Two voices slightly apart beat slowly against each other. At 100 Hz in a 2 s loop they
        // round to 200 and 201 cycles, one beat per loop; in a 0.5 s loop both round to 50 and the
        // beating is gone.
        for (const float detune : {1.0f, 1.006f}) {
            AddTone(t, {.wave = Wave::Triangle,
                        .shape = Shape::Endless,
                        .length = p.length,
                        .freq = wholeCycles(p.pitch * detune),
                        .gain = 0.35f});
        }
        AddTone(t, {.shape = Shape::Endless,
                    .length = p.length,
                    .freq = wholeCycles(p.pitch * 2.0f),
                    .gain = 0.15f});
        // Stretches the 0.2 s spacing so a whole number of grains fills the loop: 1.25 s gives 6
        // grains about 0.208 s apart. The last one runs a step past the end, and only wrapped to
        // the start does it complete the level there.
        const float step = p.length / std::max(1.0f, std::round(p.length / 0.2f));
        // Stopping half a step early keeps rounding in the sum from letting in one grain too many
        // at the loop point.
        for (float s = 0.0f; s < p.length - step * 0.5f; s += step) {
            AddNoise(t, {.mode = Mode::Low,
                         .shape = Shape::Swell,
                         .start = s,
                         .length = 2.0f * step,
                         .cutoff = 600.0f,
                         .grain = 0.2f,
                         .gain = 0.3f,
                         .seed = p.seed + static_cast<unsigned>(s * 100.0f)});
        }
        return;
    }
    // Short clips get a shorter fade, so it never takes more than 30% of the length: 1 s fades
    // over 0.3 s, and from about 1.33 s on it stays at 0.4.
    const float release = std::min(0.4f, p.length * 0.3f);
    // The one-shot form need not meet its own start, so the pitches are left unrounded and the
    // attack and release shape the ends.
    for (const float detune : {1.0f, 1.006f}) {
        AddTone(t, {.wave = Wave::Saw,
                    .shape = Shape::Flat,
                    .length = p.length,
                    .freq = p.pitch * detune,
                    .attack = 0.2f,
                    .cutoff = p.pitch * (2.0f + 4.0f * p.tone),
                    .release = release,
                    .gain = 0.35f});
    }
    AddTone(t, {.shape = Shape::Flat,
                .length = p.length,
                .freq = p.pitch * 2.0f,
                .attack = 0.2f,
                .release = release,
                .gain = 0.15f});
    AddNoise(t, {.mode = Mode::Low,
                 .shape = Shape::Flat,
                 .length = p.length,
                 .cutoff = 600.0f,
                 .attack = 0.2f,
                 .grain = 0.2f,
                 .release = release,
                 .gain = 0.3f,
                 .seed = p.seed});
}

void Crackle(Track& t, const Params& p) {
    Random random(p.seed);
    AddNoise(t, {.mode = Mode::Low,
                 .shape = Shape::Swell,
                 .length = p.length,
                 .cutoff = 700.0f,
                 .grain = 0.6f,
                 .gain = 0.5f,
                 .seed = random.Next()});
    // About 22 pops a second, so 2 s gets 44. Below about 0.045 s there are none, which also keeps
    // the range below from turning negative.
    const int pops = static_cast<int>(p.length * 22.0f);
    for (int i = 0; i < pops; ++i) {
        // The last 0.03 s stay free, so both a pop and the low tone that may join it finish inside
        // the clip.
        const float start = random.Range(0.0f, p.length - 0.03f);
        // Pops follow the swell of the bed: full strength in the middle, fading to nothing at both
        // ends.
        const float arch = std::sin(kPi * start / p.length);
        AddNoise(t, {.start = start,
                     .length = 0.02f,
                     .cutoff = random.Range(1500.0f, 5000.0f),
                     .q = 3.0f,
                     .attack = 0.0003f,
                     .decay = 0.004f,
                     .gain = arch * random.Range(0.3f, 1.0f),
                     .seed = random.Next()});
        // About three pops in ten get a low knock as well, so the fire has some heavier snaps
        // among the light ones.
        if (random.Unit() < 0.3f) {
            AddTone(t, {.start = start,
                        .length = 0.03f,
                        .freq = random.Range(150.0f, 300.0f),
                        .attack = 0.0005f,
                        .decay = 0.008f,
                        .gain = arch * 0.3f});
        }
    }
}

void Ring(Track& t, const Params& p) {
    for (int burst = 0; burst < std::max(p.count, 1); ++burst) {
        const float start = 0.5f * static_cast<float>(burst);
        // Eight strikes 0.045 s apart alternate between two pitches 6% apart, like a clapper
        // between two bells. The last starts at 0.315 s and ends at 0.515, just running into the
        // next burst at 0.5.
        for (int strike = 0; strike < 8; ++strike) {
            AddBell(t, {.start = start + 0.045f * static_cast<float>(strike),
                        .length = 0.2f,
                        .freq = (strike % 2 == 0) ? p.pitch : p.pitch * 1.06f,
                        .ratio = 2.76f,
                        .index = 1.2f,
                        .decay = 0.06f,
                        .gain = 0.3f});
        }
    }
}

void Cuckoo(Track& t, const Params& p) {
    for (int call = 0; call < std::max(p.count, 1); ++call) {
        const float start = 0.75f * static_cast<float>(call);
        // Dividing by 1.26 drops the second note by a major third: 630 Hz falls to 500.
        const float notes[] = {p.pitch, p.pitch / 1.26f};
        for (int n = 0; n < 2; ++n) {
            // The second note starts 0.04 s before the first has ended, which ties the two
            // together. A call is over after 0.56 s, leaving 0.19 s of rest before the next.
            const float s = start + 0.26f * static_cast<float>(n);
            AddTone(t, {.start = s,
                        .length = 0.3f,
                        .freq = notes[n],
                        .attack = 0.02f,
                        .decay = 0.2f,
                        .gain = 0.5f});
            AddTone(t, {.start = s,
                        .length = 0.2f,
                        .freq = notes[n] * 2.0f,
                        .attack = 0.02f,
                        .decay = 0.08f,
                        .gain = 0.08f});
            AddNoise(t, {.start = s,
                         .length = 0.05f,
                         .cutoff = notes[n] * 3.0f,
                         .q = 3.0f,
                         .attack = 0.01f,
                         .decay = 0.02f,
                         .gain = 0.1f,
                         .seed = p.seed});
        }
    }
}

void Hiss(Track& t, const Params& p) {
    AddNoise(t, {.mode = Mode::High,
                 .shape = Shape::Swell,
                 .length = p.length,
                 .cutoff = p.pitch,
                 .endCutoff = p.pitch * p.bend,
                 .q = 0.7f,
                 .grain = 0.05f,
                 .gain = 0.8f,
                 .seed = p.seed});
    // A steady layer at 0.4 of the pitch fills in below the sweep. It does not bend, and it stops
    // at 70% of the length, so the end is left to the high noise.
    AddNoise(t, {.shape = Shape::Swell,
                 .length = p.length * 0.7f,
                 .cutoff = p.pitch * 0.4f,
                 .q = 1.0f,
                 .gain = 0.3f,
                 .seed = p.seed + 1});
    // Count is a switch here, not a number of repeats: any value above 0 adds one thud. In a 1 s
    // clip it ends exactly with the clip; in a shorter one it runs past p.length.
    if (p.count > 0) AddThud(t, p.length * 0.85f, 130.0f, 0.15f, 0.6f, p.seed + 2);
}

void Scrub(Track& t, const Params& p) {
    const int count = std::max(p.count, 1);
    // Each stroke takes 90% of its step, so the direction change is heard as a gap: 1 s with 4
    // strokes gives 0.225 s of sound and 0.025 s of quiet. Odd strokes are 1.3 times brighter, as
    // back against forth.
    const float step = p.length / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        AddNoise(t, {.shape = Shape::Swell,
                     .start = step * static_cast<float>(i),
                     .length = step * 0.9f,
                     .cutoff = (i % 2 == 0) ? p.pitch : p.pitch * 1.3f,
                     .q = 1.5f,
                     .grain = 0.6f,
                     .gain = 0.8f,
                     .seed = p.seed + static_cast<unsigned>(i)});
    }
}

void Warble(Track& t, const Params& p) {
    AddTone(t, {.shape = Shape::Swell,
                .length = p.length,
                .freq = p.pitch,
                .endFreq = p.pitch * p.bend,
                .vibratoRate = 9.0f,
                .vibratoDepth = 1.5f,
                .gain = 0.6f});
    // The layer an octave above uses the same bend and vibrato settings, so the two move as one
    // voice. Its level scales with tone, and it ends at 90% of the length.
    AddTone(t, {.wave = Wave::Triangle,
                .shape = Shape::Swell,
                .length = p.length * 0.9f,
                .freq = p.pitch * 2.0f,
                .endFreq = p.pitch * 2.0f * p.bend,
                .vibratoRate = 9.0f,
                .vibratoDepth = 1.5f,
                .cutoff = 3000.0f,
                .gain = 0.15f * p.tone});
    // Style 1 lands with a thud at the moment the upper layer stops; it lasts beyond p.length in
    // clips under 2 s.
    if (p.style == 1) AddThud(t, p.length * 0.9f, 140.0f, 0.2f, 0.6f, p.seed);
}

void Water(Track& t, const Params& p) {
    Random random(p.seed);
    // Style 1 is a single flush that rises and dies away; other styles keep a steady level and can
    // loop. The arches below, which are 0 at the start, would leave a dip at a loop point.
    const bool flush = p.style == 1;
    // Overlapping grains rather than one long noise, so a looping clip wraps without a seam:
    // arches half a grain apart add up to a steady level.
    const float step = p.length / std::max(1.0f, std::round(p.length / 0.15f));
    for (float s = 0.0f; s < p.length - step * 0.5f; s += step) {
        // In a flush the arch drives brightness as well as level: the cutoff factor goes from 0.6
        // at the ends to 1.6 in the middle. The first grain has an arch of 0 and is therefore
        // silent.
        const float arch = flush ? std::sin(kPi * s / p.length) : 1.0f;
        AddNoise(t, {.shape = Shape::Swell,
                     .start = s,
                     .length = 2.0f * step,
                     .cutoff = p.pitch * random.Range(0.7f, 1.3f) * (flush ? 0.6f + arch : 1.0f),
                     .q = 0.8f,
                     .grain = 0.5f,
                     .gain = 0.6f * arch,
                     .seed = random.Next()});
    }
    const int bubbles = static_cast<int>(p.length * 16.0f);
    for (int i = 0; i < bubbles; ++i) {
        // Bubbles may start right up to the end, so a late one runs up to 0.06 s beyond p.length;
        // a looping clip needs that part carried over to its start.
        const float start = random.Range(0.0f, p.length);
        const float arch = flush ? std::sin(kPi * start / p.length) : 1.0f;
        const float hz = random.Range(500.0f, 1500.0f) * (flush ? 0.6f : 1.0f);
        AddBubble(t, start, hz, 0.25f * arch * random.Range(0.4f, 1.0f));
    }
    if (flush) {
        // The last gurgle: five low bubbles that ignore the arch, so they stand out as the water
        // fades. They run from 80% of the length for 0.34 s, which fits inside clips of 1.7 s or
        // more.
        for (int i = 0; i < 5; ++i) {
            AddBubble(t, p.length * 0.8f + 0.07f * static_cast<float>(i),
                      random.Range(200.0f, 400.0f), 0.4f);
        }
    }
}

// Noise and tone both fall while the bubble rises against them. At pitch 200 the noise closes from
// 800 to 200 Hz, the tone drops to 80, and the bubble climbs from 400 to 680 at 40% of the length.
void Squish(Track& t, const Params& p) {
    AddNoise(t, {.mode = Mode::Low,
                 .length = p.length,
                 .cutoff = p.pitch * 4.0f,
                 .endCutoff = p.pitch,
                 .q = 4.0f,
                 .attack = 0.01f,
                 .decay = p.length * 0.35f,
                 .grain = 0.5f,
                 .gain = 0.8f,
                 .seed = p.seed});
    AddTone(t, {.length = p.length * 0.7f,
                .freq = p.pitch,
                .endFreq = p.pitch * 0.4f,
                .attack = 0.01f,
                .decay = p.length * 0.25f,
                .gain = 0.4f});
    AddBubble(t, p.length * 0.4f, p.pitch * 2.0f, 0.25f);
}

void Rattle(Track& t, const Params& p) {
    Random random(p.seed);
    AddNoise(t, {.mode = Mode::High,
                 .shape = Shape::Swell,
                 .length = p.length,
                 .cutoff = 3000.0f,
                 .grain = 0.8f,
                 .gain = 0.25f,
                 .seed = random.Next()});
    // Unlike most repeats here, count has no minimum of 1: at 0 only the noise bed is left.
    for (int i = 0; i < p.count; ++i) {
        // With any grains to place, p.length must be at least 0.03 s or this range is upside down.
        const float start = random.Range(0.0f, p.length - 0.03f);
        const float arch = std::sin(kPi * start / p.length);
        AddNoise(t, {.start = start,
                     .length = 0.015f,
                     .cutoff = random.Range(0.7f, 1.4f) * p.pitch,
                     .q = 6.0f,
                     .attack = 0.0003f,
                     .decay = 0.003f,
                     .gain = arch * random.Range(0.4f, 1.0f),
                     .seed = random.Next()});
    }
}

void Rustle(Track& t, const Params& p) {
    Random random(p.seed);
    const int count = std::max(p.count, 1);
    // Each rustle fills its step completely with a swell, so the quiet between two comes from the
    // swell's ends and not from a gap.
    const float step = p.length / static_cast<float>(count);
    for (int c = 0; c < count; ++c) {
        const float start = step * static_cast<float>(c);
        AddNoise(t, {.mode = Mode::High,
                     .shape = Shape::Swell,
                     .start = start,
                     .length = step,
                     .cutoff = p.pitch,
                     .grain = 0.9f,
                     .gain = 0.6f,
                     .seed = random.Next()});
        // Six crackles fall at random in the first 80% of the step, where 0.012 s of sound still
        // ends before the next rustle if the step is 0.06 s or longer. Their band is fixed and
        // does not follow p.pitch.
        for (int i = 0; i < 6; ++i) {
            AddNoise(t, {.start = start + random.Range(0.0f, step * 0.8f),
                         .length = 0.012f,
                         .cutoff = random.Range(4000.0f, 7000.0f),
                         .q = 2.0f,
                         .attack = 0.0003f,
                         .decay = 0.003f,
                         .gain = random.Range(0.3f, 0.8f),
                         .seed = random.Next()});
        }
    }
    // Style 1 sets the thing down once the rustling is over, so the clip lasts 0.1 s beyond
    // p.length.
    if (p.style == 1) AddThud(t, p.length, 220.0f, 0.1f, 0.5f, p.seed);
}

}  // namespace

// Picks the one function that mixes the recipe into track. The settings change meaning with the
// recipe: style chooses a wave in Blip, a flush in Water and a closing thud in Creak, Warble and
// Rustle, so check the function before reusing a value.
void AddEffect(Recipe recipe, Track& track, const Params& params) {
    switch (recipe) {
        case Recipe::Pop:
            return Pop(track, params);
        case Recipe::Blip:
            return Blip(track, params);
        case Recipe::Click:
            return Click(track, params);
        case Recipe::TickTock:
            return TickTock(track, params);
        case Recipe::Thud:
            return Thud(track, params);
        case Recipe::Whoosh:
            return Whoosh(track, params);
        case Recipe::Chime:
            return Chime(track, params);
        case Recipe::Sparkle:
            return Sparkle(track, params);
        case Recipe::Pluck:
            return PluckNotes(track, params);
        case Recipe::Boing:
            return Boing(track, params);
        case Recipe::Clap:
            return Clap(track, params);
        case Recipe::Gulp:
            return Gulp(track, params);
        case Recipe::Munch:
            return Munch(track, params);
        case Recipe::Creak:
            return Creak(track, params);
        case Recipe::Hum:
            return Hum(track, params);
        case Recipe::Crackle:
            return Crackle(track, params);
        case Recipe::Ring:
            return Ring(track, params);
        case Recipe::Cuckoo:
            return Cuckoo(track, params);
        case Recipe::Hiss:
            return Hiss(track, params);
        case Recipe::Scrub:
            return Scrub(track, params);
        case Recipe::Warble:
            return Warble(track, params);
        case Recipe::Water:
            return Water(track, params);
        case Recipe::Squish:
            return Squish(track, params);
        case Recipe::Rattle:
            return Rattle(track, params);
        case Recipe::Rustle:
            return Rustle(track, params);
        default:
            // A new recipe needs a case above or in AddMachineEffect. Because of this default the
            // compiler gives no warning for a missing one, and the false that AddMachineEffect
            // returns for a recipe it does not know is not passed on.
            AddMachineEffect(recipe, track, params);
            return;
    }
}

}  // namespace soundgen
