// The dock of the shipped play scene, played through the screen: the handle opens and closes it,
// the row holds exactly the cast members who are not in the place, a face pulled up comes out into
// the place and goes back when it is dropped over the open dock, in every place, and each place
// plays its own music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "characters/character_property.h"
#include "core/scene_sound.h"
#include "dock/character_selection_button.h"
#include "dock/character_selection_dock.h"
#include "dock/character_selection_dock_slider.h"
#include "interaction/shipped_play_scene.h"
#include "navigation/location_music.h"
#include "navigation/location_navigation_controller.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/canvas/button.h"
#include "ui/game_ui_manager.h"

namespace Kestrova::Quennet::testing {
namespace {

constexpr const char* kBar = "CameraRig/MainCamera/Dock/Bottom/Bar";

struct ShippedDock : ShippedPlayScene {
    /// Play has begun; the closed dock has slid in after the introduction.
    ShippedDock() {
        if (play != nullptr) StepUntil([&] { return std::abs(BarHeight()) < 1e-4f; }, 3.0);
    }
    CharacterSelectionDock& Dock() { return *GameUIManager::instance()->characterSelectionDock; }
    CharacterSelectionDockSlider& Slider() { return *Dock().slider; }
    float BarHeight() { return Find(kBar).GetNode().LocalPosition().y; }

    /// Taps the handle where it shows and lets the bar settle.
    void TapHandle() {
        const std::optional<platform::Vec2> at =
            TouchPointOf(std::string(kBar) + "/Grip/Handle/HandleTouch");
        ASSERT_TRUE(at.has_value()) << "the handle cannot be touched";
        finger.Tap(*at);
        world.StepSeconds(1.0);
    }
    /// The path of a button's touch area.
    static std::string TouchPath(const CharacterSelectionButton& button) {
        return std::string(kBar) + "/Characters/" + button.Object().Name() + "/View/TouchDetector";
    }
    /// Names of the characters in the row, each followed by a space.
    std::string Row() {
        std::string names;
        for (const platform::Ref<CharacterSelectionButton>& b : Dock().activeButtons()) {
            names += b->originalCharacter->Object().Name() + " ";
        }
        return names;
    }
    int Plays(std::string_view clip) {
        int count = 0;
        for (const auto& e : world->Service<platform::AudioService>()->Recorder()->Plays()) {
            if (e.clip.find(clip) != std::string::npos) ++count;
        }
        return count;
    }

