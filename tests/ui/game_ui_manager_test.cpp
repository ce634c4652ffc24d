/*
 * Calls the tap handlers of the game's main UI directly and checks the game state, popups, sounds
 * and scene objects that follow. The first group runs in the full play scene from the title, the
 * introduction tests use a small street scene of their own, and the last two use a navigation
 * scene to follow controls that come and go with the game state. Time moves only when a test steps
 * the world, so delays are checked by stepping to just before and just after them.
 */
#include "ui/game_ui_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "camera/ambient_light.h"
#include "core/game_manager.h"
#include "core/spine_scenes.h"
#include "navigation/navigation_scene.h"
#include "platform/animation/animator.h"
#include "platform/input/raycasters.h"
#include "platform/math/euler.h"
#include "ui/parental_control.h"
#include "ui/parental_gate.h"
#include "ui/shell_world.h"

namespace Kestrova::Quennet {
namespace {

class GameUIManagerTest : public ::testing::Test {
protected:
    // Unlike a test that needs play, each one here begins on the title and moves to Playing itself
    // where required.
    GameUIManagerTest() {
        shell.world.LoadSceneText(testing::PlaySceneText(), "play.scene.json");
        shell.world.Step();
        Manager().SetGameState(GameState::GameTitle);
        shell.world.Step();
    }
    GameManager& Manager() { return *GameManager::instance(); }
    GameUIManager& Ui() { return *GameUIManager::instance(); }
    // Switches the raycaster that the home and camera handlers depend on; the handlers are called
    // directly, so the switch does not keep the calls from arriving.
    void SetTouchInput(bool on) { GameDelegate::instance()->touchRaycaster->SetEnabled(on); }

    testing::ShellWorld shell;
};

TEST_F(GameUIManagerTest, PlayRunsTheIntroductionOnlyOnTheFirstPressAfterTheSceneLoaded) {
    Ui().OnTapOnPlayButton();
    EXPECT_EQ(Manager().gameState(), GameState::Intro);
    // Cuts the introduction short by setting the state, so the second press of play is tested
    // without waiting for the walk to end.
    Manager().SetGameState(GameState::Playing);
    Ui().OnTapOnHomeButton();
    EXPECT_EQ(Manager().gameState(), GameState::GameTitle);
    Ui().OnTapOnPlayButton();
    EXPECT_EQ(Manager().gameState(), GameState::Playing)
        << "the title does not bring the introduction back";
    // One for each press of play; the home button in between adds none.
    EXPECT_EQ(shell.Plays("GenericButton"), 2);
}

TEST_F(GameUIManagerTest, HomeAndCameraWaitWhileTouchInputIsOffAndPlayAndSettingsAlwaysAnswer) {
    Manager().SetGameState(GameState::Playing);
    SetTouchInput(false);
    Ui().OnTapOnHomeButton();
    Ui().OnTapOnCameraButton();
    EXPECT_EQ(Manager().gameState(), GameState::Playing);
    // The camera button leaves the game state alone, so silence is the sign that its tap was
    // ignored.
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
    // 0.46 s falls just short of the half second and the next 0.1 s brings the total to 0.56 s, so
    // the two checks enclose the delay.
    shell.world.StepSeconds(0.46);
    EXPECT_FALSE(shell.Ui().parentalControl()->Object().ActiveSelf());
    shell.world.StepSeconds(0.1);
    EXPECT_TRUE(shell.Ui().parentalControl()->Object().ActiveSelf());
    EXPECT_EQ(shell.Ui().actualPopup().Get(), shell.Ui().parentalControl().Get());
}

// The introduction's street: a neighbour behind the home's door steps out to z = 2 while the
// door swings open and shut; play itself starts elsewhere, so the street is shown for it.
constexpr const char* kIntroductionScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster3D"}]},
  {"name": "Game", "components": [{"type": "GameDelegate", "touchRaycaster": "Camera", "mainCamera": "Camera"},
    {"type": "Introduction", "introductionGroup": "IntroductionGroup", "character": "Street/Neighbour",
     "locationDoor": "Street/Door", "closeDoorClip": "sounds/props/titleDoorClose.wav",
     "introductionLocation": "Street", "walkEndZ": 2}, {"type": "GameUIManager"}]},
  {"name": "IntroductionGroup"},
  {"name": "Street", "components": [{"type": "LocationNavigationController"}], "children": [
    {"name": "Door", "transform": {"position": [0, 0, 5]}},
    {"name": "Neighbour", "transform": {"position": [0, 0, 4.5]}, "children": [
      {"name": "View", "components": [{"type": "Animator", "controller": "animation/characters/adult.controller.json"}]}]}]}]})";

// Both passes build a new shell on the same data folder, so what the first run saved is all that
// can make the second differ. The order {true, false} therefore matters: the first pass needs an
// empty record and leaves one for the second.
TEST(GameUIManagerIntroductionTest, TheIntroductionRunsOnTheFirstPlayOnlyAndIsSkippedOnTheNextRun) {
    platform::testing::TestWorld folder;  // its data folder outlives the two runs below
    for (const bool firstRun : {true, false}) {
        testing::ShellWorld shell({.dataDir = folder.DataDir()});
        platform::Scene& play = shell.world.LoadSceneText(kIntroductionScene, "play.scene.json");
        shell.world.Step(2);
        platform::SceneObject& walker = *play.FindByPath("Street/Neighbour");
        // On the later run the group is no longer found in the scene at all, rather than just
        // being inactive.
        EXPECT_EQ(play.FindByPath("IntroductionGroup") != nullptr, firstRun);
        // 4.5 is the neighbour's starting z in the scene text and 2.0 is its walkEndZ, so a
        // skipped introduction still leaves the street as if the walk had happened.
        EXPECT_FLOAT_EQ(walker.GetNode().LocalPosition().z, firstRun ? 4.5f : 2.0f)
            << "a later play finds the neighbour where the walk ends";
        EXPECT_FALSE(play.FindByPath("Street")->ActiveSelf()) << "play starts elsewhere";
        GameUIManager::instance()->OnTapOnPlayButton();
        EXPECT_EQ(GameManager::instance()->gameState(),
                  firstRun ? GameState::Intro : GameState::Playing)
            << firstRun;
        // The street appears only for the introduction; when play starts directly it stays hidden.
        EXPECT_EQ(play.FindByPath("Street")->ActiveSelf(), firstRun);
    }
}

