#pragma once
// Internal storage of the tween service, shared by its source files.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/tween/tween_path.h"

namespace platform {

enum class TweenKind : std::uint8_t { Value, Call, Sequence };

/// One tween, sequence or delayed call. The fields every update touches come first, the callbacks
/// (large, rarely set) last, so a frame's walk stays within a few cache lines per tween.
struct TweenSlot {
    std::uint32_t generation = 0;  // 0 while free
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::Default;
    LoopType loopType = LoopType::Restart;
    std::uint8_t callbackMask = 0;  // bit i: callbacks[i] is set
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool complete = false;
    bool inSequence = false;
    bool relative = false;
    bool hasCurve = false;
    int loops = 1;
    int completedLaps = 0;
    float speed = 1.0f;
    // Times in microseconds, as doubles: whole numbers stay exact, so laps end on the frame they should.
    double delay = 0.0;
    double duration = 0.0;
    double elapsed = 0.0;  // since creation, speed applied, delay included
    std::int64_t lastClockUs = 0;
    std::uint32_t sequence = 0;  // index of its sequence data (kind Sequence)
    detail::TweenRecord record;
    Curve curve;  // its keys' storage is kept across reuses of the slot
    std::array<Callback<>, 4> callbacks;
    bool IsAlive() const { return generation != 0; }
};

/// An entry on a sequence's timeline: a child tween or a callback.
struct SequenceItem {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    double start = 0.0;  // microseconds on the sequence's timeline
    double span = 0.0;
    Callback<> callback;
    bool isCallback = false;
    bool fired = false;
};

struct SequenceData {
    std::vector<SequenceItem> items;
    double end = 0.0;        // the timeline's length so far, in microseconds
    double lastStart = 0.0;  // start of the last tween added (Join)
    double playhead = 0.0;
    int lap = 0;
};

struct TweenService::Impl {
    static constexpr std::uint32_t kBlock = 64;

    std::vector<std::unique_ptr<TweenSlot[]>> blocks;
    std::uint32_t slotCount = 0;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> pendingFree;  // freed while callbacks may run: reused after the pass
    struct Ordered {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    std::vector<Ordered> order;  // creation order
    int busy = 0;                // > 0 while tweens advance (callbacks may run)

    std::vector<SequenceData> sequences;
    std::vector<std::uint32_t> freeSequences;
    std::vector<std::unique_ptr<detail::PathData>> paths;
    std::vector<detail::PathData*> freePaths;

    int capacityTweens = 200;
    int capacitySequences = 50;
    bool warnedTweens = false;
    bool warnedSequences = false;

    TweenSlot& At(std::uint32_t slot) { return blocks[slot / kBlock][slot % kBlock]; }
};

}  // namespace platform
