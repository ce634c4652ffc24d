#pragma once
// Internal storage of the tween service, shared by its source files.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/euler.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_path.h"

namespace platform {

namespace detail {
/// Replaces the masked axes of current with those of value.
inline Vec3 MaskedAxes(Vec3 current, Vec3 value, std::uint8_t axes) {
    if (axes & kAxisX) current.x = value.x;
    if (axes & kAxisY) current.y = value.y;
    if (axes & kAxisZ) current.z = value.z;
    return current;
}

/// The writer of the common node properties (target.direct): the update calls it inline, and it is
/// also the record's write function for every other path.
[[gnu::always_inline]] inline void WriteNodeProperty(TweenRecord& r, float eased) {
    Node& node = *static_cast<Node*>(r.target.pointer);
    const Vec3 blended(r.from.x + (r.to.x - r.from.x) * eased, r.from.y + (r.to.y - r.from.y) * eased,
                       r.from.z + (r.to.z - r.from.z) * eased);
    switch (r.target.direct) {
        case NodeProperty::LocalPosition:
            node.SetLocalPosition(r.target.axes == kAxesAll ? blended : MaskedAxes(node.LocalPosition(), blended, r.target.axes));
            return;
        case NodeProperty::Position:
            node.SetPosition(r.target.axes == kAxesAll ? blended : MaskedAxes(node.Position(), blended, r.target.axes));
            return;
        case NodeProperty::LocalScale:
            node.SetLocalScale(r.target.axes == kAxesAll ? blended : MaskedAxes(node.LocalScale(), blended, r.target.axes));
            return;
        case NodeProperty::LocalEuler: node.SetLocalEulerAngles(blended); return;
        case NodeProperty::Euler: node.SetEulerAngles(blended); return;
        case NodeProperty::LocalRotation:
        case NodeProperty::Rotation: {
            const Quat q = SlerpUnclamped(Quat(r.from.w, r.from.x, r.from.y, r.from.z),
                                          Quat(r.to.w, r.to.x, r.to.y, r.to.z), eased);
            if (r.target.direct == NodeProperty::LocalRotation) {
                node.SetLocalRotation(q);
            } else {
                node.SetRotation(q);
            }
            return;
        }
        case NodeProperty::None: return;
    }
}
}  // namespace detail

enum class TweenKind : std::uint8_t { Value, Call, Sequence };

/// One tween, sequence or delayed call. The fields every update touches come first; the callbacks
/// (large, rarely set) live beside the slots in their own array, so the slots of a block lie close
/// together and a frame's walk reads a few neighbouring cache lines per tween.
struct TweenSlot {
    std::uint32_t generation = 0;  // 0 while free
    TweenKind kind = TweenKind::Value;
    Ease ease = Ease::Default;
    LoopType loopType = LoopType::Restart;
    std::uint8_t callbackMask = 0;  // bit i: callbacks[i] is set
    bool mixedOwners = false;       // the callbacks set have different owners (see callbackOwner)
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
    double perMicrosecond = 0.0;  // 1 / duration of a value tween, set with it
    double elapsed = 0.0;  // since creation, speed applied, delay included
    std::int64_t lastClockUs = 0;
    SlotHandle callbackOwner{};  // the one owner of the callbacks set, when they share one
    detail::TweenRecord record;
    std::uint32_t sequence = 0;  // index of its sequence data (kind Sequence)
    Curve curve;  // its keys' storage is kept across reuses of the slot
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

    using Callbacks = std::array<Callback<>, 4>;  // indexed by TweenHandle::CallbackKind
    struct Block {
        TweenSlot slots[kBlock];
        Callbacks callbacks[kBlock];
    };

    std::vector<std::unique_ptr<Block>> blocks;
    std::uint32_t slotCount = 0;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> pendingFree;  // freed while callbacks may run: reused after the pass
    struct Ordered {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    std::vector<Ordered> order;  // creation order of the tweens the walk advances (no sequence parts)
    bool orderHasDead = false;   // a tween on it was killed or joined a sequence since it was last compacted
    int busy = 0;                // > 0 while tweens advance (callbacks may run)

    std::vector<SequenceData> sequences;
    std::vector<std::uint32_t> freeSequences;
    std::vector<std::unique_ptr<detail::PathData>> paths;
    std::vector<detail::PathData*> freePaths;

    int capacityTweens = 200;
    int capacitySequences = 50;
    bool warnedTweens = false;
    bool warnedSequences = false;

    TweenSlot& At(std::uint32_t slot) { return blocks[slot / kBlock]->slots[slot % kBlock]; }
    Callbacks& CallbacksOf(std::uint32_t slot) { return blocks[slot / kBlock]->callbacks[slot % kBlock]; }
};

}  // namespace platform
