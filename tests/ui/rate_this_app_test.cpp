// The rating request: asked once per version, the rating counts a second after the last star tap,
// five stars lead through the gate to the store page and fewer to the help page; closing early
// records nothing.
#include "ui/rate_this_app.h"

#include <gtest/gtest.h>

#include "platform/canvas/button.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "platform/canvas/ui_group.h"
#include "ui/parental_gate.h"
#include "ui/shell_world.h"

namespace Kestrova::Quennet {
namespace {

// The request with its labels, three stars and the action button, beside the shell's interface.
constexpr const char* kRateScene = R"({"objects": [
  {"name": "Rate", "components": [{"type": "UIGroup"}, {"type": "RateThisApp", "titleLabel": "Rate/Title",
    "subtitleLabel": "Rate/Subtitle", "starsGroup": "Rate/Stars",
    "starsImages": ["Rate/Stars/S1", "Rate/Stars/S2", "Rate/Stars/S3", "Rate/Stars/S4", "Rate/Stars/S5"],
    "starsButtons": ["Rate/Stars/S1", "Rate/Stars/S2", "Rate/Stars/S3", "Rate/Stars/S4", "Rate/Stars/S5"],
    "rateGameTitleText": "texts/rate_title.json", "rateGameSubtitleText": "texts/rate_question.json",
    "rateOnStoreTitleText": "texts/rate_store_title.json", "rateOnAppStoreSubtitleText": "texts/rate_store_text.json",
    "rateOnGooglePlaySubtitleText": "texts/rate_google_play_text.json",
    "feedbackTitleText": "texts/rate_feedback_title.json", "feedbackSubtitleText": "texts/rate_feedback_text.json",
    "rateButtonText": "texts/rate_button.json", "feedbackButtonText": "texts/rate_feedback_button.json",
    "buttonGroup": "Rate/Action", "button": "Rate/Action", "buttonLabel": "Rate/Action/Label",
    "makerWebAddress": "https://maker.example.org/"}],
   "children": [{"name": "Title", "components": [{"type": "Text"}]}, {"name": "Subtitle", "components": [{"type": "Text"}]},
     {"name": "Stars", "components": [{"type": "RectTransform", "anchoredPosition": [0, -40]}], "children": [
       {"name": "S1", "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "S2", "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "S3", "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "S4", "components": [{"type": "Image"}, {"type": "Button"}]},
       {"name": "S5", "components": [{"type": "Image"}, {"type": "Button"}]}]},
     {"name": "Action", "components": [{"type": "UIGroup"}, {"type": "Button"}],
      "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]})";

// Runs the rating request in its own scene, loaded beside the shell's. The shell scene has a
// RateThisApp of its own without labels, so every lookup here goes through this fixture's scene
// pointer to reach the fully wired one.
class RateThisAppTest : public ::testing::Test {
protected:
    RateThisAppTest() {
        // The shell member is built first and has already loaded and stepped its start scene, so
        // the interface controller exists by the time this second scene's components wake.
        scene = &shell.world.LoadSceneText(kRateScene, "rate.scene.json");
        shell.world.Step();
    }
    RateThisApp& Rate() { return *scene->FindByPath("Rate")->GetComponent<RateThisApp>(); }
    std::string TextAt(const char* path) { return scene->FindByPath(path)->GetComponent<platform::Text>()->text; }
    platform::PreferenceStore& Preferences() { return shell.Device().Preferences(); }
    std::string Version() { return std::string(shell.Device().Info().Version()); }
    std::string RatedVersion() { return Preferences().GetString(RateThisApp::kLastRateVersionKey); }
    // Asks the controller which popup is on top instead of looking at the object's active flag. A
    // request stacked under another popup therefore counts as not open.
    bool Open() { return shell.Ui().actualPopup().Get() == &Rate(); }
    // Call this only after the action button has brought up the gate. One step lets the gate take
    // its first frame, the digits go straight to its tap handler, and the wait outlasts
    // kCloseDelay by 0.3 seconds so that the delayed close has run before the caller reads what
    // was opened.
    void PassTheGate() {
        ParentalGate& gate = *shell.Ui().parentalGate;
        shell.world.Step();
        for (const int digit : {1, 9, 8, 5}) gate.OnNumberButtonTap(digit);
        shell.world.StepSeconds(ParentalGate::kCloseDelay + 0.3);
    }

    testing::ShellWorld shell;
    platform::Scene* scene = nullptr;
};

// Shows that the stored version is compared for equality with the running one. The silent first
// half also checks that a refused Show plays no opening sound.
TEST_F(RateThisAppTest, AVersionRatedIsNotAskedAgainAndAnotherVersionIs) {
    Preferences().SetString(RateThisApp::kLastRateVersionKey, Version());
    Rate().Show();
    EXPECT_FALSE(Open());
    EXPECT_EQ(shell.Plays("OpenWindow"), 0);
    Preferences().SetString(RateThisApp::kLastRateVersionKey, "0.0.1-earlier");
    Rate().Show();
    EXPECT_TRUE(Open());
    EXPECT_EQ(TextAt("Rate/Title"), "Do you like playing?");
    EXPECT_FALSE(scene->FindByPath("Rate/Action")->GetComponent<platform::UIGroup>()->interactable)
        << "the action button waits for a rating";
}

TEST_F(RateThisAppTest, ThreeStarsThenFiveWithinASecondCountAsFiveAndLeadThroughTheGateToTheStore) {
    Rate().Show();
    Rate().OnStarButtonTap(3);
    shell.world.StepSeconds(0.6);
    Rate().OnStarButtonTap(5);
    shell.world.StepSeconds(0.9);
    // 1.5 s have passed since the first tap but only 0.9 s since the second. Had the first tap's
    // wait kept running, the stars would already be locked.
    EXPECT_TRUE(scene->FindByPath("Rate/Stars/S1")->GetComponent<platform::Button>()->Interactable())
        << "the second tap restarted the wait";
    shell.world.StepSeconds(0.3);
    EXPECT_FALSE(scene->FindByPath("Rate/Stars/S1")->GetComponent<platform::Button>()->Interactable());
    EXPECT_EQ(RatedVersion(), "") << "the answer is stored two seconds later";
    shell.world.StepSeconds(2.1);
    EXPECT_EQ(RatedVersion(), Version());
    // The logged rating is 5, the last tap, although 3 was tapped first.
    EXPECT_NE(shell.AnalyticsLog().find(R"("event":"RateThisAppPopup_RateButton","parameters":{"Rating":5})"),
              std::string::npos)
        << shell.AnalyticsLog();
    shell.world.StepSeconds(1.5);
    EXPECT_EQ(Rate().rating(), 5);
    EXPECT_EQ(TextAt("Rate/Title"), "Thank you so much!");
    EXPECT_EQ(TextAt("Rate/Action/Label"), "Rate");
    EXPECT_TRUE(scene->FindByPath("Rate/Action")->GetComponent<platform::UIGroup>()->interactable);

    Rate().OnActionButtonTap();
    // The reason handed to the gate differs by branch: five stars give this one, fewer give
    // RateApp_SendFeedback.
    EXPECT_EQ(shell.Ui().parentalGate->parentalGateReason(), "RateApp_5_Stars");
    EXPECT_TRUE(shell.Opened().empty()) << "nothing leaves the game before the gate";
    PassTheGate();
    ASSERT_EQ(shell.Opened().size(), 1u);
    EXPECT_EQ(shell.Opened()[0], "https://apps.apple.com/app/idorg.dovrel.quennet")
        << "a desktop takes the store address that is not Android's";
    EXPECT_FALSE(Open()) << "passing the gate closed the request under it";
}

TEST_F(RateThisAppTest, FewerStarsLeadThroughTheGateToTheHelpPageInThePlayersLanguage) {
    Rate().Show();
    Rate().OnStarButtonTap(2);
    // Five seconds cover the whole sequence after a tap: the one-second wait, the two seconds
    // until storing, and the change of page, which the five-star test sees finished 4.8 s after
    // its last tap.
    shell.world.StepSeconds(5.0);
    EXPECT_EQ(TextAt("Rate/Title"), "Thank you!");
    EXPECT_EQ(TextAt("Rate/Action/Label"), "Tell us");
    Rate().OnActionButtonTap();
    EXPECT_EQ(shell.Ui().parentalGate->parentalGateReason(), "RateApp_SendFeedback");
    PassTheGate();
    ASSERT_EQ(shell.Opened().size(), 1u);
    // The address is the scene's makerWebAddress with help/ after it.
    EXPECT_EQ(shell.Opened()[0], "https://maker.example.org/help/");
}

TEST_F(RateThisAppTest, ClosingBeforeTheRatingCountsRecordsNothingSoTheRequestComesBack) {
    Rate().Show();
    Rate().OnStarButtonTap(4);
    // The close lands between two deadlines: the stars lock about 1 s after the tap, while the
    // version is stored about 3 s after it. The later wait of 4 s runs past the second deadline,
    // so a store that was still pending would show up in the checks.
    shell.world.StepSeconds(1.5);
    Rate().OnCloseButtonTap();
    // The repeated close must add nothing. Plays matches part of a clip name, so the request's own
    // closing clip and the popup's both count, and a second round of sounds would push the total
    // above 2.
    Rate().OnCloseButtonTap();
    shell.world.StepSeconds(4.0);
    EXPECT_FALSE(Open());
    EXPECT_EQ(RatedVersion(), "");
    EXPECT_EQ(shell.AnalyticsLog().find("RateThisAppPopup_RateButton"), std::string::npos);
    EXPECT_NE(shell.AnalyticsLog().find("RateThisAppPopup_CloseButton"), std::string::npos);
    EXPECT_EQ(shell.Plays("CloseWindow"), 2) << "its own clip and the popup's, once";

    // This Show is accepted because the early close stored no version. The title and the
    // subtitle's full opacity show that nothing is left over from the interrupted showing.
    Rate().Show();
    EXPECT_TRUE(Open());
    EXPECT_EQ(TextAt("Rate/Title"), "Do you like playing?");
    EXPECT_FLOAT_EQ(scene->FindByPath("Rate/Subtitle")->GetComponent<platform::Text>()->GetColor().a, 1.0f)
        << "a second showing starts from the first page again";
}

}  // namespace
}  // namespace Kestrova::Quennet
