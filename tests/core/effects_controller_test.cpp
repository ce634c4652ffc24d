/*
 * Drives EffectsController through its Show methods in a test world, then reads back where the
 * instances stand, whether they are active and what the counters hold. A group is a parent object
 * whose children are the reusable instances, and the shows walk through them in turn. The fixture
 * also supplies a camera through the navigation component, which is needed when a position is a
 * screen point and not a world position. The last two tests count log messages to pin down that a
 * failed show is reported once.
 */
#include "core/effects_controller.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "navigation/navigation_context.h"
#include "platform/render/camera.h"
#include "support/test_world.h"

namespace Kestrova::Quennet {
namespace {

class EffectsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the rig away from the origin, an effect measured from the world origin instead of
        // from the camera's ray fails the ray tests.
        platform::SceneObject& rig = world.Spawn("Rig", {2.0f, 3.0f, -10.0f});
        camera = rig.AddComponent<platform::Camera>();
        platform::SceneObject& navigationObject = world.Spawn("Navigation");
        navigation = navigationObject.AddComponent<Navigation::SceneNavigationController>();
        navigation->mainCamera = camera;
        platform::SceneObject& object = world.Spawn("Effects");
        effects = object.AddComponent<EffectsController>();
        // Just these two groups are assigned. The bag group stays unset, which the test for a
        // missing group relies on.
        effects->TapParticles = Group("Tap", 3);
        effects->LoveParticles = Group("Love", 2);
    }
    // Group("Tap", 3) makes a parent "Tap" with the children "Tap0", "Tap1" and "Tap2". A count of
    // 0 skips the loop and gives a parent without children, which is the empty group case.
    platform::Ref<platform::SceneObject> Group(const std::string& name, int instances) {
        platform::SceneObject& group = world.Spawn(name);
        for (int i = 0; i < instances; ++i) world.SpawnChild(group, name + std::to_string(i));
        return group.GetRef();
    }
    // The group reference must be set and the index below the count given to Group, since nothing
    // is checked here.
    platform::SceneObject& Instance(const platform::Ref<platform::SceneObject>& group, std::size_t i) {
        return group->GetNode().Child(i)->Object();
    }

    platform::testing::TestWorld world;
    platform::Ref<platform::Camera> camera;
    platform::Ref<Navigation::SceneNavigationController> navigation;
    platform::Ref<EffectsController> effects;
};

