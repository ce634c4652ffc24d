/*
 * Runs the scene loader on JSON text and on files, then inspects the objects, components,
 * references and issues that come out. The fixture owns a world, a SceneData service with three
 * registered component types, and a temporary folder serving as the assets root, which Write fills
 * with templates and scene lists. Load builds a text into a new scene. Issues and IssueTexts read
 * one list shared by the loads of a test, so counts add up until it is cleared. Probe notes at
 * Awake which references were already set, which makes the order of resolving and waking visible.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/data/scene_data.h"
#include "platform/scene/world.h"

namespace scene_loader_test {

// Not a component, so a reference of this type can only be filled by finding a component that
// implements it.
struct IPing {
    virtual ~IPing() = default;
    virtual void Ping(int times) = 0;
};

/// Records what it saw when it was created, so tests can check references resolve first.
class Probe final : public platform::Component, public IPing {
public:
    static void Describe(platform::Schema<Probe>& s) {
        // Declares the interface to the registry, so that a Probe can be found for a reference to
        // IPing such as pinger.
        s.Interface<IPing>();
        s.Field("other", &Probe::other, "an object")
            .Field("node", &Probe::node, "a node")
            .Field("peer", &Probe::peer, "another probe")
            .Field("pinger", &Probe::pinger, "something that pings")
            .Field("onTap", &Probe::onTap, "a binding")
            .Field("value", &Probe::value, "a number")
            .Field("pose", &Probe::pose, "an Euler rotation", platform::FieldHint::EulerDegrees)
            .Field("crowd", &Probe::crowd, "several objects");
        s.Method("Ping", &Probe::Ping);
    }
    // Samples two references at the moment of creation. The separate awoken flag tells "never
    // woken" from "woken with an empty reference", since both leave the other flags false.
    void Awake() override {
        awoken = true;
        otherAtAwake = static_cast<bool>(other);
        peerAtAwake = static_cast<bool>(peer);
    }
    // Adds up instead of overwriting, so a binding that fired twice would show in the total.
    void Ping(int times) override { pings += times; }

    platform::Ref<platform::SceneObject> other;
    platform::Ref<platform::Node> node;
    platform::Ref<Probe> peer;
    platform::Ref<IPing> pinger;
    platform::MethodBinding onTap;
    float value = 1.0f;
    platform::Vec3 pose{0.0f};
    std::vector<platform::Ref<platform::SceneObject>> crowd;
    // This flag and the members after it are not described, so scene data cannot set them; they
    // hold only what the calls left there.
    bool awoken = false;
    bool otherAtAwake = false;
    bool peerAtAwake = false;
    int pings = 0;
};

// A component with one text setting. It describes no methods, which the test for gaps relies on
// when a binding asks it for "Ping".
class Plain final : public platform::Component {
public:
    static void Describe(platform::Schema<Plain>& s) { s.Field("label", &Plain::label, "a label"); }
    std::string label;
};

/// Switches another object on when it is created, as a manager does with its interface.
class Activator final : public platform::Component {
public:
    static void Describe(platform::Schema<Activator>& s) { s.Field("target", &Activator::target, "an object"); }
    // Does nothing with an empty target, so a reference that was not yet resolved at this point
    // would leave the other object off.
    void Awake() override {
        if (target) target->SetActive(true);
    }
    platform::Ref<platform::SceneObject> target;
};

}  // namespace scene_loader_test

namespace platform {
namespace {

using scene_loader_test::Activator;
using scene_loader_test::Plain;
using scene_loader_test::Probe;

// Gives each test its own folder, world and issue list, so neither files nor counts pass from one
// test to another.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        std::random_device seed;
        // The random suffix keeps test processes that run side by side out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() / ("dovrel_scene_loader_" + std::to_string(seed()));
        std::filesystem::create_directories(root_);
        // The member is only a pointer for convenience; the service was added to the world. The
        // types are registered right after it, before any test can load a scene that names them.
        data_ = &world_.AddService<SceneData>(world_, root_.string());
        data_->Issues().SetLogging(false);
        data_->Components().Add<Probe>("Probe");
        data_->Components().Add<Plain>("Plain");
        data_->Components().Add<Activator>("Activator");
    }
    ~SceneLoaderTest() override {
        // The form taking an error code reports failure without throwing, which matters in a
        // destructor. The folder goes while the world still exists, as members are destroyed after
        // this body.
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }

    void Write(const std::string& path, const std::string& text) {
        const auto full = root_ / path;
        std::filesystem::create_directories(full.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded straight away.
        std::ofstream(full) << text;
    }
    // Expects success even for texts full of mistakes: bad entries are counted as issues and do
    // not make the build fail. Scenes from earlier calls stay in the world.
    Scene& Load(std::string_view text) {
        Scene& scene = world_.CreateScene("test");
        EXPECT_TRUE(data_->BuildSceneText(scene, text));
        return scene;
    }
    std::size_t Issues() const { return data_->Issues().Count(); }
    std::string IssueTexts() const {
        std::string all;
        for (const DataIssue& issue : data_->Issues().All()) all += issue.Text() + "\n";
        return all;
    }
    // Gives null when the path leads nowhere or the object has no such component, so callers check
    // the result before using it where that matters.
    template <class T>
    T* Get(Scene& scene, std::string_view path) {
        SceneObject* object = scene.FindByPath(path);
        return object ? object->GetComponent<T>().Get() : nullptr;
    }

    World world_;
    std::filesystem::path root_;
    SceneData* data_ = nullptr;
};

// Covers the plain case, where what the file says is what the object gets. Keys left out keep
// their defaults, as with Room, which is active without saying so.
TEST_F(SceneLoaderTest, BuildsTheHierarchyWithTransformsFlagsAndComponentsInOrder) {
    Scene& scene = Load(R"({"objects": [
        // Files may carry comments and store only what differs from the defaults.
        {"name": "Room", "tag": "Place", "layer": 14, "children": [
            {"name": "Lamp", "active": false,
             "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
             "components": [{"type": "Plain", "label": "first"}, {"type": "Probe", "enabled": false, "value": 3}]}
        ]},
        {"name": "Second"}
    ]})");
    EXPECT_EQ(Issues(), 0u) << IssueTexts();
    ASSERT_EQ(scene.Roots().size(), 2u);
    SceneObject& room = *scene.Roots()[0];
    EXPECT_EQ(room.Tag(), "Place");
    EXPECT_EQ(room.Layer(), 14);
    EXPECT_TRUE(room.ActiveSelf());
    SceneObject* lamp = scene.FindByPath("Room/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->ActiveSelf());
    EXPECT_EQ(lamp->GetNode().LocalPosition(), Vec3(1, 2, 3));
    // The angle is allowed a small difference because a converted rotation can carry rounding;
    // position and scale must match exactly.
    EXPECT_NEAR(lamp->GetNode().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(lamp->GetNode().LocalScale(), Vec3(2, 2, 2));
    ASSERT_EQ(lamp->Components().size(), 2u);
    // Components keep the order of the file. The cast to a reference throws if the type at this
    // index is another one, which fails the test.
    EXPECT_EQ(dynamic_cast<Plain&>(*lamp->Components()[0]).label, "first");
    auto& probe = dynamic_cast<Probe&>(*lamp->Components()[1]);
    EXPECT_EQ(probe.value, 3.0f);
    EXPECT_FALSE(probe.Enabled());
    EXPECT_FALSE(probe.awoken);  // its object is inactive
}

// A and B point at each other, so one of the two must refer forward to an object not yet built
// when its own entry is read. "#b" looks up an id and "B/Inner" walks names from the scene root;
// the field's type decides whether the object, its node or a component is taken.
TEST_F(SceneLoaderTest, ReferencesByIdAndPathResolveBeforeAnyCreationCall) {
    Scene& scene = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "other": "#b", "node": "B/Inner", "peer": "B",
                                      "pinger": "#b",
                                      "onTap": {"target": "#b", "component": "Probe", "method": "Ping", "argument": 3}}]},
        {"name": "B", "id": "b", "components": [{"type": "Probe", "peer": "A"}], "children": [{"name": "Inner"}]}
    ]})");
    EXPECT_EQ(Issues(), 0u) << IssueTexts();
    Probe* a = Get<Probe>(scene, "A");
    Probe* b = Get<Probe>(scene, "B");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->awoken && a->otherAtAwake && a->peerAtAwake);
    EXPECT_TRUE(b->peerAtAwake);  // a later object's reference to an earlier one, too
    EXPECT_EQ(a->other.Get(), scene.FindByPath("B"));
    EXPECT_EQ(a->node.Get(), &scene.FindByPath("B/Inner")->GetNode());
    EXPECT_EQ(a->peer.Get(), b);
    // Points at the IPing part of the Probe, which need not have the same address as the Probe
    // itself.
    EXPECT_EQ(a->pinger.Get(), static_cast<scene_loader_test::IPing*>(b));
    // The argument is a JSON number here, not a text, and still reaches Ping as the int 3.
    EXPECT_TRUE(a->onTap.Invoke());
    EXPECT_EQ(b->pings, 3);
}

// Puts many kinds of mistake into one file to show that each costs one issue and spoils nothing
// beside it.
TEST_F(SceneLoaderTest, GapsTakeTheDefaultAndBecomeOneIssueEachWhileTheRestLoads) {
    Scene& scene = Load(R"({"objects": [
        {"name": "A", "id": "a", "layer": 40, "components": [
            {"type": "Rocket", "fuel": 3},
            {"type": "Probe", "value": "high", "other": "#nobody", "peer": "Nowhere/Else", "node": "B"},
            {"type": "Plain", "label": "kept"}]},
        {"name": "B", "id": "a", "components": [{"type": "Probe", "peer": "#a", "onTap": {"target": "#a", "component": "Plain", "method": "Ping"}}]},
        {"name": "C", "components": [{"type": "Probe", "peer": "C/Missing", "pose": [0, 1]}], "colour": 1},
        {"name": "D", "components": [{"type": "Probe", "peer": "#a", "onTap": {"target": "A", "component": "Probe", "method": "Ping"}}]},
        7
    ]})");
    // Rocket unknown; value wrong; #nobody and Nowhere/Else dangle; layer out of range; id "a" twice;
    // B's binding names a method Plain lacks; C's peer dangles, pose is short, "colour" unknown;
    // D's binding target has a Probe; the last entry is not an object.
    EXPECT_EQ(Issues(), 11u) << IssueTexts();
    SceneObject* a = scene.FindByPath("A");
    ASSERT_NE(a, nullptr);
    // A layer out of range falls back to the default 0; 40 is not clamped to the nearest valid
    // layer.
    EXPECT_EQ(a->Layer(), 0);
    // Three entries were written, and the unknown Rocket is left out without taking the ones after
    // it along.
    EXPECT_EQ(a->Components().size(), 2u);
    Probe* probe = a->GetComponent<Probe>().Get();
    EXPECT_EQ(probe->value, 1.0f);
    EXPECT_FALSE(probe->other);
    EXPECT_FALSE(probe->peer);
    // Valid although its neighbours in the same component dangle, and although B comes later in
    // the file.
    EXPECT_TRUE(probe->node);
    EXPECT_EQ(a->GetComponent<Plain>()->label, "kept");
    Probe* d = Get<Probe>(scene, "D");
    EXPECT_EQ(d->peer.Get(), probe);  // the first object with the id keeps it
    // The same kind of binding that fails for B works here, because A has a Probe and Probe
    // describes Ping.
    EXPECT_TRUE(d->onTap.target);
}

// 1e400 is too large even for a double, whose maximum is about 1.8e308, so it has to be handled as
// a bad value and not as a broken file.
TEST_F(SceneLoaderTest, ANumberBeyondTheFloatRangeOrAKeyWrittenTwiceIsOneIssueAndTheFileLoads) {
    Scene& scene = Load(R"({"objects": [
        {"name": "Far", "components": [{"type": "Probe", "value": 1e400, "pose": [0, 90, 0]}]},
        {"name": "Twice", "components": [{"type": "Plain", "label": "first", "label": "second"}]}
    ]})");
    // Stops the test on a different count, because the first two entries are read below.
    ASSERT_EQ(Issues(), 2u) << IssueTexts();
    Probe* far = Get<Probe>(scene, "Far");
    ASSERT_NE(far, nullptr);
    EXPECT_FLOAT_EQ(far->value, 1.0f) << "the default";
    EXPECT_NEAR(far->pose.y, 90.0f, 1e-4f) << "the rest of the component reads";
    // The duplicate is found while the text is parsed, before anything is built.
    const DataIssue& twice = data_->Issues().All()[0];
    // This key counts from the root of the document, as no object exists yet at parse time. The
    // range issue below has its object path in a field of its own, so its key starts at the
    // component.
    EXPECT_EQ(twice.key, "objects[1].components[0].label");
    // With a repeated key the last value wins.
    EXPECT_EQ(Get<Plain>(scene, "Twice")->label, "second");
    const DataIssue& range = data_->Issues().All()[1];
    EXPECT_EQ(range.key, "components[0].Probe.value");
    EXPECT_EQ(range.objectPath, "Far");
    // The problem quotes the number as it was written in the file.
    EXPECT_NE(range.problem.find("1e400"), std::string::npos) << range.problem;
    EXPECT_EQ(range.valueUsed, "1.0");
}

// Nests the bad value one level down, so the object path has to be joined from parent and child.
TEST_F(SceneLoaderTest, EveryIssueNamesFileObjectPathAndKey) {
    Load(R"({"objects": [{"name": "Shop", "children": [{"name": "Till", "components": [{"type": "Probe", "value": true}]}]}]})");
    ASSERT_EQ(Issues(), 1u);
    const DataIssue& issue = data_->Issues().All()[0];
    // The name used when the build is given text without a file name.
    EXPECT_EQ(issue.file, "<text>");
    EXPECT_EQ(issue.objectPath, "Shop/Till");
    EXPECT_EQ(issue.key, "components[0].Probe.value");
    EXPECT_EQ(issue.valueUsed, "1.0");
}

TEST_F(SceneLoaderTest, AReferenceInsideATemplateResolvesWithinItsOwnInstanceFirst) {
    // The template refers to its own wheel once by id and once by path. Both forms have to work
    // inside each copy.
    Write("templates/cart.json", R"({"name": "Cart", "components": [{"type": "Probe", "other": "#wheel", "node": "Wheel"}],
        "children": [{"name": "Wheel", "id": "wheel", "components": [{"type": "Plain", "label": "round"}]}]})");
    Scene& scene = Load(R"({"objects": [
        {"template": "templates/cart.json", "name": "Red", "id": "red", "transform": {"position": [5, 0, 0]},
         "overrides": {"Wheel": {"components": {"Plain": {"label": "red"}}}, ".": {"tag": "Cart"}},
         "children": [{"name": "Flag", "components": [{"type": "Probe", "other": "#red", "peer": "Blue"}]}]},
        {"template": "templates/cart.json", "name": "Blue", "layer": 3}
    ]})");
    EXPECT_EQ(Issues(), 0u) << IssueTexts();
    SceneObject* red = scene.FindByPath("Red");
    SceneObject* blue = scene.FindByPath("Blue");
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->Tag(), "Cart");
    EXPECT_EQ(red->GetNode().LocalPosition(), Vec3(5, 0, 0));
    EXPECT_EQ(blue->Layer(), 3);
    // After two instances the scene holds two objects that came from the id "wheel", yet each cart
    // finds its own and no repeated id is reported.
    EXPECT_EQ(red->GetComponent<Probe>()->other.Get(), scene.FindByPath("Red/Wheel"));
    EXPECT_EQ(blue->GetComponent<Probe>()->other.Get(), scene.FindByPath("Blue/Wheel"));
    EXPECT_EQ(blue->GetComponent<Probe>()->node.Get(), &scene.FindByPath("Blue/Wheel")->GetNode());
    EXPECT_EQ(Get<Plain>(scene, "Red/Wheel")->label, "red");
    // The override on Red must not leak into the shared template, so Blue still has the label from
    // the file.
    EXPECT_EQ(Get<Plain>(scene, "Blue/Wheel")->label, "round");
    // Children added on the instance are written in the outer file and use its names.
    Probe* flag = Get<Probe>(scene, "Red/Flag");
    ASSERT_NE(flag, nullptr);
    // "#red" is the id given to the instance in the outer text, and "Blue" is a root that comes
    // after it; neither name is known to the template.
    EXPECT_EQ(flag->other.Get(), red);
    EXPECT_EQ(flag->peer.Get(), blue->GetComponent<Probe>().Get());
}

// References are resolved after the settings are read, so an override has to cancel what the
// template asked for, not only write a new value. Null and an empty text both mean no reference.
TEST_F(SceneLoaderTest, AnOverrideReplacesTheTemplatesReferencesIncludingWithNone) {
    Write("templates/crowd.json", R"({"name": "Crowd", "components": [{"type": "Probe", "other": "A", "peer": "A",
        "crowd": ["A", "B", "#nobody"], "onTap": {"target": "A", "component": "Probe", "method": "Ping"}}],
        "children": [{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B"}]})");
    Scene& scene = Load(R"({"objects": [{"template": "templates/crowd.json", "overrides": {".": {"components": {
        "Probe": {"other": null, "peer": "", "crowd": ["B"], "onTap": null}}}}}]})");
    // The template's own dangling "#nobody" is still its issue; nothing else is.
    EXPECT_EQ(Issues(), 1u) << IssueTexts();
    Probe* probe = Get<Probe>(scene, "Crowd");
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->other);
    EXPECT_FALSE(probe->peer);
    EXPECT_FALSE(probe->onTap.target);
    // The list is replaced as a whole: the template's three entries give way to the one in the
    // override.
    ASSERT_EQ(probe->crowd.size(), 1u);
    // The path "B" in an override is looked up inside the instance, where it means Crowd/B.
    EXPECT_EQ(probe->crowd[0].Get(), scene.FindByPath("Crowd/B"));
}

TEST_F(SceneLoaderTest, OverridesThatMissTheirTargetAreIssues) {
    // One Plain and no children, so each override below except the "." itself misses something.
    Write("templates/box.json", R"({"name": "Box", "components": [{"type": "Plain"}]})");
    Scene& scene = Load(R"({"objects": [{"template": "templates/box.json", "overrides": {
        "Lid": {"active": false}, ".": {"components": {"Plain[1]": {"label": "x"}, "Probe": {}, "Nope": {}},
                                        "children": []}}}]})");
    // One each for the missing child Lid, a second Plain that Box lacks, a Probe that Box does not
    // have, the unregistered Nope, and the key "children", which an override does not accept.
    EXPECT_EQ(Issues(), 5u) << IssueTexts();
    // Failed overrides leave the instance itself in place.
    EXPECT_NE(scene.FindByPath("Box"), nullptr);
}

TEST_F(SceneLoaderTest, TemplateCyclesAndNestingOverflowsAreOneIssueAndTheRestLoads) {
    Write("templates/ping.json", R"({"name": "Ping", "children": [{"template": "templates/pong.json"}]})");
    // Names the first file with a leading "./", so the cycle is only noticed at once if both
    // spellings count as the same file.
    Write("templates/pong.json", R"({"name": "Pong", "children": [{"template": "./templates/ping.json"}]})");
    // A chain without a cycle: deep0 holds deep1, deep1 holds deep2, and so on. Only a limit on
    // nesting can cut it short.
    for (int i = 0; i < 20; ++i) {
        Write("templates/deep" + std::to_string(i) + ".json",
              R"({"name": "L)" + std::to_string(i) + R"(", "children": [{"template": "templates/deep)" +
                  std::to_string(i + 1) + R"(.json"}]})");
    }
    std::string nested = R"({"name": "N"})";
    // Wraps the innermost object 70 times, giving 71 levels of plain children with no template
    // involved.
    for (int i = 0; i < 70; ++i) nested = R"({"name": "N", "children": [)" + nested + "]}";

    Scene& cycle = Load(R"({"objects": [{"template": "templates/ping.json"}, {"name": "After"}]})");
    EXPECT_EQ(Issues(), 1u) << IssueTexts();
    // The cycle is cut where Ping would appear inside Pong, so the first round of both is still
    // built.
    EXPECT_NE(cycle.FindByPath("Ping/Pong"), nullptr);
    EXPECT_NE(cycle.FindByPath("After"), nullptr);

    // Emptied between the loads, so each count stands for one kind of overflow.
    data_->Issues().Clear();
    Scene& deep = Load(R"({"objects": [{"template": "templates/deep0.json"}, {"name": "After"}]})");
    EXPECT_EQ(Issues(), 1u) << IssueTexts();
    EXPECT_NE(deep.FindByPath("After"), nullptr);

    data_->Issues().Clear();
    Load(R"({"objects": [)" + nested + "]}");
    // One issue for the whole branch that is too deep, not one for each level beyond the limit.
    EXPECT_EQ(Issues(), 1u) << IssueTexts();
}

TEST_F(SceneLoaderTest, TemplatesThatMultiplyStopAtTheObjectLimitWithOneIssue) {
    // Eight instances per level, seven levels: two million objects if nothing stopped it.
    for (int level = 0; level < 7; ++level) {
        std::string children;
        for (int i = 0; i < 8; ++i) {
            // Each level names eight copies of the next file, with a comma before all but the
            // first. The leaves alone would number 8 to the 7th power, 2097152.
            children += std::string(i ? "," : "") + R"({"template": "templates/level)" + std::to_string(level + 1) + R"(.json"})";
        }
        Write("templates/level" + std::to_string(level) + ".json", R"({"name": "L", "children": [)" + children + "]}");
    }
    // The last level has no children, so the files form no cycle and no chain that is too deep;
    // the number of objects is the only thing that grows.
    Write("templates/level7.json", R"({"name": "Leaf"})");
    Load(R"({"objects": [{"template": "templates/level0.json"}]})");
    // The limit has to stop the whole build: if each remaining template reported it again, the
    // list would be flooded.
    ASSERT_EQ(Issues(), 1u) << IssueTexts();
    // Looks at the wording too, so a different single issue, such as a missing file, would not
    // pass.
    EXPECT_NE(data_->Issues().All()[0].problem.find("objects in one file"), std::string::npos);
}

TEST_F(SceneLoaderTest, AssetPathsThatLeaveTheAssetsFolderAreRefused) {
    // Puts a real file beside the assets folder, so its refusal below comes from the path and not
    // from the file being absent.
    Write("../outside.json", R"({"name": "Outside"})");
    Scene& scene = Load(R"({"objects": [{"template": "../outside.json"}, {"template": "/etc/passwd"},
                                         {"template": "templates/missing.json"}, {"name": "Kept"}]})");
    // One for the path that climbs out, one for the absolute path, and one for the template that
    // does not exist inside the folder.
    EXPECT_EQ(Issues(), 3u) << IssueTexts();
    EXPECT_EQ(scene.Roots().size(), 1u);
    std::error_code error;
    // This file lies outside the fixture's folder, so the destructor would not remove it.
    std::filesystem::remove(root_ / "../outside.json", error);
}

TEST_F(SceneLoaderTest, InstantiatingATemplateAtRunTimeResolvesReferencesBeforeItsCreationCalls) {
    Write("templates/cart.json", R"({"name": "Cart", "transform": {"position": [1, 0, 0]},
        "components": [{"type": "Probe", "other": "#wheel", "peer": "Wheel"}],
        "children": [{"name": "Wheel", "id": "wheel", "components": [{"type": "Probe"}]}]})");
    // The parent is moved to 10 so that a position relative to it and a position in the world give
    // different numbers.
    Scene& scene = Load(R"({"objects": [{"name": "Parent", "transform": {"position": [10, 0, 0]}}]})");
    Node& parent = scene.FindByPath("Parent")->GetNode();

    Ref<SceneObject> local = data_->InstantiateTemplate("templates/cart.json", &parent);
    // With the last argument true the template's position is taken as a world position: the first
    // copy lands at 10 + 1 = 11, this one at 1, and both are children of the parent.
    Ref<SceneObject> world = data_->InstantiateTemplate("templates/cart.json", &parent, true);
    EXPECT_EQ(Issues(), 0u) << IssueTexts();
    ASSERT_TRUE(local && world);
    Probe* probe = local->GetComponent<Probe>().Get();
    // The flags are set only inside Awake, so they prove that both references were in place before
    // it ran.
    EXPECT_TRUE(probe->awoken && probe->otherAtAwake && probe->peerAtAwake);
    EXPECT_EQ(local->GetNode().Position(), Vec3(11, 0, 0));
    EXPECT_EQ(world->GetNode().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(world->GetNode().Parent(), &parent);

    // A template that cannot be loaded gives an empty reference and one issue, not an exception.
    EXPECT_FALSE(data_->InstantiateTemplate("templates/none.json", &parent));
    EXPECT_EQ(Issues(), 1u);
}

TEST_F(SceneLoaderTest, ATemplateBuiltAgainAfterItsTreeWasDroppedBuildsTheSameObjects) {
    // Comments, a key written twice, a nested template, references and an overridden array: each
    // must come out the same when the template is built again from what it kept, with its file gone.
    Write("templates/wheel.json", R"({"name": "Wheel", "components": [{"type": "Plain", "label": "round"}]})");
    Write("templates/cart.json", R"({
        // a cart with a nested wheel
        "name": "Cart", "tag": "old", "tag": "Cart",
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
        "components": [{"type": "Probe", "other": "#rim", "peer": "Seat", "value": 2.5,
                        "crowd": ["Seat", "Rim"], "onTap": {"target": "Seat", "component": "Probe", "method": "Ping"}}],
        "children": [
            {"name": "Seat", "components": [{"type": "Probe", "value": 7}]},
            {"template": "templates/wheel.json", "name": "Rim", "id": "rim",
             "overrides": {".": {"components": {"Plain": {"label": "red"}}}}}  /* trailing comment */
        ]})");
    Scene& first = Load(R"({"objects": [{"template": "templates/cart.json"}]})");
    ASSERT_EQ(Issues(), 1u) << IssueTexts();  // the key written twice
    // The dump is kept as text, so it can be compared later with objects from another scene.
    const std::string built = DumpObject(*first.FindByPath("Cart"), data_->Components());

    ReadContext context(data_->Issues(), "test");
    // Asks for the template by path before its file is deleted, and keeps the asset for the second
    // build.
    const Asset<ObjectTemplate> cart = data_->Assets().Load<ObjectTemplate>("templates/cart.json", context);
    ASSERT_TRUE(cart);
    // Once the build is over nothing holds the parsed tree: this is a fresh one, held only here.
    EXPECT_EQ(cart->Parsed().use_count(), 1);
    // With both files removed, including the nested template's, the second build cannot read them
    // again.
    std::filesystem::remove(root_ / "templates/cart.json");
    std::filesystem::remove(root_ / "templates/wheel.json");

    Scene& second = world_.CreateScene("again");
    const Ref<SceneObject> again = data_->InstantiateTemplate(cart, second);
    ASSERT_TRUE(again);
    // Still the one issue from the first load: building again must not report the repeated key a
    // second time.
    EXPECT_EQ(Issues(), 1u) << IssueTexts();
    EXPECT_EQ(DumpObject(*again, data_->Components()), built);
    Probe* probe = again->GetComponent<Probe>().Get();
    ASSERT_NE(probe, nullptr);
    // Equal dumps show equal paths; these checks add that the references lead to objects of the
    // second scene and not to those of the first.
    EXPECT_EQ(probe->other.Get(), second.FindByPath("Cart/Rim"));
    EXPECT_EQ(probe->peer.Get(), Get<Probe>(second, "Cart/Seat"));
    EXPECT_EQ(probe->crowd.size(), 2u);
    EXPECT_EQ(Get<Plain>(second, "Cart/Rim")->label, "red");
}

