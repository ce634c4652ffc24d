// Fifty idle characters of the shipped cast in one room: blinking, random poses every 18 to 24 s,
// every rig node animated, shadows on the floor. One whole headless frame, the animation and
// character logic of a frame alone, and a bare loop doing the same node writes.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "characters/character_property.h"
#include "characters/character_state_controller.h"
#include "core/game_manager.h"
#include "game_components.h"
#include "platform/animation/animation_service.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/data/scene_data.h"
#include "platform/engine/engine.h"
#include "platform/scene/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/routine.h"
#include "platform/tween/tween.h"
#include "support/alloc_counter.h"
#include "support/bullet_alloc_counter.h"

namespace {

constexpr int kCharacters = 50;
constexpr std::int64_t kFrameUs = 20'000;
const std::array<const char*, 14> kCast = {"mara", "tobin", "juna",    "pip",    "bibi",
                                           "rosa", "dag",   "kofi",    "ilse",   "bolt",
                                           "nell", "miso",  "waffles", "truffle"};

std::string RoomText() {
    std::string objects = R"({"objects": [
  {"name": "Manager", "components": [{"type": "GameManager", "soundKit": "Kit"}]},
  {"name": "Kit", "components": [{"type": "SoundKit"}]},
  {"name": "Game", "components": [{"type": "GameDelegate", "touchRaycaster": "Rig", "mainCamera": "Rig"}, {"type": "SceneSound"}]},
  {"name": "Rig", "transform": {"position": [0, 2, -10]}, "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster3D", "eventMask": 256}]},
  {"name": "Navigation", "components": [{"type": "SceneNavigationController", "cameraTransform": "Rig", "mainCamera": "Rig",
                                          "startingLocation": "Room"}, {"type": "CameraNavigationController"}]},
  {"name": "Room", "components": [{"type": "LocationNavigationController"}], "children": [{"name": "Interactables"}]},
  {"name": "Floor", "layer": 14, "components": [{"type": "BoxCollider", "size": [80, 1, 80], "center": [0, -0.5, 0]}]})";
    for (int i = 0; i < kCharacters; ++i) {
        const float x = -7.0f + 1.6f * static_cast<float>(i % 10);
        const float z = -2.0f + 1.6f * static_cast<float>(i / 10);
        objects +=
            R"(,
  {"template": "templates/characters/)" +
            std::string(kCast[static_cast<std::size_t>(i) % kCast.size()]) +
            R"(.json", "name": "C)" + std::to_string(i) + R"(", "transform": {"position": [)" +
            std::to_string(x) + ", 0, " + std::to_string(z) +
            R"(]}, "overrides": {".": {"components": {"CharacterProperty": {"characterLocation": "Room"}}}}})";
    }
    return objects + "\n]}";
}

struct CastRoom {
    platform::World world;
    platform::Scene* scene = nullptr;
    std::vector<platform::Animator*> animators;

    CastRoom() {
        platform::Log::SetTerminalEnabled(false);
        platform::InstallEngineServices(world, {.headless = true});
        platform::SceneData& data = *platform::SceneData::Of(world);
        platform::RegisterEngineComponents(data.Components());
        Kestrova::Quennet::RegisterGameComponents(data.Components());
        scene = &world.CreateScene("Bench");
        data.BuildSceneText(*scene, RoomText());
        world.RunFrame(kFrameUs);
        scene->FindRoot("Manager")->GetComponent<Kestrova::Quennet::GameManager>()->SetGameState(
            Kestrova::Quennet::GameState::Playing);
        // A minute of play: everyone has landed, shown a shadow, blinked and struck a random pose
        // or two.
        for (int i = 0; i < 3000; ++i) world.RunFrame(kFrameUs);
        for (platform::Node* root : Roots()) {
            if (platform::Node* view = root->FindChild("View")) {
                animators.push_back(view->Object().GetComponent<platform::Animator>().Get());
            }
        }
        // The first entry of each state builds its bindings once; every state is entered here, so
        // the figures are those of steady play.
        for (platform::Animator* animator : animators) {
            for (const platform::AnimatorState& state : animator->Controller()->layers[0].states) {
                animator->Play(state.name);
                world.RunFrame(kFrameUs);
            }
        }
        for (platform::Node* root : Roots()) {
            root->Object().GetComponent<Kestrova::Quennet::CharacterStateController>()->SetState(
                Kestrova::Quennet::CharacterState::Idle);
        }
        for (int i = 0; i < 100; ++i) world.RunFrame(kFrameUs);
    }

    std::vector<platform::Node*> Roots() {
        std::vector<platform::Node*> roots;
        if (platform::SceneObject* room = scene->FindRoot("Room")) {
            for (platform::Node* child : room->GetNode().Children()) {
                if (child->Object().GetComponent<Kestrova::Quennet::CharacterProperty>())
                    roots.push_back(child);
            }
        }
        return roots;
    }
};

/// Whole headless frames: input, physics, the characters' logic, tweens, routines, animation,
/// the null renderer.
void BM_FiftyIdleCharactersWholeFrame(benchmark::State& state) {
    CastRoom room;
    const std::uint64_t before = bench::AllocationsWithBullet();
    const std::uint64_t bulletBefore = bench::detail::bulletAllocations.load();
    for (auto _ : state) room.world.RunFrame(kFrameUs);
    const auto perFrame = [&](std::uint64_t count) {
        return benchmark::Counter(static_cast<double>(count) /
                                  static_cast<double>(state.iterations()));
    };
    state.counters["allocs/frame"] = perFrame(bench::AllocationsWithBullet() - before);
    state.counters["bullet/frame"] =
        perFrame(bench::detail::bulletAllocations.load() - bulletBefore);
    state.counters["characters"] = static_cast<double>(room.animators.size());
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_FiftyIdleCharactersWholeFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

/// Marks the end of the per-frame calls (phase 4): the last component with an Update.
std::chrono::steady_clock::time_point g_logicStart;
std::uint64_t g_logicStartAllocations = 0;
class LogicStartMark final : public platform::Component {
public:
    void Update() override {
        g_logicStartAllocations = bench::AllocationsWithBullet();
        g_logicStart = std::chrono::steady_clock::now();
    }
};

/// Reads the clock after the animation phase (7); added after every engine service, so its hook
/// runs after theirs.
class LogicEndMark final : public platform::WorldService {
public:
    void OnAnimationPhase() override {
        seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - g_logicStart).count();
        allocations += bench::AllocationsWithBullet() - g_logicStartAllocations;
    }
    double seconds = 0.0;
    std::uint64_t allocations = 0;
};

/// The animation and character logic of a frame: the routine, tween and animation phases (the
/// random-pose routines, the blink tweens and delayed calls, every animator's transitions and
/// sampling), timed inside whole frames.
void BM_FiftyIdleCharactersAnimationAndLogic(benchmark::State& state) {
    CastRoom room;
    LogicEndMark& end = room.world.AddService<LogicEndMark>();
    room.scene->CreateObject("Mark").AddComponent<LogicStartMark>();
    room.world.RunFrame(kFrameUs);
    end.allocations = 0;
    for (auto _ : state) {
        room.world.RunFrame(kFrameUs);
        state.SetIterationTime(end.seconds);
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(end.allocations) /
                                                        static_cast<double>(state.iterations()));
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_FiftyIdleCharactersAnimationAndLogic)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->UseManualTime();

/// A bare loop writing the same rig nodes the clips write (every channel of every rig), with
/// values from a sine: the floor under the animation figure.
void BM_FiftyRigsBareNodeWrites(benchmark::State& state) {
    CastRoom room;
    struct Write {
        platform::Node* node;
        int axis;  // 0-2 Euler x, y, z; 3 position y; 4 position z
    };
    std::vector<Write> writes;
    static constexpr std::array<std::pair<const char*, std::array<int, 3>>, 12> kHuman = {{
        {"Rig", {3, 4, 0}},
        {"Rig/Hip", {3, 1, -1}},
        {"Rig/Hip/LegUpL", {0, 2, -1}},
        {"Rig/Hip/LegUpR", {0, 2, -1}},
        {"Rig/Hip/LegUpL/LegDwL", {0, -1, -1}},
        {"Rig/Hip/LegUpR/LegDwR", {0, -1, -1}},
        {"Rig/Hip/Body", {0, 1, 2}},
        {"Rig/Hip/Body/ArmUpL", {0, 2, -1}},
        {"Rig/Hip/Body/ArmUpR", {0, 2, -1}},
        {"Rig/Hip/Body/ArmUpL/ArmDwL", {0, -1, -1}},
        {"Rig/Hip/Body/ArmUpR/ArmDwR", {0, -1, -1}},
        {"Rig/Hip/Body/Head", {0, 1, 2}},
    }};
    static constexpr std::array<std::pair<const char*, std::array<int, 3>>, 8> kAnimal = {{
        {"Rig", {3, 0, -1}},
        {"Rig/Body", {3, 2, -1}},
        {"Rig/Body/Head", {1, 2, -1}},
        {"Rig/Body/Tail", {1, 2, -1}},
        {"Rig/Body/LegFL", {2, -1, -1}},
        {"Rig/Body/LegFR", {2, -1, -1}},
        {"Rig/Body/LegBL", {2, -1, -1}},
        {"Rig/Body/LegBR", {2, -1, -1}},
    }};
    for (platform::Animator* animator : room.animators) {
        platform::Node& view = animator->GetNode();
        const auto add = [&](const auto& table) {
            for (const auto& [path, axes] : table) {
                platform::Node* node = view.Find(path);
                if (node == nullptr) continue;
                for (const int axis : axes) {
                    if (axis >= 0) writes.push_back({node, axis});
                }
            }
        };
        if (view.Find("Rig/Hip") != nullptr) {
            add(kHuman);
        } else {
            add(kAnimal);
        }
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        // One rotation per node, as the sampler gathers the Euler axes of a node before writing.
        platform::Node* eulerNode = nullptr;
        platform::Vec3 euler(0.0f);
        for (const Write& w : writes) {
            const float v = std::sin(t + static_cast<float>(w.axis)) * 10.0f;
            if (w.axis < 3) {
                if (eulerNode != w.node) {
                    if (eulerNode != nullptr) eulerNode->SetLocalEulerAngles(euler);
                    eulerNode = w.node;
                    euler = w.node->LocalEulerAngles();
                }
                euler[w.axis] = v;
                continue;
            }
            platform::Vec3 p = w.node->LocalPosition();
            p[w.axis == 3 ? 1 : 2] = v * 0.01f;
            w.node->SetLocalPosition(p);
        }
        if (eulerNode != nullptr) eulerNode->SetLocalEulerAngles(euler);
        benchmark::ClobberMemory();
    }
    state.counters["writes/frame"] = static_cast<double>(writes.size());
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_FiftyRigsBareNodeWrites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
