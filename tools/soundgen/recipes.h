// The sound recipes: each turns a handful of parameters into one clip.
#pragma once

#include <cstdint>
#include <string_view>

#include "synth.h"

namespace soundgen {

/// Every kind of sound the generator knows how to make.
enum class Recipe : std::uint8_t {
    Pop,           ///< a round bubble pop: a quick pitch jump
    Blip,          ///< a row of short soft notes (`count`), each `bend` times the last
    Click,         ///< a tiny wooden tick
    TickTock,      ///< a clock: alternating high and low ticks (`count`)
    Thud,          ///< a soft low bump
    Whoosh,        ///< an airy sweep; `bend` above 1 rises, below 1 falls
    Chime,         ///< bell notes (`count`), each `bend` times the last
    Sparkle,       ///< a bright rising arpeggio of bells and plucks (`count` notes)
    Pluck,         ///< a plucked string note
    Boing,         ///< a springy wobble that settles
    Clap,          ///< hand claps (`count`)
    Gulp,          ///< swallowing gulps (`count`)
    Munch,         ///< crunchy bites (`count`)
    Creak,         ///< a small cabinet door: a latch click and a short creak
    Hum,           ///< a warm machine hum with a slow wobble
    Crackle,       ///< fire crackling for `length` seconds
    Ring,          ///< an alarm-clock bell ringing `count` bursts
    Cuckoo,        ///< the two-note call of a cuckoo clock (`count` calls)
    Hiss,          ///< a pneumatic hiss, ending in a bump when `count` is above 0
    Scrub,         ///< brushing strokes (`count`)
    Warble,        ///< a spacey wobbling glide from `pitch` to `pitch`·`bend`
    Water,         ///< flowing water with bubbles for `length` seconds
    Squish,        ///< a wet squelch
    Rattle,        ///< small things pouring into a bowl
    Rustle,        ///< a paper bag crinkling (`count` crinkles)
    Dtmf,          ///< a keypad tone pair (`pitch` and `pitch`·`bend`), `count` presses
    Drip,          ///< a water drop
    Coin,          ///< a coin landing and bouncing `count` times
    Siren,         ///< two tones alternating `count` times
    Machine,       ///< a motor running up (`bend` above 1) or down
    Metal,         ///< a struck metal plate
    Register,      ///< a cash drawer's bell and slide
    Slam,          ///< a drawer or lid pushed shut
    Slide,         ///< something heavy sliding over a rough floor
    SlideWhistle,  ///< a slide whistle from `pitch` to `pitch`·`bend`
    Servo,         ///< a small electric servo moving
    Crash,         ///< a ceramic thing breaking
    Puff,          ///< a puff of smoke
    Pour,          ///< a liquid filling a container
    Clunk,         ///< a can dropping into a vending tray
    Shutter,       ///< a camera shutter
    Printer,       ///< a small printer feeding a page (`count` line steps)
    Jingle,        ///< a short station jingle of `count` bell notes
    Train,         ///< a train pulling away (`bend` above 1) or braking (below 1)
    VoiceCheer,    ///< happy babble of `count` syllables; `tone` scales the vowels
    VoiceDubious,  ///< a puzzled "hm-hm?"
    VoiceAah,      ///< an open-mouthed "aaah"
    Meow,          ///< a cat
    Woof,          ///< a dog (`count` barks)
    Oink,          ///< a pig (`count` grunts)
    Droid,         ///< a little robot chattering (`count` chirps)
    Coo,           ///< a pigeon's soft "coo-roo" (`count` calls)
    Song,          ///< a looping tune of `count` bars at `tempo`, in the key of `pitch`
    Ambience,      ///< a place's quiet looping sound of `length` seconds: `style` 0 a street, 1 a room
                   ///< with a clock (`pitch` its tick), 2 a kitchen with a kettle, 3 a dripping basin
};

/// The settings a recipe reads; each recipe documents which ones mean what to it.
struct Params {
    float pitch = 440.0f;    ///< Hz: the main note, voice or resonance
    float length = 0.3f;     ///< seconds, for recipes with a free length
    float bend = 1.0f;       ///< ratio: pitch change, step between notes, sweep direction
    float tone = 0.5f;       ///< 0 dark ... 1 bright (voices: vowel scale around 1)
    int count = 1;           ///< notes, repeats, bounces or syllables; bars for a song
    float tempo = 100.0f;    ///< beats per minute (songs)
    int style = 0;           ///< variant of the recipe (songs: arrangement)
    std::uint32_t seed = 1;  ///< random choices
};

/// The recipe's name as written in the clip listing.
std::string_view RecipeName(Recipe recipe);

/// Renders one clip. `loop` asks for a clip that repeats without a seam (its events wrap from
/// the end into the start); songs and ambiences always loop. The result is normalised to a soft peak.
Signal Render(Recipe recipe, const Params& params, bool loop);

/// Length in samples of a song of `bars` four-beat bars at `tempo` (whole samples per beat).
std::size_t SongLength(int bars, float tempo);

}  // namespace soundgen