    /// The first button of the row in view.
    CharacterSelectionButton* FirstInView() {
        for (const platform::Ref<CharacterSelectionButton>& button : Dock().activeButtons()) {
            if (button->isVisibleOnScreen()) return button.Get();
        }
        return nullptr;
    }
    /// Pulls the button's face up into the middle of the place, checks it is there, carries it
    /// back over the open dock and checks it is in the row again.
    void PullOutAndPutBack(CharacterSelectionButton& button) {
        const float screenHeight = static_cast<float>(world->Settings().screenHeight);
        CharacterProperty& character = *button.originalCharacter;
        const std::string name = character.Object().Name();
        const std::string where = " in " + Location().Object().Name();
        const std::optional<platform::Vec2> face = TouchPointOf(TouchPath(button));
        ASSERT_TRUE(face.has_value()) << name << "'s face cannot be touched" << where;
        finger.Press(*face);
        finger.MoveTo(finger.Position() + platform::Vec2(0.0f, 0.3f * screenHeight), 8);
        ASSERT_FALSE(character.isCharacterInDock()) << name << " did not come out" << where;
        // Over the middle of the place, well above the open dock.
        finger.MoveTo(platform::Vec2(0.5f * world->Settings().screenWidth, 0.45f * screenHeight),
                      8);
        world.Step(10);
        finger.Release();
        world.StepSeconds(2.0);
        EXPECT_EQ(character.characterLocation.Get(), &Location()) << name << where;
        EXPECT_TRUE(Location().CheckIfCharacterIsInLocation(button.originalCharacter))
            << name << where;
        EXPECT_EQ(Row().find(name + " "), std::string::npos)
            << "still in the row: " << Row() << where;
        const platform::Vec2 standing = ScreenOf(character.GetNode().Position());
        EXPECT_GT(standing.y, 0.25f * screenHeight) << name << " is not standing" << where;
        EXPECT_LT(standing.y, screenHeight) << name << where;

        if (!Slider().dockOpened) TapHandle();
        ASSERT_TRUE(Slider().dockOpened);
        const int closes = Plays("CloseWindow");
        const platform::Collider& dropArea =
            *Find(std::string(kBar) + "/DropArea").GetComponent<platform::Collider>();
        // Where a touch lands on the character itself: on the street it may stand low enough for
        // the open dock to cover its middle.
        const std::optional<platform::Vec2> grip = TouchPointOn(character.Object(), [&](const platform::SceneObject& hit) {
            return hit.GetNode().IsChildOf(character.GetNode());
        });
        ASSERT_TRUE(grip.has_value()) << name << " cannot be touched" << where;
        Carry(*grip, HoldPointOver(dropArea));
        world.StepSeconds(1.0);
        EXPECT_TRUE(character.isCharacterInDock()) << name << where;
        EXPECT_FALSE(character.characterLocation) << name << where;
        EXPECT_NE(Row().find(name + " "), std::string::npos) << Row() << where;
        EXPECT_EQ(Plays("CloseWindow"), closes + 1) << where;
        ExpectEveryoneInThePlaceOrTheRow();
    }

