// The whole start-up, headless: from launch behind the curtain through the logo sequence to the
// title, and from the title through the first-play introduction to play; and play-scene replacement.
#include "ui/intro.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/game_manager.h"
#include "core/scene_sound.h"
#include "core/sound_kit.h"
#include "core/spine_scenes.h"
#include "platform/audio/audio_service.h"
#include "platform/canvas/button.h"
#include "platform/device/device_service.h"
#include "platform/input/raycasters.h"
#include "platform/render/post_effects.h"
#include "platform/scene/scene.h"
#include "support/scene_text.h"
#include "support/test_world.h"
#include "ui/game_ui_manager.h"
#include "ui/kestrova_curtain.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {
namespace {

/// Remembers every state GameManager announces.
class StateRecorder final : public platform::Component {
public:
    void Listen() { GameManager::instance()->gameStateChanged.Subscribe(*this, &StateRecorder::OnChanged); }
    void OnChanged() { states.push_back(GameManager::instance()->gameState()); }
    std::vector<GameState> states;
};

class StartUpTest : public ::testing::Test {
protected:
    // Scene data with the game's components registered, as the application has it.
    StartUpTest() {
        platform::testing::SceneDataOf(world.GetWorld());
        // The shipped start scene keeps the debug lines off; these tests read the state lines.
        world->Service<platform::DeviceService>()->Info().RequestDebugLines(true);
    }

    /// Loads a shipped scene by name and steps until it has loaded.
    platform::Scene* Load(const char* name) {
        const platform::Ref<platform::AsyncOperation> load = world->Scenes().LoadSceneAsync(name);
        for (int i = 0; i < 50 && load && !load->Done(); ++i) world.Step();
        return load && load->Done() ? load->GetScene().Get() : nullptr;
    }
    /// Steps until the game reaches state, at most seconds of game time; true when reached.
    bool StepUntil(GameState state, double seconds) {
        for (double t = 0.0; t < seconds; t += 0.02) {
            const platform::Ref<GameManager> manager = GameManager::instance();
            if (manager && manager->gameState() == state) return true;
            world.Step();
        }
        return false;
    }
    bool Played(const std::string& clip) {
        const auto plays = world->Service<platform::AudioService>()->Recorder()->Plays();
        return std::any_of(plays.begin(), plays.end(), [&](const auto& e) { return e.clip == clip; });
    }
    std::vector<std::string> StateLines() {
        std::vector<std::string> lines;
        for (const auto& record : world.LogSink().Records()) {
            if (record.text.rfind("<color=green>Game State Changed : ", 0) == 0) lines.push_back(record.text);
        }
        return lines;
    }
    platform::Scene* LoadedScene(const std::string& name) {
        for (platform::Scene* scene : world->Scenes().LoadedScenes()) {
            if (scene->Name() == name) return scene;
        }
        return nullptr;
    }
    KestrovaCurtain& Curtain() { return *UIController::instance()->curtain; }

    platform::testing::TestWorld world;
};

TEST_F(StartUpTest, LaunchGoesBehindTheCurtainThroughTheLogoToTheTitleAndOnToPlay) {
    ASSERT_NE(Load("Start"), nullptr);
    // Launch: the curtain covers the screen and the play scene loads behind the logo.
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::AppStart);
    EXPECT_TRUE(Curtain().curtainRootGroup->Object().ActiveSelf());
    EXPECT_EQ(LoadedScene("Play"), nullptr);

    ASSERT_TRUE(StepUntil(GameState::GameTitle, 10.0));
    EXPECT_TRUE(Played("introJingle"));
    world.Step();  // released at the hand-over, the play scene activates in the next frame
    ASSERT_NE(LoadedScene("Play"), nullptr);
    EXPECT_TRUE(Played("Music2"));  // the rotation starts at the second track
    EXPECT_FALSE(GameDelegate::instance()->touchRaycaster->Enabled());
    EXPECT_TRUE(GameDelegate::instance()->mainCameraBlur->Enabled());

    // The first title opens the curtain: 1 s, then its own 1 s delay, then the opening.
    world.StepSeconds(3.0);
    EXPECT_FALSE(Curtain().curtainRootGroup->Object().ActiveSelf());
    EXPECT_FALSE(Curtain().isAnimating());

