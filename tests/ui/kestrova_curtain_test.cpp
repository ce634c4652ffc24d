/*
 * Drives the curtain through closing, opening and every overlap of the two, in a bare world with
 * simulated time. Show closes the curtain and then calls back, Hide opens it, and the curtain
 * counts as busy from a Show until a later Hide has finished. The fixture builds a curtain with a
 * root and a logo, and a probe component counts the callbacks. The waits are chosen around the
 * durations: a closing ends between 0.66 s and 0.76 s, and an opening takes a 0.2 s fade and a 0.6
 * s move.
 */
#include "ui/kestrova_curtain.h"

#include <gtest/gtest.h>

#include "platform/canvas/graphic.h"
#include "support/test_world.h"

namespace Kestrova::Quennet {
namespace {

/// Counts the curtain's afterShow calls.
class ShowProbe final : public platform::Component {
public:
    void Shown() { ++shown; }
    platform::Callback<> Callback() { return platform::Callback<>(*this, &ShowProbe::Shown); }
    int shown = 0;
};

class KestrovaCurtainTest : public ::testing::Test {
protected:
    // The default screen is wider than high, so the opened scale is 20; the easing calculation
    // further down depends on that.
    explicit KestrovaCurtainTest(int width = 1280, int height = 720)
        : world({.screenWidth = width, .screenHeight = height}) {
        platform::SceneObject& curtainObject = world.Spawn("Curtain");
        root = world.SpawnChild(curtainObject, "Root").GetRef();
        // The object stays inactive while the component is added and its references are set, so
        // that activation finds the root and the logo in place.
        curtainObject.SetActive(false);
        curtain = curtainObject.AddComponent<KestrovaCurtain>();
        curtain->curtainRootGroup = root->GetNode().GetRef();
        curtain->logo = world.SpawnChild(*root, "Logo").AddComponent<platform::Image>();
        curtainObject.SetActive(true);
        probe = world.Spawn("Probe").AddComponent<ShowProbe>();
        world.Step();
    }
    platform::Vec3 Scale() const { return root->GetNode().LocalScale(); }

