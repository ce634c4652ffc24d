// Small sound pieces shared by the effect recipes (effects.cpp, effects_machines.cpp).
#pragma once

#include <cstdint>
#include <numbers>

#include "recipe_parts.h"

namespace soundgen {

inline constexpr float kPi = std::numbers::pi_v<float>;

/// A tiny broadband tick, the start of many mechanical sounds.
void AddTick(Track& track, float start, float hz, float gain, std::uint32_t seed);
/// A soft low bump of `length` seconds that drops an octave from `hz`.
void AddThud(Track& track, float start, float hz, float length, float gain, std::uint32_t seed);
/// One rising water bubble.
void AddBubble(Track& track, float start, float hz, float gain);
/// Struck-plate partials above `hz`; `ring` is the decay of the lowest one in seconds.
void AddPlate(Track& track, float start, float hz, float ring, float gain, Random& random);

/// Mixes the machine and material recipes (Dtmf ... Train); false for any other recipe.
bool AddMachineEffect(Recipe recipe, Track& track, const Params& params);

}  // namespace soundgen
