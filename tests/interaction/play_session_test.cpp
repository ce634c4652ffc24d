// Determinism of a whole play session: the shipped start and play scenes, the logo and the
// introduction, then taps and drags over the room (tweens, particles, animation, physics), run
// twice in one process and compared frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/canvas/button.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "support/scene_text.h"
#include "support/scripted_pointer.h"
#include "support/test_world.h"

namespace Kestrova::Quennet {
namespace {

using platform::Vec2;
using platform::Vec3;

/// Shakes its own object now and then, so the session has seeded tweens of its own.
class Shaker final : public platform::Component {
public:
    // The counter is raised before the test, so a shake starts on updates 1, 41, 81 and so on, the
    // first one straight away.
    void Update() override {
        if (++frames_ % 40 != 1) return;
        platform::Tweens(GetWorld())->ShakeRotation(GetNode(), {.strength = Vec3(0.0f, 0.0f, 30.0f)}, {.duration = 0.5f});
    }

private:
    int frames_ = 0;
};

// Running hash made by xor and then multiply, so the order of the values matters as well as the
// values. Unsigned overflow wraps, which is well defined.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const float* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t bits = 0;
            // The raw bits are hashed with no tolerance: the smallest rounding difference between
            // the runs counts, and even 0.0 and -0.0 differ.
            std::memcpy(&bits, &values[i], sizeof bits);
            value = (value ^ bits) * 1099511628211ull;
        }
    }
    void Add(std::uint64_t v) { value = (value ^ v) * 1099511628211ull; }
};

// Adds an object and then, recursively, its children in order. Inactive objects are not skipped;
// their active flag goes into the hash beside the pose.
void HashObject(const platform::SceneObject& object, Hash& hash) {
    const platform::Node& node = object.GetNode();
    const Vec3 p = node.Position();
    const platform::Quat q = node.Rotation();
    const Vec3 s = node.LocalScale();
    const float pose[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
    hash.Add(pose, std::size(pose));
    hash.Add(object.ActiveInHierarchy() ? 1u : 0u);
    for (const auto& c : object.Components()) {
        if (!c->IsAlive()) continue;
        if (const auto* particles = dynamic_cast<const platform::ParticleSystem*>(c.get())) {
            // Each particle adds four floats, so a particle more or less alters the hash as well
            // as one that has moved.
            for (const platform::Particle& particle : particles->Particles()) {
                const float values[] = {particle.position.x, particle.position.y, particle.position.z, particle.size};
                hash.Add(values, std::size(values));
            }
        } else if (const auto* animator = dynamic_cast<const platform::Animator*>(c.get())) {
            const float t = animator->NormalizedTime();
            hash.Add(&t, 1);
            // std::hash need only give equal results within one execution of a program, which is
            // enough because both sessions run in the same process. These hashes must not be
            // stored and compared with a later run.
            hash.Add(std::hash<std::string_view>()(animator->CurrentStateName()));
        }
    }
    for (const platform::Node* child : node.Children()) HashObject(child->Object(), hash);
}

/// One session from launch: a hash of every pose, particle and animation state, frame by frame.
std::vector<std::uint64_t> PlaySession() {
    // Each session builds its own world, so the second one starts from launch again.
    platform::testing::TestWorld world;
    platform::testing::SceneDataOf(world.GetWorld());
    std::vector<std::uint64_t> frames;
    const auto record = [&] {
        // The hash starts afresh for each frame, so an entry describes that frame alone and not
        // the history before it.
        Hash hash;
        for (const platform::Scene* scene : world->Scenes().LoadedScenes()) {
            for (const platform::SceneObject* root : scene->Roots()) HashObject(*root, hash);
        }
        // The tween count catches a tween that exists in one run only, even before it has moved
        // anything.
        hash.Add(static_cast<std::uint64_t>(platform::Tweens(world.GetWorld())->ActiveTweens()));
        frames.push_back(hash.value);
    };
    const auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            world.Step();
            record();
        }
    };

    world->Scenes().LoadSceneAsync("Start");
    // Waits for the title state for at most 600 steps. The manager is tested for null because the
    // scene load is asynchronous and the first steps may come before there is one.
    for (int i = 0; i < 600; ++i) {
        run(1);
        const platform::Ref<GameManager> manager = GameManager::instance();
        if (manager && manager->gameState() == GameState::GameTitle) break;
    }
    run(160);
    platform::Scene* play = nullptr;
    for (platform::Scene* scene : world->Scenes().LoadedScenes()) {
        if (scene->Name() == "Play") play = scene;
    }
    // EXPECT is used with a plain return because the ASSERT macros need a function returning void.
    EXPECT_NE(play, nullptr);
    if (play == nullptr) return frames;
    platform::SceneObject* button = play->FindByPath("Interface/Title/PlayButton");
    EXPECT_NE(button, nullptr);
    if (button != nullptr) button->GetComponent<platform::Button>()->Click();
    for (int i = 0; i < 600; ++i) {
        run(1);
        if (GameManager::instance()->gameState() == GameState::Playing) break;
    }
    EXPECT_EQ(GameManager::instance()->gameState(), GameState::Playing);
    play->CreateObject("Shaker").AddComponent<Shaker>();

    // Taps over a grid of the screen, then drags across it.
    platform::testing::ScriptedPointer finger(world, 1);
    // The 35 taps cover x from 160 to 1120 and y from 120 to 600, each adding three entries: one
    // straight after the tap and two from the steps that follow.
    for (int y = 1; y < 6; ++y) {
        for (int x = 1; x < 8; ++x) {
            finger.Tap(Vec2(160.0f * static_cast<float>(x), 120.0f * static_cast<float>(y)));
            record();
            run(2);
        }
    }
    for (int y = 1; y < 5; ++y) {
        const float height = 150.0f * static_cast<float>(y);
        finger.Press(Vec2(200.0f, height));
        // Frames passed during the move are not recorded; what the drag did enters the list with
        // the ten steps after the release.
        finger.MoveTo(Vec2(1000.0f, height + 40.0f), 20);
        finger.Release();
        run(10);
    }
    run(100);
    return frames;
}

TEST(PlaySessionTest, AScriptedSessionRunsTheSameTwiceInOneProcess) {
    const std::vector<std::uint64_t> first = PlaySession();
    const std::vector<std::uint64_t> second = PlaySession();
    // The waits for the title and for play end as soon as the state is reached, so a run that got
    // there earlier shows up as a different length. Equal lengths also keep the indexing below
    // within both lists.
    ASSERT_EQ(first.size(), second.size());
    // The fixed parts give 405 frames (160 before play, 105 for taps, 40 after drags, 100 at the
    // end); the two waits must supply the rest.
    ASSERT_GT(first.size(), 500u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        // ASSERT stops at the first difference, which is the useful one, since later frames build
        // on it.
        ASSERT_EQ(first[i], second[i]) << "the runs part at frame " << i << " of " << first.size();
    }
}

}  // namespace
}  // namespace Kestrova::Quennet
