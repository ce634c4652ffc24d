#pragma once
// Easing curves: map a tween's linear progress in [0, 1] to the eased progress.
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace platform {

/// The standard easing curves. Default is the engine's common ease, used wherever none is named.
enum class Ease {
    Default,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The curve Ease::Default stands for: a gentle start-and-stop that suits moves, fades and scales alike.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace ease_detail {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;         // overshoot of the back curves (about 10%)
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;

inline float OutBounce(float t) {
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

inline float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod);
}

// In-out from an in curve: the in curve over the first half, its mirror over the second.
template <class In>
inline float InOut(float t, In in) {
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}
}  // namespace ease_detail

/// The eased progress of ease at t in [0, 1]: 0 at 0 and 1 at 1; back and elastic curves overshoot.
/// Always inline: every running tween evaluates it every frame, and a call per tween costs more
/// than the curve.
[[gnu::always_inline]] inline float EvaluateEase(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (ease == Ease::Default) ease = kDefaultEase;
    if (t >= 1.0f) return 1.0f;
    const auto power = [](float x, int n) {
        float r = x;
        for (int i = 1; i < n; ++i) r *= x;
        return r;
    };
    const auto inPow = [&](int n) { return power(t, n); };
    const auto outPow = [&](int n) { return 1.0f - power(1.0f - t, n); };
    // Both halves are cheap: worked out together and picked without a branch, which tweens at
    // random points of their laps would mispredict half the time.
    const auto inOutPow = [&](int n) {
        const float first = power(2.0f * t, n) * 0.5f;
        const float second = 1.0f - power(2.0f - 2.0f * t, n) * 0.5f;
        return t < 0.5f ? first : second;
    };
    switch (ease) {
        case Ease::Default: break;  // mapped to kDefaultEase above
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * ease_detail::kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * ease_detail::kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(ease_detail::kPi * t) - 1.0f) * 0.5f;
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
        case Ease::InOutExpo: return ease_detail::InOut(t, [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); });
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: return ease_detail::InOut(t, [](float x) { return 1.0f - std::sqrt(1.0f - x * x); });
        case Ease::InBack: return (ease_detail::kBack + 1.0f) * t * t * t - ease_detail::kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (ease_detail::kBack + 1.0f) * u * u * u + ease_detail::kBack * u * u;
        }
        case Ease::InOutBack:
            return ease_detail::InOut(t, [](float x) { return x * x * ((ease_detail::kBackInOut + 1.0f) * x - ease_detail::kBackInOut); });
        case Ease::InElastic: return ease_detail::InElastic(t);
        case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * ease_detail::kElasticPeriod) + 1.0f;
        case Ease::InOutElastic: return ease_detail::InOut(t, ease_detail::InElastic);
        case Ease::InBounce: return 1.0f - ease_detail::OutBounce(1.0f - t);
        case Ease::OutBounce: return ease_detail::OutBounce(t);
        case Ease::InOutBounce: return ease_detail::InOut(t, [](float x) { return 1.0f - ease_detail::OutBounce(1.0f - x); });
    }
    return t;
}

/// Names of the eases in scene data ("Linear", "OutQuad" ...).
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ease> {
    static constexpr std::array<std::pair<std::string_view, int>, 32> values{{
        {"Default", 0},       {"Linear", 1},       {"InSine", 2},       {"OutSine", 3},     {"InOutSine", 4},
        {"InQuad", 5},        {"OutQuad", 6},      {"InOutQuad", 7},    {"InCubic", 8},     {"OutCubic", 9},
        {"InOutCubic", 10},   {"InQuart", 11},     {"OutQuart", 12},    {"InOutQuart", 13}, {"InQuint", 14},
        {"OutQuint", 15},     {"InOutQuint", 16},  {"InExpo", 17},      {"OutExpo", 18},    {"InOutExpo", 19},
        {"InCirc", 20},       {"OutCirc", 21},     {"InOutCirc", 22},   {"InBack", 23},     {"OutBack", 24},
        {"InOutBack", 25},    {"InElastic", 26},   {"OutElastic", 27},  {"InOutElastic", 28},
        {"InBounce", 29},     {"OutBounce", 30},   {"InOutBounce", 31},
    }};
};

}  // namespace platform