    platform::Scene* play = LoadedScene("Play");
    platform::SceneObject* playButton = play->FindByPath("Interface/Title/PlayButton");
    ASSERT_NE(playButton, nullptr);
    playButton->GetComponent<platform::Button>()->Click();
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::Intro);
    EXPECT_TRUE(Played("GenericButton"));
    ASSERT_TRUE(StepUntil(GameState::Playing, 15.0));
    EXPECT_TRUE(GameDelegate::instance()->touchRaycaster->Enabled());
    EXPECT_TRUE(GameDelegate::instance()->touchRaycaster2D->Enabled());
    EXPECT_FALSE(GameDelegate::instance()->mainCameraBlur->Enabled());
    EXPECT_TRUE(GameUIManager::instance()->MenuButton->ActiveSelf());
    EXPECT_EQ(play->FindByPath("Home/IntroductionGroup"), nullptr);

    EXPECT_EQ(StateLines(), (std::vector<std::string>{"<color=green>Game State Changed : AppStart</color>",
                                                      "<color=green>Game State Changed : GameTitle</color>",
                                                      "<color=green>Game State Changed : Intro</color>",
                                                      "<color=green>Game State Changed : Playing</color>"}));
    EXPECT_EQ(world.LogSink().CountLevel(platform::LogLevel::Error), 0);
}

TEST_F(StartUpTest, TheTitleOpensAfterTheLogoAndTheCurtainsOwnPausesWithNothingWaitedForTwice) {
    // The logo starts 1 s after launch and lasts 3 s while the play scene loads behind it; the first
    // title then opens the curtain after 1 s, its own 1 s delay, the 0.2 s fade and the 0.6 s move.
    ASSERT_NE(Load("Start"), nullptr);
    const double launch = world->Time().UnscaledSeconds();
    double logo = -1.0, title = -1.0, open = -1.0;
    for (int i = 0; i < 500 && open < 0.0; ++i) {
        world.Step();
        const double t = world->Time().UnscaledSeconds() - launch;
        if (logo < 0.0 && Played("introJingle")) logo = t;
        if (title < 0.0 && GameManager::instance()->gameState() == GameState::GameTitle) title = t;
        if (title >= 0.0 && !Curtain().curtainRootGroup->Object().ActiveSelf()) open = t;
    }
    EXPECT_NEAR(logo, 1.0, 0.07);
    EXPECT_NEAR(title, 4.0, 0.07);
    EXPECT_NEAR(open, 6.8, 0.1);
}

TEST_F(StartUpTest, APlaySceneAlreadyLoadedSkipsTheLogoAndGoesStraightToTheTitle) {
    // Opened together, as when the play scene is opened directly: it is loaded when the start scene starts.
    const platform::Ref<platform::AsyncOperation> play = world->Scenes().LoadSceneAsync("Play");
    ASSERT_NE(Load("Start"), nullptr);
    ASSERT_TRUE(play->Done());
    world.Step();
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::GameTitle);
    EXPECT_EQ(world->Scenes().ActiveScene(), LoadedScene("Play"));
    world.StepSeconds(5.0);
    EXPECT_FALSE(Played("introJingle"));
    EXPECT_EQ(StateLines().size(), 2u);
    EXPECT_FALSE(LoadedScene("Start")->FindByPath("Intro")->ActiveInHierarchy()) << "the logo's canvas is off";
    for (const auto& record : world.LogSink().Records()) {
        if (record.level == platform::LogLevel::Error) ADD_FAILURE() << record.text << " (" << record.objectPath << ")";
    }
}

