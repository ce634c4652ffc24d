/*
 * Turns a recipe and its parameters into a finished signal. Render picks a looping or open-ended
 * track, hands it to the song, ambience, voice or effect code to be filled, then takes the samples
 * out and scales them once to the loudness of that family. Scaling comes last because it needs the
 * peak and level of the whole mix. SongLength is shared with the song code, so the track and the
 * notes use the same beat.
 */
#include "recipes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "recipe_parts.h"

namespace soundgen {
namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(Recipe::Ambience) + 1> kNames = {
    "pop",     "blip",    "click",       "tick-tock",     "thud",      "whoosh",  "chime",
    "sparkle", "pluck",   "boing",       "clap",          "gulp",      "munch",   "creak",
    "hum",     "crackle", "ring",        "cuckoo",        "hiss",      "scrub",   "warble",
    "water",   "squish",  "rattle",      "rustle",        "dtmf",      "drip",    "coin",
    "siren",   "machine", "metal",       "register",      "slam",      "slide",   "slide-whistle",
    "servo",   "crash",   "puff",        "pour",          "clunk",     "shutter", "printer",
    "jingle",  "train",   "voice-cheer", "voice-dubious", "voice-aah", "meow",    "woof",
    "oink",    "droid",   "coo",         "song",          "ambience",
};
// A name per recipe, in the order of the enumeration: a missing one would shift the last.
static_assert(kNames.back() == "ambience");

// Effects and voices are brought to one loudness, so a click and a hum sound about as loud;
// the peak limit keeps short percussive clips soft.
constexpr float kPeakLimit = 0.7f;
constexpr float kTargetRms = 0.1f;
constexpr float kSongPeak = 0.6f;
constexpr float kSongRms = 0.1f;
// Ambiences sit quietly under the music.
constexpr float kAmbiencePeak = 0.5f;
constexpr float kAmbienceRms = 0.04f;

void SetLoudness(Signal& signal, float peakLimit, float targetRms) {
    const float peak = Peak(signal);
    const float rms = Rms(signal);
    // Silence has no level to scale from and would divide by zero.
    if (peak <= 0.0f || rms <= 0.0f) return;
    const float scale = std::min(peakLimit / peak, targetRms / rms);
    for (float& sample : signal) sample *= scale;
}

}  // namespace

std::string_view RecipeName(Recipe recipe) {
    const auto index = static_cast<std::size_t>(recipe);
    return index < kNames.size() ? kNames[index] : std::string_view("unknown");
}

std::size_t SongLength(int bars, float tempo) {
    if (bars <= 0 || tempo <= 0.0f) return 0;
    // The beat is rounded before it is multiplied, so every beat has the same whole number of
    // samples. At 48000 samples per second, tempo 110 would give 26181.8, rounded to 26182, and a
    // bar of 104728.
    const auto beat = static_cast<std::size_t>(std::lround(kSampleRate * 60.0f / tempo));
    return static_cast<std::size_t>(bars) * 4 * beat;
}

Signal Render(Recipe recipe, const Params& params, bool loop) {
    if (recipe == Recipe::Song) {
        Track track = Track::Loop(SongLength(params.count, params.tempo));
        AddSong(track, params);
        Signal signal = track.Take();
        SetLoudness(signal, kSongPeak, kSongRms);
        return signal;
    }
    if (recipe == Recipe::Ambience) {
        Track track = Track::Loop(static_cast<std::size_t>(std::ceil(std::max(params.length, 1.0f) * kSampleRate)));
        AddAmbience(track, params);
        Signal signal = track.Take();
        SetLoudness(signal, kAmbiencePeak, kAmbienceRms);
        return signal;
    }
    Track track = loop ? Track::Loop(static_cast<std::size_t>(
                             std::ceil(std::max(params.length, 0.1f) * kSampleRate)))
                       : Track();
    // Relies on enumeration order: Song and Ambience have already returned, so what remains from
    // VoiceCheer on is a voice.
    if (recipe >= Recipe::VoiceCheer) {
        AddVoice(recipe, track, params);
    } else {
        AddEffect(recipe, track, params);
    }
    Signal signal = track.Take();
    SetLoudness(signal, kPeakLimit, kTargetRms);
    return signal;
}

}  // namespace soundgen
