/*
 * Evaluates a float curve by finding the two keys around a time and running a cubic Hermite
 * segment between them. The searches are binary, so keys must be sorted by time; the constructor
 * and AddKey see to that, and code that edits the public vector directly must do the same.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

Curve::Curve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    // Stable, so keys with equal times keep their given order, which decides the values on either
    // side of a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int Curve::AddKey(Keyframe key) {
    const auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    // Taken before the insert, which may reallocate and invalidate the iterator. A key with an
    // existing time goes after its equals: adding time 1 to 0, 1, 1 returns 3.
    const auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (std::isnan(t)) return keys.front().value;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The end checks above ensure that next is neither the first key nor the end, so next - 1 is
    // valid.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit time while s runs from 0 to 1, hence the factor dt. Linear(0,
    // 0, 2, 4) at t = 1 gives 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

Curve Curve::Constant(float t0, float t1, float v) {
    return Curve({{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}});
}

}  // namespace platform
