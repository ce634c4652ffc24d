// The shipped cast and seats: complete rigs, every age, gender and species, controllers that speak
// the state controller's vocabulary, and a home that starts with characters standing, seated and
// lying.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "characters/character_room.h"
#include "navigation/location_navigation_controller.h"
#include "navigation/scene_navigation_controller.h"
#include "platform/animation/animator_controller.h"
#include "platform/data/scene_data.h"

namespace Kestrova::Quennet::testing {
namespace {

/// The home's cast template in the play room, as the play scene places it under its location.
struct CastRoom : CharacterRoom {
    // The text handed to the base class starts with a comma because it is a fragment, added to a
    // list of scene objects the base already has. It must stay valid JSON when joined to that
    // list.
    CastRoom()
        : CharacterRoom(
              R"(, {"name": "Home", "components": [{"type": "LocationNavigationController"}],
                                     "children": [{"name": "Interactables"},
                                                  {"name": "Cast", "template": "templates/home_cast.json"}]})") {
        // The room is the play room's starting location; the home is shown in its place, as the
        // play scene shows its own.
        world.Step(4);
        Find("Navigation").GetComponent<Navigation::SceneNavigationController>()->ShowStartingLocation(
            Find("Home").GetComponent<Navigation::LocationNavigationController>());
        world.Step(2);
    }

    // The raw pointers are not owned. They are valid only while the room lives and its characters
    // are not destroyed, so they should not be kept beyond a test.
    std::vector<CharacterProperty*> Cast() {
        std::vector<platform::Ref<CharacterProperty>> found;
        Find("Home").GetComponentsInChildren<CharacterProperty>(found, true);
        std::vector<CharacterProperty*> cast;
        for (const auto& c : found) cast.push_back(c.Get());
        return cast;
    }
};

TEST(CastTest, TheHomeLoadsWithoutADataIssueAndEveryRigIsComplete) {
    platform::testing::TestWorld probe;
    platform::SceneData& data = platform::testing::SceneDataOf(probe.GetWorld());
    // Issue logging is turned off before loading; the loop below reports the collected issues as
    // test failures instead, each with its own text. This world is separate from the CastRoom
    // below, whose log is checked at the end.
    data.Issues().SetLogging(false);
    probe.LoadSceneText(
        R"({"objects": [{"name": "Home", "components": [{"type": "LocationNavigationController"}], "children": [{"name": "Cast", "template": "templates/home_cast.json"}]}]})");
    for (const auto& issue : data.Issues().All()) ADD_FAILURE() << issue.Text();

    CastRoom room;
    const std::vector<CharacterProperty*> cast = room.Cast();
    // An assertion and not an expectation: with an empty cast the loop below would check nothing
    // and still pass.
    ASSERT_GE(cast.size(), 12u) << "about a dozen, so the dock scrolls";
    for (CharacterProperty* c : cast) {
        const std::string name = c->Object().Name();
        const bool animal = c->characterAge == CharacterAge::NonHumanoid;
        EXPECT_TRUE(c->view()) << name;
        EXPECT_TRUE(c->stateController()) << name;
        EXPECT_TRUE(c->characterShadow()) << name;
        EXPECT_TRUE(c->stateController()->animator()) << name;
        for (const platform::Ref<platform::Node>* node :
             {&c->containerHead, &c->containerBody, &c->containerEyesNormal, &c->containerEyesSmile,
              &c->containerEyesSuprise, &c->containerEyesSick, &c->containerMouth,
              &c->containerMouthSick, &c->headReceiver, &c->bodyReceiver, &c->faceReceiver,
              &c->leftArmReceiver, &c->rightArmReceiver, &c->footReceiver, &c->mouthReceiver}) {
            EXPECT_TRUE(*node) << name;
        }
        // Animals need only the parts checked so far. Arms, legs, hair, skirt and the touch
        // detectors are required of the humanoid characters alone.
        if (animal) continue;
        for (const platform::Ref<platform::Node>* node :
             {&c->containerHip, &c->containerArmUpL, &c->containerArmUpR, &c->containerArmDwL,
              &c->containerArmDwR, &c->containerHandL, &c->containerHandR, &c->containerHair,
              &c->containerBeard, &c->containerLegUpL, &c->containerLegDwL, &c->containerLegUpR,
              &c->containerLegDwR, &c->containerFootL, &c->containerFootR, &c->containerSkirt}) {
            EXPECT_TRUE(*node) << name;
        }
        for (const platform::Ref<platform::Collider>* detector :
             {&c->touchDetectorHead, &c->touchDetectorFace, &c->touchDetectorMouth,
              &c->touchDetectorLeftHand, &c->touchDetectorRightHand}) {
            // This stops the test when a detector is missing, because the next line dereferences
            // it.
            ASSERT_TRUE(*detector) << name;
            EXPECT_FALSE((*detector)->Enabled()) << name << ": nothing is held at start";
        }
        EXPECT_EQ(c->containerEyesNormal->ChildCount(), 3u) << name << ": three eye colours";
        EXPECT_GE(c->containerHair->ChildCount(), 1u) << name;
    }
    // Covers the full start of the room, so a warning logged while the cast is loaded or seated
    // fails the test even when the rigs are complete.
    EXPECT_EQ(room.world.LogSink().CountLevel(platform::LogLevel::Warning), 0);
}

