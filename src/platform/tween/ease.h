#pragma once
// Easing curves: map a tween's linear progress in [0, 1] to the eased progress.
#include <array>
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

/// The eased progress of ease at t in [0, 1]: 0 at 0 and 1 at 1; back and elastic curves overshoot.
float EvaluateEase(Ease ease, float t);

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
