// Moving between two furnished locations of the shipped home, the kitchen and the bedroom, each
// with its props and three characters: the frame in which a tap starts a move and shows the
// destination (its props activated, its characters restored), the frame 0.1 s later in which the
// move ends and the place left is hidden, and a steady frame while nobody moves, with allocations
// counted for operator new and for Bullet's own allocator.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/game_manager.h"
#include "game_components.h"
#include "navigation/navigation_button.h"
#include "navigation/navigation_context.h"
#include "platform/data/scene_data.h"
#include "platform/engine/engine.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "support/alloc_counter.h"
#include "support/bullet_alloc_counter.h"

namespace {

using Kestrova::Quennet::Navigation::LocationNavigationController;
using Kestrova::Quennet::Navigation::NavigationButton;
using Kestrova::Quennet::Navigation::SceneNavigationController;

std::uint64_t Allocations() { return bench::AllocationsWithBullet(); }

std::string Character(const std::string& name, const std::string& location, float x, float z) {
    return R"({"template": "templates/characters/)" + name + R"(.json", "name": ")" + name + R"(",
     "transform": {"position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) + R"(]},
     "overrides": {".": {"components": {"CharacterProperty": {"characterLocation": ")" + location + R"("}}}}})";
}

/// The managers, the rig, navigation starting in the kitchen, the shipped kitchen and bedroom with
/// three of the cast each, and a button and an entry point each way.
std::string HomeText() {
    return R"({"objects": [
  {"name": "Manager", "components": [{"type": "GameManager", "soundKit": "Kit", "analyticsKit": "Manager"}, {"type": "AnalyticsKit"}]},
  {"name": "Kit", "components": [{"type": "SoundKit"}]},
  {"name": "Game", "components": [{"type": "GameDelegate", "touchRaycaster": "Rig", "mainCamera": "Rig"}, {"type": "SceneSound"},
                                  {"type": "GameUIManager"}]},
  {"name": "Rig", "transform": {"position": [228, 4.5, -11], "rotation": [16, 0, 0]},
   "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster3D"}],
   "children": [{"name": "Carrier", "transform": {"position": [0, -0.6, 8]}, "components": [{"type": "SceneCommonGroup"}]}]},
  {"name": "Navigation", "components": [{"type": "SceneNavigationController", "cameraTransform": "Rig", "mainCamera": "Rig",
                                          "startingLocation": "Kitchen", "sceneCommonGroup": "Rig/Carrier"},
                                         {"type": "CameraNavigationController"}]},
  {"name": "Kitchen", "template": "templates/places/kitchen.json", "transform": {"position": [228, 0, 0]},
   "children": [)" + Character("kofi", "Kitchen", -2, -2) + ", " + Character("mara", "Kitchen", 0, -2.5) + ", " +
           Character("waffles", "Kitchen", 3.5, -2) + R"(]},
  {"name": "Bedroom", "template": "templates/places/bedroom.json", "transform": {"position": [200, 30, 0]},
   "children": [)" + Character("nell", "Bedroom", 1, -2) + ", " + Character("pip", "Bedroom", -1, -2.5) + ", " +
           Character("miso", "Bedroom", 3, -2) + R"(]},
  {"name": "To Bedroom", "components": [{"type": "NavigationButton", "buttonDestination": "Into Bedroom"}]},
  {"name": "Into Bedroom", "components": [{"type": "LocationEntryPoint", "location": "Bedroom"}]},
  {"name": "To Kitchen", "components": [{"type": "NavigationButton", "buttonDestination": "Into Kitchen"}]},
  {"name": "Into Kitchen", "components": [{"type": "LocationEntryPoint", "location": "Kitchen"}]}
]})";
}

struct Home {
    platform::World world;
    platform::Scene* scene = nullptr;
    SceneNavigationController* navigation = nullptr;

    Home() {
        platform::Log::SetTerminalEnabled(false);
        platform::InstallEngineServices(world, {.headless = true});
        platform::SceneData& data = *platform::SceneData::Of(world);
        platform::RegisterEngineComponents(data.Components());
        Kestrova::Quennet::RegisterGameComponents(data.Components());
        scene = &world.CreateScene("Bench");
        data.BuildSceneText(*scene, HomeText());
        world.RunFrame(20'000);
        scene->FindRoot("Manager")->GetComponent<Kestrova::Quennet::GameManager>()->SetGameState(
            Kestrova::Quennet::GameState::Playing);
        // Everything settles, the characters' first poses play out, the starting location shows.
        for (int i = 0; i < 200; ++i) world.RunFrame(20'000);
        navigation = scene->FindRoot("Navigation")->GetComponent<SceneNavigationController>().Get();
    }
    NavigationButton& Button(const char* name) { return *scene->FindRoot(name)->GetComponent<NavigationButton>(); }
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

enum class Timed { StartAndShow, EndAndHide };

/// Moves back and forth between the kitchen and the bedroom; times one frame of each move.
void RunMove(benchmark::State& state, Timed timed) {
    Home home;
    bool toBedroom = true;
    double characters = 0.0;
    for (auto _ : state) {
        NavigationButton& button = home.Button(toBedroom ? "To Bedroom" : "To Kitchen");
        const Clock::time_point started = Clock::now();
        button.NavigationButtonTapped();
        home.world.RunFrame(20'000);
        double seconds = Seconds(started);
        // The move ends 0.1 s later; the frame that ends it hides the place left.
        for (int i = 0; i < 10 && home.navigation->isNavigating(); ++i) {
            const Clock::time_point frame = Clock::now();
            home.world.RunFrame(20'000);
            if (!home.navigation->isNavigating() && timed == Timed::EndAndHide) seconds = Seconds(frame);
        }
        if (home.navigation->isNavigating()) {
            state.SkipWithError("the move did not end");
            return;
        }
        state.SetIterationTime(seconds);
        characters = static_cast<double>(home.navigation->actualLocation()->locationCharacters().size());
        toBedroom = !toBedroom;
    }
    state.counters["characters"] = characters;
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

void BM_MoveFrameStartsTheMoveAndShowsTheDestination(benchmark::State& state) { RunMove(state, Timed::StartAndShow); }
BENCHMARK(BM_MoveFrameStartsTheMoveAndShowsTheDestination)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MoveFrameEndsTheMoveAndHidesThePlaceLeft(benchmark::State& state) { RunMove(state, Timed::EndAndHide); }
BENCHMARK(BM_MoveFrameEndsTheMoveAndHidesThePlaceLeft)->UseManualTime()->Unit(benchmark::kMillisecond);

/// A whole frame in the furnished kitchen while nobody moves.
void BM_SteadyFrameWhileNobodyMoves(benchmark::State& state) {
    Home home;
    for (int i = 0; i < 100; ++i) home.world.RunFrame(20'000);
    const std::uint64_t before = Allocations();
    const std::uint64_t newBefore = bench::AllocationCount();
    for (auto _ : state) home.world.RunFrame(20'000);
    const auto perFrame = [&](std::uint64_t count) {
        return benchmark::Counter(static_cast<double>(count) / static_cast<double>(state.iterations()));
    };
    state.counters["allocs/frame"] = perFrame(Allocations() - before);
    state.counters["new/frame"] = perFrame(bench::AllocationCount() - newBefore);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_SteadyFrameWhileNobodyMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
