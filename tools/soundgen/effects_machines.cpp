// The effect recipes for machines, materials, money and transport.
#include <algorithm>
#include <cmath>

#include "effect_pieces.h"

namespace soundgen {
namespace {

using Mode = Filter::Mode;

// Each press sounds two flat tones together, at p.pitch and p.pitch * p.bend, so bend here is the
// ratio between the pair and not a glide. A count of zero or less still gives one press.
void Dtmf(Track& t, const Params& p) {
    for (int press = 0; press < std::max(p.count, 1); ++press) {
        // Presses start a fixed 0.15 apart whatever p.length is, so a longer p.length makes
        // neighbouring presses overlap.
        const float start = 0.15f * static_cast<float>(press);
        for (const float hz : {p.pitch, p.pitch * p.bend}) {
            AddTone(t, {.shape = Shape::Flat,
                        .start = start,
                        .length = p.length,
                        .freq = hz,
                        .attack = 0.004f,
                        .release = 0.02f,
                        .gain = 0.3f});
        }
    }
}

// The tone glides from p.pitch to p.pitch * p.bend, and the bell sits at 1.5 times the end of that
// glide, so bend moves both. With pitch 800 and bend 1.5 the glide runs from 800 to 1200 and the
// bell rings at 1800.
void Drip(Track& t, const Params& p) {
    AddTone(t, {.length = 0.09f,
                .freq = p.pitch,
                .endFreq = p.pitch * p.bend,
                .attack = 0.001f,
                .decay = 0.03f,
                .gain = 0.8f});
    AddBell(t, {.start = 0.01f,
                .length = 0.2f,
                .freq = p.pitch * p.bend * 1.5f,
                .ratio = 2.0f,
                .index = 0.3f,
                .decay = 0.05f,
                .gain = 0.15f * p.tone});
    // Count acts only as a switch here: any value above 1 adds the same single second drop, a
    // fifth higher in frequency and at half the gain of the first.
    if (p.count > 1) {
        AddTone(t, {.start = 0.13f,
                    .length = 0.07f,
                    .freq = p.pitch * 1.2f,
                    .endFreq = p.pitch * 1.2f * p.bend,
                    .attack = 0.001f,
                    .decay = 0.02f,
                    .gain = 0.4f});
    }
}

void Coin(Track& t, const Params& p) {
    Random random(p.seed);
    // These three values carry from bounce to bounce. The starts come out as 0, 0.16, 0.272,
    // 0.3504 and the gains as 0.6, 0.39, 0.2535. Because the gaps shrink by a constant factor, the
    // starts stay below about 0.533 however large the count is.
    float start = 0.0f;
    float gap = 0.16f;
    float gain = 0.6f;
    for (int bounce = 0; bounce < std::max(p.count, 1); ++bounce) {
        AddTick(t, start, 5000.0f, gain * 0.5f, random.Next());
        // The ratios are not whole multiples of the pitch, which is what makes the stack ring like
        // metal instead of blending into one musical note.
        constexpr float kPartials[] = {1.0f, 1.47f, 2.09f, 2.56f};
        int i = 0;
        for (const float ratio : kPartials) {
            // Decay shortens with both the bounce and the partial. On the second bounce the third
            // partial gets 0.12 * 0.7 / 1.6 = 0.0525, with a gain of 0.39 / 3 = 0.13, so high
            // partials and late bounces die away first.
            AddTone(t, {.start = start,
                        .length = 0.4f,
                        .freq = p.pitch * ratio,
                        .attack = 0.001f,
                        .decay = 0.12f * std::pow(0.7f, static_cast<float>(bounce)) /
                                 (1.0f + 0.3f * static_cast<float>(i)),
                        .gain = gain / (1.0f + static_cast<float>(i))});
            ++i;
        }
        // The start has to advance before the gap shrinks, or the first interval would be 0.112
        // instead of 0.16.
        start += gap;
        gap *= 0.7f;
        gain *= 0.65f;
    }
}

// Here p.length is the duration of the whole siren, shared equally by the steps, so raising the
// count makes the alternation faster without making the sound longer.
void Siren(Track& t, const Params& p) {
    // The lower bound of 1 also protects the division by count below.
    const int count = std::max(p.count, 1);
    const float step = p.length / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const bool high = i % 2 == 1;
        const float from = high ? p.pitch * p.bend : p.pitch;
        // Style 1 glides each step to the other note, so a step ends where the next begins: with
        // pitch 600 and bend 1.5 the steps run 600 to 900, then 900 to 600. Other styles hold each
        // note for its whole step.
        const float to = p.style == 1 ? (high ? p.pitch : p.pitch * p.bend) : from;
        AddTone(t, {.wave = Wave::Triangle,
                    .shape = Shape::Flat,
                    .start = step * static_cast<float>(i),
                    .length = step,
                    .freq = from,
                    .endFreq = to,
                    .attack = 0.01f,
                    .vibratoRate = 6.0f,
                    .vibratoDepth = 0.1f,
                    .cutoff = 2200.0f,
                    .release = 0.02f,
                    .gain = 0.5f});
    }
}

// Three layers share the same length, attack and release and all move by the same bend, so they
// read as one motor changing speed. Give a new layer the same envelope and bend or it will come
// apart from the rest.
void Machine(Track& t, const Params& p) {
    const float release = p.length * 0.25f;
    // The cutoff is tied to the starting pitch, so brightness stays in proportion for low and high
    // motors. At pitch 100, tone 0 gives a cutoff of 300 and tone 1 gives 900.
    AddTone(t, {.wave = Wave::Saw,
                .shape = Shape::Flat,
                .length = p.length,
                .freq = p.pitch,
                .endFreq = p.pitch * p.bend,
                .attack = 0.05f,
                .cutoff = p.pitch * (3.0f + 6.0f * p.tone),
                .release = release,
                .gain = 0.45f});
    AddTone(t, {.shape = Shape::Flat,
                .length = p.length,
                .freq = p.pitch * 2.0f,
                .endFreq = p.pitch * 2.0f * p.bend,
                .attack = 0.05f,
                .release = release,
                .gain = 0.25f});
    AddNoise(t, {.shape = Shape::Flat,
                 .length = p.length,
                 .cutoff = p.pitch * 6.0f,
                 .endCutoff = p.pitch * 6.0f * p.bend,
                 .q = 2.0f,
                 .attack = 0.05f,
                 .grain = 0.3f,
                 .release = release,
                 .gain = 0.2f,
                 .seed = p.seed});
    // The two chime notes start when the motor ends, so style 1 runs 0.25 beyond p.length. They
    // follow the direction of the bend: above 1 they rise from 880 to 1320, otherwise they fall,
    // including when bend is exactly 1.
    if (p.style == 1) {
        const float first = p.bend > 1.0f ? 880.0f : 1320.0f;
        const float second = p.bend > 1.0f ? 1320.0f : 880.0f;
        AddTone(t, {.wave = Wave::Triangle,
                    .start = p.length,
                    .length = 0.1f,
                    .freq = first,
                    .decay = 0.05f,
                    .gain = 0.4f});
        AddTone(t, {.wave = Wave::Triangle,
                    .start = p.length + 0.1f,
                    .length = 0.15f,
                    .freq = second,
                    .decay = 0.07f,
                    .gain = 0.4f});
    }
}

// The layers draw from one generator in turn, so reordering or inserting calls that use it changes
// the sound made by a given seed.
void Metal(Track& t, const Params& p) {
    Random random(p.seed);
    AddNoise(t, {.length = 0.03f,
                 .cutoff = p.pitch * 4.0f,
                 .q = 1.0f,
                 .attack = 0.0005f,
                 .decay = 0.008f,
                 .gain = 0.6f,
                 .seed = random.Next()});
    AddPlate(t, 0.0f, p.pitch, p.length * 0.25f, 0.5f, random);
    // The optional thud draws last, so turning it on leaves the burst and the plate as they are in
    // the other styles.
    if (p.style == 1) AddThud(t, 0.0f, 90.0f, 0.25f, 0.6f, random.Next());
}

// Only the bells follow p.length; the click and the noise swell have fixed timing. The bells wait
// until 0.06, so the mechanism is heard before they ring.
void Register(Track& t, const Params& p) {
    AddTick(t, 0.0f, 3000.0f, 0.5f, p.seed);
    AddNoise(t, {.shape = Shape::Swell,
                 .start = 0.02f,
                 .length = 0.25f,
                 .cutoff = 1500.0f,
                 .q = 0.8f,
                 .grain = 0.8f,
                 .gain = 0.5f,
                 .seed = p.seed + 1});
    AddBell(t, {.start = 0.06f,
                .length = p.length,
                .freq = p.pitch,
                .ratio = 3.01f,
                .index = 1.2f,
                .decay = p.length * 0.35f,
                .gain = 0.45f});
    // This second bell is a fifth above the first and both shorter and faster to decay, so the
    // lower one is left ringing. With a length of 1 the decays are 0.35 and 0.2.
    AddBell(t, {.start = 0.06f,
                .length = p.length * 0.7f,
                .freq = p.pitch * 1.5f,
                .ratio = 2.0f,
                .index = 0.5f,
                .decay = p.length * 0.2f,
                .gain = 0.2f});
}

// All timing is fixed and p.length is not read. The plate is tuned to six times the thud's pitch,
// and the tick comes 0.05 later so that it is heard apart from the impact.
void Slam(Track& t, const Params& p) {
    Random random(p.seed);
    AddThud(t, 0.0f, p.pitch, 0.18f, 0.7f, random.Next());
    AddPlate(t, 0.0f, p.pitch * 6.0f, 0.04f, 0.15f, random);
    AddTick(t, 0.05f, 2200.0f, 0.35f, random.Next());
}

// Pitch is a filter cutoff here, not a note: the low-passed rumble moves from p.pitch to p.pitch *
// p.bend over the slide.
void Slide(Track& t, const Params& p) {
    AddNoise(t, {.mode = Mode::Low,
                 .shape = Shape::Swell,
                 .length = p.length,
                 .cutoff = p.pitch,
                 .endCutoff = p.pitch * p.bend,
                 .q = 1.5f,
                 .grain = 0.8f,
                 .gain = 1.0f,
                 .seed = p.seed});
    // The scrape on top keeps a fixed cutoff, since bend is not applied to it, and its level
    // scales with tone, so tone 0 leaves only the rumble.
    AddNoise(t, {.shape = Shape::Swell,
                 .length = p.length,
                 .cutoff = p.pitch * 3.5f,
                 .q = 2.0f,
                 .grain = 1.0f,
                 .gain = 0.3f * p.tone,
                 .seed = p.seed + 1});
    // The stop lands at nine tenths of the slide, just before the noise ends: at 0.45 for a length
    // of 0.5.
    if (p.style == 1) AddThud(t, p.length * 0.9f, 160.0f, 0.15f, 0.5f, p.seed + 2);
}

void SlideWhistle(Track& t, const Params& p) {
    AddTone(t, {.shape = Shape::Flat,
                .length = p.length,
                .freq = p.pitch,
                .endFreq = p.pitch * p.bend,
                .attack = 0.03f,
                .vibratoRate = 5.0f,
                .vibratoDepth = 0.3f,
                .release = 0.08f,
                .gain = 0.5f});
    // The breath uses the same glide, attack and release as the tone, and a high q to keep it in a
    // narrow band around the note. Change one layer's glide and the breath no longer follows the
    // whistle.
    AddNoise(t, {.shape = Shape::Flat,
                 .length = p.length,
                 .cutoff = p.pitch,
                 .endCutoff = p.pitch * p.bend,
                 .q = 8.0f,
                 .attack = 0.03f,
                 .release = 0.08f,
                 .gain = 0.3f,
                 .seed = p.seed});
}

// Style 1 adds the clicks of a ratchet; style 2 a lazy wobble, as of a long arm swaying.
void Servo(Track& t, const Params& p) {
    // The release is capped at a fifth of the length so that short moves keep most of their body:
    // a length of 0.2 gives 0.04, and from 0.3 upwards it stays at 0.06.
    const float release = std::min(0.06f, p.length * 0.2f);
    // Both tones take this same rate and depth so that they sway together; outside style 2 the
    // zeros leave the pitch steady.
    const float wobbleRate = p.style == 2 ? 4.0f : 0.0f;
    const float wobbleDepth = p.style == 2 ? 1.2f : 0.0f;
    AddTone(t, {.wave = Wave::Square,
                .shape = Shape::Flat,
                .length = p.length,
                .freq = p.pitch,
                .endFreq = p.pitch * p.bend,
                .attack = 0.02f,
                .vibratoRate = wobbleRate,
                .vibratoDepth = wobbleDepth,
                .cutoff = 1000.0f + 1500.0f * p.tone,
                .release = release,
                .gain = 0.3f});
    // The ratio of 2.01 puts this layer slightly off the octave, 402 against 400 for a pitch of
    // 200, which keeps it from fusing with the square wave.
    AddTone(t, {.wave = Wave::Saw,
                .shape = Shape::Flat,
                .length = p.length,
                .freq = p.pitch * 2.01f,
                .endFreq = p.pitch * 2.01f * p.bend,
                .attack = 0.02f,
                .vibratoRate = wobbleRate,
                .vibratoDepth = wobbleDepth,
                .cutoff = 2000.0f,
                .release = release,
                .gain = 0.15f});
    AddNoise(t, {.shape = Shape::Flat,
                 .length = p.length,
                 .cutoff = 3000.0f,
                 .q = 2.0f,
                 .attack = 0.02f,
                 .grain = 0.4f,
                 .release = release,
                 .gain = 0.15f,
                 .seed = p.seed});
    if (p.style == 1) {
        // Clicks come 14 per unit of time and keep 0.03 clear of both ends. A length of 0.3 gives
        // four, at about 0.03, 0.101, 0.173 and 0.244, and a length of 0.06 or less gives none.
        for (float at = 0.03f; at < p.length - 0.03f; at += 1.0f / 14.0f) {
            // The seed offset is the click's time in thousandths, about 30, 101, 172 and so on, so
            // successive clicks get different seeds while the same parameters repeat the same
            // sound.
            AddTick(t, at, 2600.0f, 0.3f, p.seed + static_cast<unsigned>(at * 1000.0f));
        }
    }
    // Every style ends with this click, placed at the moment the motor stops.
    AddTick(t, p.length, 1800.0f, 0.3f, p.seed + 1);
}

// The burst and thud make the impact at time 0, the high-passed noise forms the tail over
// p.length, and the short tones are scattered fragments.
void Crash(Track& t, const Params& p) {
    Random random(p.seed);
    AddNoise(t, {.length = 0.2f,
                 .cutoff = p.pitch,
                 .q = 0.5f,
                 .attack = 0.0005f,
                 .decay = 0.05f,
                 .gain = 0.9f,
                 .seed = random.Next()});
    AddThud(t, 0.0f, 180.0f, 0.15f, 0.4f, random.Next());
    AddNoise(t, {.mode = Mode::High,
                 .length = p.length,
                 .cutoff = 5000.0f,
                 .decay = p.length * 0.25f,
                 .grain = 0.8f,
                 .gain = 0.4f,
                 .seed = random.Next()});
    // Count is not raised to 1 here, so zero or less leaves out the fragments and keeps the rest.
    for (int i = 0; i < p.count; ++i) {
        // Fragments start within the first 60 percent of the length. Each one draws its start,
        // frequency, decay and gain in that order, so an extra draw would change every fragment
        // after it.
        const float start = random.Range(0.0f, p.length * 0.6f);
        AddTone(t, {.start = start,
                    .length = 0.15f,
                    .freq = random.Range(2500.0f, 6000.0f),
                    .attack = 0.0005f,
                    .decay = random.Range(0.02f, 0.06f),
                    .gain = random.Range(0.08f, 0.25f)});
    }
}

// The cutoff falls to a quarter of the pitch, for example from 800 to 200, and bend has no part in
// it. The short tone under it is the same for all parameters.
void Puff(Track& t, const Params& p) {
    AddNoise(t, {.mode = Mode::Low,
                 .length = p.length,
                 .cutoff = p.pitch,
                 .endCutoff = p.pitch * 0.25f,
                 .q = 0.8f,
                 .attack = 0.01f,
                 .decay = p.length * 0.4f,
                 .grain = 0.3f,
                 .gain = 1.0f,
                 .seed = p.seed});
    AddTone(t, {.length = 0.12f,
                .freq = 300.0f,
                .endFreq = 90.0f,
                .attack = 0.002f,
                .decay = 0.04f,
                .gain = 0.4f});
}

void Pour(Track& t, const Params& p) {
    Random random(p.seed);
    AddNoise(t, {.shape = Shape::Flat,
                 .length = p.length,
                 .cutoff = p.pitch,
                 .endCutoff = p.pitch * p.bend,
                 .q = 2.0f,
                 .attack = 0.05f,
                 .grain = 0.5f,
                 .release = 0.15f,
                 .gain = 0.8f,
                 .seed = random.Next()});
    // Ten bubbles per unit of length, rounded down, so 1.25 gives 12. Lengths too short for one
    // bubble skip the loop, which keeps a zero length from reaching the division below and a
    // negative upper bound from reaching the range.
    for (int i = 0; i < static_cast<int>(p.length * 10.0f); ++i) {
        const float start = random.Range(0.0f, p.length - 0.1f);
        const float progress = start / p.length;
        // Bubbles rise in pitch with their place in the pour, as if a vessel were filling: the
        // factor goes from 0.6 at the start through 1.0 halfway towards 1.4, before a random
        // spread of 20 percent either way. They rise even when bend lowers the stream.
        AddBubble(t, start, p.pitch * (0.6f + 0.8f * progress) * random.Range(0.8f, 1.2f), 0.2f);
    }
}

// Two hits at fixed times, 0 and 0.13; p.length is not read. The second is lower and softer,
// falling from 0.8 to 0.6 of the pitch, and the plate sounds together with it.
void Clunk(Track& t, const Params& p) {
    Random random(p.seed);
    AddTone(t, {.length = 0.2f,
                .freq = p.pitch,
                .endFreq = p.pitch * 0.7f,
                .attack = 0.001f,
                .decay = 0.07f,
                .gain = 0.7f});
    AddNoise(t, {.length = 0.08f,
                 .cutoff = p.pitch * 4.0f,
                 .q = 2.0f,
                 .decay = 0.03f,
                 .gain = 0.5f,
                 .seed = random.Next()});
    AddTone(t, {.start = 0.13f,
                .length = 0.15f,
                .freq = p.pitch * 0.8f,
                .endFreq = p.pitch * 0.6f,
                .attack = 0.001f,
                .decay = 0.05f,
                .gain = 0.4f});
    AddPlate(t, 0.13f, p.pitch * 5.0f, 0.05f, 0.12f, random);
}

// Two clicks, the second lower and softer, with a swell between them that ends at 0.072, just
// before the second click at 0.075. Moving either click means moving that swell too. The layers
// use consecutive seeds so that their noise differs.
void Shutter(Track& t, const Params& p) {
    AddTick(t, 0.0f, p.pitch, 0.8f, p.seed);
    AddNoise(t, {.mode = Mode::High,
                 .shape = Shape::Swell,
                 .start = 0.012f,
                 .length = 0.06f,
                 .cutoff = 3000.0f,
                 .gain = 0.5f,
                 .seed = p.seed + 1});
    AddTick(t, 0.075f, p.pitch * 0.8f, 0.6f, p.seed + 2);
    AddNoise(t, {.shape = Shape::Swell,
                 .start = 0.11f,
                 .length = 0.12f,
                 .cutoff = 1200.0f,
                 .q = 1.0f,
                 .grain = 1.0f,
                 .gain = 0.3f,
                 .seed = p.seed + 3});
}

void Printer(Track& t, const Params& p) {
    const int count = std::max(p.count, 1);
    for (int i = 0; i < count; ++i) {
        // Each beep lasts 0.08 of a 0.12 slot, which leaves a silent 0.04 between beeps.
        AddTone(t, {.wave = Wave::Square,
                    .shape = Shape::Flat,
                    .start = 0.12f * static_cast<float>(i),
                    .length = 0.08f,
                    .freq = p.pitch,
                    .attack = 0.005f,
                    .cutoff = 1500.0f,
                    .release = 0.01f,
                    .gain = 0.3f});
    }
    // The duration follows from the number of beeps, not from p.length. Five beeps give 0.6: the
    // paper noise then runs to 0.8, and the final high sweep starts at 0.6 and ends with it.
    const float length = 0.12f * static_cast<float>(count);
    AddNoise(t, {.shape = Shape::Swell,
                 .length = length + 0.2f,
                 .cutoff = 2500.0f,
                 .q = 1.5f,
                 .grain = 0.8f,
                 .gain = 0.4f,
                 .seed = p.seed});
    AddNoise(t, {.mode = Mode::High,
                 .shape = Shape::Swell,
                 .start = length,
                 .length = 0.2f,
                 .cutoff = 2000.0f,
                 .endCutoff = 4000.0f,
                 .gain = 0.4f,
                 .seed = p.seed + 1});
}

void Jingle(Track& t, const Params& p) {
    // Each row is one melody, chosen by style, as offsets from p.pitch. A lower count plays only
    // the first notes of a row.
    constexpr float kPatterns[][4] = {{7, 4, 0, 12}, {0, 4, 7, 12}, {12, 7, 4, 0}};
    // The remainder keeps the row index in bounds for any style, so style 4 plays row 1. Adding a
    // row means changing the 3 as well.
    const auto& pattern = kPatterns[static_cast<std::size_t>(p.style) % 3];
    // The upper limit is the length of a row; a larger count would read past its end.
    const int count = std::clamp(p.count, 1, 4);
    for (int i = 0; i < count; ++i) {
        const float start = 0.28f * static_cast<float>(i);
        const float freq = Transpose(p.pitch, pattern[i]);
        // Bells last 0.9 but start 0.28 apart, so the notes ring over one another and build a
        // chord. Four notes start at up to 0.84 and end by 1.74.
        AddBell(t, {.start = start,
                    .length = 0.9f,
                    .freq = freq,
                    .ratio = 2.0f,
                    .index = 0.8f,
                    .decay = 0.4f,
                    .gain = 0.35f});
        // A soft triangle an octave below each bell gives the note some body.
        AddTone(t, {.wave = Wave::Triangle,
                    .start = start,
                    .length = 0.5f,
                    .freq = freq * 0.5f,
                    .attack = 0.01f,
                    .decay = 0.2f,
                    .cutoff = 1500.0f,
                    .gain = 0.2f});
    }
}

void Train(Track& t, const Params& p) {
    // Bend decides the whole scene: above 1 the train pulls away, and anything else, including
    // exactly 1, is treated as braking.
    const bool leaving = p.bend > 1.0f;
    AddTone(t, {.wave = Wave::Saw,
                .shape = Shape::Swell,
                .length = p.length,
                .freq = p.pitch,
                .endFreq = p.pitch * p.bend,
                .cutoff = 500.0f,
                .gain = 0.5f});
    AddTone(t, {.shape = Shape::Swell,
                .length = p.length,
                .freq = p.pitch * 4.0f,
                .endFreq = p.pitch * 4.0f * p.bend,
                .gain = 0.12f});
    // Wheel clacks speed up when pulling away and slow down when braking.
    float at = 0.1f;
    float gap = leaving ? 0.4f : 0.15f;
    // The margin of 0.1 leaves room for the second click of a pair, 0.06 later, to start before
    // the train sound ends.
    while (at < p.length - 0.1f) {
        // Half a sine over the length makes the clacks fade in and out with the swelling tones:
        // nearly silent at either end and at full level halfway.
        const float arch = std::sin(kPi * at / p.length);
        AddTick(t, at, 900.0f, 0.4f * arch, p.seed + static_cast<unsigned>(at * 1000.0f));
        AddTick(t, at + 0.06f, 700.0f, 0.3f * arch, p.seed + static_cast<unsigned>(at * 999.0f));
        at += gap;
        // Leaving gives gaps of 0.4, 0.34, 0.289 and so on down to 0.12; braking gives 0.15,
        // 0.1725 and so on up to 0.5. The lower limit keeps the pairs from running into each other
        // and guarantees that the loop moves on.
        gap = std::clamp(gap * (leaving ? 0.85f : 1.15f), 0.12f, 0.5f);
    }
    // Only a braking train gets the hiss, which fills the last 30 percent: for a length of 4 it
    // runs from 2.8 to the end.
    if (!leaving) {
        AddNoise(t, {.mode = Mode::High,
                     .shape = Shape::Swell,
                     .start = p.length * 0.7f,
                     .length = p.length * 0.3f,
                     .cutoff = 2500.0f,
                     .gain = 0.5f,
                     .seed = p.seed});
    }
}

}  // namespace