TEST_F(StartUpTest, ReplacingThePlaySceneKeepsTheStartSceneAndDropsTheOldScenesSubscribers) {
    ASSERT_NE(Load("Start"), nullptr);
    ASSERT_TRUE(StepUntil(GameState::GameTitle, 10.0));
    world.Step();
    GameManager& manager = *GameManager::instance();
    manager.SetGameState(GameState::Playing);
    platform::Scene* oldPlay = LoadedScene("Play");
    const platform::Ref<GameDelegate> oldDelegate = GameDelegate::instance();
    ASSERT_TRUE(oldDelegate);

    manager.LoadScene("Play");
    EXPECT_EQ(manager.newSceneName(), "Play");
    world.StepSeconds(0.5);
    EXPECT_TRUE(oldDelegate);  // still covered: nothing unloads before the curtain has closed
    world.StepSeconds(0.5);
    // Under AddressSanitizer, a notification reaching the destroyed scene's components fails here.
    manager.SetGameState(GameState::Playing);
    world.StepSeconds(2.0);
    manager.SetGameState(GameState::Playing);

    EXPECT_FALSE(oldDelegate);
    int musicPlaying = 0;
    for (const auto& channel : manager.soundKit->musicChannels()) musicPlaying += channel->IsPlaying() ? 1 : 0;
    EXPECT_EQ(musicPlaying, 1) << "the old scene's track stopped with its scene";
    ASSERT_NE(LoadedScene("Play"), nullptr);
    EXPECT_NE(LoadedScene("Play"), oldPlay);
    EXPECT_NE(LoadedScene("Start"), nullptr);
    EXPECT_TRUE(manager.newSceneName().empty());
    ASSERT_TRUE(GameDelegate::instance());
    EXPECT_TRUE(GameDelegate::instance()->touchRaycaster->Enabled());  // the new scene applied the state
    EXPECT_FALSE(Curtain().isAnimating());
    EXPECT_FALSE(Curtain().curtainRootGroup->Object().ActiveSelf());
}

TEST_F(StartUpTest, ALoadAskedForWhileTheLogoPlaysWaitsForTheFirstAndLeavesOnePlayScene) {
    ASSERT_NE(Load("Start"), nullptr);
    world.StepSeconds(1.5);  // the logo plays; the first play scene waits, loaded and held back
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::AppStart);
    GameManager::instance()->LoadScene("Play");
    world.StepSeconds(12.0);
    int plays = 0;
    for (platform::Scene* scene : world->Scenes().LoadedScenes()) plays += scene->Name() == "Play" ? 1 : 0;
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::GameTitle);
    EXPECT_TRUE(GameManager::instance()->newSceneName().empty());
    EXPECT_FALSE(Curtain().curtainRootGroup->Object().ActiveSelf()) << "the curtain opened at the end";
}

TEST_F(StartUpTest, WithoutAPlaySceneLoadSceneOnlyLoads) {
    world.LoadSceneText(testing::StartSceneText(), "start.json");
    world.Step();
    platform::Scene* start = LoadedScene("start.json");
    GameManager::instance()->LoadScene("Demo");
    world.StepSeconds(2.0);
    EXPECT_EQ(LoadedScene("start.json"), start);
    EXPECT_FALSE(start->Unloading());
    EXPECT_NE(LoadedScene("Demo"), nullptr);
}

/// A start scene whose intro has the logo animation and loads sceneName.
std::string StartWithIntro(const std::string& sceneName) {
    std::string text = testing::StartSceneText(true, sceneName);
    const std::string intro = R"({"name": "IntroRoot", "active": false, "components": [
        {"type": "Animator", "controller": "animation/intro/intro.controller.json"},
        {"type": "Intro", "introClip": "sounds/props/introJingle.wav", "introCanvas": "IntroRoot"}]})";
    const std::string plain = R"({"name": "IntroRoot", "active": false})";
    text.replace(text.find(plain), plain.size(), intro);
    return text;
}

TEST_F(StartUpTest, AnEmptyFirstSceneLoadsNothingButTheLogoStillEndsInTheTitle) {
    world.LoadSceneText(StartWithIntro(""), "start.json");
    const std::size_t scenesBefore = world->Scenes().LoadedScenes().size();
    world.StepSeconds(1.0);
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::AppStart);
    EXPECT_TRUE(StepUntil(GameState::GameTitle, 5.0));
    EXPECT_TRUE(Played("introJingle"));
    EXPECT_EQ(world->Scenes().LoadedScenes().size(), scenesBefore);
    EXPECT_EQ(StateLines().size(), 2u);
}

TEST_F(StartUpTest, ThePlaySceneWaitsForTheEndOfTheLogo) {
    world.LoadSceneText(StartWithIntro("Play"), "start.json");
    world.StepSeconds(3.5);  // loaded by now, but held back while the logo plays
    EXPECT_EQ(LoadedScene("Play"), nullptr);
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::AppStart);
    ASSERT_TRUE(StepUntil(GameState::GameTitle, 2.0));
    EXPECT_FALSE(LoadedScene("start.json")->FindByPath("IntroRoot")->ActiveSelf()) << "the logo's canvas is off";
    world.Step(3);
    EXPECT_NE(LoadedScene("Play"), nullptr);
}

}  // namespace
}  // namespace Kestrova::Quennet
