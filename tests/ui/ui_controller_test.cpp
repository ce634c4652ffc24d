/*
 * Exercises the interface controller through its camera blur count, its stack of popups, its
 * curtain and its choice of a start popup. Tests call the controller or a popup directly, step the
 * world so that the change and its fades run, and then read the controller's top popup, stand-by
 * list and blur count along with the objects' active flags. The blur count links the parts, since
 * the title screen and each open or stacked popup hold a request. Stacking is described by short
 * scripts and the start popup by seeded preferences, both run from tables.
 */
#include "ui/ui_controller.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/game_manager.h"
#include "core/spine_scenes.h"
#include "platform/audio/audio_service.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/ui_group.h"
#include "platform/device/device_service.h"
#include "platform/render/post_effects.h"
#include "platform/scene/scene.h"
#include "support/test_world.h"
#include "ui/kestrova_curtain.h"
#include "ui/popup_ui_manager_window_base.h"
#include "ui/shell_scenes.h"

namespace Kestrova::Quennet {
namespace {

// Uses the core start scene instead of the popup shell, for the tests that need just the
// controller, the game manager and the curtain.
class UIControllerTest : public ::testing::Test {
protected:
    UIControllerTest() {
        world.LoadSceneText(testing::StartSceneText());
        world.Step();
    }
    platform::Ref<platform::BlurEffect> Blur(const char* name) {
        platform::Ref<platform::BlurEffect> blur =
            world.Spawn(name).AddComponent<platform::BlurEffect>();
        // Switched off before it is handed over, so that an enabled blur later on can be put down
        // to the controller.
        blur->SetEnabled(false);
        return blur;
    }
    UIController& Ui() { return *UIController::instance(); }

    platform::testing::TestWorld world;
};

// The count goes 1, 2, 1, 0 and then stays at 0 on the surplus hide. If it fell to -1, the last
// ShowBlur would bring it back to 0 and the blur would stay off.
TEST_F(UIControllerTest, BlurRequestsAreCountedAndNeverGoBelowZero) {
    const auto blur = Blur("Camera");
    Ui().AddCameraBlur(blur);
    EXPECT_FALSE(blur->Enabled());
    Ui().ShowBlur();
    Ui().ShowBlur();
    Ui().HideBlur();
    EXPECT_TRUE(blur->Enabled());
    Ui().HideBlur();
    EXPECT_FALSE(blur->Enabled());
    Ui().HideBlur();
    EXPECT_EQ(Ui().showingBlurCount(), 0);
    Ui().ShowBlur();
    EXPECT_TRUE(blur->Enabled());
}

// Two requests are made so that entering play has to clear them all; taking off one would leave
// the count at 1 and the blur on.
TEST_F(UIControllerTest, ABlurRegisteredWhileRequestedIsOnAtOnceAndPlayClearsEveryRequest) {
    Ui().ShowBlur();
    Ui().ShowBlur();
    const auto blur = Blur("Camera");
    Ui().AddCameraBlur(blur);
    EXPECT_TRUE(blur->Enabled());
    GameManager::instance()->SetGameState(GameState::Playing);
    EXPECT_FALSE(blur->Enabled());
    EXPECT_EQ(Ui().showingBlurCount(), 0);
}

TEST_F(UIControllerTest, ABlurOfADestroyedCameraDropsOut) {
    const auto kept = Blur("Kept");
    const auto lost = Blur("Lost");
    Ui().AddCameraBlur(kept);
    Ui().AddCameraBlur(lost);
    // The controller still holds its entry for this blur when the object goes. The test requires
    // the entry to be gone by the count below, without fixing which of the calls in between drops
    // it.
    world->Destroy(lost->Object());
    Ui().ShowBlur();  // under AddressSanitizer, touching the destroyed blur fails here
    world.Step(2);
    Ui().HideBlur(true);
    EXPECT_EQ(Ui().CameraBlurCount(), 1u);
    Ui().RemoveCameraBlur(kept);
    EXPECT_EQ(Ui().CameraBlurCount(), 0u);
}

TEST_F(UIControllerTest, OnlyTheFirstTitleOpensTheCurtain) {
    GameManager& manager = *GameManager::instance();
    manager.SetGameState(GameState::GameTitle);
    EXPECT_FALSE(Ui().isShowingGameTitleForFirstTime());
    // The title screen holds one blur request of its own.
    EXPECT_EQ(Ui().showingBlurCount(), 1);
    world.StepSeconds(3.0);
    EXPECT_FALSE(Ui().curtain->curtainRootGroup->Object().ActiveSelf());

    // The first title left the curtain open with its root inactive. It is shown again by hand so
    // that the second title has a curtain it could open; otherwise the last check would prove
    // nothing.
    Ui().curtain->Show({});
    world.StepSeconds(1.0);
    manager.SetGameState(GameState::Playing);
    manager.SetGameState(GameState::GameTitle);
    // Longer than the 3 s that were enough for the first opening, so a curtain still active here
    // was not merely slow.
    world.StepSeconds(4.0);
    EXPECT_TRUE(Ui().curtain->curtainRootGroup->Object().ActiveSelf());
}

}  // namespace
}  // namespace Kestrova::Quennet

