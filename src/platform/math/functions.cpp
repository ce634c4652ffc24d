/*
 * Steps, wraps, rounds and blends scalars and vectors. The angle helpers build on each other:
 * Repeat wraps the raw difference, DeltaAngle folds it to the short way round, and
 * MoveTowardsAngle steps along that. PingPong rests on Repeat too.
 */
#include "platform/math/functions.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

template <class V>
static V MoveTowardsVector(V current, V target, float maxDistance) {
    const V delta = target - current;
    const float distance = glm::length(delta);
    // The zero test matters for a negative maxDistance, which fails the first test even at the
    // target and would then divide by zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
    return MoveTowardsVector(current, target, maxDistance);
}
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    return MoveTowardsVector(current, target, maxDistance);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; from 350 to 10 it is 20 and
    // stays.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is current + delta, not target, so the step never takes the long way. The result is
    // not wrapped: 350 towards 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float RoundHalfEven(float value) {
    // Uses the current floating-point rounding mode; halves go to even under the default one.
    return std::nearbyint(value);
}

int RoundHalfEvenToInt(float value) {
    if (std::isnan(value)) return 0;
    const float r = RoundHalfEven(value);
    // INT_MAX becomes 2147483648 as a float, so >= stops the first value whose cast would
    // overflow.
    if (r >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float SmoothStep(float a, float b, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return a + (b - a) * t;
}

float Repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    // Floor wraps negatives upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp absorbs
    // rounding error.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

bool Approximately(float a, float b) {
    // The absolute floor of 8e-6 decides while both magnitudes are below 8; at 100 the tolerance
    // is 1e-4.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8.0f);
}

}  // namespace platform
