/*
 * Converts colours, gradients, keyframes and curves to and from JSON, with a Read and a Write for
 * each type. The larger types are built from the smaller ones: a gradient hands its key lists to
 * the vector traits, and a colour key hands its colour to the Color traits. Read treats the value
 * already in out as the default, so members missing from an object leave their fields as they
 * were. Bad input is reported through the ReadContext rather than returned or thrown here, so a
 * caller sees no result code.
 */
#include "platform/data/value_math.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
// Returns 0 to 15 for a hex digit of either case; -1 marks any other character, so callers must
// test the sign before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(std::string_view text, Color& out) {
    // The length test runs first, which makes front() valid on empty text and leaves exactly three
    // or four whole digit pairs for the loop.
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return false;
        // Two digits make one byte scaled to 0..1: "80" gives 8 * 16 + 0 = 128, then 128 / 255,
        // about 0.502.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

/// The 8-bit value of a channel when it round-trips exactly, or -1.
int ExactByte(float channel) {
    const float scaled = channel * 255.0f;
    // Rounding finds the nearest byte and the division below checks it gives back the same float.
    // For 0.5, scaled is 127.5 and rounds to 128, but 128 / 255 is not 0.5, so the result is -1.
    const float rounded = std::round(scaled);
    if (rounded < 0.0f || rounded > 255.0f) return -1;
    if (static_cast<float>(static_cast<int>(rounded)) / 255.0f != channel) return -1;
    return static_cast<int>(rounded);
}

/// A float key member ("time", "value" ...); a missing member keeps out.
void ReadFloatMember(JsonView object, std::string_view key, float& out, ReadContext& c) { ReadKey(object, key, out, c); }

/// A tangent: a number, or "inf" / "-inf" for a step.
void ReadTangent(JsonView object, std::string_view key, float& out, ReadContext& c) {
    const JsonView v = object[key];
    if (!v.Exists()) return;
    auto scope = c.Key(key);
    if (const auto text = v.String()) {
        if (*text == "inf") {
            out = std::numeric_limits<float>::infinity();
            return;
        }
        if (*text == "-inf") {
            out = -std::numeric_limits<float>::infinity();
            return;
        }
    }
    // Only strings other than the two infinities get here; out keeps its value and is quoted in
    // the report.
    if (v.IsString()) {
        c.WrongKind(v, "a number, \"inf\" or \"-inf\"", ValueText(out));
        return;
    }
    ValueTraits<float>::Read(out, v, c);
}

// JSON numbers cannot express infinity, so a step is written as the same strings that ReadTangent
// accepts.
void WriteTangent(float tangent, JsonOut out) {
    if (std::isinf(tangent)) out.String(tangent > 0 ? "inf" : "-inf");
    else out.Number(tangent);
}

/// Reports every member of object not in known as an unknown setting.
template <std::size_t N>
void CheckMembers(JsonView object, const std::array<std::string_view, N>& known, ReadContext& c) {
    object.ForEachMember([&](std::string_view key, JsonView) {
        for (std::string_view k : known) {
            // Leaves only the lambda, so the walk goes on to the next member.
            if (k == key) return;
        }
        auto scope = c.Key(key);
        c.Issue("unknown setting", "");
    });
}
}  // namespace

void ValueTraits<Color>::Read(Color& out, JsonView v, ReadContext& c) {
    const char* expected = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])";
    if (const auto text = v.String()) {
        Color parsed;
        if (ParseHexColor(*text, parsed)) out = parsed;
        else c.WrongKind(v, expected, ValueText(out));
        return;
    }
    // With three elements the alpha stays at its preset 1.
    if (v.IsArray() && (v.Size() == 3 || v.Size() == 4)) {
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        bool ok = true;
        for (std::size_t i = 0; i < v.Size() && ok; ++i) {
            const auto value = v[i].Number();
            // Channels outside 0..1 are accepted up to a magnitude of 1e6. The first element that
            // is not a number or is too large ends the loop, and out stays untouched.
            ok = value && std::fabs(*value) <= 1e6;
            if (ok) channels[i] = static_cast<float>(*value);
        }
        if (ok) {
            out = Color(channels[0], channels[1], channels[2], channels[3]);
            return;
        }
    }
    c.WrongKind(v, expected, ValueText(out));
}

void ValueTraits<Color>::Write(const Color& v, JsonOut out) {
    const int bytes[4] = {ExactByte(v.r), ExactByte(v.g), ExactByte(v.b), ExactByte(v.a)};
    // Hex is used only if all four channels survive it exactly; one channel of 0.5 or 2.0 sends
    // the whole colour to the array form, so no precision is lost to bytes.
    if (bytes[0] >= 0 && bytes[1] >= 0 && bytes[2] >= 0 && bytes[3] >= 0) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string text = "#";
        // Full alpha is left out because ParseHexColor fills it in as 1.
        const int count = bytes[3] == 255 ? 3 : 4;
        for (int i = 0; i < count; ++i) {
            // High digit first: 200 gives 200 >> 4 = 12, "C", then 200 & 15 = 8, "8".
            text += kHex[bytes[i] >> 4];
            text += kHex[bytes[i] & 15];
        }
        out.String(text);
        return;
    }
    out.MakeArray();
    out.Append().Number(v.r);
    out.Append().Number(v.g);
    out.Append().Number(v.b);
    out.Append().Number(v.a);
}

