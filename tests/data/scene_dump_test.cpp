/*
 * Checks that dumping a scene loses nothing: text is built into a scene, dumped, built into a
 * second scene and dumped again, and the two dumps must match. Widget supplies the settings, among
 * them an enum, a colour, a curve, references, a list and a method binding. The dump is then
 * parsed to look at a few written values directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/scene_data.h"
#include "platform/scene/world.h"

namespace scene_dump_test {

enum class Side { Left, Right };

class Widget final : public platform::Component {
public:
    static void Describe(platform::Schema<Widget>& s) {
        s.Field("size", &Widget::size, "how big")
            .Field("side", &Widget::side, "which side")
            .Field("tint", &Widget::tint, "colour")
            .Field("curve", &Widget::curve, "response")
            .Field("friend", &Widget::buddy, "another widget")
            .Field("spots", &Widget::spots, "nodes")
            .Field("onTap", &Widget::onTap, "what a tap calls");
        // Must be described, because the binding in the scene text calls it by name.
        s.Method("Grow", &Widget::Grow);
    }
    void Grow() { size += 1.0f; }
    float size = 1.0f;
    Side side = Side::Left;
    platform::Color tint = platform::Color::White();
    platform::Curve curve;
    // Stored under the key "friend", a C++ keyword that cannot name a member.
    platform::Ref<Widget> buddy;
    std::vector<platform::Ref<platform::Node>> spots;
    platform::MethodBinding onTap;
};

}  // namespace scene_dump_test

template <>
struct platform::EnumNames<scene_dump_test::Side> {
    static constexpr std::array<std::pair<std::string_view, int>, 2> values{{{"Left", 0}, {"Right", 1}}};
};

namespace platform {
namespace {

TEST(SceneDumpTest, ADumpReadsBackIntoTheSameSceneWithEverySettingWritten) {
    World world;
    SceneData& data = world.AddService<SceneData>(world, std::string());
    // Registered before the build, since the scene text refers to the type by this name.
    data.Components().Add<scene_dump_test::Widget>("Widget");
    Scene& first = world.CreateScene("first");
    ASSERT_TRUE(data.BuildSceneText(first, R"({"objects": [
        {"name": "Panel", "tag": "UI", "layer": 5, "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
         "components": [{"type": "Widget", "size": 2.5, "side": "Right", "tint": "#336699", "curve": [[0, 1], [2, 3]],
                         "friend": "Panel/Knob", "spots": ["Panel/Knob", "Panel"],
                         "onTap": {"target": "Panel/Knob", "component": "Widget", "method": "Grow"}}],
         "children": [{"name": "Knob", "active": false, "components": [{"type": "Widget", "enabled": false}]}]}
    ]})"));
    ASSERT_TRUE(data.Issues().Empty()) << data.Issues().All()[0].Text();

    const std::string dumped = DumpScene(first, data.Components());
    Scene& second = world.CreateScene("second");
    // The last argument is the name that issues would give as their file.
    ASSERT_TRUE(data.BuildSceneText(second, dumped, "dump.json"));
    EXPECT_TRUE(data.Issues().Empty()) << data.Issues().All()[0].Text();
    // Dump is compared with dump, not with the input: the input leaves defaults out and the dump
    // writes them.
    EXPECT_EQ(DumpScene(second, data.Components()), dumped);

    // The dump writes defaults too, and references as paths from the scene root.
    const JsonDocument doc = JsonDocument::Parse(dumped);
    const JsonView knob = doc.Root()["objects"][0]["children"][0];
    // The input gives Knob no size, so this 1.0 can only be the default written out.
    EXPECT_EQ(knob["components"][0]["size"].Number(), 1.0);
    EXPECT_EQ(knob["active"].Bool(), false);
    EXPECT_EQ(doc.Root()["objects"][0]["components"][0]["friend"].String(), "Panel/Knob");
}

}  // namespace
}  // namespace platform