// The list is the only way from a name to a file. Kitchen is listed properly, while Escape points
// outside the assets folder.
TEST_F(SceneLoaderTest, SceneNamesResolveOnlyThroughTheSceneList) {
    Write("scenes.json", R"({"scenes": [{"name": "Kitchen", "file": "scenes/kitchen.json"},
                                        {"name": "Escape", "file": "../x.json"}]})");
    Write("scenes/kitchen.json", R"({"objects": [{"name": "Oven", "components": [{"type": "Probe"}]}]})");
    // A refused entry costs an issue but does not make loading the list fail.
    ASSERT_TRUE(data_->LoadSceneList());
    EXPECT_EQ(Issues(), 1u) << IssueTexts();  // the entry leaving the assets folder
    EXPECT_EQ(world_.Scenes().BuildIndexOf("Kitchen"), 0);
    // The refused entry gets no index at all, and -1 stands for an unknown name.
    EXPECT_EQ(world_.Scenes().BuildIndexOf("Escape"), -1);

    Ref<AsyncOperation> load = world_.Scenes().LoadSceneAsync("Kitchen");
    // The file exists and its path is valid for an asset, but it is not a name in the list.
    Ref<AsyncOperation> path = world_.Scenes().LoadSceneAsync("scenes/kitchen.json");
    // Loading needs frames to advance; the limit of ten ends the wait if it never completes.
    for (int i = 0; i < 10 && load && !load->Done(); ++i) world_.RunFrame(20'000);
    ASSERT_TRUE(load && load->Done());
    ASSERT_TRUE(load->GetScene());
    Probe* oven = Get<Probe>(*load->GetScene(), "Oven");
    ASSERT_NE(oven, nullptr);
    EXPECT_TRUE(oven->awoken);
    // Passes for an empty handle as well as for an operation that ended without a scene, as either
    // means nothing was loaded.
    EXPECT_FALSE(path && path->GetScene());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Manager comes first, so its Activator switches Interface on while the build is still going. That
// only works because the target reference is resolved before the first Awake.
TEST_F(SceneLoaderTest, AnInactiveObjectSwitchedOnByAnEarlierCreationCallStaysOn) {
    // Built into a running scene: the top objects wake in order, and the loader must not put the
    // interface back to its data flag after the manager has activated it.
    Scene& scene = Load(R"({"objects": [
        {"name": "Manager", "components": [{"type": "Activator", "target": "Interface"}]},
        {"name": "Interface", "active": false, "components": [{"type": "Probe"}]}
    ]})");
    EXPECT_EQ(Issues(), 0u) << IssueTexts();
    SceneObject* ui = scene.FindByPath("Interface");
    ASSERT_NE(ui, nullptr);
    // The data says inactive, so a true here can only come from the Activator, and shows that the
    // flag was not applied a second time afterwards.
    EXPECT_TRUE(ui->ActiveInHierarchy());
    // Being switched on during the build must also bring the creation call, not only change the
    // flag.
    EXPECT_TRUE(Get<Probe>(scene, "Interface")->awoken);
}

}  // namespace
}  // namespace platform
