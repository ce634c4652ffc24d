// A pedestrian's random looks, its hair colours through property blocks, blinking, and the new
// look that comes out of a building.
#include "city/city_pedestrian.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "pedestrian_street.h"
#include "platform/render/mesh_renderer.h"

namespace Kestrova::Quennet::testing {
namespace {

/// The children of the group at path that are active, by index.
std::vector<int> ActiveChildren(platform::Scene& scene, const std::string& path) {
    // The indices follow child order, which in the test bodies matches the numeric child names.
    // ActiveSelf reads each child's own flag, so the result doesn't depend on whether the group or
    // its parents are active.
    std::vector<int> active;
    int index = 0;
    for (const platform::Node* child : Find(scene, path).GetNode().Children()) {
        if (child->Object().ActiveSelf()) active.push_back(index);
        ++index;
    }
    return active;
}

// Redraws one pedestrian's look many times and, after each draw, checks the active flags in the
// scene against the indices the component reports, so a part left on from an earlier draw fails as
// well as a wrong pick.
TEST(CityPedestrianTest, EveryRandomLookKeepsTheRules) {
    platform::testing::TestWorld world;
    // The leading comma is required because the pedestrian is spliced in after the Paths entry of
    // the street's children. The doors are left out, as nobody walks here.
    platform::Scene& scene = world.LoadSceneText(
        PedestrianStreetJson("," + PedestrianWithLookJson("P", "Null", kStartPoint), false));
    CityPedestrian& look = *Find(scene, "Street/P").GetComponent<CityPedestrian>();
    const std::string body = "Street/P/";
    std::set<int> colours, genders;
    // The two set sizes checked at the end need enough draws for both genders and all seven hair
    // colours to turn up.
    for (int draw = 0; draw < 300; ++draw) {
        look.SetRandomLook();
        const bool male = look.randomGen() == 0;
        genders.insert(look.randomGen());
        colours.insert(look.hairColorNum());
        SCOPED_TRACE("draw " + std::to_string(draw) + (male ? " male" : " female") + " skin " +
                     std::to_string(look.randomSkinColor()) + " hair colour " +
                     std::to_string(look.hairColorNum()));
        // Hair colours run from 0 to 6, so with skin 2 only 0 to 4 may come up; 5 and 6 have to
        // come from the other skins.
        if (look.randomSkinColor() == 2) {
            EXPECT_LT(look.hairColorNum(), 5) << "never the two lightest hair colours";
        }
        for (const char* group : {"Neck", "Head", "LForearm", "LArm", "LHands", "RForearm", "RArm",
                                  "RHands", "LLegsUp", "LLegsDw", "RLegsUp", "RLegsDw"}) {
            // Comparing the whole list demands exactly one active child: skin 1 must give {1}, and
            // {0, 1} or an empty list fails.
            EXPECT_EQ(ActiveChildren(scene, body + group), std::vector<int>{look.randomSkinColor()})
                << group;
        }
        // The brows are checked under all three heads, including the two that are hidden, since
        // ActiveSelf ignores the inactive parent.
        for (int tone = 0; tone < 3; ++tone)
            EXPECT_EQ(Find(scene, body + "Head/" + std::to_string(tone) + "/Brows").ActiveSelf(),
                      male);
        // Eyes: one colour of the first three; the detail only on females.
        std::vector<int> eyes = ActiveChildren(scene, body + "Eyes");
        // Child 3 is the female detail and comes last, so the colour is at the front: a female
        // with eye colour 1 gives {1, 3}, a male {1}.
        EXPECT_EQ(eyes.front(), look.randomEyes());
        EXPECT_EQ(eyes.size(), male ? 1u : 2u);
        EXPECT_EQ(Find(scene, body + "Eyes/3").ActiveSelf(), !male);
        // A beard only on males, in the hair colour.
        const std::vector<int> beards = ActiveChildren(scene, body + "Beard");
        // The beard is chosen on two levels: style 1 in hair colour 4 means Beard shows only child
        // 1, and Beard/1 shows only child 4.
        if (male) {
            EXPECT_EQ(beards, std::vector<int>{look.beardGroupNum()});
            EXPECT_EQ(ActiveChildren(scene, body + "Beard/" + std::to_string(look.beardGroupNum())),
                      std::vector<int>{look.hairColorNum()});
        } else {
            EXPECT_TRUE(beards.empty());
        }
        EXPECT_EQ(ActiveChildren(scene, body + "Hair"), std::vector<int>{look.hairGroupNum()});
        // Comparing with male checks both directions: a male with haircut 7 fails, and so does a
        // female with haircut 3.
        EXPECT_EQ(look.hairGroupNum() < 7, male) << "haircuts 0-6 are male, 7-11 female";
        // One outfit that suits, with one set of trousers.
        const IntroClothes& outfit =
            *look.introClothes()[static_cast<std::size_t>(look.randomClothes())].Get();
        // Outfit 0 is for males, 1 for females and 2 for both, so a male may wear 0 or 2 and a
        // female 1 or 2.
        EXPECT_TRUE(male ? outfit.isMaleClothes : outfit.isFemaleClothes);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Find(scene, body + "Outfit" + std::to_string(i) + "/Shirt").ActiveSelf(),
                      i == look.randomClothes());
        }
        const std::string worn = body + "Outfit" + std::to_string(look.randomClothes()) + "/Pants";
        // The three flags add up as integers, so 1 means exactly one pair of trousers is on.
        EXPECT_EQ(Find(scene, worn + "1").ActiveSelf() + Find(scene, worn + "2").ActiveSelf() +
                      Find(scene, worn + "3").ActiveSelf(),
                  1);
    }
    EXPECT_EQ(genders.size(), 2u);
    EXPECT_EQ(colours.size(), 7u);
}

