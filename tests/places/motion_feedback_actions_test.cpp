// Motions that answer a tap: a bounce, a jump, a swing, a random turn and a turn there and back,
// each ending at the prop's rest.
#include "places/motion_feedback_actions.h"

#include <gtest/gtest.h>

#include "places/props_scene.h"

namespace Kestrova::Quennet::testing {
namespace {

TEST(MotionFeedbackActionsTest, EachMotionLeavesItsRestAtTheTapAndComesBackToIt) {
    struct Case {
        std::string action;
        // A plain function pointer, so the checks assigned to it must be lambdas without captures.
        bool (*moved)(const platform::Node&);
        double seconds;  // by then it rests again
    };
    const auto scaled = [](const platform::Node& n) { return n.LocalScale() != Vec3(1.0f); };
    const auto lifted = [](const platform::Node& n) { return n.LocalPosition().y > 0.05f; };
    // The dot product with the identity is the cosine of half the angle, and its absolute value
    // treats q and -q as the same turn. Below 0.9999 means turned by more than about 1.6 degrees.
    const auto turned = [](const platform::Node& n) { return std::abs(glm::dot(n.LocalRotation(), platform::Quat(1, 0, 0, 0))) < 0.9999f; };
    const Case cases[] = {
        {R"({"type": "FeedbackActionBounce", "target": "Prop/Part"})", scaled, 0.6},
        {R"({"type": "FeedbackActionJump", "target": "Prop/Part"})", lifted, 0.6},
        {R"({"type": "FeedbackActionSwing", "target": "Prop/Part", "rotation": [0, 0, 20]})", turned, 1.2},
        {R"({"type": "FeedbackActionRotateLoop", "target": "Prop/Part", "finalRotation": [0, 45, 0], "duration": 0.3, "loops": 2})",
         turned, 0.7},
    };
    for (const Case& c : cases) {
        // A new scene per case, so no cooldown or leftover pose carries over from the previous
        // motion.
        PropsScene s("," + PropJson("Prop", 0, ", " + c.action));
        s.Tap("Prop");
        s.world.StepSeconds(0.06);
        EXPECT_TRUE(c.moved(s.Part("Prop"))) << c.action;
        // This wait comes on top of the 0.06 s above. The rotate loop needs 2 * 0.3 = 0.6 s and is
        // checked at 0.76 s.
        s.world.StepSeconds(c.seconds);
        const platform::Node& part = s.Part("Prop");
        // Scale, position and rotation are all checked for every motion, so one that disturbs a
        // channel other than its own fails too.
        EXPECT_NEAR(glm::distance(part.LocalScale(), Vec3(1.0f)), 0.0f, 1e-3f) << c.action;
        EXPECT_NEAR(glm::length(part.LocalPosition()), 0.0f, 1e-3f) << c.action;
        EXPECT_NEAR(std::abs(glm::dot(part.LocalRotation(), platform::Quat(1, 0, 0, 0))), 1.0f, 1e-5f) << c.action;
    }
}

TEST(MotionFeedbackActionsTest, ARandomTurnStaysWithinItsLimitsAndAnswersWithTheTapSound) {
    PropsScene s("," + PropJson("Sign", 0, R"(, {"type": "FeedbackActionRandomRotation", "target": "Sign/Part",
                                             "MinRotation": [0, 20, 0], "MaxRotation": [0, 70, 0], "duration": 0.3})", "", 0.1f));
    for (int i = 0; i < 5; ++i) {
        s.Tap("Sign");
        // Half a second outlasts both the 0.3 s turn and the 0.1 s cooldown, so each tap counts
        // and the yaw is read at rest.
        s.world.StepSeconds(0.5);
        const float yaw = s.Part("Sign").LocalEulerAngles().y;
        // The limits hold after every tap, so turns must not add up: five added turns of at least
        // 20 degrees would reach 100.
        EXPECT_GE(yaw, 20.0f - 1e-3f);
        EXPECT_LE(yaw, 70.0f + 1e-3f);
    }
    EXPECT_EQ(s.Plays("OnTapSound"), 5);
    // Five taps stay below the scene's six stars, so the count is not cut short.
    EXPECT_EQ(s.Stars(), 5);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
