#pragma once
// Scalar and vector helpers: move-towards, interpolation, angles, round-half-even.
#include "platform/math/types.h"

namespace platform {

/// Moves current towards target by at most maxDelta (never past it; a negative maxDelta moves
/// away).
float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
/// Like MoveTowards for angles in degrees, the short way round.
float MoveTowardsAngle(float current, float target, float maxDelta);
/// The shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Rounds to the nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
float RoundHalfEven(float value);
/// RoundHalfEven as an int (saturating at the int range; NaN gives 0).
int RoundHalfEvenToInt(float value);
float Clamp01(float value);
/// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Hermite smooth step of t from a to b.
float SmoothStep(float a, float b, float t);
/// t wrapped into [0, length).
float Repeat(float t, float length);
/// t bouncing between 0 and length.
float PingPong(float t, float length);
/// True when a and b differ by less than a small relative tolerance.
bool Approximately(float a, float b);

}  // namespace platform
