#pragma once
// Keyed curves: a float over time through Hermite segments between keys.
#include <vector>

namespace platform {

/// One key of a curve: a value at a time with the slopes arriving (in) and leaving (out).
/// An infinite tangent makes the segment on that side a step.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   ///< slope (value per unit time) arriving at this key
    float outTangent = 0.0f;  ///< slope leaving this key
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// A keyed curve. Keys are kept sorted by time. Before the first key and after the last the end
/// values hold; an empty curve evaluates to 0.
struct Curve {
    std::vector<Keyframe> keys;

    Curve() = default;
    /// Sorts the keys by time.
    explicit Curve(std::vector<Keyframe> keyframes);

    /// The value at time t.
    float Evaluate(float t) const;
    /// Inserts a key in time order; returns its index.
    int AddKey(Keyframe key);
    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// A smooth S from (t0, v0) to (t1, v1) with flat ends.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    /// The constant value v.
    static Curve Constant(float t0, float t1, float v);

    friend bool operator==(const Curve&, const Curve&) = default;
};

}  // namespace platform
