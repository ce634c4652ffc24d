/*
 * Checks how a location keeps its list of characters and finds its object group, and how the scene
 * controller takes its first location. Adding a character updates three things together: the
 * location's list, the character's characterLocation and, unless it is captured, its parent node.
 * Removing undoes the first two. Missing set-up is reported through log warnings, which the tests
 * count.
 */
#include "navigation/navigation_context.h"

#include <gtest/gtest.h>

#include "characters/character_property.h"
#include "support/test_world.h"

namespace Kestrova::Quennet::Navigation {

using TestCharacter = CharacterProperty;

namespace {

// Supplies a world with one location, placed away from the origin so that world and local
// positions differ.
class NavigationContextTest : public ::testing::Test {
protected:
    NavigationContextTest()
        : locationObject(world.Spawn("Kitchen", {5.0f, 0.0f, 0.0f})),
          location(*locationObject.AddComponent<LocationNavigationController>()) {}

    TestCharacter& Character(const char* name, platform::Vec3 position) {
        return *world.Spawn(name, position).AddComponent<TestCharacter>();
    }

    // world must stay declared before the two references: members are initialised in declaration
    // order, and both are obtained from it.
    platform::testing::TestWorld world;
    platform::SceneObject& locationObject;
    LocationNavigationController& location;
};

TEST_F(NavigationContextTest, TheCurrentLocationStartsAsTheStartingLocation) {
    platform::SceneObject& object = world.Spawn("Navigation");
    // A controller added to an active object checks its starting location at once, so the object
    // stays inactive until the reference is set.
    object.SetActive(false);
    SceneNavigationController& navigation = *object.AddComponent<SceneNavigationController>();
    navigation.startingLocation = platform::Ref<LocationNavigationController>(&location, location.Handle());
    object.SetActive(true);
    EXPECT_EQ(navigation.actualLocation().Get(), &location);
}

TEST(LocationGroupTest, TheObjectGroupIsTheDirectChildNamedInteractables) {
    platform::testing::TestWorld world;
    platform::SceneObject& with = world.Spawn("Shop");
    // This deeper namesake is created first, so a search through all descendants could pick it
    // instead of the direct child.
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
    // Two locations tell one warning per location from a single warning for the whole scene, which
    // would count 1.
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
    // The location stands at x = 5, so keeping the world place means a local x of -4; a parent
    // change that kept local values would move her to x = 6.
    EXPECT_EQ(ana.GetNode().Position(), platform::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(ana.characterLocation.Get(), &location);
}

TEST_F(NavigationContextTest, ACapturedCharacterKeepsItsParent) {
    platform::SceneObject& seat = world.Spawn("Seat");
    TestCharacter& ben = Character("Ben", {});
    ben.GetNode().SetParent(&seat.GetNode());
    // The second argument marks the character as captured: it is listed, but stays attached to the
    // seat.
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
    // Sets only the character's side of the link, leaving the location's list without it, so
    // removal has to clear the reference even when it finds no entry.
    stray.characterLocation = platform::Ref<LocationNavigationController>(&location, location.Handle());
    location.RemoveCharacterFromLocation(stray);
    EXPECT_FALSE(stray.characterLocation);
    EXPECT_EQ(location.locationCharacters().size(), 1u);
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation
