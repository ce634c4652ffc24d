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

/// Writes a common node property at an eased fraction between from and to (rotations as w, x, y, z).
[[gnu::always_inline]] inline void WriteNode(Node& node, NodeProperty property, std::uint8_t axes, const Vec4& from,
                                             const Vec4& to, float eased) {
    const Vec3 blended(from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased,
                       from.z + (to.z - from.z) * eased);
    switch (property) {
        case NodeProperty::LocalPosition:
            node.SetLocalPosition(axes == kAxesAll ? blended : MaskedAxes(node.LocalPosition(), blended, axes));
            return;
        case NodeProperty::Position:
            node.SetPosition(axes == kAxesAll ? blended : MaskedAxes(node.Position(), blended, axes));
            return;
        case NodeProperty::LocalScale:
            node.SetLocalScale(axes == kAxesAll ? blended : MaskedAxes(node.LocalScale(), blended, axes));
            return;
        case NodeProperty::LocalEuler: node.SetLocalEulerAngles(blended); return;
        case NodeProperty::Euler: node.SetEulerAngles(blended); return;
        case NodeProperty::LocalRotation:
        case NodeProperty::Rotation: {
            const Quat q = SlerpUnclamped(Quat(from.w, from.x, from.y, from.z), Quat(to.w, to.x, to.y, to.z), eased);
            if (property == NodeProperty::LocalRotation) {
                node.SetLocalRotation(q);
            } else {
                node.SetRotation(q);
            }
            return;
        }
        case NodeProperty::None: return;
    }
}

/// The writer of the common node properties (target.direct): the update calls it inline, and it is
/// also the record's write function for every other path.
[[gnu::always_inline]] inline void WriteNodeProperty(TweenRecord& r, float eased) {
    WriteNode(*static_cast<Node*>(r.target.pointer), r.target.direct, r.target.axes, r.from, r.to, eased);
}

/// The running values of a tween of a common node property while it runs inside a lap with
/// nothing owed a callback there: everything its update reads, so the update leaves its slot alone.
/// Each property has an array of these (TweenService::Impl::lanes); while a tween has an entry, the
/// entry's elapsed time and clock are its own and the slot's copies wait for Settle.
struct RunningTween {
    Node* node = nullptr;
    SlotHandle target{};           // the node's liveness
    SlotHandle owner{};            // the one owner of its callbacks, or none
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // the tween's; 0 while the entry is free
    Vec4 from{0.0f};
    Vec4 to{0.0f};
    double elapsed = 0.0;
    double delay = 0.0;
    double lapStart = 0.0;  // of the lap it is in, after the delay
    double lapEnd = 0.0;
    double perMicrosecond = 0.0;
    std::int64_t lastClockUs = 0;
    float speed = 1.0f;
    Ease ease = Ease::Default;
    std::uint8_t axes = kAxesAll;
    bool backward = false;  // a yoyo's lap that runs back
    bool unscaled = false;
};

/// The arrays of running tweens, one for each common node property (NodeProperty minus one).
inline constexpr std::size_t kLaneCount = 7;
inline constexpr std::uint8_t kNoLane = 0xff;
inline std::uint8_t LaneOf(NodeProperty property) { return static_cast<std::uint8_t>(static_cast<int>(property) - 1); }
inline NodeProperty PropertyOfLane(std::uint8_t lane) { return static_cast<NodeProperty>(lane + 1); }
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
    double elapsed = 0.0;  // since creation, speed applied, delay included (see lane)
    std::int64_t lastClockUs = 0;
    std::uint8_t lane = detail::kNoLane;  // while it has a running entry: its array, and laneIndex in it
    std::uint32_t laneIndex = 0;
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
        std::uint8_t lane = detail::kNoLane;  // where its running entry was put, checked by generation
        std::uint32_t index = 0;
    };
    std::vector<Ordered> order;  // creation order of the tweens the walk advances (no sequence parts)
    bool orderHasDead = false;   // a tween on it was killed or joined a sequence since it was last compacted
    int busy = 0;                // > 0 while tweens advance (callbacks may run)

    std::vector<SequenceData> sequences;
    std::vector<std::uint32_t> freeSequences;
    std::vector<std::unique_ptr<detail::PathData>> paths;
    std::vector<detail::PathData*> freePaths;

    std::array<std::vector<detail::RunningTween>, detail::kLaneCount> lanes;
    std::array<std::vector<std::uint32_t>, detail::kLaneCount> freeRunning;

    int capacityTweens = 200;
    int capacitySequences = 50;
    bool warnedTweens = false;
    bool warnedSequences = false;

    TweenSlot& At(std::uint32_t slot) { return blocks[slot / kBlock]->slots[slot % kBlock]; }

    /// Hands a running entry's time back to its slot and frees the entry: done before anything
    /// but the update reads or changes a tween that has one.
    void Settle(TweenSlot& t) {
        if (t.lane == detail::kNoLane) return;
        detail::RunningTween& r = lanes[t.lane][t.laneIndex];
        t.elapsed = r.elapsed;
        t.lastClockUs = r.lastClockUs;
        r.generation = 0;
        freeRunning[t.lane].push_back(t.laneIndex);
        t.lane = detail::kNoLane;
    }
    Callbacks& CallbacksOf(std::uint32_t slot) { return blocks[slot / kBlock]->callbacks[slot % kBlock]; }
};

}  // namespace platform
