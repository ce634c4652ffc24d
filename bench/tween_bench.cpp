// Tween service throughput: the frame cost of a full load of tweens and sequences, of 500 position
// tweens beside a bare loop doing the same sums, and of creating and killing tweens every frame.
// The service benchmarks report heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "support/alloc_counter.h"

namespace {
using platform::Ease;
using platform::LoopType;
using platform::Vec3;

struct Listener : platform::Component {
    int loops = 0;
    void Looped() { ++loops; }
};

// A world with only the tween service, and nodes to write.
struct Bench {
    platform::World world;
    platform::TweenService& tweens = world.AddService<platform::TweenService>(world);
    platform::Scene& scene = world.CreateScene("Bench");
    std::vector<platform::Node*> nodes;
    Listener* listener = nullptr;

    explicit Bench(int nodeCount) {
        tweens.SetCapacity(500, 50);
        for (int i = 0; i < nodeCount; ++i) nodes.push_back(&scene.CreateObject("N" + std::to_string(i)).GetNode());
        listener = scene.CreateObject("Listener").AddComponent<Listener>().Get();
    }
};

// Warms the bench's tweens up (every one started and in its lap) and times one frame per
// iteration, counting allocations.
void TimeFrames(benchmark::State& state, Bench& b) {
    for (int i = 0; i < 60; ++i) b.world.RunFrame(platform::kFixedStepUs);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        b.world.RunFrame(platform::kFixedStepUs);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// 500 endless tweens of every common kind plus 50 endless sequences of three parts each, all running.
void BM_AdvanceRunningTweensAndSequences(benchmark::State& state) {
    Bench b(600);
    for (int i = 0; i < 500; ++i) {
        platform::Node& node = *b.nodes[static_cast<std::size_t>(i)];
        const platform::TweenDef def{.duration = 0.5f + 0.001f * static_cast<float>(i), .ease = Ease::InOutQuad,
                                     .loops = -1, .loopType = LoopType::Yoyo};
        switch (i % 4) {
            case 0: b.tweens.LocalMove(node, Vec3(1.0f, 2.0f, 3.0f), def).OnLoop(*b.listener, &Listener::Looped); break;
            case 1: b.tweens.Scale(node, Vec3(2.0f), def); break;
            case 2: b.tweens.LocalRotate(node, Vec3(0.0f, 90.0f, 0.0f), def); break;
            default: b.tweens.Move(node, Vec3(-1.0f, 0.0f, 4.0f), def); break;
        }
    }
    for (int i = 0; i < 50; ++i) {
        platform::Node& node = *b.nodes[static_cast<std::size_t>(500 + i)];
        b.tweens.CreateSequence({.loops = -1, .loopType = LoopType::Yoyo})
            .Append(b.tweens.LocalMoveX(node, 1.0f, {.duration = 0.3f}))
            .Join(b.tweens.Scale(node, Vec3(1.5f), {.duration = 0.3f}))
            .AppendInterval(0.1f)
            .AppendCallback(*b.listener, &Listener::Looped)
            .Append(b.tweens.LocalMoveY(node, 1.0f, {.duration = 0.3f}));
    }
    for (int i = 0; i < 60; ++i) b.world.RunFrame(platform::kFixedStepUs);  // warm: every tween started
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        b.world.RunFrame(platform::kFixedStepUs);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["tweens"] = b.tweens.ActiveTweens();
    state.counters["sequences"] = b.tweens.ActiveSequences();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_AdvanceRunningTweensAndSequences)->Unit(benchmark::kMicrosecond);

// 1,000 tweens created and 1,000 killed every frame, with a frame run between.
void BM_CreateAndKillTweensEveryFrame(benchmark::State& state) {
    Bench b(100);
    std::vector<platform::TweenHandle> handles(1000);
    const auto churn = [&] {
        for (std::size_t i = 0; i < handles.size(); ++i) {
            handles[i].Kill();
            handles[i] = b.tweens.LocalMoveX(*b.nodes[i % b.nodes.size()], 1.0f, {.duration = 0.2f})
                             .OnComplete(*b.listener, &Listener::Looped);
        }
        b.world.RunFrame(platform::kFixedStepUs);
    };
    for (int i = 0; i < 5; ++i) churn();  // warm: storage grown to its working size
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        churn();
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_CreateAndKillTweensEveryFrame)->Unit(benchmark::kMicrosecond);

// 500 endless position tweens (local, in-out-quad, there and back), one frame: the common case.
void BM_Advance500PositionTweens(benchmark::State& state) {
    Bench b(500);
    for (int i = 0; i < 500; ++i) {
        b.tweens.LocalMove(*b.nodes[static_cast<std::size_t>(i)], Vec3(1.0f, 2.0f, 3.0f),
                           {.duration = 0.5f + 0.001f * static_cast<float>(i), .ease = Ease::InOutQuad, .loops = -1,
                            .loopType = LoopType::Yoyo});
    }
    TimeFrames(state, b);  // a world with the tween service alone
}
BENCHMARK(BM_Advance500PositionTweens)->Unit(benchmark::kMicrosecond);

// 500 endless turns about up of tilted nodes (local Euler angles, there and back), one frame: the
// usual spin of a toy or a wheel.
void BM_Advance500LocalSpins(benchmark::State& state) {
    Bench b(500);
    for (int i = 0; i < 500; ++i) {
        platform::Node& node = *b.nodes[static_cast<std::size_t>(i)];
        node.SetLocalEulerAngles(Vec3(20.0f, 0.0f, 0.0f));
        b.tweens.LocalRotate(node, node.LocalEulerAngles() + Vec3(0.0f, 360.0f, 0.0f),
                             {.duration = 0.5f + 0.001f * static_cast<float>(i), .ease = Ease::InOutQuad, .loops = -1,
                              .loopType = LoopType::Yoyo},
                             platform::RotateMode::Beyond360);
    }
    TimeFrames(state, b);
}
BENCHMARK(BM_Advance500LocalSpins)->Unit(benchmark::kMicrosecond);

// The anchor: a plain array of start, end, duration and elapsed, updated in one loop with the
// same lap arithmetic and the same (inline) ease, written into a plain array of positions.
void BM_Advance500PositionTweensBareLoop(benchmark::State& state) {
    struct Plain {
        Vec3 from, to;
        float duration, elapsed;
    };
    std::vector<Plain> tweens(500);
    std::vector<Vec3> out(500);
    for (int i = 0; i < 500; ++i) tweens[static_cast<std::size_t>(i)] = {Vec3(0.0f), Vec3(1.0f, 2.0f, 3.0f), 0.5f + 0.001f * static_cast<float>(i), 0.0f};
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            Plain& t = tweens[i];
            t.elapsed += 0.02f;
            const float laps = t.elapsed / t.duration;
            const float whole = std::floor(laps);
            float f = laps - whole;
            if (static_cast<int>(whole) % 2 == 1) f = 1.0f - f;
            const float eased = platform::EvaluateEase(Ease::InOutQuad, f);
            out[i] = t.from + (t.to - t.from) * eased;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Advance500PositionTweensBareLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