namespace Kestrova::Quennet {
namespace {

/// The shell's start scene with three plain popups: A (the rating request), B (the more-apps list)
/// and C (the information window).
class PopupStackTest : public ::testing::Test {
protected:
    // The camera blur is registered before any popup opens, so the table test can compare its
    // enabled state with the request count.
    PopupStackTest() {
        scene = &world.LoadSceneText(testing::ShellStartSceneText());
        world.Step();
        blur = world.Spawn("Camera").AddComponent<platform::BlurEffect>();
        Ui().AddCameraBlur(blur);
    }
    UIController& Ui() { return *UIController::instance(); }
    // Any letter other than A or B yields the information window, so a mistyped script letter acts
    // on C instead of failing.
    PopupUIManagerWindowBase& Popup(char name) {
        const char* path = name == 'A'   ? "Interface/Rate"
                           : name == 'B' ? "Interface/MoreApps"
                                         : "Interface/Info";
        return *scene->FindByPath(path)->GetComponent<PopupUIManagerWindowBase>();
    }
    // Compares by identity and gives '-' both for no popup and for one outside the three, such as
    // the gate or the settings panel.
    char NameOf(const platform::Ref<PopupUIManagerWindowBase>& popup) {
        for (const char name : {'A', 'B', 'C'}) {
            if (popup.Get() == &Popup(name)) return name;
        }
        return '-';
    }
    /// "A" shows A, "-A" closes it, "-A!" closes it with every stacked popup.
    void Play(const std::string& script) {
        // Tokens are separated by spaces. The letter sits at index 1 after a minus, and a third
        // character, as in "-A!", asks Close to take the stacked popups along.
        std::istringstream tokens(script);
        for (std::string token; tokens >> token;) {
            if (token[0] == '-') {
                Popup(token[1]).Close(true, 0.0f, token.size() > 2);
            } else {
                Popup(token[0]).Show();
            }
            world.Step();
        }
        // One step per token starts the changes; this second lets the fades end, since a closing
        // popup stays active until it has shrunk away.
        world.StepSeconds(1.0);
    }
    int Plays(std::string_view clip) {
        int count = 0;
        for (const auto& e : world->Service<platform::AudioService>()->Recorder()->Plays())
            count += e.clip.find(clip) != std::string::npos;
        return count;
    }

