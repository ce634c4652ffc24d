/*
 * Checks a message window with one or two buttons in a shell world that supplies the scene, the
 * analytics log and the sound records. A parameterised test shows the window with different button
 * texts and reads back which buttons are active, where they stand and what they say. A second test
 * taps one window several times and counts, through a probe component, how often the action ran.
 */
#include "ui/info_window.h"

#include <gtest/gtest.h>

#include "platform/canvas/text.h"
#include "ui/shell_world.h"

namespace Kestrova::Quennet {
namespace {

struct ButtonsCase {
    const char* left;
    const char* right;
    bool twoButtons;
    float leftX;
    const char* leftLabel;
};

class InfoWindowButtonsTest : public ::testing::TestWithParam<ButtonsCase> {
protected:
    testing::ShellWorld shell;
};

TEST_P(InfoWindowButtonsTest, ShowsOneCentredOrTwoSpreadButtons) {
    const ButtonsCase& c = GetParam();
    InfoWindow& window = shell.Find<InfoWindow>("Interface/Info");
    // The left text belongs to the neutral button and the right one to the positive button. An
    // empty right text leaves the neutral button alone at x 0, and an empty left text then becomes
    // OK.
    window.Show("Title", "Text", c.left, {}, c.right, {});
    EXPECT_EQ(window.titleLabel->GetText(), "Title");
    EXPECT_EQ(window.infoLabel->GetText(), "Text");
    EXPECT_TRUE(window.neutralButton->Object().ActiveSelf());
    EXPECT_EQ(window.positiveButton->Object().ActiveSelf(), c.twoButtons);
    EXPECT_EQ(window.neutralButton->LocalPosition(), platform::Vec3(c.leftX, -120.0f, 0.0f));
    EXPECT_EQ(window.neutralButtonLabel->GetText(), c.leftLabel);
    if (c.twoButtons) {
        EXPECT_EQ(window.positiveButton->LocalPosition(), platform::Vec3(216.0f, -120.0f, 0.0f));
        EXPECT_EQ(window.positiveButtonLabel->GetText(), c.right);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, InfoWindowButtonsTest,
                         ::testing::Values(ButtonsCase{"", "", false, 0.0f, "OK"},
                                           ButtonsCase{"Stay", "", false, 0.0f, "Stay"},
                                           ButtonsCase{"Stay", "Go", true, -216.0f, "Stay"}));

TEST(InfoWindowTest, ADoubleTapClosesOnceAndRunsTheActionOnce) {
    testing::ShellWorld shell;
    auto probe = shell.world.Spawn("Probe").AddComponent<testing::ActionProbe>();
    InfoWindow& window = shell.Find<InfoWindow>("Interface/Info");
    window.Show("Title", "Text", "No", {}, "Yes", probe->Callback());
    shell.world.Step();
    window.OnPositiveButtonTap();
    // These two taps come in the same frame as the first, before the window has closed, so the
    // first tap must lock out both buttons.
    window.OnPositiveButtonTap();
    window.OnNeutralButtonTap();
    shell.world.StepSeconds(0.5);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_FALSE(probe->popupOpenAtCall) << "the window closes before its action runs";
    EXPECT_EQ(shell.Plays("CloseWindow"), 1);
    EXPECT_FALSE(window.Object().ActiveSelf());
}

}  // namespace
}  // namespace Kestrova::Quennet
