/*
 * Checks how described C++ types are read from JSON, entered in a registry and called by method
 * name. A table of JSON snippets is read into fresh Sample records through ReadRecord, with
 * problems gathered in a DataIssues list while reading goes on. Walker, built on Mover and
 * IGreeter, gives the registry a class with a base, an interface, a hook and inherited members to
 * report. The last test calls Walker's methods through MethodBinding, which converts a text
 * argument to the parameter's type and answers false when it cannot.
 */
#include "platform/data/registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scene/world.h"

namespace registry_test {

// The values 0 and 1 have to agree with the EnumNames table further down, which maps the names
// used in JSON to these numbers.
enum class Mood { Happy, Sad };

// Used both as a nested record and as a list element. Its defaults are not zero, so a field left
// at its default can be told from one that was zeroed.
struct Point {
    float x = 1.0f;
    int weight = 2;
    static void Describe(platform::Schema<Point>& s) {
        s.Field("x", &Point::x, "horizontal position").Field("weight", &Point::weight, "how heavy");
    }
};

// One member per value kind under test. Many defaults are deliberately distinct from zero or
// empty, because the cases below tell "kept the default" from "was reset" by these very values;
// changing one means changing the cases that name it.
struct Sample {
    bool flag = false;
    int count = 7;
    unsigned small = 4;
    std::int64_t big = 9;
    float ratio = 0.5f;
    double precise = 0.25;
    std::string name = "cup";
    Mood mood = Mood::Sad;
    platform::Vec3 pos{1.0f, 2.0f, 3.0f};
    std::vector<Point> points;
    // Not empty, so the list case can show that reading replaces the old elements: the result
    // there is "b", "", "c" with no "a" in front.
    std::vector<std::string> words{"a"};
    Point origin;
    platform::Asset<Point> asset;
    platform::Ref<platform::SceneObject> target;
    // Ties each JSON key to a member. A member left out here would be an unknown key to the
    // reader.
    static void Describe(platform::Schema<Sample>& s) {
        s.Field("flag", &Sample::flag, "a flag")
            .Field("count", &Sample::count, "an int")
            .Field("small", &Sample::small, "an unsigned")
            .Field("big", &Sample::big, "an int64")
            .Field("ratio", &Sample::ratio, "a float")
            .Field("precise", &Sample::precise, "a double")
            .Field("name", &Sample::name, "a text")
            .Field("mood", &Sample::mood, "an enum")
            .Field("pos", &Sample::pos, "a vector")
            .Field("points", &Sample::points, "records")
            .Field("words", &Sample::words, "texts")
            .Field("origin", &Sample::origin, "a record")
            .Field("asset", &Sample::asset, "an asset")
            .Field("target", &Sample::target, "a reference");
    }
};

// A plain interface with no description of its own. It becomes known to the registry only because
// Walker names it in its Describe.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual void Greet() = 0;
};

// The described base. It is not registered itself; its field and methods are reached through
// Walker, which names it as a base.
class Mover : public platform::Component {
public:
    static void Describe(platform::Schema<Mover>& s) {
        s.Field("speed", &Mover::speed, "metres per second");
        s.Method("Stop", &Mover::Stop);
        s.Method("SetSpeed", &Mover::SetSpeed);
    }
    void Stop() { speed = 0.0f; }
    void SetSpeed(float value) { speed = value; }
    float speed = 2.0f;
};

// Combines inherited and own members, and its methods take a text, an int and a bool, so that
// together with the inherited SetSpeed the argument conversions can be tried on one object.
class Walker final : public Mover, public IGreeter {
public:
    static void Describe(platform::Schema<Walker>& s) {
        // The base comes before Walker's own field, and the registry test expects that order:
        // "speed" before "steps".
        s.Base<Mover>().Interface<IGreeter>();
        s.Field("steps", &Walker::steps, "steps taken");
        s.Method("Say", &Walker::Say).Method("Count", &Walker::Count).Method("Toggle", &Walker::Toggle);
    }
    void Greet() override {}
    // Empty on purpose: overriding it is what makes the registry report the update hook.
    void Update() override {}
    void Say(const std::string& text) { said = text; }
    void Count(int n) { steps = n; }
    // Returns a value, unlike the other methods, so a binding to a method that is not void is
    // covered too.
    bool Toggle(bool on) { return toggled = on; }
    int steps = 0;
    std::string said;
    bool toggled = false;
};

}  // namespace registry_test

