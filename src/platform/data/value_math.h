#pragma once
// Scene-data forms of the math value types:
//   Color     "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] (channels 0..1)
//   Gradient  {"colorKeys": [{"color": "#FF8800", "time": 0}], "alphaKeys": [{"alpha": 1, "time": 0}],
//              "mode": "Blend" | "Fixed"}
//   Curve     [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...] or [[time, value], ...];
//             a tangent may be "inf" or "-inf" (a step)
#include "platform/data/registry.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"

namespace platform {

template <>
struct EnumNames<GradientMode> {
    static constexpr std::array<std::pair<std::string_view, int>, 2> values{{{"Blend", 0}, {"Fixed", 1}}};
};

template <>
struct ValueTraits<Color> {
    static constexpr ValueKind kind = ValueKind::Color;
    static std::string TypeText() { return "Color"; }
    static void Read(Color& out, JsonView v, ReadContext& c);
    static void Write(const Color& v, JsonOut out);
};

template <>
struct ValueTraits<GradientColorKey> {
    static constexpr ValueKind kind = ValueKind::Record;
    static std::string TypeText() { return "GradientColorKey"; }
    static void Read(GradientColorKey& out, JsonView v, ReadContext& c);
    static void Write(const GradientColorKey& v, JsonOut out);
};

template <>
struct ValueTraits<GradientAlphaKey> {
    static constexpr ValueKind kind = ValueKind::Record;
    static std::string TypeText() { return "GradientAlphaKey"; }
    static void Read(GradientAlphaKey& out, JsonView v, ReadContext& c);
    static void Write(const GradientAlphaKey& v, JsonOut out);
};

template <>
struct ValueTraits<Gradient> {
    static constexpr ValueKind kind = ValueKind::Gradient;
    static std::string TypeText() { return "Gradient"; }
    static void Read(Gradient& out, JsonView v, ReadContext& c);
    static void Write(const Gradient& v, JsonOut out);
};

template <>
struct ValueTraits<Keyframe> {
    static constexpr ValueKind kind = ValueKind::Record;
    static std::string TypeText() { return "Keyframe"; }
    static void Read(Keyframe& out, JsonView v, ReadContext& c);
    static void Write(const Keyframe& v, JsonOut out);
};

template <>
struct ValueTraits<Curve> {
    static constexpr ValueKind kind = ValueKind::Curve;
    static std::string TypeText() { return "Curve"; }
    static void Read(Curve& out, JsonView v, ReadContext& c);
    static void Write(const Curve& v, JsonOut out);
};

}  // namespace platform