TEST(CityPedestrianTest, HairAndBeardTakeTheHairColourThroughTheirOwnPropertyBlocks) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(
        PedestrianStreetJson("," + PedestrianWithLookJson("P", "Null", kStartPoint), false));
    CityPedestrian& look = *Find(scene, "Street/P").GetComponent<CityPedestrian>();
    // Twelve haircuts each with a part of its own, two beard styles of seven variants.
    EXPECT_EQ(look.hairVariableColorMaterials().size(), 12u * 2u + 2u + 14u);
    for (int draw = 0; draw < 5; ++draw) {
        look.SetRandomLook();
        const platform::Color expected =
            look.hairColors[static_cast<std::size_t>(look.hairColorNum())];
        // These parts are checked whatever was drawn, so haircuts and beards that are currently
        // hidden must carry the colour too. Bun covers a renderer one level below the haircut.
        for (const char* part : {"Hair/0", "Hair/11/Bun", "Beard/1/6"}) {
            const platform::Renderer& renderer =
                *Find(scene, std::string("Street/P/") + part).GetComponent<platform::Renderer>();
            EXPECT_EQ(renderer.PropertyBlock().GetColor("_Color", platform::Color(0.0f)), expected)
                << part;
            EXPECT_FALSE(renderer.HasMaterialCopy())
                << part << ": the shared material is never copied";
        }
    }
}

TEST(CityPedestrianTest, WithNoOutfitForAGenderTheLookIsStillDrawnAndOneWarningSaysSo) {
    platform::testing::TestWorld world;
    // The only outfit is for males, so every female draw finds nothing to wear.
    const PedestrianBody body = PedestrianBodyJson("Street/P", {{true, false}});
    platform::Scene& scene = world.LoadSceneText(PedestrianStreetJson(
        "," + PedestrianJson("P", "Null", kStartPoint, body.look, body.children), false));
    CityPedestrian& look = *Find(scene, "Street/P").GetComponent<CityPedestrian>();
    int females = 0;
    for (int draw = 0; draw < 50; ++draw) {
        look.SetRandomLook();
        // randomGen is 0 for a male and 1 for a female, so the sum counts the female draws.
        females += look.randomGen();
    }
    // Without a female draw the warning would have no cause, and the count below would prove
    // nothing.
    ASSERT_GT(females, 0);
    // The count must be exactly one however many females were drawn: the warning isn't repeated
    // per draw.
    EXPECT_EQ(world.LogSink().Count("City Pedestrian has no Intro Clothes a female may wear"), 1);
}

