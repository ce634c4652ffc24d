// Tap reactions: every feedback action of the object on an accepted tap, the cooldown, and
// reactions triggered by code.
#include "places/tap_reaction.h"

#include <gtest/gtest.h>

#include "places/props_scene.h"
#include "places/sound_feedback_actions.h"

namespace Kestrova::Quennet::testing {
namespace {

// Sets up a bell with a default action and a bounce, and compares two ways of setting them off: a
// tap, which respects and starts the cooldown and shows stars, and a direct call, which does
// neither. The count of "OnTapSound" plays tells how many times the reaction ran.
const std::string kBell = "," + PropJson("Bell", 0, R"(, {"type": "FeedbackActionDefault"},
                                                   {"type": "FeedbackActionBounce", "target": "Bell/Part"})");

TEST(TapReactionTest, ATapDuringTheCooldownIsDroppedAndOneAfterItPlaysAgain) {
    PropsScene s(kBell);
    TapReaction& bell = s.Get<TapReaction>("Bell");
    ASSERT_EQ(bell.feedbackActions().size(), 2u) << "both actions on the object, in component order";
    s.Tap("Bell");
    EXPECT_EQ(s.Plays("OnTapSound"), 1);
    EXPECT_EQ(s.Stars(), 1);
    EXPECT_NE(s.Part("Bell").LocalScale(), Vec3(1.0f)) << "bouncing";
    s.world.StepSeconds(0.5);
    s.Tap("Bell");
    EXPECT_EQ(s.Plays("OnTapSound"), 1) << "within the second";
    // The dropped tap at 0.5 s must not restart the cooldown. If it did, this tap at 1.0 s would
    // come only 0.5 s into a new one and be dropped as well.
    s.world.StepSeconds(0.5);
    s.Tap("Bell");
    EXPECT_EQ(s.Plays("OnTapSound"), 2);
    EXPECT_EQ(s.Stars(), 2);
}

TEST(TapReactionTest, ACodeTriggerPlaysDuringTheCooldownStartsNoneAndShowsNoStars) {
    PropsScene s(kBell);
    TapReaction& bell = s.Get<TapReaction>("Bell");
    s.Tap("Bell");
    bell.TriggerTapReaction(nullptr);
    EXPECT_EQ(s.Plays("OnTapSound"), 2);
    EXPECT_EQ(s.Stars(), 1) << "no finger to show stars at";
    // Ending the first tap's cooldown by hand means that a cooldown seen after the next call could
    // only come from that call.
    bell.EndCooldown();
    bell.TriggerTapReaction(nullptr);
    EXPECT_FALSE(bell.isPlayingFeedback()) << "a code trigger starts no cooldown";
    // This tap is accepted, so the plays add up to four: tap, call, call, tap.
    s.Tap("Bell");
    EXPECT_EQ(s.Plays("OnTapSound"), 4);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
