/*
 * Presses the platform back key in a fully loaded play scene and checks what each press undoes:
 * the popup in front, then play itself, then the title by way of a quit dialog. The fixture starts
 * in Playing with no popup asked for, and the tests set up popups, game states or touch input
 * through the shared singletons before pressing.
 */
#include "ui/android_button_controller.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/spine_scenes.h"
#include "platform/canvas/text.h"
#include "platform/input/raycasters.h"
#include "ui/info_window.h"
#include "ui/loading_window.h"
#include "ui/more_apps_popup.h"
#include "ui/rate_this_app.h"
#include "ui/shell_world.h"

namespace Kestrova::Quennet {
namespace {

class BackKeyTest : public ::testing::Test {
protected:
    BackKeyTest() {
        shell.world.LoadSceneText(testing::PlaySceneText(), "play.scene.json");
        shell.world.Step();
        Manager().SetGameState(GameState::Playing);
        shell.world.Step();
    }
    GameManager& Manager() { return *GameManager::instance(); }
    // Half a second passes after the press so that a closing popup is gone before the next
    // assertion or press.
    void Back() {
        shell.PressBack();
        shell.world.StepSeconds(0.5);
    }

    testing::ShellWorld shell;
};

// Rate is shown first and MoreApps second, so the first press must take away MoreApps and leave
// Rate as the current popup: last in, first out.
TEST_F(BackKeyTest, ClosesPopupsOneByOneThenLeavesPlayThenAsksToQuit) {
    shell.Find<RateThisApp>("Interface/Rate").Show();
    shell.Find<MoreAppsPopup>("Interface/MoreApps").Show();
    shell.world.Step();
    Back();
    EXPECT_EQ(shell.Ui().actualPopup().Get(), &shell.Find<RateThisApp>("Interface/Rate"));
    Back();
    EXPECT_FALSE(shell.Ui().actualPopup());
    EXPECT_EQ(Manager().gameState(), GameState::Playing);
    Back();
    EXPECT_EQ(Manager().gameState(), GameState::GameTitle);
    Back();
    InfoWindow& dialog = shell.Find<InfoWindow>("Interface/Info");
    EXPECT_EQ(shell.Ui().actualPopup().Get(), &dialog);
    EXPECT_EQ(dialog.titleLabel->GetText(), "Leaving already?");
    EXPECT_EQ(dialog.neutralButtonLabel->GetText(), "Keep playing");
    EXPECT_EQ(dialog.positiveButtonLabel->GetText(), "Close");
    // A fifth press dismisses the quit dialog itself and counts as staying, hence no quit request.
    Back();
    EXPECT_FALSE(shell.Ui().actualPopup());
    EXPECT_FALSE(shell.world->QuitRequested());
}

TEST_F(BackKeyTest, TheQuitDialogsButtonsStayOnTheBlurredTitleOrQuit) {
    Manager().SetGameState(GameState::GameTitle);
    Back();
    InfoWindow& dialog = shell.Find<InfoWindow>("Interface/Info");
    const int closes = shell.Plays("CloseWindow");
    dialog.OnNeutralButtonTap();
    shell.world.StepSeconds(0.5);
    EXPECT_EQ(shell.Plays("CloseWindow"), closes + 1);
    // The dialog is gone by now, so the one blur left belongs to the title; 0 would mean that
    // closing the dialog had removed it too.
    EXPECT_EQ(shell.Ui().showingBlurCount(), 1) << "the title keeps its blur";
    EXPECT_FALSE(shell.world->QuitRequested());
    Back();
    dialog.OnPositiveButtonTap();
    EXPECT_TRUE(shell.world->QuitRequested());
}

TEST_F(BackKeyTest, DoesNothingWhileLoadingOrInTheStatesWithoutABackStep) {
    shell.Find<RateThisApp>("Interface/Rate").Show();
    shell.Ui().loadingWindow->Show();
    Back();
    EXPECT_EQ(shell.Ui().actualPopup().Get(), shell.Ui().loadingWindow.Get());
    // The one waiting popup is Rate, pushed aside by the loading window and not lost.
    EXPECT_EQ(shell.Ui().popupsInStandBy().size(), 1u);
    shell.Ui().loadingWindow->Close();
    Back();
    EXPECT_FALSE(shell.Ui().actualPopup());
    for (const GameState state : {GameState::AppStart, GameState::Intro, GameState::Paused}) {
        Manager().SetGameState(state);
        Back();
        EXPECT_EQ(Manager().gameState(), state);
        // Catches a quit dialog opening in these states, which the state check alone would miss.
        EXPECT_FALSE(shell.Ui().actualPopup());
    }
}

TEST_F(BackKeyTest, InPlayItWaitsLikeTheHomeButtonWhileAMoveHoldsTheInput) {
    GameDelegate::instance()->touchRaycaster->SetEnabled(false);
    Back();
    EXPECT_EQ(Manager().gameState(), GameState::Playing);
    GameDelegate::instance()->touchRaycaster->SetEnabled(true);
    Back();
    EXPECT_EQ(Manager().gameState(), GameState::GameTitle);
}

}  // namespace
}  // namespace Kestrova::Quennet
