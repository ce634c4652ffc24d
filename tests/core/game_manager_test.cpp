/*
 * Checks how a game state set on GameManager reaches its subscribers, and how scenes are loaded
 * behind the curtain. The fixtures load scenes from text and reach the objects through their
 * instance() accessors, so the scene has to be loaded before those are used. GameDelegateTest adds
 * the play scene on top of the start scene and watches touch input, blur, title and buttons follow
 * the state. Two small components, LoadSceneOnStart and TimeSpeed, are tested at the end in worlds
 * of their own.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/language_kit.h"
#include "core/sound_kit.h"
#include "platform/audio/audio_service.h"
#include "platform/input/raycasters.h"
#include "platform/render/post_effects.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "spine_scenes.h"
#include "support/scene_text.h"
#include "support/test_world.h"
#include "ui/ad_bundle_loader.h"
#include "ui/game_title_controller.h"
#include "ui/game_ui_manager.h"
#include "ui/kestrova_curtain.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {
namespace {

/// Counts gameStateChanged calls and remembers the state each one read.
class StateListener final : public platform::Component {
public:
    void Listen() { GameManager::instance()->gameStateChanged.Subscribe(*this, &StateListener::OnChanged); }
    // Reads the state back from the manager instead of receiving it, so the recorded values also
    // prove that the new state is stored before subscribers are called.
    void OnChanged() { seen.push_back(GameManager::instance()->gameState()); }
    std::vector<GameState> seen;
};

class GameManagerTest : public ::testing::Test {
protected:
    // allowDebug is read here, while the scene text is built. Changing it later has no effect on
    // the loaded scene.
    void SetUp() override { world.LoadSceneText(testing::StartSceneText(allowDebug)); }
    GameManager& Manager() { return *GameManager::instance(); }

    bool allowDebug = false;
    platform::testing::TestWorld world;
};

TEST_F(GameManagerTest, CreationActivatesTheInterfaceAndIntroAndClearsEveryDebugFlag) {
    world.Step();
    EXPECT_TRUE(Manager().userInterface->ActiveSelf());
    EXPECT_TRUE(Manager().kestrovaIntro->ActiveSelf());
    // The debug fixture below expects the sound kit and interface flags to be true instead, so the
    // two tests together tie the flags to allowDebug.
    EXPECT_FALSE(Manager().soundKit->debugSoundKit);
    EXPECT_FALSE(Manager().languageKit->debugLanguageKit);
    EXPECT_FALSE(Manager().adBundleLoader->debugAdBundleLoader);
    EXPECT_FALSE(UIController::instance()->debugUIController);
}

TEST_F(GameManagerTest, TheFirstFrameMakesRoomForFiveHundredTweensAndFiftySequences) {
    world.Step();
    platform::TweenService& tweens = *platform::Tweens(world.GetWorld());
    platform::SceneObject& target = world.Spawn("Target");
    // 499 tweens and 49 sequences stay just under 500 and 50 but far above the default of 200
    // tweens. They last ten seconds, so they are all still alive in the step that follows.
    for (int i = 0; i < 499; ++i) tweens.MoveX(target.GetNode(), 1.0f, {.duration = 10.0f});
    for (int i = 0; i < 49; ++i) tweens.CreateSequence().AppendInterval(10.0f);
    world.Step();
    EXPECT_FALSE(world.LogContains("at once; growing")) << "the default room (200 tweens) was not raised";
}

class GameManagerDebugTest : public GameManagerTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which builds the scene from this value.
        allowDebug = true;
        GameManagerTest::SetUp();
    }
};

TEST_F(GameManagerDebugTest, AllowedDebuggingKeepsTheFlagsAndLogsEveryStateChange) {
    world.Step();
    EXPECT_TRUE(Manager().soundKit->debugSoundKit);
    EXPECT_TRUE(UIController::instance()->debugUIController);
    Manager().SetGameState(GameState::Playing);
    Manager().SetGameState(GameState::Playing);
    // The second call sets the state that is already current and is still logged, hence 2.
    EXPECT_EQ(world.LogSink().Count("<color=green>Game State Changed : Playing</color>"), 2);
}

TEST_F(GameManagerTest, EverySetNotifiesEvenTheSameStateAndLogsNothingWithoutDebugging) {
    platform::SceneObject& object = world.Spawn("Listener");
    StateListener& listener = *object.AddComponent<StateListener>();
    listener.Listen();
    Manager().SetGameState(GameState::GameTitle);
    Manager().SetGameState(GameState::Playing);
    Manager().SetGameState(GameState::Playing);
    // The repeated Playing appears twice: a set is passed on without comparing it to the old
    // state, so subscribers must cope with being told the same state again.
    EXPECT_EQ(listener.seen, (std::vector<GameState>{GameState::GameTitle, GameState::Playing, GameState::Playing}));
    EXPECT_EQ(Manager().gameState(), GameState::Playing);
    EXPECT_FALSE(world.LogContains("Game State Changed"));
}

TEST_F(GameManagerTest, ADestroyedSubscriberIsNeverCalledAgain) {
    world.Step();
    // Taken after a step and before the listener joins, so it counts the subscribers the scene
    // brought itself. Ending on the same number shows that the destroyed listener's entry is gone.
    const int others = Manager().gameStateChanged.Count();
    platform::SceneObject& object = world.Spawn("Listener");
    object.AddComponent<StateListener>()->Listen();
    // The state changes right after this, with no step in between, so the subscription has to be
    // dead from the moment of the Destroy call.
    world->Destroy(object);
    Manager().SetGameState(GameState::Playing);  // under AddressSanitizer a call into it would fail here
    world.Step(2);
    Manager().SetGameState(GameState::GameTitle);
    EXPECT_EQ(Manager().gameStateChanged.Count(), others);
}

TEST_F(GameManagerTest, LoadSceneRefusesNamesThatCannotLoadAndLeavesTheCurtainOpen) {
    world.Step();
    const KestrovaCurtain& curtain = *UIController::instance()->curtain;
    // An empty name, an unknown name and a file path in place of a scene name. Each must be
    // refused with a log line of its own, giving the 3 below.
    for (const char* name : {"", "NoSuchScene", "../scenes/start.json"}) {
        Manager().LoadScene(name);
        EXPECT_FALSE(curtain.isAnimating()) << name;
        // A refused name must not stay behind as the pending scene.
        EXPECT_TRUE(Manager().newSceneName().empty()) << name;
    }
    EXPECT_EQ(world.LogSink().Count("is not in the scene list"), 3);
}

TEST_F(GameManagerTest, LoadSceneWhileTheCurtainIsBusyStillLoadsBehindIt) {
    world.Step();
    KestrovaCurtain& curtain = *UIController::instance()->curtain;
    // The first pass calls LoadScene five frames into closing the curtain, the second five frames
    // into opening it.
    for (const bool opening : {false, true}) {
        curtain.Show({});
        world.Step(5);
        if (opening) {
            world.StepSeconds(1.0);
            curtain.Hide();
            world.Step(5);
        }
        Manager().LoadScene("Demo");
        // Long enough for the running curtain move, the load and the reopening. By then the
        // pending name must be cleared.
        world.StepSeconds(4.0);
        EXPECT_EQ(Manager().newSceneName(), "") << opening;
        const auto& loaded = world->Scenes().LoadedScenes();
        // In the second pass Demo is already there from the first, and the count must still be 1:
        // loading it again may not leave two copies.
        EXPECT_EQ(std::count_if(loaded.begin(), loaded.end(), [](const auto* scene) { return scene->Name() == "Demo"; }), 1)
            << opening;
        EXPECT_FALSE(curtain.isAnimating()) << "opened again once the scene is in";
    }
}

// --- GameDelegate -------------------------------------------------------------------------------

class GameDelegateTest : public GameManagerTest {
protected:
    // The start scene gets a frame before the play scene is added, because the delegate works with
    // the manager and interface from it. The last step lets the delegate start, so the tests begin
    // with the AppStart state already applied.
    void SetUp() override {
        GameManagerTest::SetUp();
        world.Step();
        world.LoadSceneText(testing::PlaySceneText(), "play.json");
        world.Step();
    }
    GameDelegate& Delegate() { return *GameDelegate::instance(); }
    // True only when both raycasters are on. A false result means at least one is off, not
    // necessarily both.
    bool TouchOn() { return Delegate().touchRaycaster->Enabled() && Delegate().touchRaycaster2D->Enabled(); }
};

TEST_F(GameDelegateTest, TouchInputIsOnOnlyWhilePlaying) {
    struct Case {
        GameState state;
        bool touch;
    };
    // Playing is set before each of the other states, so every expected false has to come from a
    // real switch from on to off.
    for (const Case c : {Case{GameState::Playing, true}, Case{GameState::AppStart, false}, Case{GameState::Playing, true},
                         Case{GameState::GameTitle, false}, Case{GameState::Playing, true}, Case{GameState::Paused, false},
                         Case{GameState::Playing, true}, Case{GameState::Intro, false}}) {
        Manager().SetGameState(c.state);
        EXPECT_EQ(TouchOn(), c.touch) << GameStateName(c.state);
    }
}

TEST_F(GameDelegateTest, StartAppliesTheStateRegistersTheBlurAndHidesTheTitle) {
    EXPECT_FALSE(TouchOn());  // AppStart
    EXPECT_FALSE(Delegate().GameTitle->Object().ActiveSelf());
    EXPECT_EQ(UIController::instance()->CameraBlurCount(), 1u);
}

TEST_F(GameDelegateTest, TitleShowsTheTitleScreenAndPlayingShowsTheMenuButtons) {
    Manager().SetGameState(GameState::GameTitle);
    EXPECT_TRUE(Delegate().GameTitle->Object().ActiveSelf());
    EXPECT_TRUE(Delegate().mainCameraBlur->Enabled());
    EXPECT_FALSE(GameUIManager::instance()->MenuButton->ActiveSelf());

    // Going on to Playing must undo the title state: the title disappears and the blur goes off
    // while the buttons appear.
    Manager().SetGameState(GameState::Playing);
    EXPECT_FALSE(Delegate().GameTitle->Object().ActiveSelf());
    EXPECT_TRUE(GameUIManager::instance()->MenuButton->ActiveSelf());
    EXPECT_TRUE(GameUIManager::instance()->cameraButton->ActiveSelf());
    EXPECT_FALSE(Delegate().mainCameraBlur->Enabled());
}

TEST_F(GameDelegateTest, PlayGamePlaysTheGenericButtonOnAnEffectsChannel) {
    auto* recorder = world->Service<platform::AudioService>()->Recorder();
    // Drops what was recorded during setup, so that the single play below can only come from
    // PlayGame.
    recorder->Clear();
    Delegate().PlayGame();
    const auto plays = recorder->Plays();
    // A fatal check, because plays[0] would be out of range if nothing had been played.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "GenericButton");
    EXPECT_EQ(plays[0].channel, Manager().soundKit->sfxChannels()[0]->ChannelId());
}

TEST_F(GameDelegateTest, TheHomeButtonActsOnlyWhileTouchInputIsOn) {
    GameUIManager& ui = *GameUIManager::instance();
    Manager().SetGameState(GameState::Playing);
    // The state stays Playing and only this raycaster goes off, so the button has to look at the
    // raycaster and not just at the state.
    Delegate().touchRaycaster->SetEnabled(false);  // as during a navigation move
    ui.OnTapOnHomeButton();
    EXPECT_EQ(Manager().gameState(), GameState::Playing);
    Delegate().touchRaycaster->SetEnabled(true);
    ui.OnTapOnHomeButton();
    EXPECT_EQ(Manager().gameState(), GameState::GameTitle);
}

TEST_F(GameDelegateTest, ThePlayButtonRunsTheIntroductionOnlyTheFirstTime) {
    GameUIManager& ui = *GameUIManager::instance();
    Manager().SetGameState(GameState::GameTitle);
    ui.OnTapOnPlayButton();
    EXPECT_EQ(Manager().gameState(), GameState::Intro);
    // Stands in for the end of the introduction. Playing also turns touch input on, without which
    // the home button below would do nothing.
    Manager().SetGameState(GameState::Playing);
    ui.OnTapOnHomeButton();
    ui.OnTapOnPlayButton();
    EXPECT_EQ(Manager().gameState(), GameState::Playing);
}

// --- LoadSceneOnStart, TimeSpeed ------------------------------------------------------------------

TEST(LoadSceneOnStartTest, TheFirstFrameLoadsTheSceneAlongsideAndLetsItActivate) {
    platform::testing::TestWorld world;
    platform::testing::SceneDataOf(world.GetWorld());
    platform::SceneObject& object = world.Spawn("Loader");
    // Keeps the component from starting until sceneName is set. Activating the object afterwards
    // starts it with the name in place.
    object.SetActive(false);
    object.AddComponent<LoadSceneOnStart>()->sceneName = "Demo";
    object.SetActive(true);
    world.Step(3);
    const auto& loaded = world->Scenes().LoadedScenes();
    EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), [](const platform::Scene* s) { return s->Name() == "Demo"; }));
    EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), [](const platform::Scene* s) { return s->Name() == "Test"; }))
        << "added to the loaded scenes, not in their place";
}

TEST(TimeSpeedTest, HoldsTheTimeScaleEveryFrame) {
    platform::testing::TestWorld world;
    platform::SceneObject& object = world.Spawn("Clock");
    object.AddComponent<TimeSpeed>()->Speed = 0.25f;
    world.Step();
    EXPECT_FLOAT_EQ(world->Time().timeScale, 0.25f);
    // Overwrites the held value from outside. The next step must bring back 0.25, which a
    // component that set the scale only once at its start would fail to do.
    world->SetTimeScale(1.0f);
    world.Step();
    EXPECT_FLOAT_EQ(world->Time().timeScale, 0.25f);
}

}  // namespace
}  // namespace Kestrova::Quennet
