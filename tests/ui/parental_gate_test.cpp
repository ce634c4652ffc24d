/*
 * Tests the gate that asks for a year of birth before it runs an action. Show takes a reason for
 * analytics and a callback, the keypad collects four digits, and the fourth one starts the check.
 * A fitting year closes the gate and the popups under it and then runs the callback; a wrong one
 * shakes the panel and clears the keypad for another try. The fixture supplies the shell world,
 * the gate and a probe that counts calls and notes whether a popup was open at that moment.
 */
#include "ui/parental_gate.h"

#include <gtest/gtest.h>

#include "platform/canvas/text.h"
#include "platform/canvas/ui_group.h"
#include "ui/more_apps_popup.h"
#include "ui/shell_world.h"

namespace Kestrova::Quennet {
namespace {

class ParentalGateTest : public ::testing::Test {
protected:
    ParentalGateTest() : gate(shell.Find<ParentalGate>("Interface/Gate")) {
        probe = shell.world.Spawn("Probe").AddComponent<testing::ActionProbe>();
    }
    // Turns each character into its value, so '7' arrives as 7. No frame passes between the taps,
    // so a whole year is typed at one instant.
    void Type(const std::string& digits) {
        for (const char d : digits) gate.OnNumberButtonTap(d - '0');
    }

