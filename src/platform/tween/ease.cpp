/*
 * Turns linear progress t into eased progress. Input at or beyond either end returns exactly 0 or
 * 1, and between them the back and elastic curves leave that range on purpose. Most in-out curves
 * are made from their in curve by InOut, and out curves are largely the in curve turned around.
 */
#include "platform/tween/ease.h"

#include <cmath>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;         // overshoot of the back curves (about 10%)
// InOut halves the curve and its overshoot with it. The larger constant dips about 20%, which
// leaves about 10% after halving.
constexpr float kBackInOut = kBack * 1.525f;
// As t is multiplied by 10 before this factor, one swing takes 0.3 of the whole duration.
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;

// Four parabolas with low points at 0, 0.75, 0.9375 and 0.984375. Neighbouring arcs meet at 1: at
// t = 1/d the first gives 1 and the second 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    // The formula alone would give about -0.0005 at 0.
    if (t <= 0.0f) return 0.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod);
}

// In-out from an in curve: the in curve over the first half, its mirror over the second.
template <class In>
float InOut(float t, In in) {
    // With a square as in, t = 0.75 gives 1 - 0.25 * 0.5 = 0.875. The halves join at 0.5 because
    // in(1) is 1.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}
}  // namespace

float EvaluateEase(Ease ease, float t) {
    // These early returns make the ends exact; the exponential curves, for one, would start near
    // 0.001.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Needs n of at least 1, since r already holds the first factor.
    const auto power = [](float x, int n) {
        float r = x;
        for (int i = 1; i < n; ++i) r *= x;
        return r;
    };
    const auto inPow = [&](int n) { return power(t, n); };
    const auto outPow = [&](int n) { return 1.0f - power(1.0f - t, n); };
    const auto inOutPow = [&](int n) { return InOut(t, [&](float x) { return power(x, n); }); };
    switch (ease) {
        // kDefaultEase must not itself be Default, or this call would never end.
        case Ease::Default: return EvaluateEase(kDefaultEase, t);
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return inPow(2);
        case Ease::OutQuad: return outPow(2);
        case Ease::InOutQuad: return inOutPow(2);
        case Ease::InCubic: return inPow(3);
        case Ease::OutCubic: return outPow(3);
        case Ease::InOutCubic: return inOutPow(3);
        case Ease::InQuart: return inPow(4);
        case Ease::OutQuart: return outPow(4);
        case Ease::InOutQuart: return inOutPow(4);
        case Ease::InQuint: return inPow(5);
        case Ease::OutQuint: return outPow(5);
        case Ease::InOutQuint: return inOutPow(5);
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: return InOut(t, [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); });
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: return InOut(t, [](float x) { return 1.0f - std::sqrt(1.0f - x * x); });
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return InOut(t, [](float x) { return x * x * ((kBackInOut + 1.0f) * x - kBackInOut); });
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElasticPeriod) + 1.0f;
        case Ease::InOutElastic: return InOut(t, InElastic);
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, [](float x) { return 1.0f - OutBounce(1.0f - x); });
    }
    // Reached only by a value that matches no case, which is then treated as linear.
    return t;
}

}  // namespace platform