    platform::testing::TestWorld world;
    platform::Ref<platform::SceneObject> root;
    platform::Ref<KestrovaCurtain> curtain;
    platform::Ref<ShowProbe> probe;
};

TEST_F(KestrovaCurtainTest, CoversTheScreenFromTheFirstFrameWithoutBeingBusy) {
    EXPECT_TRUE(root->ActiveSelf());
    // Scale z is 0 only in this starting pose. A finished Show leaves 1 on all axes, which lets
    // the tests tell the two covered poses apart.
    EXPECT_EQ(Scale(), platform::Vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(root->GetNode().LocalPosition(), platform::Vec3(0.0f, 86.0f, 0.0f));
    EXPECT_FALSE(curtain->isAnimating());
}

TEST_F(KestrovaCurtainTest, ShowCallsBackOnceWhenClosedAndAShowDuringAClosingJoinsIt) {
    curtain->Show(probe->Callback());
    world.StepSeconds(0.3);
    curtain->Show(probe->Callback());
    // Now 0.66 s after the first Show and still not closed. By 0.76 s both callbacks have run, so
    // the second Show did not restart the closing; a restart at 0.3 s could not have ended before
    // 0.96 s.
    world.StepSeconds(0.36);
    EXPECT_EQ(probe->shown, 0);
    world.StepSeconds(0.1);
    EXPECT_EQ(probe->shown, 2);
    EXPECT_FLOAT_EQ(curtain->logo->Alpha(), 1.0f);
    world.StepSeconds(2.0);
    EXPECT_EQ(probe->shown, 2);
}

/// When the curtain gets busy -> whether the later Show closes it again after the opening.
struct QueuedShowCase {
    const char* when;
    double afterHide;  // seconds from the Hide to the Show; negative: before the Hide, once closed
};

class KestrovaCurtainQueueTest : public KestrovaCurtainTest,
                                 public ::testing::WithParamInterface<QueuedShowCase> {};

TEST_P(KestrovaCurtainQueueTest, AShowWhileClosedOrOpeningWaitsForTheOpeningAndClosesAgain) {
    curtain->Show({});
    world.StepSeconds(1.0);
    // Sent while the curtain is already closed and busy, this Show does not call back at once. It
    // is kept until the Hide on the next line has opened the curtain.
    if (GetParam().afterHide < 0.0) curtain->Show(probe->Callback());
    curtain->Hide();
    if (GetParam().afterHide >= 0.0) {
        world.StepSeconds(GetParam().afterHide);
        curtain->Show(probe->Callback());
    }
    // The tightest case is the Show at 0.5 s: this check falls 1.4 s after the Hide, while the
    // opening takes 0.8 s and the new closing at least 0.66 s, so 1.46 s is the earliest callback.
    // The next second takes every case past the latest one, 1.56 s.
    world.StepSeconds(0.9);
    EXPECT_EQ(probe->shown, 0) << "not before the curtain has opened and closed again";
    world.StepSeconds(1.0);
    EXPECT_EQ(probe->shown, 1);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(Scale(), platform::Vec3(1.0f));
    EXPECT_TRUE(curtain->isAnimating()) << "closed, and busy until the next Hide";
    // This Hide must open the curtain for good: the queued Show has been used up and may neither
    // close it again nor call back twice.
    curtain->Hide();
    world.StepSeconds(1.0);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(probe->shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, KestrovaCurtainQueueTest,
                         ::testing::Values(QueuedShowCase{"closed", -1.0},
                                           QueuedShowCase{"fading", 0.1},
                                           QueuedShowCase{"opening", 0.5}),
                         [](const auto& info) { return std::string(info.param.when); });

TEST_F(KestrovaCurtainTest, AHideWhileClosingOpensItForGoodAndTheCloseNeverCallsBack) {
    // The three moments all lie before the earliest end of a closing. Curtain and probe are shared
    // by the rounds and the count is not reset, so a late callback from one round would also show
    // up in the next.
    for (const double into : {0.2, 0.55, 0.65}) {
        curtain->Show(probe->Callback());
        world.StepSeconds(into);
        curtain->Hide();
        world.StepSeconds(1.5);
        EXPECT_EQ(probe->shown, 0) << into;
        EXPECT_FLOAT_EQ(curtain->logo->Alpha(), 0.0f) << into;
        EXPECT_FALSE(root->ActiveSelf()) << into;
        EXPECT_FALSE(curtain->isAnimating()) << into;
    }
}

TEST_F(KestrovaCurtainTest, AShowCancelsTheOpeningADelayedHideStillHadToMake) {
    curtain->HideWithDelay();
    world.StepSeconds(0.5);
    curtain->Show(probe->Callback());
    // This ends 2.0 s after HideWithDelay. Had its opening still started at 1.0 s, it would have
    // finished at 1.8 s and left the root inactive.
    world.StepSeconds(1.5);
    EXPECT_EQ(probe->shown, 1);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(curtain->isAnimating()) << "closed, and busy until the next Hide";
}

TEST_F(KestrovaCurtainTest, ShowEndsInTheClosedPoseAndHideWaitsForTheFadeThenEasesInAndOut) {
    curtain->Show(probe->Callback());
    world.StepSeconds(1.0);
    EXPECT_EQ(Scale(), platform::Vec3(1.0f)) << "full scale once closed, from the flat start";
    EXPECT_EQ(root->GetNode().LocalPosition(), platform::Vec3(0.0f, 86.0f, 0.0f));
    curtain->Hide();
    world.StepSeconds(0.18);
    EXPECT_EQ(Scale(), platform::Vec3(1.0f)) << "the artwork fades first, 0.2 s";
    EXPECT_LT(curtain->logo->Alpha(), 0.2f);
    world.StepSeconds(0.18);
    // 0.16 s into the 0.6 s opening: in-out-quad has gone 2 * (0.16 / 0.6)^2 of the way to 20.
    const float t = 0.16f / 0.6f;
    // The two waits make 0.36 s, less the 0.2 s fade. With t about 0.267 the expected scale is 1 +
    // 19 * 0.142, or about 3.7; the wide tolerance allows for whole frames.
    EXPECT_NEAR(Scale().x, 1.0f + 19.0f * 2.0f * t * t, 0.3f);
}

TEST_F(KestrovaCurtainTest, HideLetsAHeldBackLoadActivateAtOnce) {
    // The second argument holds the activation back. Hide has to release it within the call, as no
    // frame is stepped before the check.
    platform::Ref<platform::AsyncOperation> load = world->Scenes().LoadSceneAsync("Start", false);
    ASSERT_TRUE(load);
    ASSERT_FALSE(load->ActivationAllowed());
    curtain->Hide(load);
    EXPECT_TRUE(load->ActivationAllowed());
    EXPECT_TRUE(curtain->isAnimating());
}

TEST_F(KestrovaCurtainTest, HideWithDelayOpensOneSecondLater) {
    curtain->HideWithDelay();
    // Just short of the 1 s delay nothing has moved. The next wait reaches 2.98 s, well past the
    // end of the opening at 1.8 s.
    world.StepSeconds(0.98);
    EXPECT_EQ(Scale(), platform::Vec3(1.0f, 1.0f, 0.0f));
    world.StepSeconds(2.0);
    EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(KestrovaCurtainTest, ADestroyedCallerIsNeverCalledBack) {
    curtain->Show(probe->Callback());
    // The probe goes while its callback is still pending. The curtain must drop the call and yet
    // stay busy, as after any other Show.
    world->Destroy(probe->Object());
    world.StepSeconds(1.0);  // under AddressSanitizer a call into the probe would fail here
    EXPECT_TRUE(curtain->isAnimating());
}

struct OpenScaleCase {
    int width;
    int height;
    float scale;
};

class KestrovaCurtainOpenScaleTest : public ::testing::TestWithParam<OpenScaleCase> {};

TEST_P(KestrovaCurtainOpenScaleTest, TheOpenedArtworkScalesByTheScreensOrientation) {
    const OpenScaleCase c = GetParam();
    platform::testing::TestWorld world({.screenWidth = c.width, .screenHeight = c.height});
    platform::SceneObject& curtainObject = world.Spawn("Curtain");
    platform::SceneObject& root = world.SpawnChild(curtainObject, "Root");
    KestrovaCurtain& curtain = *curtainObject.AddComponent<KestrovaCurtain>();
    curtain.curtainRootGroup = root.GetNode().GetRef();
    world.Step();
    curtain.Hide();
    // The wait reaches the end of the fade and the move, where the opened pose has its full scale
    // and a quarter turn about z.
    world.StepSeconds(0.79);
    EXPECT_NEAR(root.GetNode().LocalScale().x, c.scale, 1e-3f);
    EXPECT_NEAR(root.GetNode().LocalEulerAngles().z, 90.0f, 1e-2f);
}

// Only a screen higher than wide gets 28; the square one counts as landscape and gets 20.
INSTANTIATE_TEST_SUITE_P(Orientations, KestrovaCurtainOpenScaleTest,
                         ::testing::Values(OpenScaleCase{1280, 720, 20.0f},
                                           OpenScaleCase{720, 1280, 28.0f},
                                           OpenScaleCase{800, 800, 20.0f}));

}  // namespace
}  // namespace Kestrova::Quennet
