#pragma once
// Internal storage of the tween service, shared by its source files.
#include <array>
#include <bit>
#include <cmath>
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
    std::uint32_t generation = 0;  // the tween's; 0 while the entry is free
    Vec4 from{0.0f};
    Vec4 to{0.0f};
    double elapsed = 0.0;
    double lapStart = 0.0;  // of the lap it is in, on the tween's clock (its delay included)
    double lapEnd = 0.0;
    double perMicrosecond = 0.0;
    std::int64_t lastClockUs = 0;
    float speed = 1.0f;
    Ease ease = Ease::Default;
    std::uint8_t axes = kAxesAll;
    bool backward = false;  // a yoyo's lap that runs back
    bool unscaled = false;
    // A local Euler tween whose angles differ in one axis only (the usual spin): spinAxis names it
    // (kNoSpin: the general write), from and to hold the parts a and b of its rotation (SpinParts,
    // as x, y, z, w) and spinFrom, spinTo that axis's degrees.
    std::uint8_t spinAxis = 3;
    float spinFrom = 0.0f;
    float spinTo = 0.0f;
};

inline constexpr std::uint8_t kNoSpin = 3;

/// The rotation of Euler angles that vary about one axis only, split so each write needs one sine
/// and cosine of the half angle: Euler(angles) = cos * a + sin * b, where a and b are worked out
/// once from the fixed axes (the order Z, then X, then Y is kept: a = L * R and b = L * e * R for
/// the fixed rotations L before and R after the turning axis e).
struct SpinParts {
    Quat a;
    Quat b;
};
inline SpinParts SplitSpin(Vec3 degrees, std::uint8_t axis) {
    const Quat qx = Euler(Vec3(degrees.x, 0.0f, 0.0f));
    const Quat qy = Euler(Vec3(0.0f, degrees.y, 0.0f));
    const Quat qz = Euler(Vec3(0.0f, 0.0f, degrees.z));
    const Quat one(1.0f, 0.0f, 0.0f, 0.0f);
    const Quat left = axis == 0 ? qy : axis == 1 ? one : qy * qx;
    const Quat right = axis == 0 ? qz : axis == 1 ? qx * qz : one;
    const Quat e(0.0f, axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f);
    return {left * right, left * e * right};
}

/// The turning axis of a local Euler tween from from to to, or kNoSpin when more than one turns.
inline std::uint8_t SpinAxisOf(const Vec4& from, const Vec4& to) {
    const bool x = from.x != to.x, y = from.y != to.y, z = from.z != to.z;
    if (x + y + z != 1) return kNoSpin;
    return x ? 0 : y ? 1 : 2;
}

/// Sine and cosine of x radians, inline and without branches for any turn a tween makes (a
/// quarter-turn reduction in three parts and the usual polynomials on [-pi/4, pi/4], within two
/// units in the last place of the C library's); far outside that it asks the C library.
[[gnu::always_inline]] inline void SinCos(float x, float& s, float& c) {
    if (!(std::abs(x) < 8192.0f)) {
        ::sincosf(x, &s, &c);
        return;
    }
    constexpr float kRound = 12582912.0f;  // 1.5 * 2^23: adding it rounds to a whole number
    const float q = (x * 0.636619772367581343f + kRound) - kRound;
    const auto quarter = static_cast<int>(q);
    // x - q * pi/2, pi/2 split so the first two products are exact.
    const float r = ((x - q * 1.5703125f) - q * 4.837512969970703125e-4f) - q * 7.54978995489188216e-8f;
    const float r2 = r * r;
    const float sr = r + r * r2 * (-1.6666654611e-1f + r2 * (8.3321608736e-3f + r2 * -1.9515295891e-4f));
    const float cr = 1.0f - 0.5f * r2 +
                     r2 * r2 * (4.166664568298827e-2f + r2 * (-1.388731625493765e-3f + r2 * 2.443315711809948e-5f));
    // The quarter picks and signs them with bit masks: a branch here would be mispredicted about
    // every other tween, as each is at its own angle.
    const auto k = static_cast<std::uint32_t>(quarter);
    const std::uint32_t swap = 0u - (k & 1u);
    const auto sb = std::bit_cast<std::uint32_t>(sr), cb = std::bit_cast<std::uint32_t>(cr);
    s = std::bit_cast<float>(((sb & ~swap) | (cb & swap)) ^ ((k & 2u) << 30));
    c = std::bit_cast<float>(((cb & ~swap) | (sb & swap)) ^ (((k + 1u) & 2u) << 30));
}

/// Writes a spin's rotation at an eased fraction (the same angle sums as the general write).
[[gnu::always_inline]] inline void WriteSpin(Node& node, const RunningTween& r, float eased) {
    const float half = (r.spinFrom + (r.spinTo - r.spinFrom) * eased) * (kDegToRad * 0.5f);
    float s = 0.0f, c = 1.0f;
    SinCos(half, s, c);
    node.SetUnitLocalRotation(Quat(c * r.from.w + s * r.to.w, c * r.from.x + s * r.to.x, c * r.from.y + s * r.to.y,
                                   c * r.from.z + s * r.to.z));
}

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
