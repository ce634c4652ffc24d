// Scene model costs: a steady frame of per-frame calls, Ref dereferencing, object creation.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/routine.h"
#include "support/alloc_counter.h"

namespace {

using platform::Component;
using platform::Ref;
using platform::World;

class Spinner : public Component {
public:
    void Update() override { angle += speed * 0.02f; }
    float angle = 0.0f;
    float speed = 90.0f;
};

class Idle : public Component {};

// One frame of a world with 2,000 enabled components that have a per-frame call (and as many
// without one, which must cost nothing per frame).
void BM_Frame2000UpdatingComponents(benchmark::State& state) {
    World world;
    auto& scene = world.CreateScene("Bench");
    for (int i = 0; i < 2000; ++i) {
        auto& object = scene.CreateObject("Spinner");
        object.AddComponent<Spinner>();
        object.AddComponent<Idle>();
    }
    for (int i = 0; i < 10; ++i) world.RunFrame(20'000);  // starts done, lists settled
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) world.RunFrame(20'000);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_Frame2000UpdatingComponents)->Unit(benchmark::kMicrosecond);

void BM_RefDereference(benchmark::State& state) {
    World world;
    auto& scene = world.CreateScene("Bench");
    std::vector<Ref<Spinner>> refs;
    for (int i = 0; i < 1024; ++i)
        refs.push_back(scene.CreateObject("Spinner").AddComponent<Spinner>());
    std::size_t i = 0;
    for (auto _ : state) {
        Spinner* s = refs[i++ & 1023].Get();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_RefDereference);

void BuildHierarchy(platform::Scene& scene) {
    for (int root = 0; root < 100; ++root) {
        auto& parent = scene.CreateObject("Root");
        parent.AddComponent<Spinner>();
        parent.AddComponent<Idle>();
        parent.AddComponent<Idle>();
        for (int child = 0; child < 49; ++child) {
            auto& object = scene.CreateObject("Child", &parent.GetNode());
            object.AddComponent<Spinner>();
            object.AddComponent<Idle>();
            object.AddComponent<Idle>();
        }
    }
}

// Creating and activating 5,000 objects with three components each (Awake, OnEnable, then Start in
// the first frame): the part of scene loading that the scene model owns.
void BM_Create5000ObjectsWith15000Components(benchmark::State& state) {
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        auto& scene = world->CreateScene("Bench");
        BuildHierarchy(scene);
        world->RunFrame(20'000);
        benchmark::DoNotOptimize(scene.ObjectCount());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Create5000ObjectsWith15000Components)->Unit(benchmark::kMillisecond);

// Destroying those 5,000 objects (100 roots) and running the deferred-destruction phase.
void BM_Destroy5000Objects(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        auto& scene = world->CreateScene("Bench");
        BuildHierarchy(scene);
        world->RunFrame(20'000);
        state.ResumeTiming();
        const std::vector<platform::SceneObject*> roots = scene.Roots();
        for (auto* root : roots) world->Destroy(*root);
        world->RunFrame(20'000);
        benchmark::DoNotOptimize(scene.ObjectCount());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Destroy5000Objects)->Unit(benchmark::kMillisecond);

// A component that keeps a routine waiting frame after frame.
class Waiter : public Component {
public:
    platform::Routine Forever() {
        while (true) co_await platform::WaitFrame();
    }
};

// Switching 100 objects off and on again while 1,000 routines of other objects are waiting: the
// routine service must not look at every routine for each object that goes inactive.
void BM_Toggle100ObjectsBeside1000Routines(benchmark::State& state) {
    World world;
    world.AddService<platform::RoutineService>(world);
    auto& scene = world.CreateScene("Bench");
    for (int i = 0; i < 1000; ++i) {
        Waiter& waiter = *scene.CreateObject("Waiter").AddComponent<Waiter>();
        platform::StartRoutine(waiter, &Waiter::Forever);
    }
    std::vector<platform::SceneObject*> lamps;
    for (int i = 0; i < 100; ++i) lamps.push_back(&scene.CreateObject("Lamp"));
    for (int i = 0; i < 3; ++i) world.RunFrame(20'000);
    for (auto _ : state) {
        for (platform::SceneObject* lamp : lamps) lamp->SetActive(false);
        for (platform::SceneObject* lamp : lamps) lamp->SetActive(true);
    }
    state.counters["routines"] = static_cast<double>(world.Service<platform::RoutineService>()->Count());
}
BENCHMARK(BM_Toggle100ObjectsBeside1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
