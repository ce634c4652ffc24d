#include "navigation/navigation_context.h"

#include <gtest/gtest.h>

#include "characters/character_property.h"
#include "navigation/location_navigation_button.h"
#include "navigation/navigation_scene.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_world.h"

namespace Kestrova::Quennet::Navigation {

using TestCharacter = CharacterProperty;

namespace {

class NavigationContextTest : public ::testing::Test {
protected:
    NavigationContextTest()
        : locationObject(world.Spawn("Kitchen", {5.0f, 0.0f, 0.0f})),
          location(*locationObject.AddComponent<LocationNavigationController>()) {}

    TestCharacter& Character(const char* name, platform::Vec3 position) {
        return *world.Spawn(name, position).AddComponent<TestCharacter>();
    }

    platform::testing::TestWorld world;
    platform::SceneObject& locationObject;
    LocationNavigationController& location;
};

TEST_F(NavigationContextTest, TheCurrentLocationStartsAsTheStartingLocation) {
    platform::SceneObject& object = world.Spawn("Navigation");
    object.SetActive(false);
    SceneNavigationController& navigation = *object.AddComponent<SceneNavigationController>();
    navigation.startingLocation = platform::Ref<LocationNavigationController>(&location, location.Handle());
    object.SetActive(true);
    EXPECT_EQ(navigation.actualLocation().Get(), &location);
}

TEST(LocationGroupTest, TheObjectGroupIsTheDirectChildNamedInteractables) {
    platform::testing::TestWorld world;
    platform::SceneObject& with = world.Spawn("Shop");
    platform::SceneObject& nested = world.SpawnChild(world.SpawnChild(with, "Deep"), "Interactables");
    platform::SceneObject& group = world.SpawnChild(with, "Interactables");
    EXPECT_EQ(with.AddComponent<LocationNavigationController>()->interactablesGroup().Get(), &group.GetNode());
    (void)nested;

    platform::SceneObject& without = world.Spawn("Street");
    world.SpawnChild(world.SpawnChild(without, "Props"), "Interactables");
    EXPECT_FALSE(without.AddComponent<LocationNavigationController>()->interactablesGroup());
    EXPECT_TRUE(world.LogContains("no direct child named \"Interactables\""));
}

TEST(LocationGroupTest, EveryLocationWithoutAnObjectGroupAndAControllerWithoutAStartAreReported) {
    platform::testing::TestWorld world;
    for (const char* name : {"Street", "Alley"}) world.Spawn(name).AddComponent<LocationNavigationController>();
    EXPECT_EQ(world.LogSink().Count("no direct child named \"Interactables\""), 2) << "one warning for each location";
    platform::SceneObject& navigation = world.Spawn("Navigation");
    navigation.AddComponent<SceneNavigationController>();
    EXPECT_EQ(world.LogSink().Count("Scene Navigation Controller doesn't have a Starting Location reference"), 1);
}

TEST_F(NavigationContextTest, AddingListsACharacterOnceAndParentsItKeepingItsWorldPlace) {
    TestCharacter& ana = Character("Ana", {1.0f, 2.0f, 3.0f});
    location.AddCharacterToLocation(ana);
    location.AddCharacterToLocation(ana);
    ASSERT_EQ(location.locationCharacters().size(), 1u);
    EXPECT_EQ(ana.GetNode().Parent(), &locationObject.GetNode());
    EXPECT_EQ(ana.GetNode().Position(), platform::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(ana.characterLocation.Get(), &location);
}

TEST_F(NavigationContextTest, ACapturedCharacterKeepsItsParent) {
    platform::SceneObject& seat = world.Spawn("Seat");
    TestCharacter& ben = Character("Ben", {});
    ben.GetNode().SetParent(&seat.GetNode());
    location.AddCharacterToLocation(ben, true);
    EXPECT_EQ(ben.GetNode().Parent(), &seat.GetNode());
    EXPECT_EQ(location.locationCharacters().size(), 1u);
}

TEST_F(NavigationContextTest, RemovingUnlistsAndClearsTheLocationEvenWhenNotListed) {
    TestCharacter& ana = Character("Ana", {});
    TestCharacter& ben = Character("Ben", {});
    location.AddCharacterToLocation(ana);
    location.AddCharacterToLocation(ben);
    location.RemoveCharacterFromLocation(ana);
    ASSERT_EQ(location.locationCharacters().size(), 1u);
    EXPECT_EQ(location.locationCharacters()[0].Get(), &ben);
    EXPECT_FALSE(ana.characterLocation);

    TestCharacter& stray = Character("Stray", {});
    stray.characterLocation = platform::Ref<LocationNavigationController>(&location, location.Handle());
    location.RemoveCharacterFromLocation(stray);
    EXPECT_FALSE(stray.characterLocation);
    EXPECT_EQ(location.locationCharacters().size(), 1u);
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation

namespace Kestrova::Quennet::Navigation::testing {
namespace {

TEST(LocationScrollLimitsTest, TheSettingsAreWidenedOnNarrowerScreensAndNarrowedOnWiderOnes) {
    struct Case {
        int width, height;
        float wantMin, wantMax;
    };
    const Case cases[] = {
        {2160, 1000, -2.0f, 2.0f},            // the reference shape
        {1920, 1080, -2.9173f, 2.9173f},      // 16:9: a = 0.4587 on each side, twice
        {4000, 1000, 0.0f, 0.0f},             // so wide the range closes: its middle
        {1280, 0, -2.0f, 2.0f},               // no height: no correction
    };
    for (const Case& c : cases) {
        platform::testing::TestWorld world({.screenWidth = c.width, .screenHeight = c.height});
        const LocationNavigationController& location =
            *world.Spawn("Room").AddComponent<LocationNavigationController>();
        EXPECT_NEAR(location.locationMinScroll(), c.wantMin, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(location.locationMaxScroll(), c.wantMax, 1e-3f) << c.width << "x" << c.height;
    }
    platform::testing::TestWorld world({.screenWidth = 2160, .screenHeight = 1000});
    const LocationNavigationController& location = *world.Spawn("Room").AddComponent<LocationNavigationController>();
    world->SetScreenSize(1920, 1080);
    EXPECT_NEAR(location.locationMaxScroll(), 2.9173f, 1e-3f) << "recomputed when the window changes shape";
}

TEST(LocationVisibilityTest, ShowingOrHidingTwiceRaisesItsEventOnce) {
    NavigationScene s("Hall", "," + LocationJson("Hall", {0, 0, 0}) + "," + LocationJson("Garden", {30, 0, 0}));
    LocationNavigationController& garden = s.Location("Garden");
    int shown = 0;
    int hidden = 0;
    garden.locationBecameVisible.Subscribe(garden, [&shown] { ++shown; });
    garden.locationBecameInvisible.Subscribe(garden, [&hidden] { ++hidden; });
    garden.SetLocationVisible();
    garden.SetLocationVisible();
    EXPECT_TRUE(s.Active("Garden"));
    garden.SetLocationInvisible();
    garden.SetLocationInvisible();
    EXPECT_FALSE(s.Active("Garden"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST(LocationVisibilityTest, ACharacterListedInALocationSeenFromThisOneIsInIt) {
    NavigationScene s("Hall", "," + LocationJson("Hall", {0, 0, 0}, R"(, "visibleLocations": ["Garden"])") + "," +
                                  LocationJson("Garden", {30, 0, 0}) + "," + LocationJson("Cellar", {60, 0, 0}));
    TestCharacter& ana = *s.world.Spawn("Ana").AddComponent<TestCharacter>();
    s.Location("Garden").AddCharacterToLocation(ana);
    const Ref<CharacterProperty> ref(&ana, ana.Handle());
    EXPECT_TRUE(s.Location("Garden").CheckIfCharacterIsInLocation(ref));
    EXPECT_TRUE(s.Location("Hall").CheckIfCharacterIsInLocation(ref));
    EXPECT_FALSE(s.Location("Cellar").CheckIfCharacterIsInLocation(ref));
}

TEST(LocationNavigationButtonTest, TheArrowFadesInWithinReachOfTheCameraAndATapFromFurtherIsIgnored) {
    NavigationScene s("Hall", "," + LocationJson("Hall", {0, 0, 0}, "", R"(,
     {"name": "Arrow", "transform": {"position": [0, 2, 10]}, "components": [
       {"type": "BoxCollider", "size": [2, 2, 0.2]}, {"type": "MeshRenderer", "color": "#FFFFFF00"},
       {"type": "LocationNavigationButton", "locationEntryPoint": "Garden/Entry", "arrowSprite": "Hall/Arrow"}]})") +
                                  "," + LocationJson("Garden", {30, 0, 0}, "", R"(,
     {"name": "Entry", "components": [{"type": "LocationEntryPoint", "location": "Garden"}]})"));
    const LocationNavigationButton& arrow = s.Get<LocationNavigationButton>("Hall/Arrow");
    s.world.Step(6);
    EXPECT_FALSE(arrow.isShowingButton()) << "20 units away: beyond the 15 of reach";
    s.Tap("Hall/Arrow");
    EXPECT_FALSE(s.Navigation().isNavigating());

    s.Rig().SetPosition({0, 2, -4});
    s.world.Step(6);
    EXPECT_TRUE(arrow.isShowingButton()) << "checked every sixth frame";
    s.world.StepSeconds(0.3);
    EXPECT_NEAR(s.Get<platform::MeshRenderer>("Hall/Arrow").TweenAlpha(), 1.0f, 1e-4f);
    s.Tap("Hall/Arrow");
    EXPECT_TRUE(s.Navigation().isNavigating());
    ASSERT_TRUE(s.FinishMove());
    EXPECT_EQ(s.Navigation().actualLocation().Get(), &s.Location("Garden"));
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
