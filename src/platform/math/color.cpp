/*
 * Blends colours channel by channel and samples gradients. Gradient::Evaluate runs one key search
 * over the colour keys and another over the alpha keys, then joins the results, so the two lists
 * may differ in length and in times.
 */
#include "platform/math/color.h"

#include <algorithm>

namespace platform {

Color LerpUnclamped(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Color Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

namespace {

// Evaluates one channel family of the gradient; Key has .time, get(key) reads the value.
template <class Key, class Value, class Get>
Value EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback,
                   Get get) {
    if (keys.empty()) return fallback;
    // Keys may come unsorted from data; find the neighbours of t without sorting (gradients are
    // tiny).
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& key : keys) {
        // The uneven comparisons settle keys that share a time: before takes the last of them,
        // after the first. With A then B both at 0.5, values below 0.5 blend towards A and values
        // above it start from B.
        if (key.time <= t && (before == nullptr || key.time >= before->time)) before = &key;
        if (key.time >= t && (after == nullptr || key.time < after->time)) after = &key;
    }
    if (before == nullptr) return get(*after);
    if (after == nullptr) return get(*before);
    if (mode == GradientMode::Fixed) return get(*after);
    const float span = after->time - before->time;
    // When t falls exactly on a key, both neighbours have the same time; returning here avoids
    // dividing by zero.
    if (span <= 0.0f) return get(*after);
    const float u = (t - before->time) / span;
    return get(*before) + (get(*after) - get(*before)) * u;
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec3 rgb = EvaluateKeys(colorKeys, t, mode, Vec3(1.0f), [](const GradientColorKey& k) {
        return Vec3(k.color.r, k.color.g, k.color.b);
    });
    const float alpha =
        EvaluateKeys(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.x, rgb.y, rgb.z, alpha};
}

}  // namespace platform
