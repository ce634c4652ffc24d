// The shipped pedestrian: the cast's adult body, and every look it draws shows one whole piece of
// each kind (one haircut, one skin tone on every bare part, one outfit with all its pieces and its
// trousers or none) so nobody walks the street headless, two-haired or half dressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "city/city_pedestrian.h"
#include "platform/animation/animator.h"
#include "platform/math/euler.h"
#include "city_scenes.h"

namespace Kestrova::Quennet::testing {
namespace {

// Loads the walker template into a fresh world per test and checks it from three sides. Joint
// positions are compared with a character template, limb angles are read frame by frame with the
// animator's isMoving off and then on, and forty random looks are drawn on one pedestrian. The
// look checks rest on counts of active direct children: a group that shows exactly one has neither
// a gap nor a leftover from the draw before.
int ActiveChildren(const platform::Node& node) {
    int active = 0;
    for (const platform::Node* child : node.Children()) active += child->Object().ActiveSelf() ? 1 : 0;
    return active;
}

// The two figures stand five units apart, so local positions are compared: each joint is measured
// from its parent. A joint that is off is then reported by its own path, without every joint below
// it failing too.
TEST(PedestrianTemplateTest, ThePedestrianHasTheCastsAdultJointsWhereTheCastHasThem) {
    platform::testing::TestWorld world;
    platform::Scene& scene = world.LoadSceneText(SceneJson(
        R"({"template": "templates/city/pedestrian.json", "name": "Walker"},
           {"template": "templates/characters/tobin.json", "name": "Adult", "transform": {"position": [5, 0, 0]}})"));
    const std::string hip = "View/Rig/Hip";
    const std::string body = hip + "/Body";
    for (const std::string& joint :
         {hip, body, body + "/Head", body + "/Neck", body + "/ArmUpL", body + "/ArmUpR/ArmDwR",
          body + "/ArmUpL/ArmDwL/HandL", hip + "/LegUpL", hip + "/LegUpR/LegDwR",
          hip + "/LegUpL/LegDwL/FootL", body + "/Head/EyesNormal", body + "/Head/Hair"}) {
        const platform::Node& walker = Find(scene, "Walker/" + joint).GetNode();
        const platform::Node& adult = Find(scene, "Adult/" + joint).GetNode();
        EXPECT_LT(glm::distance(walker.LocalPosition(), adult.LocalPosition()), 1e-4f) << joint;
    }
}

TEST(PedestrianTemplateTest, AWalkingPedestrianSwingsItsLegsAndArmsInTurnAndStandsStillOtherwise) {
    platform::testing::TestWorld world;
    platform::Scene& scene =
        world.LoadSceneText(SceneJson(R"({"template": "templates/city/pedestrian.json", "name": "Walker"})"));
    platform::Animator& animator = *Find(scene, "Walker/View").GetComponent<platform::Animator>();
    const platform::Node& leftLeg = Find(scene, "Walker/View/Rig/Hip/LegUpL").GetNode();
    const platform::Node& rightLeg = Find(scene, "Walker/View/Rig/Hip/LegUpR").GetNode();
    const platform::Node& leftArm = Find(scene, "Walker/View/Rig/Hip/Body/ArmUpL").GetNode();
    // Turns the angle about x into a signed one: 350 becomes -10, while 20 stays 20. Without this
    // a leg slightly behind the hip would pass for a huge swing, and the sign products below would
    // mean nothing.
    auto swing = [](const platform::Node& node) {
        const float x = platform::NormalizeAngle(node.LocalEulerAngles().x);
        return x > 180.0f ? x - 360.0f : x;
    };
    float standing = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        world.Step(1);
        standing = std::max(standing, std::abs(swing(leftLeg)));
    }
    EXPECT_LT(standing, 1.0f) << "standing, the legs rest";
    animator.SetBool("isMoving", true);
    float stride = 0.0f;
    int opposite = 0;
    for (int frame = 0; frame < 60; ++frame) {
        world.Step(1);
        stride = std::max(stride, std::abs(swing(leftLeg)));
        // Only frames with the leg more than 5 degrees out vote. Left leg 20, right leg -20 and
        // left arm -15 give two negative products and add 1; an arm at 15 would subtract 1. A leg
        // that never passes 5 degrees leaves the sum at 0, which fails.
        if (std::abs(swing(leftLeg)) > 5.0f) {
            opposite += swing(leftLeg) * swing(rightLeg) < 0.0f && swing(leftLeg) * swing(leftArm) < 0.0f ? 1 : -1;
        }
    }
    EXPECT_GT(stride, 15.0f) << "walking, the legs swing from the hips";
    EXPECT_GT(opposite, 0) << "each leg against the other, and the arm against its leg";
}

TEST(PedestrianTemplateTest, EveryLookShowsOnePieceOfEachKindAndTheWholeOutfit) {
    platform::testing::TestWorld world;
    platform::Scene& scene =
        world.LoadSceneText(SceneJson(R"({"template": "templates/city/pedestrian.json", "name": "Walker"})"));
    ASSERT_TRUE(platform::SceneData::Of(world.GetWorld())->Issues().Empty());
    world.Step(1);
    CityPedestrian& looks = *Find(scene, "Walker").GetComponent<CityPedestrian>();
    const std::vector<platform::Ref<platform::Node>*> skins = {
        &looks.headGroup,        &looks.neckGroup,       &looks.leftArmGroup,     &looks.rightArmGroup,
        &looks.leftForearmGroup, &looks.rightForearmGroup, &looks.leftHandsGroup, &looks.rightHandsGroup,
        &looks.leftLegsUpGroup,  &looks.rightLegsUpGroup, &looks.leftLegsDwGroup,  &looks.rightLegsDwGroup};
    int females = 0;
    for (int draw = 0; draw < 40; ++draw) {
        SCOPED_TRACE("look " + std::to_string(draw));
        looks.SetRandomLook();
        const bool female = looks.randomGen() == 1;
        females += female ? 1 : 0;
        for (const platform::Ref<platform::Node>* group : skins) {
            ASSERT_NE(group->Get(), nullptr);
            EXPECT_EQ(ActiveChildren(*group->Get()), 1) << group->Get()->Object().Name();
            // Together with the count of one, this fixes which child is shown: the same index in
            // all twelve groups, so a drawn tone of 2 must show child 2 everywhere.
            EXPECT_TRUE(group->Get()->Child(looks.randomSkinColor())->Object().ActiveSelf());
        }
        EXPECT_EQ(ActiveChildren(*looks.hairGroup.Get()), 1);
        const platform::Node& eyes = *looks.eyesGroup.Get();
        EXPECT_EQ(ActiveChildren(eyes), female ? 2 : 1) << "one eye colour, and the lashes on a female";
        // The lashes are the last child. With two active on a female and the last among them, one
        // eye colour remains; on a male the single active child must be a colour.
        EXPECT_EQ(eyes.Child(eyes.ChildCount() - 1)->Object().ActiveSelf(), female);
        EXPECT_EQ(ActiveChildren(*looks.beardGroup.Get()), female ? 0 : 1);
        // Trousers may be shared between outfits: the ones shown are the worn outfit's set, or none.
        std::set<const SceneObject*> trousers;
        // A set of pointers counts a shared piece once: a two-piece pair listed by two outfits
        // adds 2 to the total when shown, not 4.
        for (const platform::Ref<IntroClothes>& outfit : looks.introClothes()) {
            for (const auto* pants : {&outfit->randomPants1, &outfit->randomPants2, &outfit->randomPants3}) {
                for (const platform::Ref<SceneObject>& piece : *pants) trousers.insert(piece.Get());
            }
        }
        int trousersShown = 0;
        for (const SceneObject* piece : trousers) trousersShown += piece->ActiveSelf() ? 1 : 0;
        int outfits = 0;
        for (const platform::Ref<IntroClothes>& outfit : looks.introClothes()) {
            int shown = 0;
            for (const platform::Ref<SceneObject>& piece : outfit->clothesObjects) shown += piece->ActiveSelf() ? 1 : 0;
            EXPECT_TRUE(shown == 0 || shown == static_cast<int>(outfit->clothesObjects.size())) << outfit->name;
            if (shown == 0) continue;
            ++outfits;
            EXPECT_TRUE(female ? outfit->isFemaleClothes : outfit->isMaleClothes) << outfit->name;
            int sets = 0;
            for (const auto* pants : {&outfit->randomPants1, &outfit->randomPants2, &outfit->randomPants3}) {
                int on = 0;
                for (const platform::Ref<SceneObject>& piece : *pants) on += piece->ActiveSelf() ? 1 : 0;
                EXPECT_TRUE(on == 0 || on == static_cast<int>(pants->size())) << outfit->name;
                sets += on > 0 ? 1 : 0;
                if (on > 0) {
                    // The worn set already accounts for this many active pieces, so equality
                    // leaves no room for an active piece of another set.
                    EXPECT_EQ(trousersShown, on) << outfit->name << " wears another outfit's trousers too";
                }
            }
            EXPECT_EQ(sets, outfit->useRandomPants ? 1 : 0) << outfit->name;
            if (sets == 0) {
                EXPECT_EQ(trousersShown, 0) << outfit->name << " shows trousers left from the last look";
            }
        }
        EXPECT_EQ(outfits, 1);
    }
    // Both sexes must have come up, or one side of the checks above was never tried.
    EXPECT_GT(females, 0);
    EXPECT_LT(females, 40);
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