template <>
struct platform::EnumNames<registry_test::Mood> {
    // Pairs of JSON name and enumerator value: "Happy" reads as 0 and "Sad" as 1. A new enumerator
    // needs a new pair and a larger array size.
    static constexpr std::array<std::pair<std::string_view, int>, 2> values{{{"Happy", 0}, {"Sad", 1}}};
};

namespace platform {
namespace {

using registry_test::Mood;
using registry_test::Point;
using registry_test::Sample;
using registry_test::Walker;

// One row of the table: the text to read, the exact number of issues it must raise, and a check on
// the resulting record.
struct ValueCase {
    const char* json;     // the members of a Sample
    std::size_t issues;   // issues expected
    std::function<bool(const Sample&)> holds;
};

// Each row reads into a record holding the defaults, so a refused value shows as the default still
// in place. An int accepts 4.0 but not 4.5, and 3000000000 is above 2147483647, so count stays 7.
// 1e300 fits a double but not a float: precise takes it, ratio keeps 0.5. A vector is taken whole
// or not at all, so [4, "5", 6] leaves (1, 2, 3).
TEST(RegistryTest, ReadsEachValueKindAndKeepsTheDefaultWithOneIssuePerBadValue) {
    // In lists and records the damage stays local. The number among the words becomes an empty
    // text between "b" and "c", and the unknown "z" in origin costs one issue while x is still
    // read as 8. A value of the wrong shape, such as an object for points, leaves the whole
    // default.
    const ValueCase cases[] = {
        {R"({"flag": true})", 0, [](const Sample& s) { return s.flag; }},
        {R"({"flag": "yes"})", 1, [](const Sample& s) { return !s.flag; }},
        {R"({"count": -12})", 0, [](const Sample& s) { return s.count == -12; }},
        {R"({"count": 4.0})", 0, [](const Sample& s) { return s.count == 4; }},
        {R"({"count": 4.5})", 1, [](const Sample& s) { return s.count == 7; }},
        {R"({"count": 3000000000})", 1, [](const Sample& s) { return s.count == 7; }},
        {R"({"count": "5"})", 1, [](const Sample& s) { return s.count == 7; }},
        {R"({"small": -1})", 1, [](const Sample& s) { return s.small == 4u; }},
        {R"({"big": 9000000000})", 0, [](const Sample& s) { return s.big == 9000000000; }},
        {R"({"ratio": 2})", 0, [](const Sample& s) { return s.ratio == 2.0f; }},
        {R"({"ratio": 1e300})", 1, [](const Sample& s) { return s.ratio == 0.5f; }},
        {R"({"ratio": null})", 1, [](const Sample& s) { return s.ratio == 0.5f; }},
        {R"({"precise": 1e300})", 0, [](const Sample& s) { return s.precise == 1e300; }},
        {R"({"name": "pot"})", 0, [](const Sample& s) { return s.name == "pot"; }},
        {R"({"name": 3})", 1, [](const Sample& s) { return s.name == "cup"; }},
        {R"({"mood": "Happy"})", 0, [](const Sample& s) { return s.mood == Mood::Happy; }},
        {R"({"mood": "Angry"})", 1, [](const Sample& s) { return s.mood == Mood::Sad; }},
        {R"({"mood": 0})", 1, [](const Sample& s) { return s.mood == Mood::Sad; }},
        {R"({"pos": [4, 5, 6]})", 0, [](const Sample& s) { return s.pos == Vec3(4, 5, 6); }},
        {R"({"pos": [4, 5]})", 1, [](const Sample& s) { return s.pos == Vec3(1, 2, 3); }},
        {R"({"pos": [4, "5", 6]})", 1, [](const Sample& s) { return s.pos == Vec3(1, 2, 3); }},
        {R"({"points": [{"x": 3}, {"weight": 5}]})", 0,
         [](const Sample& s) { return s.points.size() == 2 && s.points[0].x == 3.0f && s.points[1].weight == 5; }},
        // A bad element takes the element default; the others still load.
        {R"({"points": [{"x": "left"}, {"x": 4}]})", 1,
         [](const Sample& s) { return s.points.size() == 2 && s.points[0].x == 1.0f && s.points[1].x == 4.0f; }},
        {R"({"points": {"x": 3}})", 1, [](const Sample& s) { return s.points.empty(); }},
        {R"({"words": ["b", 1, "c"]})", 1,
         [](const Sample& s) { return s.words == std::vector<std::string>{"b", "", "c"}; }},
        {R"({"origin": {"x": 8, "z": 1}})", 1, [](const Sample& s) { return s.origin.x == 8.0f; }},
        {R"({"origin": [8]})", 1, [](const Sample& s) { return s.origin.x == 1.0f; }},
        {R"({"unknown": 1, "count": 1})", 1, [](const Sample& s) { return s.count == 1; }},
        // Outside a scene there is no asset database and no reference sink: one issue each.
        {R"({"asset": "points/a.json"})", 1, [](const Sample& s) { return !s.asset; }},
        {R"({"asset": null, "target": ""})", 0, [](const Sample& s) { return !s.asset && !s.target; }},
        {R"({"target": "Root/Child"})", 1, [](const Sample& s) { return !s.target; }},
        {R"({"target": 5})", 1, [](const Sample& s) { return !s.target; }},
    };
    for (const ValueCase& c : cases) {
        // List, context and record are new for each row, so neither issues nor values carry over
        // from the row before.
        DataIssues issues;
        issues.SetLogging(false);
        ReadContext context(issues, "test.json");
        const JsonDocument doc = JsonDocument::Parse(c.json);
        // A slip in a snippet should stop here, not show up as a puzzling issue count.
        ASSERT_TRUE(doc.Ok()) << c.json;
        Sample sample;
        ReadRecord(doc.Root(), sample, context);
        // The count can also be wrong because no issue was raised, so the message looks at the
        // first issue only if there is one.
        EXPECT_EQ(issues.Count(), c.issues) << c.json << (issues.Empty() ? "" : "\n" + issues.All()[0].Text());
        EXPECT_TRUE(c.holds(sample)) << c.json;
    }
}

TEST(RegistryTest, AnIssueNamesTheFileObjectKeyPathAndTheValueUsed) {
    DataIssues issues;
    issues.SetLogging(false);
    ReadContext context(issues, "scenes/kitchen.json");
    // File and object path are supplied by the caller through the context; the key path is built
    // up while the record is read.
    context.SetObjectPath("Kitchen/Oven");
    // The empty first element is valid and raises nothing, so the one issue belongs to the second
    // element, which counts as index 1.
    const JsonDocument doc = JsonDocument::Parse(R"({"points": [{}, {"x": true}]})");
    Sample sample;
    ReadRecord(doc.Root(), sample, context);
    ASSERT_EQ(issues.Count(), 1u);
    const DataIssue& issue = issues.All()[0];
    EXPECT_EQ(issue.file, "scenes/kitchen.json");
    EXPECT_EQ(issue.objectPath, "Kitchen/Oven");
    EXPECT_EQ(issue.key, "points[1].x");
    // The text form of the default of Point::x, the value the element ended up with.
    EXPECT_EQ(issue.valueUsed, "1.0");
    EXPECT_EQ(issue.Text(),
              "scenes/kitchen.json: Kitchen/Oven: points[1].x: expected a finite number, found boolean true; using 1.0");
}

TEST(RegistryTest, ADescribedClassKnowsItsBasesInterfacesHooksAndInheritedSettings) {
    Registry registry;
    registry.Add<Walker>("Walker");
    const ComponentType* type = registry.Find("Walker");
    ASSERT_NE(type, nullptr);
    // The lookups by C++ type and by registered name must lead to the same entry.
    EXPECT_EQ(registry.Find(std::type_index(typeid(Walker))), type);
    // Describing Mover as a base does not register it.
    EXPECT_EQ(registry.Find("Mover"), nullptr);
    EXPECT_EQ(type->fullName, "registry_test::Walker");
    // Bases appear under their qualified C++ names in the order Describe gives them, whatever
    // short name the class was registered under.
    EXPECT_EQ(type->bases, (std::vector<std::string>{"registry_test::Mover", "registry_test::IGreeter"}));
    // Compared for equality, not tested as a bit, so a hook reported without an override would
    // fail as well.
    EXPECT_EQ(type->hooks, static_cast<std::uint32_t>(kHookUpdate));

    std::vector<std::string> fields;
    // Joining name and type text, as in "speed:float", lets one comparison cover names, types and
    // order.
    for (const FieldInfo& f : type->Fields()) fields.push_back(f.name + ":" + f.typeText);
    EXPECT_EQ(fields, (std::vector<std::string>{"speed:float", "steps:int"}));
    EXPECT_NE(type->info->FindMethod("Stop"), nullptr);
    EXPECT_EQ(type->info->FindMethod("Say")->argument, ArgumentKind::Text);

    // A second registration of the name keeps the first.
    registry.Add<Walker>("Walker");
    EXPECT_EQ(registry.All().size(), 1u);
}

TEST(RegistryTest, MethodBindingsCallOwnAndInheritedMethodsWithConvertedArguments) {
    World world;
    Scene& scene = world.CreateScene("bindings");
    SceneObject& object = scene.CreateObject("Walker");
    Ref<Walker> walker = object.AddComponent<Walker>();
    Registry registry;
    registry.Add<Walker>("Walker");

    // Kept in a variable because it is called again at the end, after its target is gone. The text
    // "4.5" converts to a float without rounding, so the exact comparison below holds.
    MethodBinding binding{walker, "SetSpeed", "4.5"};
    EXPECT_TRUE(binding.Invoke());
    EXPECT_EQ(walker->speed, 4.5f);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside them would otherwise split the macro's argument.
    EXPECT_TRUE((MethodBinding{walker, "Stop", ""}.Invoke()));
    EXPECT_EQ(walker->speed, 0.0f);
    EXPECT_TRUE((MethodBinding{walker, "Say", "hello"}.Invoke()));
    EXPECT_EQ(walker->said, "hello");
    EXPECT_TRUE((MethodBinding{walker, "Count", "12"}.Invoke()));
    EXPECT_EQ(walker->steps, 12);
    EXPECT_TRUE((MethodBinding{walker, "Toggle", "true"}.Invoke()));
    EXPECT_TRUE(walker->toggled);

    // Misuse answers false and leaves the component alone.
    EXPECT_FALSE((MethodBinding{walker, "Count", "twelve"}.Invoke()));
    // Well formed but above the range of an int, so it must be refused rather than cut down to
    // some other number.
    EXPECT_FALSE((MethodBinding{walker, "Count", "99999999999"}.Invoke()));
    EXPECT_FALSE((MethodBinding{walker, "Fly", ""}.Invoke()));
    // Still the 12 set by the successful call, which shows that neither refused argument reached
    // Count.
    EXPECT_EQ(walker->steps, 12);
    world.Destroy(object);
    // The binding still names its method and argument, but its target was destroyed, so the call
    // has to notice that and answer false.
    EXPECT_FALSE(binding.Invoke());
}

}  // namespace
}  // namespace platform
