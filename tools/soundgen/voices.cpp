// The voice recipes: wordless babble shaped by vowel resonances, and the animals' calls.
// `tone` scales every resonance, so one recipe speaks for a big adult (1.0) up to a baby (~1.5).
#include <algorithm>
#include <cmath>

#include "recipe_parts.h"

namespace soundgen {
namespace {

// The two resonances, in Hz, that colour a syllable. Recipes multiply both by `tone`: at 1.5, kA
// becomes 1095 and 1635 Hz.
struct Vowel {
    float f1;
    float f2;
};

// Resonances of a grown-up voice; smaller speakers scale them up.
constexpr Vowel kA{730.0f, 1090.0f};
constexpr Vowel kE{530.0f, 1840.0f};
constexpr Vowel kI{270.0f, 2290.0f};
constexpr Vowel kO{570.0f, 840.0f};
constexpr Vowel kU{300.0f, 870.0f};
constexpr Vowel kM{250.0f, 1000.0f};  // lips closed: a hum
// VoiceCheer picks from this list with Below(5), so that number must follow the list's size: too
// large reads past the end, too small leaves vowels unused. The hum kM is left out.
constexpr Vowel kVowels[] = {kA, kE, kI, kO, kU};

// A short consonant-like burst before a syllable ("b", "t", "s" in spirit).
void AddOnset(Track& track, float start, float scale, Random& random) {
    // One draw in three gives no burst. Kind 1 is a short, lower pop and kind 2 a longer, higher
    // hiss. The seed is drawn only when a burst sounds, so the kind also shifts the caller's later
    // random values.
    const int kind = random.Below(3);
    if (kind == 0) return;
    // Begins 15 ms ahead of the syllable and so runs into it, but never before the start of the
    // track.
    AddNoise(track, {.start = std::max(0.0f, start - 0.015f),
                     .length = kind == 1 ? 0.02f : 0.05f,
                     .cutoff = (kind == 1 ? 2500.0f : 4500.0f) * scale,
                     .q = 1.5f,
                     .attack = 0.001f,
                     .decay = kind == 1 ? 0.005f : 0.02f,
                     .gain = 0.25f,
                     .seed = random.Next()});
}

// Strings `count` syllables together, at least one, and ends on a longer one that rises to an open
// kA. The base pitch moves geometrically towards pitch * bend: with pitch 300, bend 1.5 and three
// syllables it is 300, 367 and 450 Hz, before a random shift of -2 to 3 semitones. Style 1 swaps
// the random vowels for kA to kE and drops the consonants.
void VoiceCheer(Track& t, const Params& p) {
    Random random(p.seed);
    const bool baby = p.style == 1;
    const int count = std::max(p.count, 1);
    float at = 0.02f;
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        // A single syllable counts as the end of the phrase, which also avoids dividing by zero.
        const float progress =
            count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        const float length = last ? 0.26f : random.Range(0.09f, 0.15f);
        const float pitch =
            Transpose(p.pitch * std::pow(p.bend, progress), random.Range(-2.0f, 3.0f));
        // The conditions decide how many values are drawn, so the same seed gives the two styles
        // different timing and pitch from the second syllable on.
        const Vowel from = baby ? kA : kVowels[random.Below(5)];
        const Vowel to = last ? kA : (baby ? kE : kVowels[random.Below(5)]);
        if (!baby) AddOnset(t, at, p.tone, random);
        // Braced initialisers are evaluated in order, so the end pitch is drawn before the seed.
        // Moving a draw changes the sound that a given seed makes.
        AddSyllable(t, {.start = at,
                        .length = length,
                        .pitch = pitch,
                        .endPitch = pitch * (last ? 1.35f : random.Range(0.9f, 1.15f)),
                        .f1 = from.f1 * p.tone,
                        .f2 = from.f2 * p.tone,
                        .endF1 = to.f1 * p.tone,
                        .endF2 = to.f2 * p.tone,
                        .breath = 0.06f,
                        .vibratoDepth = 0.3f,
                        .gain = 0.6f,
                        .seed = random.Next()});
        at += length + random.Range(0.02f, 0.05f);
    }
}

// A puff of breath leads into two hums at fixed times, 0.03 to 0.20 s and 0.26 to 0.58 s; `length`
// and `count` play no part. With pitch 200 and bend 1.3 the first falls from 200 to 184 Hz and the
// second climbs from 176 to 260 Hz while opening from kM to kU.
void VoiceDubious(Track& t, const Params& p) {
    Random random(p.seed);
    AddNoise(t, {.mode = Filter::Mode::Band,
                 .length = 0.06f,
                 .cutoff = 1500.0f * p.tone,
                 .q = 0.8f,
                 .attack = 0.01f,
                 .decay = 0.03f,
                 .gain = 0.12f,
                 .seed = random.Next()});
    // With no end resonances given, Glide holds kM throughout, so the mouth stays closed.
    AddSyllable(t, {.start = 0.03f,
                    .length = 0.17f,
                    .pitch = p.pitch,
                    .endPitch = p.pitch * 0.92f,
                    .f1 = kM.f1 * p.tone,
                    .f2 = kM.f2 * p.tone,
                    .breath = 0.1f,
                    .vibratoDepth = 0.1f,
                    .gain = 0.6f,
                    .seed = random.Next()});
    // The second "hm" dips, then rises: a question.
    AddSyllable(t, {.start = 0.26f,
                    .length = 0.32f,
                    .pitch = p.pitch * 0.88f,
                    .endPitch = p.pitch * p.bend,
                    .f1 = kM.f1 * p.tone,
                    .f2 = kM.f2 * p.tone,
                    .endF1 = kU.f1 * p.tone,
                    .endF2 = kU.f2 * p.tone,
                    .breath = 0.1f,
                    .vibratoDepth = 0.15f,
                    .gain = 0.6f,
                    .seed = random.Next()});
}

// The puff of breath lasts until 0.08 s and overlaps the voice, which enters at 0.04 s and so ends
// at length + 0.04 s. Gliding from kO to kA sounds like a mouth opening.
void VoiceAah(Track& t, const Params& p) {
    Random random(p.seed);
    AddNoise(t, {.length = 0.08f,
                 .cutoff = 1200.0f * p.tone,
                 .q = 0.7f,
                 .attack = 0.02f,
                 .decay = 0.04f,
                 .gain = 0.15f,
                 .seed = random.Next()});
    AddSyllable(t, {.start = 0.04f,
                    .length = p.length,
                    .pitch = p.pitch,
                    .endPitch = p.pitch * p.bend,
                    .f1 = kO.f1 * p.tone,
                    .f2 = kO.f2 * p.tone,
                    .endF1 = kA.f1 * p.tone,
                    .endF2 = kA.f2 * p.tone,
                    .breath = 0.08f,
                    .vibratoDepth = 0.35f,
                    .gain = 0.6f,
                    .seed = random.Next()});
}

// Two syllables form one call: the first opens from kI to kA as the pitch rises, the second closes
// from kA to kU. With a length of 0.6 they run from 0 to 0.27 s and from 0.24 to 0.60 s, so the
// fades overlap and no gap is heard.
void Meow(Track& t, const Params& p) {
    Random random(p.seed);
    const float scale = p.tone;
    AddSyllable(t, {.length = p.length * 0.45f,
                    .pitch = p.pitch,
                    .endPitch = p.pitch * 1.3f,
                    .f1 = kI.f1 * scale,
                    .f2 = kI.f2 * scale,
                    .endF1 = kA.f1 * scale,
                    .endF2 = kA.f2 * scale,
                    .breath = 0.12f,
                    .vibratoDepth = 0.3f,
                    .gain = 0.6f,
                    .seed = random.Next()});
    // Pitch and vowel must start where the first syllable ends, or the join becomes audible.
    // `bend` is relative to the base pitch, not to the peak at 1.3 times that pitch.
    AddSyllable(t, {.start = p.length * 0.4f,
                    .length = p.length * 0.6f,
                    .pitch = p.pitch * 1.3f,
                    .endPitch = p.pitch * p.bend,
                    .f1 = kA.f1 * scale,
                    .f2 = kA.f2 * scale,
                    .endF1 = kU.f1 * scale,
                    .endF2 = kU.f2 * scale,
                    .breath = 0.12f,
                    .vibratoDepth = 0.4f,
                    .gain = 0.6f,
                    .seed = random.Next()});
}

// Barks start every 0.22 s whatever their length, so a longer `length` makes them overlap. Each
// pairs a brief noise burst with a breathy syllable whose resonances fall, like a mouth snapping
// shut.
void Woof(Track& t, const Params& p) {
    Random random(p.seed);
    for (int bark = 0; bark < std::max(p.count, 1); ++bark) {
        const float start = 0.22f * static_cast<float>(bark);
        AddNoise(t, {.start = start,
                     .length = 0.05f,
                     .cutoff = 900.0f * p.tone,
                     .q = 1.0f,
                     .attack = 0.002f,
                     .decay = 0.02f,
                     .gain = 0.5f,
                     .seed = random.Next()});
        AddSyllable(t, {.start = start,
                        .length = p.length,
                        .pitch = p.pitch,
                        .endPitch = p.pitch * p.bend,
                        .f1 = 650.0f * p.tone,
                        .f2 = 1150.0f * p.tone,
                        .endF1 = 400.0f * p.tone,
                        .endF2 = 900.0f * p.tone,
                        .breath = 0.35f,
                        .vibratoDepth = 0.0f,
                        .gain = 0.7f,
                        .seed = random.Next()});
    }
}

// Grunts start every 0.24 s and vary from 0.85 to 1.1 times `length`, so they stay apart only
// while `length` is below about 0.218 s. The first resonance falls while the second, given no end
// value, holds.
void Oink(Track& t, const Params& p) {
    Random random(p.seed);
    for (int grunt = 0; grunt < std::max(p.count, 1); ++grunt) {
        const float start = 0.24f * static_cast<float>(grunt);
        const float length = p.length * random.Range(0.85f, 1.1f);
        AddSyllable(t, {.start = start,
                        .length = length,
                        .pitch = p.pitch,
                        .endPitch = p.pitch * p.bend,
                        .f1 = 420.0f * p.tone,
                        .f2 = 1100.0f * p.tone,
                        .endF1 = 320.0f * p.tone,
                        .breath = 0.3f,
                        .vibratoDepth = 0.6f,
                        .gain = 0.6f,
                        .seed = random.Next()});
        // The snort: a fluttering nasal rasp under the grunt.
        AddNoise(t, {.shape = Shape::Swell,
                     .start = start,
                     .length = length,
                     .cutoff = 700.0f * p.tone,
                     .q = 2.0f,
                     .grain = 1.0f,
                     .gain = 0.5f,
                     .seed = random.Next()});
    }
}

// Chirps glide between random notes of a major pentatonic scale, given in semitones above the
// pitch, so the jumps sound tuneful. Drawing the same note twice gives a steady beep.
void Droid(Track& t, const Params& p) {
    Random random(p.seed);
    constexpr float kSteps[] = {0, 2, 4, 7, 9, 12, 14, 16};
    float at = 0.0f;
    for (int chirp = 0; chirp < std::max(p.count, 1); ++chirp) {
        const float length = random.Range(0.05f, 0.1f);
        const float from = Transpose(p.pitch, kSteps[random.Below(8)]);
        const float to = Transpose(p.pitch, kSteps[random.Below(8)]);
        AddTone(t, {.shape = Shape::Flat,
                    .start = at,
                    .length = length,
                    .freq = from,
                    .endFreq = to,
                    .attack = 0.003f,
                    .release = 0.01f,
                    .gain = 0.4f});
        // Doubles the sine a fifth higher; the low-pass keeps the square's buzz in the background.
        AddTone(t, {.wave = Wave::Square,
                    .shape = Shape::Flat,
                    .start = at,
                    .length = length,
                    .freq = from * 1.5f,
                    .endFreq = to * 1.5f,
                    .attack = 0.003f,
                    .cutoff = 2500.0f * p.tone,
                    .release = 0.01f,
                    .gain = 0.15f});
        at += length + random.Range(0.01f, 0.04f);
    }
}

// Each call takes 0.46 s of its 0.55 s slot: 0.16 s of "coo", a 0.02 s gap and 0.28 s of "roo".
// Two calls thus last 1.01 s, whatever `length` says.
void Coo(Track& t, const Params& p) {
    Random random(p.seed);
    for (int call = 0; call < std::max(p.count, 1); ++call) {
        const float start = 0.55f * static_cast<float>(call);
        // "coo" rises a little, "roo" rolls down with a throaty flutter.
        AddSyllable(t, {.start = start,
                        .length = 0.16f,
                        .pitch = p.pitch,
                        .endPitch = p.pitch * 1.1f,
                        .f1 = kU.f1 * p.tone,
                        .f2 = kU.f2 * p.tone,
                        .breath = 0.15f,
                        .vibratoDepth = 0.2f,
                        .gain = 0.6f,
                        .seed = random.Next()});
        // Takes up the pitch where the first part ended. The wide vibrato of 1.5 semitones makes
        // the roll.
        AddSyllable(t, {.start = start + 0.18f,
                        .length = 0.28f,
                        .pitch = p.pitch * 1.1f,
                        .endPitch = p.pitch * p.bend,
                        .f1 = kO.f1 * p.tone,
                        .f2 = kO.f2 * p.tone,
                        .endF1 = kU.f1 * p.tone,
                        .endF2 = kU.f2 * p.tone,
                        .breath = 0.2f,
                        .vibratoDepth = 1.5f,
                        .gain = 0.6f,
                        .seed = random.Next()});
    }
}

}  // namespace

// A recipe without a case here leaves the track as it was and reports nothing, so a new voice
// needs its own case as well as its function.
void AddVoice(Recipe recipe, Track& track, const Params& params) {
    switch (recipe) {
        case Recipe::VoiceCheer:
            return VoiceCheer(track, params);
        case Recipe::VoiceDubious:
            return VoiceDubious(track, params);
        case Recipe::VoiceAah:
            return VoiceAah(track, params);
        case Recipe::Meow:
            return Meow(track, params);
        case Recipe::Woof:
            return Woof(track, params);
        case Recipe::Oink:
            return Oink(track, params);
        case Recipe::Droid:
            return Droid(track, params);
        case Recipe::Coo:
            return Coo(track, params);
        default:
            return;
    }
}

}  // namespace soundgen