    /// Every cast member is in exactly one of: the place (or a place seen from it), the row.
    void ExpectEveryoneInThePlaceOrTheRow() {
        const Navigation::LocationNavigationController& here = Location();
        for (const platform::Ref<CharacterSelectionButton>& button :
             Dock().characterSelectionButtons()) {
            const platform::Ref<CharacterProperty>& character = button->originalCharacter;
            const auto& row = Dock().activeButtons();
            const bool inRow = std::find(row.begin(), row.end(), button) != row.end();
            EXPECT_NE(here.CheckIfCharacterIsInLocation(character), inRow)
                << character->Object().Name() << " in " << here.Object().Name();
            EXPECT_EQ(character->isCharacterInDock(), inRow) << character->Object().Name();
        }
    }
};

TEST(ShippedDockTest, EveryCastMemberHasAButtonShowingItsFace) {
    ShippedDock game;
    ASSERT_NE(game.play, nullptr);
    const std::vector<platform::Ref<CharacterProperty>> cast = game.All<CharacterProperty>();
    ASSERT_FALSE(cast.empty());
    EXPECT_EQ(game.Dock().characterSelectionButtons().size(), cast.size());
    for (const platform::Ref<CharacterProperty>& character : cast) {
        const auto* button =
            dynamic_cast<const CharacterSelectionButton*>(character->selectionButton.Get());
        ASSERT_NE(button, nullptr) << character->Object().Name() << " has no dock button";
        EXPECT_EQ(button->originalCharacter, character);
        EXPECT_TRUE(button->touchDetector()) << button->Object().Name();
    }
}

TEST(ShippedDockTest, TheHandleOpensTheRowOfThoseElsewhereAndAFacePulledUpComesOutAndGoesBack) {
    ShippedDock game;
    ASSERT_NE(game.play, nullptr);
    const float screenHeight = static_cast<float>(game.world->Settings().screenHeight);
    const int opens = game.Plays("OpenWindow");
    game.TapHandle();
    ASSERT_TRUE(game.Slider().dockOpened);
    EXPECT_NEAR(game.BarHeight(), 0.83f, 1e-3f);
    EXPECT_EQ(game.Plays("OpenWindow"), opens + 1);
    ASSERT_FALSE(game.Dock().activeButtons().empty()) << "the whole cast is in the living room";
    game.ExpectEveryoneInThePlaceOrTheRow();
    for (const platform::Ref<CharacterSelectionButton>& button : game.Dock().activeButtons()) {
        if (!button->isVisibleOnScreen()) continue;
        const std::optional<platform::Vec2> at = game.TouchPointOf(ShippedDock::TouchPath(*button));
        ASSERT_TRUE(at.has_value()) << button->Object().Name() << " cannot be touched";
        EXPECT_LT(at->y, 0.3f * screenHeight) << button->Object().Name() << " is not on the bar";
    }

    // The way back to the street waits at the rig's anchor, not in the middle of the room where a
    // character held for a moment would be carried off.
    EXPECT_NE(game.play->FindByPath("CameraRig/Back Anchor/Back To Street"), nullptr);
    // The first face of the row, pulled up into the room, and carried back onto the dock.
    ASSERT_NE(game.FirstInView(), nullptr);
    game.PullOutAndPutBack(*game.FirstInView());

    // The handle again: the bar goes down with the closing sound.
    const int downs = game.Plays("ParentalGateWrongButton");
    game.TapHandle();
    EXPECT_FALSE(game.Slider().dockOpened);
    EXPECT_NEAR(game.BarHeight(), 0.0f, 1e-3f);
    EXPECT_EQ(game.Plays("ParentalGateWrongButton"), downs + 1);
}

TEST(ShippedDockTest, ACharacterFromElsewhereLostOverTheWallComesBackIntoTheRoomItWasPulledInto) {
    ShippedDock game;
    ASSERT_NE(game.play, nullptr);
    game.TapHandle();
    CharacterSelectionButton* button = game.FirstInView();
    ASSERT_NE(button, nullptr);
    CharacterProperty& character = *button->originalCharacter;
    const Navigation::LocationNavigationController* startedIn = character.characterLocation.Get();
    ASSERT_NE(startedIn, &game.Location()) << "the row holds those of the other places";
    const float screenHeight = static_cast<float>(game.world->Settings().screenHeight);
    const std::optional<platform::Vec2> face = game.TouchPointOf(ShippedDock::TouchPath(*button));
    ASSERT_TRUE(face.has_value());
    game.finger.Press(*face);
    game.finger.MoveTo(game.finger.Position() + platform::Vec2(0.0f, 0.3f * screenHeight), 8);
    game.finger.MoveTo(platform::Vec2(0.5f * game.world->Settings().screenWidth, 0.45f * screenHeight), 8);
    game.world.Step(10);
    game.finger.Release();
    game.world.StepSeconds(2.0);
    ASSERT_EQ(character.characterLocation.Get(), &game.Location());

    // Past the living room's left wall, where no floor is: it falls, and comes back in the room
    // rather than where it started (a place that is hidden now, so it would fall for ever).
    const Navigation::LocationNavigationController& room = game.Location();
    character.GetNode().SetPosition(platform::Vec3(room.locationMinCameraDistance - 8.0f, 1.0f, 1.0f));
    game.world.StepSeconds(4.0);
    const platform::Vec3 at = character.GetNode().Position();
    EXPECT_GT(at.x, room.locationMinCameraDistance - 3.0f) << character.Object().Name();
    EXPECT_LT(at.x, room.locationMaxCameraDistance + 3.0f) << character.Object().Name();
    EXPECT_NEAR(at.y, room.GetNode().Position().y, 0.3f) << character.Object().Name() << " stands on the floor";
    EXPECT_LT(glm::length(character.interactable()->interactableRigidbody()->Velocity()), 0.05f);
}

TEST(ShippedDockTest, EachPlaceListsItsOwnTakesACharacterOutAndBackAndPlaysItsOwnMusic) {
    ShippedDock game;
    ASSERT_NE(game.play, nullptr);
    // The music heard loudest in each place: a place's own track, or the scene's (home and kitchen,
    // where the radio changes it).
    struct Way {
        const char* button;
        const char* arrivesIn;
        const char* music;
    };
    const Way ways[] = {
        {"Home/LivingRoom/Kitchen Doorway", "Kitchen", "scene"},
        {"Kitchen/Navigation/To Living Room", "Home", "scene"},
        {"Home/LivingRoom/Stairs", "Bedroom", "UpstairsMusic"},
        {"Bedroom/Bathroom Door", "Bathroom", "UpstairsMusic"},
        {"Bathroom/Navigation/To Bedroom", "Bedroom", "UpstairsMusic"},
        {"Bedroom/Navigation/Stairs Down", "Home", "scene"},
        {"Home/LivingRoom/Front Door", "Street", "StreetMusic"},
        {"Street/Near Side/Home/Home Door", "Home", "scene"},
    };
    const std::vector<platform::Ref<Navigation::LocationMusic>> musics =
        game.All<Navigation::LocationMusic>();
    for (const Way& way : ways) {
        game.Take(way.button);
        ASSERT_EQ(game.Location().Object().Name(), way.arrivesIn) << way.button;
        EXPECT_FALSE(game.Slider().dockOpened) << "a move closes the dock";
        game.TapHandle();
        game.ExpectEveryoneInThePlaceOrTheRow();
        if (CharacterSelectionButton* button = game.FirstInView()) game.PullOutAndPutBack(*button);
        game.TapHandle();

        std::string loudest = "scene";
        float volume = SceneSound::instance()->musicVolume();
        for (const platform::Ref<Navigation::LocationMusic>& music : musics) {
            const platform::AudioSource* source = music->locationAudioSource().Get();
            if (source != nullptr && source->IsPlaying() && source->Volume() > volume) {
                volume = source->Volume();
                loudest = music->locationMusicClip.Path();
            }
        }
        EXPECT_NE(loudest.find(way.music), std::string::npos)
            << "in " << way.arrivesIn << " " << loudest << " plays";
        EXPECT_GT(volume, 0.5f) << "in " << way.arrivesIn;
    }
}

TEST(ShippedDockTest,
     TheFirstPlayKeepsTheDockBelowTheScreenUntilTheIntroductionEndsThenSlidesItIn) {
    platform::testing::TestWorld world;
    platform::testing::SceneDataOf(world.GetWorld());
    world->Scenes().LoadSceneAsync("Start");
    for (int i = 0; i < 2000 && !(GameManager::instance() &&
                                  GameManager::instance()->gameState() == GameState::GameTitle);
         ++i) {
        world.Step(1);
    }
    world.Step(1);
    platform::Scene* play = nullptr;
    for (platform::Scene* scene : world->Scenes().LoadedScenes()) {
        if (scene->Name() == "Play") play = scene;
    }
    ASSERT_NE(play, nullptr);
    platform::Node& bar = play->FindByPath(kBar)->GetNode();
    EXPECT_NEAR(bar.LocalPosition().y, -0.7f, 1e-3f)
        << "the dock shows over the title of a first play";

    play->FindByPath("Interface/Title/PlayButton")->GetComponent<platform::Button>()->Click();
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Intro);
    for (int i = 0; i < 1500 && GameManager::instance()->gameState() == GameState::Intro; ++i) {
        EXPECT_NEAR(bar.LocalPosition().y, -0.7f, 1e-3f)
            << "the dock came up during the introduction";
        if (bar.LocalPosition().y > -0.69f) break;
        world.Step(1);
    }
    ASSERT_EQ(GameManager::instance()->gameState(), GameState::Playing);
    world.StepSeconds(1.2);
    EXPECT_NEAR(bar.LocalPosition().y, 0.0f, 1e-3f) << "the closed dock did not slide in";
    const CharacterSelectionDock& dock = *GameUIManager::instance()->characterSelectionDock;
    EXPECT_FALSE(dock.slider->dockOpened);
    for (const platform::Ref<CharacterSelectionButton>& button : dock.characterSelectionButtons()) {
        EXPECT_FALSE(button->Object().ActiveSelf())
            << button->Object().Name() << " is up under a closed dock";
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