    testing::ShellWorld shell;
    ParentalGate& gate;
    platform::Ref<testing::ActionProbe> probe;
};

struct YearCase {
    const char* year;
    bool opens;
};

class ParentalGateYearTest : public ParentalGateTest,
                             public ::testing::WithParamInterface<YearCase> {};

TEST_P(ParentalGateYearTest, OpensOnlyForAnAgeFromEighteenToAHundred) {
    gate.Show("ParentalControl", probe->Callback());
    Type(GetParam().year);
    shell.world.StepSeconds(1.0);
    EXPECT_EQ(probe->calls, GetParam().opens ? 1 : 0);
    // The flag opens means that the year is accepted. The gate's own window then closes, while a
    // refused year leaves it on the screen.
    EXPECT_EQ(gate.Object().ActiveSelf(), !GetParam().opens);
    EXPECT_EQ(gate.parentalGateSuccees(), GetParam().opens);
}

// The ages noted here imply a current year of 2026 in the test world: 2026 - 2008 = 18 passes and
// 2026 - 2009 = 17 does not. Both limits, 18 and 100, are included. The last case has only three
// digits, so no check starts and the gate simply stays.
INSTANTIATE_TEST_SUITE_P(Years, ParentalGateYearTest,
                         ::testing::Values(YearCase{"2009", false},                         // 17
                                           YearCase{"2008", true},                          // 18
                                           YearCase{"1990", true}, YearCase{"1926", true},  // 100
                                           YearCase{"1925", false},                         // 101
                                           YearCase{"2031", false},  // not born yet
                                           YearCase{"0000", false}, YearCase{"201", false}));

TEST_F(ParentalGateTest, PassingClosesThePopupsUnderItAndRunsTheActionOnceAfterwards) {
    // A second popup lies under the gate. The blur count must return to 0 at the end, which shows
    // that both popups gave back their share of the blur.
    MoreAppsPopup& under = shell.Find<MoreAppsPopup>("Interface/MoreApps");
    under.Show();
    gate.Show("TapOnMoreAppsAd", probe->Callback());
    shell.world.Step();
    Type("1980");
    gate.OnNumberButtonTap(1);  // a fifth digit while checking is ignored
    EXPECT_EQ(gate.numberOrder(), 4);
    // Shortly after the close delay the action still has not run. It follows within the next 0.2
    // s, once the popups are gone.
    shell.world.StepSeconds(ParentalGate::kCloseDelay + 0.05);
    EXPECT_EQ(probe->calls, 0);
    shell.world.StepSeconds(0.2);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_FALSE(probe->popupOpenAtCall);
    EXPECT_FALSE(under.Object().ActiveSelf());
    EXPECT_EQ(shell.Ui().showingBlurCount(), 0);
    EXPECT_EQ(shell.Plays("ParentalGateSuccess"), 1);
    EXPECT_NE(
        shell.AnalyticsLog().find(
            R"({"event":"ParentalGateSuccess","parameters":{"GateReason":"TapOnMoreAppsAd"}})"),
        std::string::npos)
        << shell.AnalyticsLog();
}

TEST_F(ParentalGateTest, TheCloseButtonAndTheBackKeyNeverRunTheAction) {
    gate.Show("ParentalControl", probe->Callback());
    Type("19");
    gate.OnCloseButtonTap();
    shell.world.StepSeconds(1.0);
    EXPECT_NE(
        shell.AnalyticsLog().find(
            R"({"event":"ParentalGateClosedByUser","parameters":{"GateReason":"ParentalControl"}})"),
        std::string::npos);
    EXPECT_EQ(shell.Plays("CloseWindow"), 2) << "the button's and the popup's close sounds";

    gate.Show("ParentalControl", probe->Callback());
    Type("19");
    // The second round leaves by the back key instead of the button. The probe's count is not
    // reset, so the zero at the end covers both ways out.
    shell.PressBack();
    shell.world.StepSeconds(1.0);
    EXPECT_FALSE(gate.Object().ActiveSelf());
    EXPECT_EQ(probe->calls, 0);
}

TEST_F(ParentalGateTest, AWrongYearShakesThePanelAndClearsTheKeypad) {
    gate.Show("ParentalControl", probe->Callback());
    // In 2026 this year gives an age of 6, so the fourth digit is refused and further taps are
    // locked at once.
    Type("2020");
    EXPECT_FALSE(gate.isTapAllowed());
    const platform::Node& panel = gate.parentalGateCanvasGroup->Object().GetNode();
    shell.world.StepSeconds(0.1);
    // The panel is still out to the side here, but the keypad is already empty and takes taps
    // again; typing need not wait for the shake to end.
    EXPECT_NEAR(panel.LocalPosition().x, ParentalGate::kShakeOffset, 5.0f);
    EXPECT_EQ(gate.displayedNumbers()[0], "-");
    EXPECT_TRUE(gate.isTapAllowed());
    shell.world.StepSeconds(1.0);
    EXPECT_NEAR(panel.LocalPosition().x, 0.0f, 0.01f);
    EXPECT_EQ(shell.Plays("ParentalGateWrongButton"), 1);
    Type("1980");
    shell.world.StepSeconds(1.0);
    EXPECT_EQ(probe->calls, 1) << "the keypad works again after a wrong year";
}

TEST_F(ParentalGateTest, DeleteTakesBackTheLastDigitAndDoesNothingOnAnEmptyKeypad) {
    gate.Show("ParentalControl", probe->Callback());
    // Counted after Show, so that only the deletes matter. A delete plays the same clip as closing
    // a window, and on an empty keypad it stays silent.
    const int closesBefore = shell.Plays("CloseWindow");
    gate.OnDeleteButtonTap();
    EXPECT_EQ(shell.Plays("CloseWindow"), closesBefore);
    Type("198");
    gate.OnDeleteButtonTap();
    // Three digits less one leaves 2, and the third place goes back to a dash in both the stored
    // numbers and its label.
    EXPECT_EQ(gate.numberOrder(), 2);
    EXPECT_EQ(gate.displayedNumbers(), (std::array<std::string, 4>{"1", "9", "-", "-"}));
    EXPECT_EQ(gate.codeLabel3->GetText(), "-");
    EXPECT_EQ(shell.Plays("CloseWindow"), closesBefore + 1);
}

TEST_F(ParentalGateTest, ShowStartsFromAnEmptyKeypadAndReplacesTheAction) {
    auto other = shell.world.Spawn("Other").AddComponent<testing::ActionProbe>();
    gate.Show("ParentalControl", probe->Callback());
    Type("19");
    // Shown again without being closed, the gate must forget both the digits and the first action.
    // If the old 19 remained, the next two digits would make 1919, an age of 107, and the other
    // action would not run.
    gate.Show("RateApp_5_Stars", other->Callback());
    EXPECT_EQ(gate.numberOrder(), 0);
    EXPECT_EQ(gate.codeLabel1->GetText(), "-");
    Type("1980");
    shell.world.StepSeconds(1.0);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_EQ(other->calls, 1);
}

TEST_F(ParentalGateTest, TheTypedYearIsNeitherLoggedNorSent) {
    gate.Show("ParentalControl", probe->Callback());
    // An accepted year is used so that the success event is written too, and the search covers
    // what the gate reports on passing.
    Type("1987");
    shell.world.StepSeconds(1.0);
    EXPECT_EQ(shell.AnalyticsLog().find("1987"), std::string::npos);
    for (const auto& record : shell.world.LogSink().Records())
        EXPECT_EQ(record.text.find("1987"), std::string::npos);
    EXPECT_FALSE(shell.Device().Preferences().HasKey("1987"));
}

}  // namespace
}  // namespace Kestrova::Quennet
