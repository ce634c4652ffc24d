#include "platform/data/value_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

template <class T>
std::size_t Read(T& value, const char* json) {
    DataIssues issues;
    issues.SetLogging(false);
    ReadContext context(issues, "test.json");
    const JsonDocument doc = JsonDocument::Parse(json);
    EXPECT_TRUE(doc.Ok()) << json;
    ValueTraits<T>::Read(value, doc.Root(), context);
    return issues.Count();
}

TEST(ValueMathTest, ColoursReadFromHexOrChannelsAndWriteBackTheSameWay) {
    const std::pair<const char*, Color> good[] = {
        {R"("#FF8000")", Color32(255, 128, 0)},
        {R"("#ff800080")", Color32(255, 128, 0, 128)},
        {"[0.5, 0.25, 1]", Color(0.5f, 0.25f, 1.0f, 1.0f)},
        {"[0.5, 0.25, 1, 0]", Color(0.5f, 0.25f, 1.0f, 0.0f)},
    };
    for (const auto& [json, expected] : good) {
        Color color = Color::Black();
        EXPECT_EQ(Read(color, json), 0u) << json;
        EXPECT_EQ(color, expected) << json;
    }
    for (const char* bad : {R"("#F80")", R"("#GG8000")", R"("orange")", "[1, 2]", "[1, \"2\", 3]", "7"}) {
        Color color = Color::White();
        EXPECT_EQ(Read(color, bad), 1u) << bad;
        EXPECT_EQ(color, Color::White()) << bad;
    }
    EXPECT_EQ(ValueText(Color32(255, 128, 0)), R"("#FF8000")");
    EXPECT_EQ(ValueText(Color32(255, 128, 0, 128)), R"("#FF800080")");
    EXPECT_EQ(ValueText(Color(0.3f, 0.0f, 0.0f, 1.0f)).front(), '[');
}

TEST(ValueMathTest, GradientsAndCurvesReadTheirKeys) {
    Gradient gradient;
    EXPECT_EQ(Read(gradient, R"({"colorKeys": [{"color": "#FF0000", "time": 0}, {"color": "#0000FF", "time": 1}],
                                 "alphaKeys": [{"alpha": 0.5, "time": 0.5}], "mode": "Fixed"})"),
              0u);
    ASSERT_EQ(gradient.colorKeys.size(), 2u);
    EXPECT_EQ(gradient.colorKeys[1].color, Color32(0, 0, 255));
    EXPECT_EQ(gradient.alphaKeys[0].alpha, 0.5f);
    EXPECT_EQ(gradient.mode, GradientMode::Fixed);

    Curve curve;
    EXPECT_EQ(Read(curve, R"([[1, 10], {"time": 0, "value": 2, "outTangent": "inf"}])"), 0u);
    ASSERT_EQ(curve.keys.size(), 2u);
    EXPECT_EQ(curve.keys[0].time, 0.0f);  // kept sorted by time
    EXPECT_TRUE(std::isinf(curve.keys[0].outTangent));
    EXPECT_EQ(curve.keys[1].value, 10.0f);
    // Written back, a curve reads the same.
    Curve again;
    const JsonDocument written = JsonDocument::Parse(ValueText(curve));
    DataIssues issues;
    ReadContext context(issues, "x");
    ValueTraits<Curve>::Read(again, written.Root(), context);
    EXPECT_EQ(again, curve);

    Curve bad;
    EXPECT_EQ(Read(bad, R"([{"time": "soon"}, {"time": 1, "slope": 2}, {"outTangent": "up"}])"), 3u);
    EXPECT_EQ(Read(gradient, R"({"colorKeys": 3, "mode": "Smooth"})"), 2u);
}

}  // namespace
}  // namespace platform
