// Particle effects simulated on the CPU: emission, lifetime, stop and restart on activation.
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace platform {
namespace {

/// A burst of 12 at once plus 50 per second for one second, each living 0.5 s.
Ref<ParticleSystem> SpawnEffect(testing::TestWorld& world, bool playOnAwake = true) {
    SceneObject& object = world.Spawn("Sparkles");
    // The effect is set up while the object is inactive, because activation is what starts it. On
    // an active object it could start before its bursts, rate and playOnAwake are set.
    object.SetActive(false);
    Ref<ParticleSystem> effect = object.AddComponent<ParticleSystem>();
    effect->playOnAwake = playOnAwake;
    effect->bursts = {{.time = 0.0f, .count = 12}};
    effect->rateOverTime = 50.0f;
    effect->duration = 1.0f;
    effect->startLifetime = 0.5f;
    object.SetActive(true);
    return effect;
}

TEST(ParticleSystemTest, EmitsItsBurstAtOnceAndItsRateOverTime) {
    testing::TestWorld world;
    Ref<ParticleSystem> effect = SpawnEffect(world);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->ParticleCount(), 12) << "a burst at time zero comes out on activation";
    world.Step(10);  // 0.2 s: 10 more from the rate, nothing has died yet
    EXPECT_EQ(effect->ParticleCount(), 22);
    world.Step(20);  // 0.6 s: the burst has died, 0.5 s of rate remains alive
    // In 0.6 s the rate has emitted 30, and the 5 from the first 0.1 s have passed their lifetime,
    // as have the 12 of the burst.
    EXPECT_EQ(effect->ParticleCount(), 25);
}

TEST(ParticleSystemTest, StopEndsEmissionAndLetsTheLiveParticlesRunOut) {
    testing::TestWorld world;
    Ref<ParticleSystem> effect = SpawnEffect(world);
    // After 0.1 s there are particles from both the burst and the rate, and none is old enough to
    // die.
    world.Step(5);
    effect->Stop();
    const int live = effect->ParticleCount();
    EXPECT_GT(live, 0);
    EXPECT_TRUE(effect->IsPlaying()) << "playing while particles are alive";
    world.Step(5);
    // Nothing is added after the stop, and at 0.2 s nothing has reached its 0.5 s lifetime, so the
    // count stands still.
    EXPECT_EQ(effect->ParticleCount(), live);
    // This reaches 0.7 s. The youngest particles came out by 0.1 s, so all are gone by about 0.6
    // s.
    world.Step(25);
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_FALSE(effect->IsPlaying());

    effect->Play();
    // Playing again starts from time zero, so the burst comes out once more.
    EXPECT_EQ(effect->ParticleCount(), 12);
    effect->Stop(true);
    EXPECT_EQ(effect->ParticleCount(), 0) << "stop with clear removes them at once";
}

TEST(ParticleSystemTest, AOneShotEffectEndsAfterItsDurationAndRestartsWhenReactivated) {
    testing::TestWorld world;
    Ref<ParticleSystem> effect = SpawnEffect(world);
    // Two seconds outlast the one second of emission and the 0.5 s that the last particles live.
    world.Step(100);
    EXPECT_FALSE(effect->IsPlaying());
    effect->Object().SetActive(false);
    EXPECT_EQ(effect->ParticleCount(), 0);
    effect->Object().SetActive(true);
    EXPECT_TRUE(effect->IsEmitting());
    EXPECT_EQ(effect->ParticleCount(), 12);

    Ref<ParticleSystem> idle = SpawnEffect(world, false);
    EXPECT_FALSE(idle->IsPlaying()) << "without play on awake nothing starts";
    world.Step(5);
    EXPECT_EQ(idle->ParticleCount(), 0);
}

TEST(ParticleSystemTest, MaxParticlesCapsEmissionAndGravityPullsDown) {
    testing::TestWorld world;
    Ref<ParticleSystem> effect = SpawnEffect(world);
    // Activation has already emitted 12 particles, so they are cleared first and the new limit is
    // tested from an empty system.
    effect->Stop(true);
    effect->maxParticles = 5;
    // With no start speed and a point as the shape, gravity is the only thing that moves the
    // particles, so their height shows it alone.
    effect->startSpeed = 0.0f;
    effect->gravityModifier = 1.0f;
    effect->shape = ParticleShape::Point;
    effect->Play();
    EXPECT_EQ(effect->ParticleCount(), 5);
    world.Step(10);
    for (const Particle& p : effect->Particles()) EXPECT_LT(p.position.y, -0.1f);
    // At 0.2 s the particle has used up 0.2 / 0.5 = 40 percent of its life, so some of its alpha
    // must be gone.
    EXPECT_LT(effect->ParticleColor(effect->Particles().front()).a, 1.0f) << "fades over its life";
}

TEST(ParticleSystemTest, PausedGameTimeFreezesParticles) {
    testing::TestWorld world;
    Ref<ParticleSystem> effect = SpawnEffect(world);
    world->SetTimeScale(0.0f);
    // Fifty steps would normally be a full second, enough for the burst to die and the rate to
    // emit. The count stays at 12 because neither ageing nor emission moves on.
    world.Step(50);
    EXPECT_EQ(effect->ParticleCount(), 12);
}

}  // namespace
}  // namespace platform
