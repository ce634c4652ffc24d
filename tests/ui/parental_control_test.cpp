/*
 * Exercises the settings panel by calling its button handlers directly and reading the effects
 * elsewhere: the sound and language kits, the played clips, the analytics log and the addresses
 * handed to the device. The fixture owns a shell world and a reference to its panel, and tests
 * open the panel first because its buttons ignore taps while it is closed. Further tests cover a
 * restart with a second world and the percent encoding of text for addresses.
 */
#include "ui/parental_control.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/language_kit.h"
#include "core/sound_kit.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "ui/shell_world.h"

namespace Kestrova::Quennet {
namespace {

// Compares the four channels one by one with a small tolerance, because a colour reached by
// blending need not match exactly. The index of a failing channel is printed.
void ExpectColorNear(platform::Color actual, platform::Color expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual.ToVec4()[i], expected.ToVec4()[i], 1e-4f) << i;
}

class ParentalControlTest : public ::testing::Test {
protected:
    ParentalControlTest() : panel(*shell.Ui().parentalControl()) {}
    KestrovaKit::SoundKit& Sounds() { return *GameManager::instance()->soundKit; }
    KestrovaKit::LanguageKit& Languages() { return *GameManager::instance()->languageKit; }
    // The half second lets the panel finish opening, so that knobs and colours are read at rest.
    void Open() {
        panel.Show();
        shell.world.StepSeconds(0.5);
    }

    // Declared before panel, whose initializer reads from it; members are built in the order of
    // declaration.
    testing::ShellWorld shell;
    ParentalControl& panel;
};

TEST_F(ParentalControlTest, TheSwitchesShowTheKitsPreferencesAndTheClickFollowsTheNewOne) {
    Open();
    EXPECT_FLOAT_EQ(panel.soundPreferenceKnob->LocalPosition().x, ParentalControl::kKnobX);
    ExpectColorNear(panel.soundPreferenceBackground->GetColor(), panel.activeKnobColor);
    panel.OnTapSoundButton();
    shell.world.StepSeconds(0.5);
    EXPECT_FALSE(Sounds().GetSoundPreference());
    EXPECT_FLOAT_EQ(panel.soundPreferenceKnob->LocalPosition().x, -ParentalControl::kKnobX);
    ExpectColorNear(panel.soundPreferenceBackground->GetColor(), panel.inactiveKnobColor);
    const auto plays = shell.world->Service<platform::AudioService>()->Recorder()->Plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_TRUE(plays.back().mute)
        << "the click is played after the toggle, so it is already muted";

    // The panel closes right after this tap, without waiting for the knob. Opened again, it must
    // still show the music switch off, in line with the kit's preference.
    panel.OnTapMusicButton();
    panel.Close();
    shell.world.StepSeconds(0.5);
    Open();
    EXPECT_FLOAT_EQ(panel.musicPreferenceKnob->LocalPosition().x, -ParentalControl::kKnobX);
    EXPECT_NE(
        shell.AnalyticsLog().find(R"({"event":"ParentalControl_SoundButton","parameters":{}})"),
        std::string::npos);
    EXPECT_NE(
        shell.AnalyticsLog().find(R"({"event":"ParentalControl_MusicButton","parameters":{}})"),
        std::string::npos);
}

TEST(ParentalControlRestartTest, TheSwitchesAreBackOnAfterARestart) {
    {
        // The inner block destroys the first world before the second is built, so
        // GameManager::instance() below belongs to the restarted one. The fixture is not used here
        // because it would keep its own world alive throughout.
        testing::ShellWorld shell;
        shell.Ui().parentalControl()->Show();
        shell.world.Step();
        shell.Ui().parentalControl()->OnTapSoundButton();
        shell.Ui().parentalControl()->OnTapMusicButton();
    }
    testing::ShellWorld restarted;
    EXPECT_TRUE(GameManager::instance()->soundKit->GetSoundPreference());
    EXPECT_TRUE(GameManager::instance()->soundKit->GetMusicPreference());
}

TEST_F(ParentalControlTest, ButtonsDoNothingWhileThePanelIsClosed) {
    // The handlers are called directly, so the refusal has to come from the panel itself and not
    // from hidden buttons. A refused tap must also leave no analytics event.
    panel.OnTapSoundButton();
    panel.OnTapLanguageButton();
    panel.OnContactButtonTap();
    EXPECT_TRUE(Sounds().GetSoundPreference());
    EXPECT_EQ(Languages().GetLanguage(), KestrovaKit::SupportedLanguage::English);
    EXPECT_TRUE(shell.Opened().empty());
    EXPECT_EQ(shell.AnalyticsLog(), "");
}

TEST_F(ParentalControlTest, TheLanguageButtonStepsThroughTheLanguagesAndTheTextsFollow) {
    Open();
    const platform::Text& label = shell.Find<platform::Text>("Interface/Settings/Language");
    EXPECT_EQ(label.GetText(), "English");
    // No frame is stepped between tap and check, so the label has to change within the call. Three
    // taps go once round the cycle and back to English, with one click sound each.
    panel.OnTapLanguageButton();
    EXPECT_EQ(label.GetText(), "Español");
    panel.OnTapLanguageButton();
    EXPECT_EQ(label.GetText(), "Português");
    panel.OnTapLanguageButton();
    EXPECT_EQ(label.GetText(), "English");
    EXPECT_EQ(shell.Plays("GenericButton"), 3);
}

struct ContactCase {
    KestrovaKit::SupportedLanguage language;
    const char* address;
};

class ParentalControlContactTest : public ParentalControlTest,
                                   public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ParentalControlContactTest, TheSupportPageIsAskedForInTheCurrentLanguage) {
    // With a single entry in the list, the toggle can only land on the language under test. This
    // also reaches German, which the three-step cycle does not contain.
    Languages().supportedLanguages = {GetParam().language};
    Languages().ToggleLanguage();
    Open();
    panel.OnContactButtonTap();
    ASSERT_EQ(shell.Opened().size(), 1u);
    EXPECT_EQ(shell.Opened()[0], GetParam().address);
}