// Compares each axis within 0.001, because placements go through float arithmetic. A mismatch is
// reported per axis and does not stop the test.
void ExpectNear(platform::Vec3 a, platform::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(EffectsControllerTest, AFourthTapWithThreeInstancesRestartsTheFirstAtTheNewPlace) {
    const platform::Vec3 places[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // The first three taps use instances 0, 1 and 2. The fourth wraps round to instance 0 and
    // moves it from x = 1 to x = 4, while the other two keep their places.
    for (const platform::Vec3 p : places) effects->ShowTapParticles(p, true);
    ExpectNear(Instance(effects->TapParticles, 0).GetNode().Position(), {4, 0, 0});
    ExpectNear(Instance(effects->TapParticles, 1).GetNode().Position(), {2, 0, 0});
    ExpectNear(Instance(effects->TapParticles, 2).GetNode().Position(), {3, 0, 0});
    // The counter holds the next index to use, wrapped to the group size: after four taps on three
    // instances it is 1, not 4.
    EXPECT_EQ(effects->numTap(), 1);
    EXPECT_TRUE(Instance(effects->TapParticles, 0).ActiveSelf());
}

TEST_F(EffectsControllerTest, AScreenPositionPutsTheEffectTwelveUnitsAlongTheCameraRay) {
    const platform::Vec2 pixel{900.0f, 200.0f};
    // Without the second argument the position is read as a screen point.
    effects->ShowTapParticles({pixel.x, pixel.y, 0.0f});
    const platform::Ray ray = camera->ScreenPointToRay(pixel);
    const platform::Vec3 placed = Instance(effects->TapParticles, 0).GetNode().Position();
    // The length alone would accept every point on a sphere of radius 12 around the ray's origin,
    // so the direction is compared as well.
    EXPECT_NEAR(glm::length(placed - ray.origin), 12.0f, 1e-3f);
    ExpectNear(glm::normalize(placed - ray.origin), glm::normalize(ray.direction));
}

TEST_F(EffectsControllerTest, EveryKindShowsTheNextInstanceOfItsOwnGroupWhereItIsAsked) {
    using GroupField = platform::Ref<platform::SceneObject> EffectsController::*;
    using Show = void (*)(EffectsController&, platform::Vec3);
    using Index = std::int32_t (EffectsController::*)() const;
    // A row ties one Show call to the group it must use and the counter it must advance. The
    // lambdas capture nothing, so they convert to plain function pointers and hide the differing
    // parameter lists of the Show methods.
    struct Case {
        const char* kind;
        GroupField group;
        Index index;
        Show show;
        bool onScreen;  // the position is a screen point, placed 12 units along the camera's ray
    };
    const Case cases[] = {
        {"success", &EffectsController::SuccessParticles, &EffectsController::numSuccess, [](EffectsController& e, platform::Vec3 p) { e.ShowSuccessParticles(p, true); }, false},
        {"success on screen", &EffectsController::SuccessParticles, &EffectsController::numSuccess, [](EffectsController& e, platform::Vec3 p) { e.ShowSuccessParticles(p); }, true},
        {"smoke", &EffectsController::DustParticles, &EffectsController::numDust, [](EffectsController& e, platform::Vec3 p) { e.ShowSmokeParticles(p, true); }, false},
        {"smoke on screen", &EffectsController::DustParticles, &EffectsController::numDust, [](EffectsController& e, platform::Vec3 p) { e.ShowSmokeParticles(p); }, true},
        {"clothes", &EffectsController::changeClothesParticles, &EffectsController::numClothes, [](EffectsController& e, platform::Vec3 p) { e.ShowChangeClothesParticles(p); }, false},
        {"food", &EffectsController::FoodParticles, &EffectsController::numFood, [](EffectsController& e, platform::Vec3 p) { e.ShowFoodParticles(p); }, false},
        {"money", &EffectsController::MoneyParticles, &EffectsController::numMoney, [](EffectsController& e, platform::Vec3 p) { e.ShowMoneyParticles(p); }, false},
        {"bag", &EffectsController::BagParticles, &EffectsController::numBag, [](EffectsController& e, platform::Vec3 p) { e.ShowBagParticles(p); }, false},
    };
    const GroupField all[] = {&EffectsController::SuccessParticles, &EffectsController::DustParticles,
                         &EffectsController::changeClothesParticles, &EffectsController::FoodParticles,
                         &EffectsController::MoneyParticles, &EffectsController::BagParticles};
    for (const Case& c : cases) {
        // A new controller for each row starts its counters afresh, which is why the index is
        // expected to be 2 after two shows in every row.
        effects = world.Spawn(c.kind).AddComponent<EffectsController>();
        // The groups not under test are filled too, so a show that picks the wrong one visibly
        // moves an instance.
        for (const GroupField g : all) (*effects).*g = Group(c.kind, 3);
        const platform::Vec3 asked{300.0f, 200.0f, 0.0f};
        c.show(*effects, asked);
        // The second show is one unit further along x and must land on instance 1. If it reused
        // instance 0, the position check below would fail.
        c.show(*effects, asked + platform::Vec3(1.0f, 0.0f, 0.0f));
        const platform::Ref<platform::SceneObject>& group = (*effects).*c.group;
        // The lambda is called on the spot, and only for screen rows. It normalizes the ray's
        // direction before scaling, so the distance is 12 whatever length the ray came with.
        const platform::Vec3 expected =
            c.onScreen ? [&] {
                const platform::Ray ray = camera->ScreenPointToRay({asked.x, asked.y});
                return ray.origin + glm::normalize(ray.direction) * 12.0f;
            }()
                       : asked;
        SCOPED_TRACE(c.kind);
        ExpectNear(Instance(group, 0).GetNode().Position(), expected);
        EXPECT_TRUE(Instance(group, 0).ActiveSelf());
        EXPECT_TRUE(Instance(group, 1).ActiveSelf()) << "the second show takes the next instance";
        EXPECT_EQ(((*effects).*c.index)(), 2);
        for (const GroupField g : all) {
            if (g == c.group) continue;
            // An untouched instance still stands exactly where it was spawned, so this compares
            // without a tolerance.
            EXPECT_EQ(Instance((*effects).*g, 0).GetNode().Position(), platform::Vec3(0.0f)) << "another kind's group moved";
        }
    }
}

TEST_F(EffectsControllerTest, HeartsRiseAboveAndTowardTheViewer) {
    effects->ShowLoveParticles({1.0f, 1.0f, 1.0f});
    // The offset is 0.75 up and 0.3 towards lower z: (1, 1, 1) becomes (1, 1.75, 0.7). Lower z is
    // towards the viewer because the camera stands at z = -10.
    ExpectNear(Instance(effects->LoveParticles, 0).GetNode().Position(), {1.0f, 1.75f, 0.7f});
}

TEST_F(EffectsControllerTest, ReactivatingAnInstanceRestartsItsActivationCalls) {
    struct Probe final : platform::Component {
        void OnEnable() override { ++enables; }
        int enables = 0;
    };
    Probe& probe = *Instance(effects->TapParticles, 0).AddComponent<Probe>();
    effects->ShowTapParticles({0, 0, 0}, true);
    // One call comes from adding the probe to an instance that is already active, the other from
    // the show. A show that merely left the object active would stop at 1.
    EXPECT_EQ(probe.enables, 2);
}

TEST_F(EffectsControllerTest, AScreenPositionWithoutAMainCameraIsReportedOnce) {
    navigation->mainCamera.Reset();
    effects->ShowTapParticles({300.0f, 200.0f, 0.0f});
    effects->ShowSmokeParticles({300.0f, 200.0f, 0.0f});
    // A world position needs no camera, so this call adds no message. The two screen shows before
    // it are of different kinds yet share a single report.
    effects->ShowTapParticles({1.0f, 2.0f, 3.0f}, true);
    EXPECT_EQ(world.LogSink().Count("Effects Controller has no main camera"), 1);
}

TEST_F(EffectsControllerTest, AMissingOrEmptyGroupShowsNothingAndWarnsOnce) {
    effects->ShowBagParticles({0, 0, 0});
    effects->FoodParticles = Group("Food", 0);
    effects->ShowFoodParticles({0, 0, 0});
    effects->ShowFoodParticles({0, 0, 0});
    // Three failed shows, one for the unset bag group and two for the childless food group, add up
    // to one warning, so the warning is not kept per kind.
    EXPECT_EQ(world.LogSink().Count("effect group is missing or has no instances"), 1);
}

}  // namespace
}  // namespace Kestrova::Quennet
