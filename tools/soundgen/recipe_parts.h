// The three families of recipes, mixed into a track by Render (recipes.cpp).
#pragma once

#include "recipes.h"

namespace soundgen {

/// Mixes an effect recipe (everything before VoiceCheer) into `track`.
void AddEffect(Recipe recipe, Track& track, const Params& params);
/// Mixes a voice recipe (VoiceCheer ... Coo) into `track`.
void AddVoice(Recipe recipe, Track& track, const Params& params);
/// Mixes a song into a looping `track` whose length is SongLength(count, tempo).
void AddSong(Track& track, const Params& params);
/// Mixes an ambience into a looping `track` of `length` seconds.
void AddAmbience(Track& track, const Params& params);

}  // namespace soundgen