// Spanish and Portuguese add a lang query, and Portuguese sends br. German has no query and shares
// the plain address with English.
INSTANTIATE_TEST_SUITE_P(
    Languages, ParentalControlContactTest,
    ::testing::Values(
        ContactCase{KestrovaKit::SupportedLanguage::English, "https://support.example.org/dovrel"},
        ContactCase{KestrovaKit::SupportedLanguage::Spanish,
                    "https://support.example.org/dovrel?lang=es"},
        ContactCase{KestrovaKit::SupportedLanguage::Portuguese,
                    "https://support.example.org/dovrel?lang=br"},
        ContactCase{KestrovaKit::SupportedLanguage::German, "https://support.example.org/dovrel"}));

TEST_F(ParentalControlTest, TheOutsidePagesOpenThroughTheDeviceAndOnlyOverHttps) {
    Open();
    panel.OnNewsletterButtonTap();
    panel.OnTapFacebookButton();
    panel.OnTapYoutubeButton();
    // An address with another scheme is refused with a log line and never reaches the device, but
    // the tap is still recorded in analytics. The rate button also records its event without
    // opening anything, so five taps give three opened pages.
    panel.twitterAddress = "javascript:alert(1)";
    panel.OnTapTwitterButton();
    panel.OnTapRateButton();
    EXPECT_EQ(shell.Opened(), (std::vector<std::string>{"https://news.example.org/signup",
                                                        "https://social.example.org/dovrel",
                                                        "https://video.example.org/dovrel"}));
    EXPECT_TRUE(shell.world.LogContains("is not an https address"));
    for (const char* event :
         {"ParentalControl_NewsletterButton", "ParentalControl_Facebook", "ParentalControl_Youtube",
          "ParentalControl_Twitter", "ParentalControl_RateButton"}) {
        EXPECT_NE(shell.AnalyticsLog().find(event), std::string::npos) << event;
    }
    EXPECT_FALSE(panel.rateButton->ActiveSelf()) << "no app store on this platform";
}

TEST(PercentEncodeTest, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
    EXPECT_EQ(PercentEncode("org.dovrel.quennet"), "org.dovrel.quennet");
    // Encoding works on bytes, not characters: é is two bytes in UTF-8 and becomes %C3%A9. A space
    // becomes %20, not a plus sign.
    EXPECT_EQ(PercentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
}

}  // namespace
}  // namespace Kestrova::Quennet
