/*
 * Checks that the static clock functions read whichever world is current, and give zeros when
 * there is none.
 */
#include "platform/time/time.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace {

TEST(TimeTest, ReadsTheCurrentWorldsClocksAndTheTimeScale) {
    platform::World world;
    platform::Scene& scene = world.CreateScene("Clock");
    world.RunFrame(platform::kFixedStepUs);
    // The first frame adds 0.02 s to both clocks. The second, at half speed, adds 0.01 s of game
    // time and 0.02 s of unscaled time, giving 0.03 and 0.04.
    platform::Time::SetTimeScale(0.5f);
    world.RunFrame(platform::kFixedStepUs);
    EXPECT_FLOAT_EQ(platform::Time::DeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(platform::Time::UnscaledDeltaTime(), 0.02f);
    EXPECT_DOUBLE_EQ(platform::Time::GameTime(), 0.03);
    EXPECT_DOUBLE_EQ(platform::Time::UnscaledTime(), 0.04);
    EXPECT_FLOAT_EQ(platform::Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(platform::Time::FrameCount(), 2);
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.5f);
    EXPECT_NEAR(platform::Time::TimeSinceLoad(scene), 0.03, 1e-9);
    // A negative scale is clamped to zero, so game time can stop but not run backwards.
    platform::Time::SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.0f);
}

TEST(TimeTest, ReadsZeroOutsideAWorld) {
    EXPECT_EQ(platform::World::Current(), nullptr);
    EXPECT_EQ(platform::Time::DeltaTime(), 0.0f);
    EXPECT_EQ(platform::Time::FrameCount(), 0);
    EXPECT_EQ(platform::Time::TimeSinceSceneLoad(), 0.0);
}

}  // namespace