// Runs the one recipe function that matches and returns true; the result says that the recipe
// belongs to this group, not how much was added. For any other recipe it returns false and leaves
// the track untouched.
bool AddMachineEffect(Recipe recipe, Track& track, const Params& params) {
    switch (recipe) {
        case Recipe::Dtmf:
            Dtmf(track, params);
            return true;
        case Recipe::Drip:
            Drip(track, params);
            return true;
        case Recipe::Coin:
            Coin(track, params);
            return true;
        case Recipe::Siren:
            Siren(track, params);
            return true;
        case Recipe::Machine:
            Machine(track, params);
            return true;
        case Recipe::Metal:
            Metal(track, params);
            return true;
        case Recipe::Register:
            Register(track, params);
            return true;
        case Recipe::Slam:
            Slam(track, params);
            return true;
        case Recipe::Slide:
            Slide(track, params);
            return true;
        case Recipe::SlideWhistle:
            SlideWhistle(track, params);
            return true;
        case Recipe::Servo:
            Servo(track, params);
            return true;
        case Recipe::Crash:
            Crash(track, params);
            return true;
        case Recipe::Puff:
            Puff(track, params);
            return true;
        case Recipe::Pour:
            Pour(track, params);
            return true;
        case Recipe::Clunk:
            Clunk(track, params);
            return true;
        case Recipe::Shutter:
            Shutter(track, params);
            return true;
        case Recipe::Printer:
            Printer(track, params);
            return true;
        case Recipe::Jingle:
            Jingle(track, params);
            return true;
        case Recipe::Train:
            Train(track, params);
            return true;
        // Because of this default, a recipe added to the enum without a case here is simply
        // reported as not handled, so a new recipe function needs its own case to be reached.
        default:
            return false;
    }
}

}  // namespace soundgen
