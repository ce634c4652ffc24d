#include "ui/ui_controller.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/spine_scenes.h"
#include "platform/render/post_effects.h"
#include "ui/kestrova_curtain.h"
#include "support/test_world.h"

namespace Kestrova::Quennet {
namespace {

class UIControllerTest : public ::testing::Test {
protected:
    UIControllerTest() {
        world.LoadSceneText(testing::StartSceneText());
        world.Step();
    }
    platform::Ref<platform::BlurEffect> Blur(const char* name) {
        platform::Ref<platform::BlurEffect> blur = world.Spawn(name).AddComponent<platform::BlurEffect>();
        blur->SetEnabled(false);
        return blur;
    }
    UIController& Ui() { return *UIController::instance(); }

    platform::testing::TestWorld world;
};

TEST_F(UIControllerTest, BlurRequestsAreCountedAndNeverGoBelowZero) {
    const auto blur = Blur("Camera");
    Ui().AddCameraBlur(blur);
    EXPECT_FALSE(blur->Enabled());
    Ui().ShowBlur();
    Ui().ShowBlur();
    Ui().HideBlur();
    EXPECT_TRUE(blur->Enabled());
    Ui().HideBlur();
    EXPECT_FALSE(blur->Enabled());
    Ui().HideBlur();
    EXPECT_EQ(Ui().showingBlurCount(), 0);
    Ui().ShowBlur();
    EXPECT_TRUE(blur->Enabled());
}

TEST_F(UIControllerTest, ABlurRegisteredWhileRequestedIsOnAtOnceAndPlayClearsEveryRequest) {
    Ui().ShowBlur();
    Ui().ShowBlur();
    const auto blur = Blur("Camera");
    Ui().AddCameraBlur(blur);
    EXPECT_TRUE(blur->Enabled());
    GameManager::instance()->SetGameState(GameState::Playing);
    EXPECT_FALSE(blur->Enabled());
    EXPECT_EQ(Ui().showingBlurCount(), 0);
}

TEST_F(UIControllerTest, ABlurOfADestroyedCameraDropsOut) {
    const auto kept = Blur("Kept");
    const auto lost = Blur("Lost");
    Ui().AddCameraBlur(kept);
    Ui().AddCameraBlur(lost);
    world->Destroy(lost->Object());
    Ui().ShowBlur();  // under AddressSanitizer, touching the destroyed blur fails here
    world.Step(2);
    Ui().HideBlur(true);
    EXPECT_EQ(Ui().CameraBlurCount(), 1u);
    Ui().RemoveCameraBlur(kept);
    EXPECT_EQ(Ui().CameraBlurCount(), 0u);
}

TEST_F(UIControllerTest, OnlyTheFirstTitleOpensTheCurtain) {
    GameManager& manager = *GameManager::instance();
    manager.SetGameState(GameState::GameTitle);
    EXPECT_FALSE(Ui().isShowingGameTitleForFirstTime());
    EXPECT_EQ(Ui().showingBlurCount(), 1);
    world.StepSeconds(3.0);
    EXPECT_FALSE(Ui().curtain->curtainRootGroup->Object().ActiveSelf());

    Ui().curtain->Show({});
    world.StepSeconds(1.0);
    manager.SetGameState(GameState::Playing);
    manager.SetGameState(GameState::GameTitle);
    world.StepSeconds(4.0);
    EXPECT_TRUE(Ui().curtain->curtainRootGroup->Object().ActiveSelf());
}

}  // namespace
}  // namespace Kestrova::Quennet
