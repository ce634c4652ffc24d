// The shipped controllers and clips load without data issues and name states and parameters that
// exist.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/animation/animator_controller.h"
#include "platform/data/data_issues.h"
#include "platform/data/read_context.h"
#include "platform/data/value_math.h"

namespace platform {
namespace {

// Walks the asset directory instead of a fixed list, so a newly added controller is covered
// without touching the test. Other files there, such as clips, are passed over.
TEST(AnimationAssetsTest, EveryShippedControllerLoadsCleanlyWithItsClips) {
    AssetDatabase assets;
    int controllers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(DOVREL_ASSETS_DIR) + "/animation")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".controller.json")) continue;
        ++controllers;
        // A fresh collector for each file keeps one controller's issues from being reported under
        // another's name. Logging is off because each issue becomes a test failure below.
        DataIssues issues;
        issues.SetLogging(false);
        ReadContext context(issues, name);
        context.SetAssets(&assets);
        const Asset<AnimatorController> controller = assets.Load<AnimatorController>("animation/" + name, context);
        ASSERT_TRUE(controller) << name;
        for (const DataIssue& issue : issues.All()) ADD_FAILURE() << name << ": " << issue.key << ": " << issue.problem;
        for (const AnimatorLayer& layer : controller->layers) {
            for (const AnimatorState& state : layer.states) {
                // A state may go without a clip, but a clip that is present must last longer than
                // zero.
                if (!state.clip) continue;
                EXPECT_GT(state.clip->length, 0.0f) << name << " " << state.name;
            }
        }
    }
    // Guards against an empty pass: with no matching files the loop would check nothing and
    // succeed. The two controllers loaded by name below are the minimum.
    EXPECT_GE(controllers, 2);
}

TEST(AnimationAssetsTest, TheCharacterControllerDefinesTheStateControllersVocabulary) {
    AssetDatabase assets;
    const Asset<AnimatorController> controller = assets.Load<AnimatorController>("animation/character.controller.json");
    ASSERT_TRUE(controller);
    const char* names[] = {"PositionStand", "PositionSit", "PositionSleeping", "RandomPose1_Male", "RandomPose1_Female",
                           "RandomPose2", "RandomPose3", "RandomPose4", "Clap", "DressUp", "RandomLikeNum",
                           "LookLeft", "LookRight", "AnimalEat", "AnimalStopEating"};
    // Expects instead of asserting, so one run lists every missing parameter.
    for (const char* name : names) {
        bool found = false;
        for (const AnimatorParameter& p : controller->parameters) found = found || p.name == name;
        EXPECT_TRUE(found) << name;
    }
    const Asset<AnimatorController> intro = assets.Load<AnimatorController>("animation/intro.controller.json");
    ASSERT_TRUE(intro);
    // FindState gives an index, so 0 is a valid hit and only a negative result means the state is
    // absent.
    EXPECT_GE(intro->layers[0].FindState("IntroAnimation"), 0);
}

}  // namespace
}  // namespace platform
