// The song recipe: a few bars of chords, bass, melody and light percussion on a looping track.
// Every note is placed on a whole-sample beat grid and tails wrap into the first bar, so the
// end of the clip flows into its start exactly as bar to bar inside it.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "recipe_parts.h"

namespace soundgen {
namespace {

constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
// Looked up through kMajor, these steps are 0, 2, 4, 7 and 9 semitones.
constexpr int kPentatonic[] = {0, 1, 2, 4, 5};  // scale steps of the major pentatonic

// Semitones above the root of scale step `step` (may be negative or beyond an octave).
int StepSemitones(int step) {
    // Rounds the octave down rather than toward zero, so the index into kMajor stays within 0 to 6
    // for negative steps. Step -1 gives octave -1 and index 6, so -12 + 11 = -1 semitone; step -7
    // gives octave -1 and index 0, so -12; step 9 gives octave 1 and index 2, so 16.
    const int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    return 12 * octave + kMajor[step - 7 * octave];
}

// One melody note within a bar. In the rhythms below, notes are in time order, do not overlap and
// end by eighth 8, so the written lengths stay inside their bar.
struct Note {
    int start;   // eighths from the start of the bar
    int length;  // eighths
};

// Melody rhythms of one bar, in eighths.
const std::vector<std::vector<Note>> kRhythms = {
    {{0, 2}, {2, 2}, {4, 2}, {6, 2}},
    {{0, 3}, {3, 1}, {4, 4}},
    {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
    {{0, 2}, {2, 1}, {3, 1}, {4, 4}},
    {{0, 4}, {4, 2}, {6, 2}},
    {{1, 1}, {2, 2}, {4, 3}},
};

// The rhythm of the last bar: a long note, then two that lead back to the start.
constexpr std::size_t kHomeRhythm = 4;

// Chord roots (scale steps) per bar for each arrangement.
const std::vector<std::vector<int>> kProgressions = {
    {0, 4, 5, 3},
    {0, 5, 3, 4},
    {0, 3, 4, 0, 5, 3, 1, 4},
    {5, 3, 0, 4},
    {0, 3, 4, 0, 5, 1, 4, 4},
};

struct Grid {
    float beat;  // seconds, a whole number of samples
    float Eighth(int bar, int eighth) const { return beat * (4.0f * bar + 0.5f * eighth); }
};

// Plays one melody note with the instrument of the style; style 3 and unlisted styles take the
// default lead. Most instruments ring past the written length, so notes overlap slightly and the
// last ones wrap into the start of the loop. The seed matters to the plucked styles alone, 2 and
// 4.
void AddMelodyNote(Track& t, int style, float start, float length, float freq, float gain,
                   std::uint32_t seed) {
    switch (style) {
        case 0:  // marimba
            AddTone(t, {.start = start,
                        .length = length + 0.4f,
                        .freq = freq,
                        .attack = 0.002f,
                        .decay = 0.22f,
                        .gain = gain});
            // A quiet overtone nearly two octaves up. Its decay of 0.03 against 0.22 for the main
            // tone makes it colour just the strike and not the ringing note.
            AddTone(t, {.start = start,
                        .length = 0.15f,
                        .freq = freq * 3.99f,
                        .attack = 0.001f,
                        .decay = 0.03f,
                        .gain = gain * 0.25f});
            break;
        case 1:  // music box
            AddBell(t, {.start = start,
                        .length = length + 0.8f,
                        .freq = freq,
                        .ratio = 3.0f,
                        .index = 0.7f,
                        .decay = 0.45f,
                        .gain = gain});
            break;
        case 2:  // bright plucks
            AddPluck(t, {.start = start,
                         .length = length + 0.3f,
                         .freq = freq,
                         .brightness = 0.6f,
                         .sustain = 0.996f,
                         .gain = gain,
                         .seed = seed});
            break;
        case 4:  // a whistled tune, doubled softly by a plucked string
            // The whistle sounds an octave above the written pitch, while the string under it
            // stays at that pitch.
            AddTone(t, {.start = start,
                        .length = length + 0.05f,
                        .freq = freq * 2.0f,
                        .attack = 0.03f,
                        .decay = length * 1.5f,
                        .vibratoRate = 5.5f,
                        .vibratoDepth = 0.18f,
                        .release = 0.04f,
                        .gain = gain * 0.55f});
            AddPluck(t, {.start = start,
                         .length = length + 0.2f,
                         .freq = freq,
                         .brightness = 0.45f,
                         .sustain = 0.993f,
                         .gain = gain * 0.45f,
                         .seed = seed});
            break;
        default:  // a soft square lead
            // The cutoff follows the note at three times its frequency, so low and high notes keep
            // a similar brightness.
            AddTone(t, {.wave = Wave::Square,
                        .start = start,
                        .length = length,
                        .freq = freq,
                        .attack = 0.01f,
                        .decay = length * 0.8f,
                        .vibratoRate = 5.0f,
                        .vibratoDepth = 0.1f,
                        .cutoff = freq * 3.0f,
                        .release = 0.03f,
                        .gain = gain * 0.6f});
            break;
    }
}

// Walks the song in eighths and layers kick, backbeat, shaker and tick by style. Each noise hit
// draws its own seed, so repeated hits are not identical; adding or removing a noise hit also
// shifts the random numbers that the harmony and melody draw later.
void AddDrums(Track& t, const Grid& grid, int style, int bars, Random& random) {
    for (int bar = 0; bar < bars; ++bar) {
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float at = grid.Eighth(bar, eighth);
            const bool onBeat = eighth % 2 == 0;
            // Style 3 kicks on all four beats, the others on the first and third, except style 1,
            // which has no kick at all.
            const bool kick = style == 3 ? onBeat : (eighth == 0 || eighth == 4);
            if (kick && style != 1) {
                AddTone(t, {.start = at,
                            .length = 0.25f,
                            .freq = 120.0f,
                            .endFreq = 45.0f,
                            .attack = 0.002f,
                            .decay = 0.08f,
                            .gain = style == 3 ? 0.5f : 0.22f});
            }
            // Eighths 2 and 6 are the second and fourth beats of the bar.
            const bool backbeat = eighth == 2 || eighth == 6;
            if (backbeat && style == 4) {
                // A brush on the snare: a soft, longer swish.
                AddNoise(t, {.start = at,
                             .length = 0.2f,
                             .cutoff = 2400.0f,
                             .q = 0.7f,
                             .attack = 0.004f,
                             .decay = 0.06f,
                             .gain = 0.16f,
                             .seed = random.Next()});
            }
            if (backbeat && (style == 2 || style == 3)) {
                AddNoise(t, {.start = at,
                             .length = 0.15f,
                             .cutoff = 1300.0f,
                             .q = 1.0f,
                             .attack = 0.001f,
                             .decay = 0.04f,
                             .gain = 0.25f,
                             .seed = random.Next()});
            }
            // Style 3 shakes between the beats, where its kick is silent; the other styles shake
            // on every eighth, louder on the beat.
            const float shaker = style == 3 ? (onBeat ? 0.0f : 0.22f) : (onBeat ? 0.12f : 0.07f);
            if (shaker > 0.0f) {
                AddNoise(t, {.mode = Filter::Mode::High,
                             .start = at,
                             .length = 0.06f,
                             .cutoff = 6000.0f,
                             .attack = 0.004f,
                             .decay = 0.015f,
                             .gain = shaker,
                             .seed = random.Next()});
            }
            if (style == 2 && (eighth == 3 || eighth == 7)) {
                AddTone(t, {.start = at,
                            .length = 0.05f,
                            .freq = 1250.0f,
                            .attack = 0.001f,
                            .decay = 0.012f,
                            .gain = 0.12f});
            }
        }
    }
}

// Adds one bar of bass and chords. chordStep is the chord's root as a scale step, and every pitch
// goes through StepSemitones, so the notes stay in the key of p.pitch.
void AddHarmony(Track& t, const Grid& grid, const Params& p, int bar, int chordStep,
                Random& random) {
    // The bass sits two octaves below the song's pitch: with pitch 440 and chord step 4, it is 110
    // Hz raised by 7 semitones, about 165 Hz.
    const float bassFreq = Transpose(p.pitch * 0.25f, static_cast<float>(StepSemitones(chordStep)));
    // Stacking every other scale step makes the chord major or minor by itself. Root 4 gives steps
    // 4, 6, 8, or 7, 11, 14 semitones, which is major; root 5 gives 9, 12, 16, which is minor.
    const int chord[] = {chordStep, chordStep + 2, chordStep + 4};
    for (int half = 0; half < 2; ++half) {
        const float at = grid.Eighth(bar, 4 * half);
        if (p.style == 3) {
            // In style 3 the bass plays on eighths 1, 3, 5 and 7, between the kicks that AddDrums
            // puts on the beats.
            for (int eighth = 1; eighth < 4; eighth += 2) {
                AddTone(t, {.wave = Wave::Square,
                            .start = grid.Eighth(bar, 4 * half + eighth),
                            .length = grid.beat * 0.45f,
                            .freq = bassFreq,
                            .attack = 0.005f,
                            .decay = 0.12f,
                            .cutoff = 500.0f,
                            .gain = 0.35f});
            }
        } else {
            AddTone(t, {.wave = Wave::Triangle,
                        .start = at,
                        .length = grid.beat * 1.8f,
                        .freq = bassFreq,
                        .attack = 0.005f,
                        .decay = p.style == 1 ? 0.6f : 0.3f,
                        .cutoff = 700.0f,
                        .gain = 0.45f});
        }
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
        const float at = grid.Eighth(bar, eighth);
        switch (p.style) {
            case 0:  // off-beat strums
                if (eighth % 2 == 1) {
                    // Starting each string 8 ms after the one before makes the chord sound
                    // strummed and not struck as a block.
                    for (int n = 0; n < 3; ++n) {
                        AddPluck(t, {.start = at + 0.008f * static_cast<float>(n),
                                     .length = 0.35f,
                                     .freq = Transpose(p.pitch,
                                                       static_cast<float>(StepSemitones(chord[n]))),
                                     .brightness = 0.3f,
                                     .sustain = 0.99f,
                                     .gain = 0.14f,
                                     .seed = random.Next()});
                    }
                }
                break;
            case 1:  // rolling arpeggio
                // The eighths run through the chord as root, third, fifth, twice over; the last
                // two repeat root and third an octave higher, which fills the eight places that
                // three notes cannot divide evenly.
                AddTone(t, {.wave = Wave::Triangle,
                            .start = at,
                            .length = grid.beat,
                            .freq = Transpose(p.pitch * 0.5f,
                                              static_cast<float>(StepSemitones(chord[eighth % 3]) +
                                                                 (eighth >= 6 ? 12 : 0))),
                            .attack = 0.01f,
                            .decay = 0.25f,
                            .cutoff = 1800.0f,
                            .gain = 0.16f});
                break;
            case 4:  // ukulele strums on the off-beats, the top string first
                if (eighth % 2 == 1) {
                    // For n = 0 to 3 the chord index is 0, 2, 1, 0, and the first is raised by 12
                    // semitones, so each strum falls from the high root through fifth and third to
                    // the low root.
                    for (int n = 0; n < 4; ++n) {
                        AddPluck(t, {.start = at + 0.012f * static_cast<float>(n),
                                     .length = 0.3f,
                                     .freq = Transpose(p.pitch, static_cast<float>(StepSemitones(chord[(3 - n) % 3]) +
                                                                                     (n == 0 ? 12 : 0))),
                                     .brightness = 0.55f,
                                     .sustain = 0.985f,
                                     .gain = 0.1f,
                                     .seed = random.Next()});
                    }
                }
                break;
            case 2:  // bouncy chord hits on the beats
                if (eighth % 2 == 0) {
                    for (int n = 0; n < 3; ++n) {
                        AddTone(t, {.wave = Wave::Triangle,
                                    .start = at,
                                    .length = 0.2f,
                                    .freq = Transpose(p.pitch,
                                                      static_cast<float>(StepSemitones(chord[n]))),
                                    .attack = 0.004f,
                                    .decay = 0.07f,
                                    .cutoff = 2200.0f,
                                    .gain = 0.12f});
                    }
                }
                break;
            default:  // sustained pad chords, one per half bar
                // Chords start on eighths 0 and 4 and last two beats, so each one ends where the
                // next begins.
                if (eighth % 4 == 0) {
                    for (int n = 0; n < 3; ++n) {
                        AddTone(t, {.wave = Wave::Saw,
                                    .shape = Shape::Swell,
                                    .start = at,
                                    .length = grid.beat * 2.0f,
                                    .freq = Transpose(p.pitch,
                                                      static_cast<float>(StepSemitones(chord[n]))),
                                    .cutoff = 1200.0f,
                                    .gain = 0.08f});
                    }
                }
                break;
        }
    }
}

}  // namespace

// Lays drums, then harmony, then melody onto the track. All three draw from one generator seeded
// with p.seed, in that order, so reordering them, or changing the style or the number of bars, can
// change the tune a seed produces.
void AddSong(Track& t, const Params& p) {
    const int bars = std::max(p.count, 1);
    // Takes the beat from SongLength, which also sized the track in Render, so the grid and the
    // loop agree on the rounded beat. Computing it afresh from the tempo would let the notes drift
    // against the loop point.
    const std::size_t beatSamples = SongLength(1, p.tempo) / 4;
    const Grid grid{static_cast<float>(beatSamples) / kSampleRate};
    // A style beyond the table wraps round, so style 7 uses progression 2, while the drum, harmony
    // and lead code still see 7 and take their default branches.
    const auto& progression =
        kProgressions[static_cast<std::size_t>(p.style) % kProgressions.size()];
    Random random(p.seed);

    AddDrums(t, grid, p.style, bars, random);
    for (int bar = 0; bar < bars; ++bar) {
        // The progression repeats through the song; a bar count that is not a multiple of its
        // length makes the loop restart partway through the chords.
        AddHarmony(t, grid, p, bar, progression[static_cast<std::size_t>(bar) % progression.size()],
                   random);
    }

    // The melody: the first half is made up, the second half answers it and comes home.
    const float melodyBase = p.style == 1 ? p.pitch * 2.0f : p.pitch;
    // At least 1, so that bar % half is defined for a one-bar song. With 8 bars, bars 4 to 7 reuse
    // 0 to 3; with 5 bars, half is 2 and bar 4 maps to 0.
    const int half = std::max(bars / 2, 1);
    std::vector<std::size_t> rhythms(static_cast<std::size_t>(half));
    std::vector<std::vector<int>> pitches(static_cast<std::size_t>(half));
    int ladder = 5;  // rung on the pentatonic ladder: 5 is the root, each 5 rungs an octave
    for (int bar = 0; bar < half; ++bar) {
        rhythms[bar] = static_cast<std::size_t>(random.Below(static_cast<int>(kRhythms.size())));
        for (std::size_t n = 0; n < kRhythms[rhythms[bar]].size(); ++n) {
            // Moves by at most two rungs from the previous note, and carries on over bar lines, so
            // the tune has no wide leaps while it is being made up. The clamp keeps it between 8
            // semitones below the root (rung 2) and 9 above (rung 9).
            ladder = std::clamp(ladder + random.Below(5) - 2, 2, 9);
            pitches[bar].push_back(ladder);
        }
    }
    for (int bar = 0; bar < bars; ++bar) {
        const auto source = static_cast<std::size_t>(bar % half);
        const bool answer = bar >= half;
        const bool final = bar == bars - 1;
        // The last bar ignores its drawn rhythm. kHomeRhythm is an index into kRhythms, so
        // reordering that table changes the ending.
        const auto& rhythm = final ? kRhythms[kHomeRhythm] : kRhythms[rhythms[source]];
        for (std::size_t n = 0; n < rhythm.size(); ++n) {
            // The closing bar walks down to the root: its three notes take rungs 7, 6 and 5, which
            // are 4, 2 and 0 semitones. Other bars replay the pitches stored for their source bar,
            // one per note of the same rhythm.
            int rung = final ? (n + 1 == rhythm.size() ? 5 : 7 - static_cast<int>(n))
                             : pitches[source][n % pitches[source].size()];
            // The second half differs from the first in the last note of each bar, one rung lower:
            // 6 becomes 5, the root. Rung 2 stays the floor.
            if (answer && !final && n + 1 == rhythm.size()) rung = std::max(rung - 1, 2);
            // Turns a rung into a scale step, five rungs to seven steps; the final -7 puts rung 5
            // on the root. Rung 7 gives 2 + 7 - 7 = 2, and rung 2 gives 2 + 0 - 7 = -5, which
            // StepSemitones accepts.
            const int step = kPentatonic[rung % 5] + 7 * (rung / 5) - 7;
            const float freq = Transpose(melodyBase, static_cast<float>(StepSemitones(step)));
            AddMelodyNote(t, p.style, grid.Eighth(bar, rhythm[n].start),
                          grid.beat * 0.5f * static_cast<float>(rhythm[n].length), freq, 0.35f,
                          random.Next());
        }
    }
}

}  // namespace soundgen
