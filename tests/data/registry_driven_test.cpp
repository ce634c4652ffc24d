// Tests that cover every registered component family at once, whatever the registry holds.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/scene_data.h"
#include "support/scene_text.h"
#include "support/test_world.h"

namespace platform {
namespace {

// Dumps one field to JSON text through its own accessor, so fields of different kinds can be
// compared as strings without the test knowing their C++ types.
std::string Written(const FieldInfo& field, const Component& component) {
    JsonDocument doc;
    field.access->Write(&component, doc.MutableRoot());
    return doc.Root().Dump();
}

/// One inactive object (no creation calls, so the values are the loader's alone) with one component.
std::string OneComponent(const ComponentType& type, const std::string& settings) {
    // The settings text is spliced in right after the closing quote of the type name, so it must
    // be empty or begin with a comma: ', "speed": true' gives {"type": "Walker", "speed": true}.
    return R"({"objects": [{"name": "Subject", "active": false, "components": [{"type": ")" + type.name + "\"" +
           settings + "}]}]}";
}

TEST(RegistryDrivenTest, EverySettingMissingOrOfTheWrongKindTakesItsDefault) {
    testing::TestWorld world;
    SceneData& data = testing::SceneDataOf(world.GetWorld());
    // The wrong values below raise issues on purpose; they are still counted, only not logged.
    data.Issues().SetLogging(false);
    for (const ComponentType* type : data.Components().All()) {
        // A bare instance from the type's own factory supplies the expected values, so a newly
        // registered type needs no table of defaults here.
        const std::unique_ptr<Component> defaults = type->create();
        {
            // The list is shared by the loads in this test, so it is emptied before each one to
            // make the count belong to that load alone.
            data.Issues().Clear();
            Scene& scene = world.LoadSceneText(OneComponent(*type, ""));
            EXPECT_EQ(data.Issues().Count(), 0u) << type->name;
            const SceneObject* subject = scene.FindByPath("Subject");
            ASSERT_NE(subject, nullptr);
            ASSERT_EQ(subject->Components().size(), 1u) << type->name;
            for (const FieldInfo& field : type->Fields()) {
                EXPECT_EQ(Written(field, *subject->Components()[0]), Written(field, *defaults))
                    << type->name << "." << field.name << " missing";
            }
        }
        for (const FieldInfo& field : type->Fields()) {
            data.Issues().Clear();
            // A boolean is wrong for any kind but Bool, and a text is wrong for Bool, so these two
            // values cover the fields without a case per kind.
            const std::string wrong = field.kind == ValueKind::Bool ? "\"not a bool\"" : "true";
            Scene& scene = world.LoadSceneText(OneComponent(*type, ", \"" + field.name + "\": " + wrong));
            // Exactly one: zero would mean the default was taken silently, two that the same value
            // was reported twice.
            EXPECT_EQ(data.Issues().Count(), 1u) << type->name << "." << field.name << " = " << wrong;
            const SceneObject* subject = scene.FindByPath("Subject");
            ASSERT_NE(subject, nullptr);
            ASSERT_EQ(subject->Components().size(), 1u) << type->name << "." << field.name;
            EXPECT_EQ(Written(field, *subject->Components()[0]), Written(field, *defaults))
                << type->name << "." << field.name << " = " << wrong;
        }
    }
}

/// Every registered component on an object of its own, with default settings.
std::string EveryComponent(const Registry& registry) {
    std::string objects;
    for (const ComponentType* type : registry.All()) {
        if (!objects.empty()) objects += ",";
        // The object takes its type's name and has no "active" key, so unlike the object from
        // OneComponent it starts active and its creation calls run.
        objects += R"({"name": ")" + type->name + R"(", "components": [{"type": ")" + type->name + "\"}]}";
    }
    return R"({"objects": [)" + objects + "]}";
}