TEST(CityPedestrianTest, TheEyesBlinkEveryFewSecondsAndOpenAgainWhenSwitchedOffMidBlink) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(
        PedestrianStreetJson("," + PedestrianWithLookJson("P", "Null", kStartPoint), false));
    const platform::Node& eyes = Find(scene, "Street/P/Eyes").GetNode();
    int blinks = 0;
    bool closed = false;
    for (int frame = 0; frame < 50 * 12; ++frame) {
        world.Step(1);
        const bool nowClosed = eyes.LocalScale().y < 0.5f;
        // Only the change from open to closed counts, so a blink that lasts several steps is
        // counted once.
        blinks += nowClosed && !closed ? 1 : 0;
        closed = nowClosed;
    }
    EXPECT_GE(blinks, 3);
    EXPECT_LE(blinks, 6);
    while (eyes.LocalScale().y > 0.5f) world.Step(1);
    // The loop above stops with the eyes closed, so the pedestrian is switched off mid-blink. No
    // step follows, so the scale must be restored by the deactivation itself.
    Find(scene, "Street/P").SetActive(false);
    EXPECT_EQ(eyes.LocalScale(), Vec3(1.0f));
}

/// Everything a look is made of.
std::array<int, 7> LookOf(const CityPedestrian& look) {
    // The order doesn't matter, as these arrays are only compared with each other; a difference in
    // any one of the seven picks makes two looks unequal.
    return {look.randomGen(),     look.randomSkinColor(), look.randomEyes(),   look.hairColorNum(),
            look.beardGroupNum(), look.hairGroupNum(),    look.randomClothes()};
}

TEST(CityPedestrianTest, APedestrianComesOutOfABuildingAsSomebodyElseButKeepsItsLookElsewhere) {
    platform::testing::TestWorld world;
    std::string crowd;
    // From the bus stop they go on to the club, or cross to the start point (the light is red for
    // vehicles) and from there into building 1, to the cash machine or along the street.
    constexpr int kCrowd = 12;
    // All start at the bus stop, and their differing routes should split them into some who enter
    // a building and some who never do.
    for (int i = 0; i < kCrowd; ++i)
        crowd += "," + PedestrianWithLookJson("P" + std::to_string(i), "Bus", {0, 0, -5});
    platform::Scene& scene = world.LoadSceneText(PedestrianStreetJson(crowd));
    Find(scene, "Light1").GetComponent<TrafficLight>()->SetLight(TrafficSystemStates::RedLight);
    Find(scene, "Light2").GetComponent<TrafficLight>()->SetLight(TrafficSystemStates::GreenLight);
    // The looks are recorded after this first step, so anything set up during it belongs to the
    // starting look.
    world.Step(1);
    std::vector<std::array<int, 7>> looks;
    std::vector<bool> beenInside(kCrowd, false);
    for (int i = 0; i < kCrowd; ++i)
        looks.push_back(
            LookOf(*Find(scene, "Street/P" + std::to_string(i)).GetComponent<CityPedestrian>()));
    int changed = 0, kept = 0;
    for (int frame = 0; frame < 50 * 30; ++frame) {
        world.Step(1);
        for (int i = 0; i < kCrowd; ++i) {
            const std::size_t at = static_cast<std::size_t>(i);
            const std::string name = "P" + std::to_string(i);
            const Places place = Walker(scene, name).actualPlace;
            const bool inside = place == Places::Building1 || place == Places::Building2 ||
                                place == Places::Building3;
            const std::array<int, 7> now =
                LookOf(*Find(scene, "Street/" + name).GetComponent<CityPedestrian>());
            // The new look must already be there on the first step that finds the pedestrian at a
            // building place. From then on its look is no longer compared, as the flag is never
            // cleared.
            if (inside && !beenInside[at]) {
                EXPECT_NE(now, looks[at]) << name << " has a new look inside";
                beenInside[at] = true;
                ++changed;
            } else if (!beenInside[at]) {
                // An assertion that ends the test is used here, since an unexpected change would
                // otherwise be reported again on every later step.
                ASSERT_EQ(now, looks[at]) << name << " at place " << static_cast<int>(place);
            }
        }
    }
    for (bool inside : beenInside) kept += inside ? 0 : 1;
    // Both counts must be positive, or one half of the rule would have passed without being tried.
    EXPECT_GT(changed, 0);
    EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
