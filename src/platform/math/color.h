#pragma once
// Linear RGBA colours and colour gradients.
#include <vector>

#include "platform/math/types.h"

namespace platform {

/// An RGBA colour with float channels, usually 0..1 (values outside are kept, never clamped).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    /// Grey of this value on every colour channel; alpha 1. Color(1.0f) is white.
    constexpr explicit Color(float grey) : r(grey), g(grey), b(grey), a(1.0f) {}
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Color(Vec4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    constexpr Vec4 ToVec4() const { return {r, g, b, a}; }
    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
    friend constexpr Color operator*(Color c, float s) {
        return {c.r * s, c.g * s, c.b * s, c.a * s};
    }
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
};

/// Channel-wise interpolation, t clamped to [0, 1].
Color Lerp(Color from, Color to, float t);
/// Channel-wise interpolation with t unclamped.
Color LerpUnclamped(Color from, Color to, float t);
/// A colour from 8-bit channels.
constexpr Color Color32(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

/// A colour key of a gradient: an RGB colour at a time in [0, 1].
struct GradientColorKey {
    Color color;  ///< alpha ignored
    float time = 0.0f;
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

/// An alpha key of a gradient: an alpha value at a time in [0, 1].
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

/// How a gradient blends between its keys.
enum class GradientMode { Blend, Fixed };

/// A colour over t in [0, 1] from separate colour and alpha keys. Keys need not be sorted.
/// With no colour keys the colour is white; with no alpha keys alpha is 1.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    /// The colour at t (clamped to [0, 1]); before the first key and after the last the end keys
    /// hold. In Fixed mode each key's value holds from the previous key's time up to its own time.
    Color Evaluate(float t) const;
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

}  // namespace platform