    platform::testing::TestWorld world;
    platform::Scene* scene = nullptr;
    platform::Ref<platform::BlurEffect> blur;
};

// One script and the state it must end in. In each row the blur count is the number of stacked
// popups plus one for the top, and the visible letters are the top alone.
struct StackCase {
    const char* script;
    char top;           // '-' for none
    const char* stack;  // stacked popups, oldest first
    int blurCount;
    const char* visible;
};

class PopupStackTableTest : public PopupStackTest,
                            public ::testing::WithParamInterface<StackCase> {};

TEST_P(PopupStackTableTest, KeepsOneVisiblePopupOnTopAndBalancesTheBlur) {
    const StackCase& c = GetParam();
    Play(c.script);
    EXPECT_EQ(NameOf(Ui().actualPopup()), c.top);
    std::string stack;
    // Joins the stand-by list in its own order, so a wrong order fails as well as a wrong member.
    for (const auto& popup : Ui().popupsInStandBy()) stack += NameOf(popup);
    EXPECT_EQ(stack, c.stack);
    EXPECT_EQ(Ui().showingBlurCount(), c.blurCount);
    EXPECT_EQ(blur->Enabled(), c.blurCount > 0);
    std::string visible;
    for (const char name : {'A', 'B', 'C'}) {
        if (Popup(name).Object().ActiveSelf()) visible += name;
    }
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(Ui().background->Object().ActiveSelf(), c.top != '-');
}

// Traced for "A B C -B": A and then B go into stand-by with C on top and three blur requests;
// closing B takes it out of the middle, leaving C over A with two. "A A" and "A -A -A" check that
// a repeated show or close does not count twice.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PopupStackTableTest,
    ::testing::Values(StackCase{"A", 'A', "", 1, "A"}, StackCase{"A B", 'B', "A", 2, "B"},
                      StackCase{"A B -B", 'A', "", 1, "A"}, StackCase{"A B -B -A", '-', "", 0, ""},
                      // Closing the one underneath leaves the top alone.
                      StackCase{"A B -A", 'B', "", 1, "B"}, StackCase{"A B -A -B", '-', "", 0, ""},
                      // Showing a stacked popup again brings it up once.
                      StackCase{"A B A", 'A', "B", 2, "A"},
                      StackCase{"A B A -A -B", '-', "", 0, ""}, StackCase{"A A", 'A', "", 1, "A"},
                      StackCase{"A -A -A", '-', "", 0, ""},
                      StackCase{"A B C -C -B", 'A', "", 1, "A"},
                      StackCase{"A B C -C!", '-', "", 0, ""},
                      StackCase{"A B C -B", 'C', "A", 2, "C"}));

// Opening B hides A silently, and closing B brings A back silently, so the totals are 2 opens and
// 1 close. A is still up when "B C -C!" runs, so three popups then close audibly: 1 + 3 = 4.
TEST_F(PopupStackTest, StackingHidesAndUnstackingShowsWithoutTheirSounds) {
    Play("A B");
    EXPECT_EQ(Plays("OpenWindow"), 2);
    EXPECT_EQ(Plays("CloseWindow"), 0);
    Play("-B");
    EXPECT_EQ(Plays("OpenWindow"), 2);
    EXPECT_EQ(Plays("CloseWindow"), 1);
    Play("B C -C!");
    EXPECT_EQ(Plays("CloseWindow"), 4) << "C, then A and B stacked under it, each with its sound";
}

// Reads the state one step into each animation and again after it. The popup must stay active
// while it shrinks, because an inactive object would vanish at once.
TEST_F(PopupStackTest, APopupFadesAndGrowsInAndShrinksOutBeforeItIsDeactivated) {
    PopupUIManagerWindowBase& a = Popup('A');
    a.Show();
    world.Step();
    EXPECT_LT(a.Object().GetNode().LocalScale().x, 1.0f);
    world.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(a.canvasGroup()->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(a.Object().GetNode().LocalScale().x, 1.0f);
    a.Close();
    world.Step();
    EXPECT_TRUE(a.Object().ActiveSelf());
    world.StepSeconds(0.2);
    EXPECT_FALSE(a.Object().ActiveSelf());
}

TEST_F(PopupStackTest, TheDimmingBackgroundFadesToHalfAndAwayAgain) {
    Play("A");
    EXPECT_FLOAT_EQ(Ui().background->Alpha(), UIController::kBackgroundAlpha);
    Play("-A");
    EXPECT_FLOAT_EQ(Ui().background->Alpha(), 0.0f);
    EXPECT_FALSE(Ui().background->Object().ActiveSelf());
}

/// Sessions at launch, last popup, last rated version -> which popup opens and what is stored.
struct RotationCase {
    int sessions;
    int lastPopup;
    bool versionRated;
    char opened;  // 'R' rating, 'M' more apps, '-' none (the full-screen offer has no content yet)
    int lastPopupAfter;
};

class StartPopupRotationTest : public PopupStackTest,
                               public ::testing::WithParamInterface<RotationCase> {};

// Seeds the preferences as an earlier run would have left them and calls the rotation directly,
// without the wait after the title. The session count must rise by one whether or not a popup
// opens.
TEST_P(StartPopupRotationTest, EverySecondRunFromTheThirdShowsTheNextPopup) {
    const RotationCase& c = GetParam();
    auto& preferences = world->Service<platform::DeviceService>()->Preferences();
    preferences.SetInt(UIController::kSessionsKey, c.sessions);
    preferences.SetInt(UIController::kLastPopupKey, c.lastPopup);
    if (c.versionRated) {
        preferences.SetString(UIController::kLastRateVersionKey,
                              world->Service<platform::DeviceService>()->Info().Version());
    }
    Ui().ShowStartPopup();
    const char opened = Ui().actualPopup().Get() == &Popup('A')   ? 'R'
                        : Ui().actualPopup().Get() == &Popup('B') ? 'M'
                                                                  : '-';
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(preferences.GetInt(UIController::kSessionsKey), c.sessions + 1);
    EXPECT_EQ(preferences.GetInt(UIController::kLastPopupKey), c.lastPopupAfter);
}

// The stored session count is that before the run, so 2 means the third run. On runs that take a
// turn the last-popup number moves 0, 1, 2 and back to 0. It moves even when the turn's own popup
// does not open: with the version already rated, the row 2, 0 opens more apps instead and still
// stores 1, and the row 6, 2 opens nothing and stores 0.
INSTANTIATE_TEST_SUITE_P(
    Runs, StartPopupRotationTest,
    ::testing::Values(RotationCase{0, 0, false, '-', 0}, RotationCase{1, 0, false, '-', 0},
                      RotationCase{2, 0, false, 'R', 1}, RotationCase{2, 0, true, 'M', 1},
                      RotationCase{3, 1, false, '-', 1}, RotationCase{4, 1, false, 'M', 2},
                      RotationCase{5, 2, false, '-', 2}, RotationCase{6, 2, false, '-', 0},
                      RotationCase{7, 0, false, '-', 0}));

TEST_F(PopupStackTest, TheRotationRunsThreeSecondsAfterTheFirstTitleAndCountsTheRun) {
    GameManager::instance()->SetGameState(GameState::GameTitle);
    // The two waits bracket the three seconds: nothing is counted at 2.9 s, and the run is counted
    // by 3.1 s.
    world.StepSeconds(2.9);
    auto& preferences = world->Service<platform::DeviceService>()->Preferences();
    EXPECT_EQ(preferences.GetInt(UIController::kSessionsKey), 0);
    world.StepSeconds(0.2);
    EXPECT_EQ(preferences.GetInt(UIController::kSessionsKey), 1);
}

}  // namespace
}  // namespace Kestrova::Quennet
