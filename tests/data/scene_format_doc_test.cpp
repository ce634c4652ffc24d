/*
 * Regenerates the component reference inside docs/scene-format.md from the live registry and fails
 * when the result differs from the document on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/data/scene_data.h"
#include "support/scene_text.h"
#include "support/test_world.h"

namespace platform {
namespace {

TEST(SceneFormatDocTest, TheGeneratedComponentReferenceIsCurrent) {
    testing::TestWorld world;
    const Registry& registry = testing::SceneDataOf(world.GetWorld()).Components();
    const std::string path = std::string(DOVREL_ASSETS_DIR) + "/../docs/scene-format.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    const std::string current = text.str();
    // The update edits its text in place, so it works on a copy and the original stays for
    // comparison. The file itself is not written.
    std::string regenerated = current;
    ASSERT_TRUE(UpdateComponentReference(regenerated, registry)) << "the reference markers are missing from " << path;
    // Comparing inside EXPECT_TRUE keeps both whole documents out of the failure message, leaving
    // room for the command.
    EXPECT_TRUE(regenerated == current)
        << "docs/scene-format.md is stale; refresh it with\n"
           "  cmake --build build/debug --target scene-check && build/debug/tools/scene-check/scene-check "
           "--update-docs docs/scene-format.md";
}

}  // namespace
}  // namespace platform
