// Materials, property blocks and material copies.
#include <gtest/gtest.h>

#include "platform/data/data_issues.h"
#include "platform/data/read_context.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "support/test_world.h"

namespace platform {
namespace {

// Tests the ways to change how a renderer looks and what each leaves untouched. A property block
// overrides values on one renderer, GetMaterial gives it a material of its own, and a colour tween
// goes through the block. In these cases two renderers or a kept reference to the shared material
// show that the change did not spread. The last tests cover which properties a material reports
// and how one is read from a file.
TEST(MaterialTest, PropertyBlocksColourOneRendererAndLeaveTheSharedMaterialAlone) {
    testing::TestWorld world;
    const Asset<Material> shared = Material::Create("Standard", "paint");
    shared->SetMainColor(Color(0.2f, 0.4f, 0.6f));
    Ref<MeshRenderer> a = world.Spawn("A").AddComponent<MeshRenderer>();
    Ref<MeshRenderer> b = world.Spawn("B").AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Taken after the colour is set, so that only changes made from here on would show as a new
    // version.
    const std::uint64_t versionBefore = shared->Version();

    MaterialPropertyBlock block;
    a->GetPropertyBlock(block);
    block.SetColor("_Color", Color(1.0f, 0.0f, 0.0f));
    a->SetPropertyBlock(block);

    EXPECT_EQ(a->EffectiveColor(), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(b->EffectiveColor(), Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(shared->MainColor(), Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(shared->Version(), versionBefore) << "the GPU copy of the shared material must not change";
    // Still the same object, so a property block does not cause the private copy that GetMaterial
    // makes.
    EXPECT_EQ(a->SharedMaterial().Get(), shared.Get());

    a->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_EQ(a->EffectiveColor(), Color(0.2f, 0.4f, 0.6f)) << "an empty block removes the override";
}

TEST(MaterialTest, AMaterialCopyIsMadeOnceAndChangesOnlyItsRenderer) {
    testing::TestWorld world;
    const Asset<Material> shared = Material::Create("Unlit", "road");
    shared->SetFloat("_ScrollXSpeed", 0.5f);
    Ref<MeshRenderer> a = world.Spawn("A").AddComponent<MeshRenderer>();
    Ref<MeshRenderer> b = world.Spawn("B").AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    Material* copy = a->GetMaterial();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(a->GetMaterial(), copy) << "the copy is made on the first call only";
    EXPECT_NE(copy, shared.Get());
    // An offset and a float are both changed on the copy, so that the checks below would catch
    // either kind of value being shared with the original.
    copy->SetTextureOffset("_MainTex", Vec2(0.25f, 0.0f));
    copy->SetFloat("_ScrollXSpeed", 2.0f);

    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vec2(0.0f));
    EXPECT_EQ(shared->GetFloat("_ScrollXSpeed"), 0.5f);
    EXPECT_EQ(b->SharedMaterial().Get(), shared.Get());
    EXPECT_EQ(copy->Shader(), "Unlit");
    EXPECT_EQ(copy->Name(), "road (Instance)");

    Ref<MeshRenderer> bare = world.Spawn("Bare").AddComponent<MeshRenderer>();
    // With no material set there is nothing to copy, so callers must be ready for null.
    EXPECT_EQ(bare->GetMaterial(), nullptr);
}

TEST(MaterialTest, ColourTweensOnARendererWriteItsPropertyBlockOnly) {
    testing::TestWorld world;
    const Asset<Material> shared = Material::Create();
    Ref<MeshRenderer> lamp = world.Spawn("Lamp").AddComponent<MeshRenderer>();
    lamp->SetSharedMaterial(shared);
    TweenService& tweens = *world->Service<TweenService>();
    tweens.ColorTo(Ref<IColorTweenTarget>(lamp), Color(1.0f, 0.0f, 0.0f), {.duration = 0.2f, .ease = Ease::Linear});
    // Stopping the node's tweens must find none and leave this one running. Code that wants to
    // stop a colour tween has to name the renderer.
    EXPECT_EQ(tweens.KillTweensOf(lamp->GetNode()), 0) << "the renderer, not its node, is the target";
    // Five steps of 0.02 s are half of the 0.2 s duration, so green has gone from 1 to 0.5 on its
    // way to 0.
    world.Step(5);
    EXPECT_NEAR(lamp->EffectiveColor().g, 0.5f, 1e-4f);
    // The total is now 0.3 s, past the end, where the colour must be exactly the target and not
    // merely close to it.
    world.Step(10);
    EXPECT_EQ(lamp->EffectiveColor(), Color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(shared->MainColor(), Color(1.0f));
}

TEST(MaterialTest, ShadersDeclareWhichPropertiesTheyRead) {
    Material mirror("Mirror");
    Material standard("Standard");
    EXPECT_TRUE(mirror.HasProperty("_ReflectionTex"));
    EXPECT_FALSE(standard.HasProperty("_ReflectionTex"));
    EXPECT_TRUE(standard.HasProperty("_Color"));
    // Standard does not have to declare a property for it to be reported: setting a value is
    // enough.
    standard.SetFloat("_Glow", 1.0f);
    EXPECT_TRUE(standard.HasProperty("_Glow"));
}

TEST(MaterialTest, MaterialFilesReadTheirPropertiesAndReportBadValues) {
    // Problems found while reading are gathered here instead of ending the load, so the test can
    // count them.
    DataIssues issues;
    ReadContext context(issues, "materials/test.json");
    AssetFile file;
    file.path = "materials/test.json";
    file.bytes = R"({
        "shader": "Unlit", "blend": "Transparent", "color": "#FF8000",
        "floats": [{"name": "_ScrollXSpeed", "value": 1.5}],
        "renderQueue": "late"
    })";
    std::unique_ptr<Material> material = Material::LoadAsset(file, context);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Shader(), "Unlit");
    EXPECT_EQ(material->Blend(), BlendMode::Transparent);
    // The green byte 80 in hexadecimal is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(material->MainColor().g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(material->GetFloat("_ScrollXSpeed"), 1.5f);
    EXPECT_EQ(material->RenderQueue(), 2000) << "a bad value keeps the default";
    // One issue for the one bad field: the other values load normally, and the material is still
    // returned.
    EXPECT_EQ(issues.Count(), 1u);

    file.bytes = "{ not json";
    // Text that cannot be parsed at all gives no material, unlike a single bad value.
    EXPECT_EQ(Material::LoadAsset(file, context), nullptr);
}

}  // namespace
}  // namespace platform
