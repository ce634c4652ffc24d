// Locations: the scroll limits by screen shape, showing and hiding with their events, the
// characters listed and restored, and the arrows that lead out.
#include "navigation/location_navigation_controller.h"

#include <gtest/gtest.h>

#include "characters/character_room.h"
#include "navigation/location_navigation_button.h"
#include "navigation/navigation_scene.h"
#include "platform/render/mesh_renderer.h"

namespace Kestrova::Quennet::Navigation::testing {
namespace {

TEST(LocationScrollLimitsTest, TheSettingsAreWidenedOnNarrowerScreensAndNarrowedOnWiderOnes) {
    struct Case {
        int width, height;
        float wantMin, wantMax;
    };
    // The component keeps its default settings, which give -2 and 2 at the reference shape. A
    // height of 0 has no aspect ratio to correct by, so those settings must come through
    // unchanged.
    const Case cases[] = {
        {2160, 1000, -2.0f, 2.0f},            // the reference shape
        {1920, 1080, -2.9173f, 2.9173f},      // 16:9: a = 0.4587 on each side, twice
        {4000, 1000, 0.0f, 0.0f},             // so wide the range closes: its middle
        {1280, 0, -2.0f, 2.0f},               // no height: no correction
    };
    for (const Case& c : cases) {
        // The screen size is fixed when the world is made, so each case builds a world of its own.
        platform::testing::TestWorld world({.screenWidth = c.width, .screenHeight = c.height});
        const LocationNavigationController& location =
            *world.Spawn("Room").AddComponent<LocationNavigationController>();
        EXPECT_NEAR(location.locationMinScroll(), c.wantMin, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(location.locationMaxScroll(), c.wantMax, 1e-3f) << c.width << "x" << c.height;
    }
    platform::testing::TestWorld world({.screenWidth = 2160, .screenHeight = 1000});
    const LocationNavigationController& location = *world.Spawn("Room").AddComponent<LocationNavigationController>();
    // The component already exists when the size changes, so the limit must be worked out again
    // and not kept from its creation.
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
    // The second call finds the garden already visible and must leave the event alone, or
    // listeners would react twice to one change.
    garden.SetLocationVisible();
    EXPECT_TRUE(s.Active("Garden"));
    // The same rule holds for hiding: the first call raises the event and the second finds nothing
    // to change.
    garden.SetLocationInvisible();
    garden.SetLocationInvisible();
    EXPECT_FALSE(s.Active("Garden"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST(LocationVisibilityTest, ACharacterListedInALocationSeenFromThisOneIsInIt) {
    NavigationScene s("Hall", "," + LocationJson("Hall", {0, 0, 0}, R"(, "visibleLocations": ["Garden"])") + "," +
                                  LocationJson("Garden", {30, 0, 0}) + "," + LocationJson("Cellar", {60, 0, 0}));
    CharacterProperty& ana = *s.world.Spawn("Ana").AddComponent<CharacterProperty>();
    // Ana is listed in the garden alone. The hall reports her too because it has the garden among
    // its visible locations, while the cellar sees nothing and must say no.
    s.Location("Garden").AddCharacterToLocation(ana);
    const Ref<CharacterProperty> ref(&ana, ana.Handle());
    EXPECT_TRUE(s.Location("Garden").CheckIfCharacterIsInLocation(ref));
    EXPECT_TRUE(s.Location("Hall").CheckIfCharacterIsInLocation(ref));
    EXPECT_FALSE(s.Location("Cellar").CheckIfCharacterIsInLocation(ref));
}

TEST(LocationCharactersTest, EveryLocationListsAndSeatsItsCharactersFromTheStartEvenWhenHidden) {
    using Kestrova::Quennet::testing::CharacterJson;
    using Kestrova::Quennet::testing::SeatJson;
    NavigationScene s("Hall", "," + LocationJson("Hall", {0, 0, 0}, "", ", " + CharacterJson("Ana", {0, 0, 2}, R"(, "characterLocation": "Hall")")) +
                                  "," +
                                  LocationJson("Bedroom", {40, 0, 0}, "",
                                               ", " + CharacterJson("Ben", {-2, 0, 2}, R"(, "characterLocation": "Bedroom")") + ", " +
                                                   CharacterJson("Cleo", {2, 0, 2}, R"(, "characterLocation": "Bedroom", "characterCaptor": "Bedroom/Chair")") +
                                                   ", " + SeatJson("Chair", {2, 0.5f, 4})),
                      &Kestrova::Quennet::testing::RegisterCharacterTestTypes);
    // Joins the names in list order with a space after each one, so the comparison checks the
    // order and any duplicates as well as who is present.
    const auto names = [&](const char* location) {
        std::string listed;
        for (const Ref<CharacterProperty>& c : s.Location(location).locationCharacters()) listed += c->Object().Name() + " ";
        return listed;
    };
    EXPECT_EQ(names("Hall"), "Ana ");
    EXPECT_EQ(names("Bedroom"), "Ben Cleo ");
    // The bedroom has not been shown at this point, so its list and its seating cannot have come
    // from becoming visible.
    EXPECT_FALSE(s.Active("Bedroom"));
    CharacterCaptor& chair = *s.Find("Bedroom/Chair").GetComponent<CharacterCaptor>();
    // Stops the test here if the chair is empty, because the next line reads through the
    // reference.
    ASSERT_TRUE(chair.characterCaptured());
    EXPECT_EQ(chair.characterCaptured()->Object().Name(), "Cleo");
    s.Location("Bedroom").SetLocationVisible();
    // Showing a location also restores its characters; the extra frames give that a chance to
    // unseat Cleo before the checks.
    s.world.Step(2);
    EXPECT_TRUE(chair.characterCaptured()) << "still seated when the bedroom shows";
    // Being held by the chair is not enough: the character's own state has to agree that she is
    // seated.
    EXPECT_EQ(chair.characterCaptured()->character()->stateController()->characterState(), CharacterState::Seated);
}

TEST(LocationCharactersTest, ShowingALocationPutsADockedCharacterBackWhereItStood) {
    using Kestrova::Quennet::testing::CharacterJson;
    NavigationScene s("Hall", "," + LocationJson("Hall", {0, 0, 0}) + "," +
                                  LocationJson("Bedroom", {40, 0, 0}, "", ", " + CharacterJson("Ben", {-2, 0, 2}, R"(, "characterLocation": "Bedroom")")) +
                                  R"(, {"name": "Dock", "components": [{"type": "TestDockButton"}], "children": [{"name": "View"}]})",
                      &Kestrova::Quennet::testing::RegisterCharacterTestTypes);
    CharacterProperty& ben = *s.Find("Bedroom/Ben").GetComponent<CharacterProperty>();
    // The character is given its dock button by hand, since its JSON names none and docking needs
    // somewhere to put it.
    ben.selectionButton = s.Find("Dock").GetComponent<ICharacterSelectionButton>();
    // Recorded before docking, and relative to the bedroom, which is the character's parent at
    // this moment.
    const Vec3 stood = ben.GetNode().LocalPosition();
    ben.SetCharacterInSelectionBar();
    ASSERT_TRUE(ben.isCharacterInDock());
    // Docking moves the character's node out of the bedroom and under the button's View child, so
    // a restore has to bring back the parent as well as the position.
    EXPECT_EQ(ben.GetNode().Parent(), &s.Find("Dock/View").GetNode());
    // No frame is stepped afterwards, so the character must be back by the time this call returns.
    s.Location("Bedroom").SetLocationVisible();
    EXPECT_FALSE(ben.isCharacterInDock());
    // The parent comes first, because the local position below compares with the recorded one only
    // under the same parent.
    EXPECT_EQ(ben.GetNode().Parent(), &s.Find("Bedroom").GetNode());
    EXPECT_NEAR(glm::distance(ben.GetNode().LocalPosition(), stood), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace Kestrova::Quennet::Navigation::testing