TEST(RegistryDrivenTest, DestroyingAScenesObjectsAtAnyPointOfSteppingIsSafe) {
    // Run under AddressSanitizer: a use after free anywhere in a family's teardown fails here.
    for (const int framesBefore : {0, 1, 2, 5, 30}) {
        testing::TestWorld world;
        SceneData& data = testing::SceneDataOf(world.GetWorld());
        data.Issues().SetLogging(false);
        Scene& scene = world.LoadSceneText(EveryComponent(data.Components()));
        world.Step(framesBefore);
        // Copied by value, so the indexes keep their meaning while the scene's own list shrinks.
        // With five roots, 0, 2 and 4 go first, then 1 and 3.
        const std::vector<SceneObject*> roots = scene.Roots();
        // Half now, half a frame later, so survivors see their peers disappear.
        for (std::size_t i = 0; i < roots.size(); i += 2) world->Destroy(*roots[i]);
        world.Step(1);
        for (std::size_t i = 1; i < roots.size(); i += 2) world->Destroy(*roots[i]);
        // Steps on before looking at the roots, so the check does not depend on a destruction
        // taking effect at once.
        world.Step(2);
        EXPECT_TRUE(scene.Roots().empty()) << "after " << framesBefore << " frames";
    }
}

/// The names in the shipped scene list, in build order.
std::vector<std::string> ShippedSceneNames(SceneData& data) {
    // A separate issue list keeps problems met while reading the names out of the count that the
    // tests check on SceneData.
    DataIssues issues;
    ReadContext context(issues, "scenes.json");
    AssetFile file;
    std::vector<std::string> names;
    // An unreadable list gives no names. A caller that loops over the result then does nothing, so
    // a test that needs scenes has to check for an empty result itself.
    if (!data.Assets().ReadFile("scenes.json", file, context)) return names;
    const JsonDocument list = JsonDocument::Parse(file.bytes);
    const JsonView scenes = list.Root()["scenes"];
    // An entry without a readable name becomes an empty text rather than being skipped, so
    // positions still match the list.
    for (std::size_t i = 0; i < scenes.Size(); ++i) names.emplace_back(scenes[i]["name"].String().value_or(""));
    return names;
}

TEST(RegistryDrivenTest, UnloadingAShippedSceneAtAnyPointOfSteppingIsSafe) {
    for (const int framesBefore : {0, 1, 3, 20}) {
        testing::TestWorld world;
        // One world serves the whole list for a given frame count, so later scenes load where
        // earlier ones have just been unloaded.
        SceneData& data = testing::SceneDataOf(world.GetWorld());
        data.Issues().SetLogging(false);
        for (const std::string& name : ShippedSceneNames(data)) {
            world->Scenes().LoadSceneAsync(name);
            world.Step(framesBefore);
            // Unloading may start before the load has even finished.
            const int index = world->Scenes().BuildIndexOf(name);
            Ref<AsyncOperation> unload = world->Scenes().UnloadSceneAsync(index);
            // The limit of 100 frames ends the wait if an unload never finishes, and an empty
            // handle skips it. The outcome is not checked, as the test is about surviving the
            // teardown.
            for (int frame = 0; frame < 100 && unload && !unload->Done(); ++frame) world.Step();
            world.Step(2);
        }
    }
}

TEST(RegistryDrivenTest, EveryShippedSceneLoadsWithoutDataIssues) {
    testing::TestWorld world;
    SceneData& data = testing::SceneDataOf(world.GetWorld());
    data.Issues().SetLogging(false);
    data.Issues().Clear();
    ASSERT_TRUE(data.LoadSceneList());
    // The streamed message is evaluated only when the check fails, so the first issue is read only
    // when the count is not zero.
    EXPECT_EQ(data.Issues().Count(), 0u) << data.Issues().All()[0].Text();

    const std::vector<std::string> names = ShippedSceneNames(data);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        // Emptied per scene, so one scene's issues are not blamed on the next.
        data.Issues().Clear();
        Ref<AsyncOperation> load = world->Scenes().LoadSceneAsync(name);
        for (int frame = 0; frame < 100 && load && !load->Done(); ++frame) world.Step();
        ASSERT_TRUE(load && load->Done()) << name;
        EXPECT_TRUE(load->GetScene()) << name;
        std::string texts;
        // Gathers the texts of the whole list, so a single failing run shows each problem in the
        // scene.
        for (const DataIssue& issue : data.Issues().All()) texts += issue.Text() + "\n";
        EXPECT_EQ(data.Issues().Count(), 0u) << name << ":\n" << texts;
    }
}

}  // namespace
}  // namespace platform