void ValueTraits<GradientColorKey>::Read(GradientColorKey& out, JsonView v, ReadContext& c) {
    if (!v.IsObject()) {
        c.WrongKind(v, "a colour key {\"color\", \"time\"}", ValueText(out));
        return;
    }
    // Unknown members are reported but do not stop the read; the known ones are still applied
    // below.
    CheckMembers(v, std::array<std::string_view, 2>{"color", "time"}, c);
    ReadKey(v, "color", out.color, c);
    ReadFloatMember(v, "time", out.time, c);
}

void ValueTraits<GradientColorKey>::Write(const GradientColorKey& v, JsonOut out) {
    out.MakeObject();
    ValueTraits<Color>::Write(v.color, out.Member("color"));
    out.Member("time").Number(v.time);
}

void ValueTraits<GradientAlphaKey>::Read(GradientAlphaKey& out, JsonView v, ReadContext& c) {
    if (!v.IsObject()) {
        c.WrongKind(v, "an alpha key {\"alpha\", \"time\"}", ValueText(out));
        return;
    }
    CheckMembers(v, std::array<std::string_view, 2>{"alpha", "time"}, c);
    ReadFloatMember(v, "alpha", out.alpha, c);
    ReadFloatMember(v, "time", out.time, c);
}

void ValueTraits<GradientAlphaKey>::Write(const GradientAlphaKey& v, JsonOut out) {
    out.MakeObject();
    out.Member("alpha").Number(v.alpha);
    out.Member("time").Number(v.time);
}

void ValueTraits<Gradient>::Read(Gradient& out, JsonView v, ReadContext& c) {
    if (!v.IsObject()) {
        c.WrongKind(v, "a gradient {\"colorKeys\", \"alphaKeys\", \"mode\"}", ValueText(out));
        return;
    }
    CheckMembers(v, std::array<std::string_view, 3>{"colorKeys", "alphaKeys", "mode"}, c);
    // Each list and the mode are read independently, so an object with only "mode" keeps the key
    // lists already in out.
    ReadKey(v, "colorKeys", out.colorKeys, c);
    ReadKey(v, "alphaKeys", out.alphaKeys, c);
    ReadKey(v, "mode", out.mode, c);
}

void ValueTraits<Gradient>::Write(const Gradient& v, JsonOut out) {
    out.MakeObject();
    ValueTraits<std::vector<GradientColorKey>>::Write(v.colorKeys, out.Member("colorKeys"));
    ValueTraits<std::vector<GradientAlphaKey>>::Write(v.alphaKeys, out.Member("alphaKeys"));
    ValueTraits<GradientMode>::Write(v.mode, out.Member("mode"));
}

void ValueTraits<Keyframe>::Read(Keyframe& out, JsonView v, ReadContext& c) {
    // The short form needs exactly two numbers: [0.5, 2] sets time 0.5 and value 2 and keeps the
    // tangents from out. Any other array falls through to the wrong-kind report.
    if (v.IsArray() && v.Size() == 2 && v[0].Number() && v[1].Number()) {
        Keyframe key = out;
        ValueTraits<float>::Read(key.time, v[0], c);
        ValueTraits<float>::Read(key.value, v[1], c);
        out = key;
        return;
    }
    if (!v.IsObject()) {
        c.WrongKind(v, "a key {\"time\", \"value\", \"inTangent\", \"outTangent\"} or [time, value]", ValueText(out));
        return;
    }
    CheckMembers(v, std::array<std::string_view, 4>{"time", "value", "inTangent", "outTangent"}, c);
    ReadFloatMember(v, "time", out.time, c);
    ReadFloatMember(v, "value", out.value, c);
    ReadTangent(v, "inTangent", out.inTangent, c);
    ReadTangent(v, "outTangent", out.outTangent, c);
}

void ValueTraits<Keyframe>::Write(const Keyframe& v, JsonOut out) {
    // Written as an object because the [time, value] form has no place for tangents.
    out.MakeObject();
    out.Member("time").Number(v.time);
    out.Member("value").Number(v.value);
    WriteTangent(v.inTangent, out.Member("inTangent"));
    WriteTangent(v.outTangent, out.Member("outTangent"));
}

void ValueTraits<Curve>::Read(Curve& out, JsonView v, ReadContext& c) {
    if (!v.IsArray()) {
        c.WrongKind(v, "a curve (an array of keys)", ValueText(out));
        return;
    }
    // Starting from an empty list means the array replaces the curve's former keys instead of
    // merging with them.
    std::vector<Keyframe> keys;
    ValueTraits<std::vector<Keyframe>>::Read(keys, v, c);
    out = Curve(std::move(keys));
}

void ValueTraits<Curve>::Write(const Curve& v, JsonOut out) { ValueTraits<std::vector<Keyframe>>::Write(v.keys, out); }

}  // namespace platform