// Samples one run at three moments after the tap: at 2.9 s nothing has moved, at 3.5 s the
// neighbour is walking through the open door, and at 5.2 s the walk is over and the door shut.
TEST(GameUIManagerIntroductionTest, TheNeighbourWalksOutOfTheDoorWhileItOpensAndShutsThenPosesOnce) {
    testing::ShellWorld shell;
    platform::Scene& play = shell.world.LoadSceneText(kIntroductionScene, "play.scene.json");
    shell.world.Step(2);
    platform::Node& walker = play.FindByPath("Street/Neighbour")->GetNode();
    platform::Node& door = play.FindByPath("Street/Door")->GetNode();
    auto& animator = *play.FindByPath("Street/Neighbour/View")->GetComponent<platform::Animator>();
    // Folds the yaw into -180 to 180, so an angle reported as 340 reads as -20 and one of 359.995
    // as about -0.005. Without it the open and shut checks would depend on how the angle happens
    // to be expressed.
    const auto doorYaw = [&] { return std::remainder(platform::EulerAngles(door.LocalRotation()).y, 360.0f); };
    GameUIManager::instance()->OnTapOnPlayButton();
    shell.world.StepSeconds(2.9);
    EXPECT_FALSE(animator.GetBool("IsWalking")) << "no walking on the spot before the first step";
    EXPECT_FLOAT_EQ(walker.LocalPosition().z, 4.5f);
    shell.world.StepSeconds(0.6);
    EXPECT_TRUE(animator.IsInState("Walk"));
    EXPECT_LT(walker.LocalPosition().z, 4.5f);
    EXPECT_LT(doorYaw(), -10.0f) << "the door is open";
    shell.world.StepSeconds(1.7);
    EXPECT_FLOAT_EQ(walker.LocalPosition().z, 2.0f);
    EXPECT_NEAR(doorYaw(), 0.0f, 0.01f) << "and shut again";
    EXPECT_EQ(shell.Plays("titleDoorClose"), 1);
    EXPECT_FALSE(animator.GetBool("IsWalking"));
    // Any of the four poses may be picked, so the test counts matches instead of naming one; a sum
    // of 1 means the animator has reached a pose.
    int poses = 0;
    for (const char* pose : {"RandomPose1", "RandomPose2", "RandomPose3", "RandomPose4"})
        poses += animator.IsInState(pose) ? 1 : 0;
    EXPECT_EQ(poses, 1) << animator.CurrentStateName();
}

TEST(GameUIManagerBackButtonTest,
     TheBackLocationButtonShowsInPlayWhereThereIsAWayBackAndHidesOnTheTitle) {
    using Navigation::testing::LocationJson;
    // Home names its own Exit child as its back button, which is what gives this location a way
    // back.
    Navigation::testing::NavigationScene s(
        "Home", "," + LocationJson("Home", {0, 0, 0},
                                   R"(, "backLocationNavigationButton": "Home/Exit")", R"(,
     {"name": "Exit", "components": [{"type": "BoxCollider", "size": [2, 2, 0.5]}, {"type": "LocationNavigationButton"}]})"));
    EXPECT_TRUE(s.Active("UI/Back"));
    s.Manager().SetGameState(GameState::GameTitle);
    EXPECT_FALSE(s.Active("UI/Back"));
    s.Manager().SetGameState(GameState::Playing);
    // Returning to Playing must bring the button back, so hiding it on the title is not final.
    EXPECT_TRUE(s.Active("UI/Back"));
}

TEST(GameUIManagerSelectorTest, TheDayAndNightSelectorComesInForPlayAndGoesAwayOnTheTitleAndThePause) {
    using Navigation::testing::LocationJson;
    Navigation::testing::NavigationScene s("Home", "," + LocationJson("Home", {0, 0, 0}, R"(, "followPath": true)"));
    const AmbientLightSelectionUI& selector = s.Get<AmbientLightSelectionUI>("UI/Selector");
    struct Step {
        GameState state;
        bool shown;
    };
    // Playing is entered from both the title and the pause, to show that the selector returns
    // after either. Intro follows Playing, so that step shows the selector staying visible, not
    // Intro bringing it in from hidden.
    for (const Step step : {Step{GameState::GameTitle, false}, Step{GameState::Playing, true},
                            Step{GameState::Paused, false}, Step{GameState::Playing, true},
                            Step{GameState::Intro, true}, Step{GameState::GameTitle, false}}) {
        s.Manager().SetGameState(step.state);
        // No step is run after the state change, so visibility has to switch within SetGameState
        // itself.
        EXPECT_EQ(selector.isSelectorVisible(), step.shown) << static_cast<int>(step.state);
    }
}

}  // namespace
}  // namespace Kestrova::Quennet
