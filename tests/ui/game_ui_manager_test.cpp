#include "ui/game_ui_manager.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/spine_scenes.h"
#include "navigation/navigation_scene.h"
#include "platform/input/raycasters.h"
#include "ui/parental_control.h"
#include "ui/parental_gate.h"
#include "ui/shell_world.h"

namespace Kestrova::Quennet {
namespace {

class GameUIManagerTest : public ::testing::Test {
protected:
    GameUIManagerTest() {
        shell.world.LoadSceneText(testing::PlaySceneText(), "play.scene.json");
        shell.world.Step();
        Manager().SetGameState(GameState::GameTitle);
        shell.world.Step();
    }
    GameManager& Manager() { return *GameManager::instance(); }
    GameUIManager& Ui() { return *GameUIManager::instance(); }
    void SetTouchInput(bool on) { GameDelegate::instance()->touchRaycaster->SetEnabled(on); }

    testing::ShellWorld shell;
};

TEST_F(GameUIManagerTest, PlayRunsTheIntroductionOnlyOnTheFirstPressAfterTheSceneLoaded) {
    Ui().OnTapOnPlayButton();
    EXPECT_EQ(Manager().gameState(), GameState::Intro);
    Manager().SetGameState(GameState::Playing);
    Ui().OnTapOnHomeButton();
    EXPECT_EQ(Manager().gameState(), GameState::GameTitle);
    Ui().OnTapOnPlayButton();
    EXPECT_EQ(Manager().gameState(), GameState::Playing)
        << "the title does not bring the introduction back";
    EXPECT_EQ(shell.Plays("GenericButton"), 2);
}

TEST_F(GameUIManagerTest, HomeAndCameraWaitWhileTouchInputIsOffAndPlayAndSettingsAlwaysAnswer) {
    Manager().SetGameState(GameState::Playing);
    SetTouchInput(false);
    Ui().OnTapOnHomeButton();
    Ui().OnTapOnCameraButton();
    EXPECT_EQ(Manager().gameState(), GameState::Playing);
    EXPECT_EQ(shell.Plays("CloseWindow") + shell.Plays("OpenWindow"), 0);
    Ui().OnTapOnParentalControlButton();
    EXPECT_TRUE(shell.Ui().parentalGate->Object().ActiveSelf());
    Ui().OnTapOnPlayButton();
    EXPECT_EQ(shell.Plays("GenericButton"), 1);

    SetTouchInput(true);
    Ui().OnTapOnCameraButton();
    EXPECT_EQ(shell.Plays("OpenWindow"), 2) << "the gate's and the camera button's";
    Ui().OnTapOnHomeButton();
    EXPECT_EQ(Manager().gameState(), GameState::GameTitle);
}

TEST_F(GameUIManagerTest, TheSettingsButtonOpensThePanelHalfASecondAfterTheGateIsPassed) {
    Ui().OnTapOnParentalControlButton();
    ParentalGate& gate = *shell.Ui().parentalGate;
    EXPECT_EQ(gate.parentalGateReason(), "ParentalControl");
    for (const int digit : {1, 9, 8, 5}) gate.OnNumberButtonTap(digit);
    shell.world.StepSeconds(0.46);
    EXPECT_FALSE(shell.Ui().parentalControl()->Object().ActiveSelf());
    shell.world.StepSeconds(0.1);
    EXPECT_TRUE(shell.Ui().parentalControl()->Object().ActiveSelf());
    EXPECT_EQ(shell.Ui().actualPopup().Get(), shell.Ui().parentalControl().Get());
}

TEST(GameUIManagerIntroductionTest, TheIntroductionRunsOnTheFirstPlayOnlyAndIsSkippedOnTheNextRun) {
    platform::testing::TestWorld folder;  // its data folder outlives the two runs below
    for (const bool firstRun : {true, false}) {
        testing::ShellWorld shell({.dataDir = folder.DataDir()});
        platform::Scene& play = shell.world.LoadSceneText(R"({"objects": [
          {"name": "Camera", "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster3D"}]},
          {"name": "Game", "components": [{"type": "GameDelegate", "touchRaycaster": "Camera", "mainCamera": "Camera"},
            {"type": "Introduction", "introductionGroup": "IntroductionGroup"}, {"type": "GameUIManager"}]},
          {"name": "IntroductionGroup"}]})",
                                                          "play.scene.json");
        shell.world.Step(2);
        EXPECT_EQ(play.FindByPath("IntroductionGroup") != nullptr, firstRun);
        GameUIManager::instance()->OnTapOnPlayButton();
        EXPECT_EQ(GameManager::instance()->gameState(),
                  firstRun ? GameState::Intro : GameState::Playing)
            << firstRun;
    }
}

TEST(GameUIManagerBackButtonTest,
     TheBackLocationButtonShowsInPlayWhereThereIsAWayBackAndHidesOnTheTitle) {
    using Navigation::testing::LocationJson;
    Navigation::testing::NavigationScene s(
        "Home", "," + LocationJson("Home", {0, 0, 0},
                                   R"(, "backLocationNavigationButton": "Home/Exit")", R"(,
     {"name": "Exit", "components": [{"type": "BoxCollider", "size": [2, 2, 0.5]}, {"type": "LocationNavigationButton"}]})"));
    EXPECT_TRUE(s.Active("UI/Back"));
    s.Manager().SetGameState(GameState::GameTitle);
    EXPECT_FALSE(s.Active("UI/Back"));
    s.Manager().SetGameState(GameState::Playing);
    EXPECT_TRUE(s.Active("UI/Back"));
}

}  // namespace
}  // namespace Kestrova::Quennet
