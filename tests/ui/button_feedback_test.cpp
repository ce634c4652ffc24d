/*
 * Clicks a button twice in quick succession and checks that its squash animation delays the tap
 * action and runs it once. The action toggles a stored preference, so its value shows whether the
 * action ran.
 */
#include "ui/button_feedback.h"

#include <gtest/gtest.h>

#include "core/sound_kit.h"
#include "platform/canvas/button.h"
#include "platform/scene/scene.h"
#include "support/test_world.h"

namespace Kestrova::Quennet {
namespace {

TEST(ButtonFeedbackTest, SquashesThenSpringsBackAndRunsTheActionOnceForTwoQuickClicks) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(R"({"objects": [
      {"name": "Kit", "components": [{"type": "SoundKit"}]},
      {"name": "Button", "transform": {"scale": [2, 2, 1]},
       "components": [{"type": "Button"}, {"type": "ButtonFeedback",
         "onTap": [{"target": "Kit", "component": "SoundKit", "method": "ToggleMusicPreference"}]}]}]})");
    world.Step();
    platform::SceneObject& object = *scene.FindByPath("Button");
    const KestrovaKit::SoundKit& kit =
        *scene.FindByPath("AudioListener")->GetComponent<KestrovaKit::SoundKit>();
    object.GetComponent<platform::Button>()->Click();
    // The squash multiplies the button's own scale, here 2 * 0.7 = 1.4 wide and 2 * 1.3 = 2.6
    // high, and is in place before any step.
    EXPECT_EQ(object.GetNode().LocalScale(), platform::Vec3(1.4f, 2.6f, 1.0f));
    world.Step();
    object.GetComponent<platform::Button>()->Click();
    EXPECT_TRUE(kit.GetMusicPreference()) << "the action waits for the spring-back";
    world.StepSeconds(0.3);
    // A second toggle would have turned the preference back to true, so false rules out two runs.
    EXPECT_FALSE(kit.GetMusicPreference()) << "one toggle for two clicks";
    EXPECT_FALSE(object.GetComponent<ButtonFeedback>()->isAnimating());
    EXPECT_EQ(object.GetNode().LocalScale(), platform::Vec3(2.0f, 2.0f, 1.0f));
}

}  // namespace
}  // namespace Kestrova::Quennet