TEST(CastTest, EveryAgeGenderAndSpeciesAppearsUnderNamesOfTheirOwn) {
    CastRoom room;
    std::set<CharacterAge> ages;
    std::set<CharacterGender> genders;
    std::set<CharacterSpecies> species;
    std::set<std::string> names;
    for (CharacterProperty* c : room.Cast()) {
        ages.insert(c->characterAge);
        genders.insert(c->characterGender);
        species.insert(c->characterSpecies);
        names.insert(c->Object().Name());
    }
    EXPECT_EQ(ages.size(), 5u) << "adults, teens, kids, babies and animals";
    EXPECT_EQ(genders.size(), 3u);
    EXPECT_EQ(species.size(), 5u);
    // A set drops duplicates, so the sizes are equal only if no two characters share a name.
    EXPECT_EQ(names.size(), room.Cast().size());
}

TEST(CastTest, TheHomeStartsWithCharactersStandingSeatedAndLyingInTheirLocation) {
    CastRoom room;
    // The states are read only after two more frames on top of those the room runs for itself, so
    // that the characters have settled into their starting poses.
    room.world.Step(2);
    std::set<CharacterState> states;
    const auto& home = *room.Find("Home").GetComponent<Navigation::LocationNavigationController>();
    for (CharacterProperty* c : room.Cast()) {
        states.insert(c->stateController()->characterState());
        // Compared by address: the character must point to this very location, not just to one of
        // the same type.
        EXPECT_EQ(c->characterLocation.Get(), &home) << c->Object().Name();
    }
    // The link has to hold from both sides. Each character names the home as its location, and the
    // home's own list must have as many entries as the cast, so a missing or doubled entry shows
    // up here.
    EXPECT_EQ(home.locationCharacters().size(), room.Cast().size());
    EXPECT_TRUE(states.count(CharacterState::Idle));
    EXPECT_TRUE(states.count(CharacterState::Seated));
    EXPECT_TRUE(states.count(CharacterState::LyingDown));
    EXPECT_EQ(room.Plays("characterCaptured"), 0) << "the start-up seating is silent";
}

// The controllers are loaded straight from the asset files with no scene or world. One list of
// parameter names applies to all seven body kinds, so the adult must declare AnimalEat and the cat
// must declare Clap. A parameter added to this list has to be added to all seven files.
TEST(CastTest, EachBodyKindsControllerSpeaksTheStateControllersVocabulary) {
    platform::AssetDatabase assets;
    for (const char* kind : {"adult", "teen", "kid", "baby", "cat", "dog", "pig"}) {
        const std::string path = std::string("animation/characters/") + kind + ".controller.json";
        const platform::Asset<platform::AnimatorController> controller =
            assets.Load<platform::AnimatorController>(path);
        ASSERT_TRUE(controller) << path;
        std::set<std::string> parameters;
        for (const platform::AnimatorParameter& p : controller->parameters)
            parameters.insert(p.name);
        for (const char* name :
             {"PositionStand", "PositionSit", "PositionSleeping", "RandomPose1_Male",
              "RandomPose1_Female", "RandomPose2", "RandomPose3", "RandomPose4", "Clap", "DressUp",
              "RandomLikeNum", "LookLeft", "LookRight", "AnimalEat", "AnimalStopEating"}) {
            EXPECT_TRUE(parameters.count(name)) << path << " " << name;
        }
        for (const platform::AnimatorState& state : controller->layers[0].states) {
            // A state without a clip ends the test here, before the line below reads the clip's
            // curves.
            ASSERT_TRUE(state.clip) << path << " " << state.name;
            // More than 10 curves is a lower limit that catches a clip animating just a few parts;
            // it does not check which parts are keyed.
            EXPECT_GT(state.clip->curves.size(), 10u)
                << path << " " << state.name << ": the whole rig is keyed";
        }
    }
}

TEST(CastTest, ASeatedCharacterOfTheHomeIsDraggedOffAndAFreeSeatTakesAnother) {
    CastRoom room;
    room.world.Step(2);
    CharacterProperty& tobin = room.Character("Tobin");
    // The drag proves something only if Tobin is seated to begin with, so the test ends here if
    // the home's data no longer puts him in a seat.
    ASSERT_TRUE(tobin.characterCaptor);
    // The sofa's touch area is found through the seated character's body.
    const Vec2 body = platform::testing::ScriptedPointer::ScreenPointOf(
        tobin.containerBody->Object(), room.Camera());
    room.finger.Press(body);
    // Moved in 8 steps and not in one jump, so the gesture is seen as a drag away from the seat.
    room.finger.MoveTo(body + Vec2(-300.0f, -60.0f), 8);
    room.finger.Release();
    // Sixty frames give the released character time to come to rest before its state is read.
    room.world.Step(60);
    // Both sides of leaving a seat are checked: the link to the captor is gone and the state has
    // returned to Idle.
    EXPECT_FALSE(tobin.characterCaptor);
    EXPECT_EQ(tobin.stateController()->characterState(), CharacterState::Idle);

    CharacterProperty& nell = room.Character("Nell");
    // Nell is dropped on the chair's Captor child and not on the chair itself, since that child
    // holds the CharacterCaptor she must end up linked to.
    room.DragOnto(nell.Object().Path(), "Home/Cast/Seats/ChairFront/Captor");
    EXPECT_EQ(nell.characterCaptor.Get(),
              room.Find("Home/Cast/Seats/ChairFront/Captor").GetComponent<CharacterCaptor>().Get());
    // Exactly one play is expected, so a seat that takes her silently fails, and so does one that
    // plays the sound twice.
    EXPECT_EQ(room.Plays("chairSit"), 1);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
