#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/scene/log.h"
#include "platform/tween/tween_impl.h"

namespace platform {

namespace {
// Process-wide, so a handle from an earlier world never matches a later tween.
std::uint32_t nextGeneration = 1;
// The services alive now: a handle only talks to a service on this list.
std::vector<TweenService*> liveServices;

bool TargetAlive(const TweenSlot& t) {
    const detail::TweenTargetDef& target = t.record.target;
    if (target.pointer == nullptr || !target.tracked) return true;
    return detail::SlotTable::IsAlive(target.handle);
}

// Whether the owner of a callback of the tween is gone (the tween then dies with it). Most tweens
// have no callback: that answer is kept inline.
[[gnu::noinline]] bool CallbackOwnerLost(TweenService::Impl& m, std::uint32_t slot, unsigned mask) {
    const TweenService::Impl::Callbacks& callbacks = m.CallbacksOf(slot);
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        if ((mask & (1u << i)) != 0 && callbacks[i].OwnerLost()) return true;
    }
    return false;
}

inline bool OwnerLost(TweenService::Impl& m, std::uint32_t slot, const TweenSlot& t) {
    if (t.callbackMask == 0) return false;
    if (!t.mixedOwners) return t.callbackOwner.generation != 0 && !detail::SlotTable::IsAlive(t.callbackOwner);
    return CallbackOwnerLost(m, slot, t.callbackMask);
}

// Notes the owner the tween's callbacks share (the usual case: a component's own callbacks), so
// the check each frame reads one handle; callbacks of several owners are checked one by one.
void NoteCallbackOwners(TweenService::Impl& m, std::uint32_t slot, TweenSlot& t) {
    t.callbackOwner = {};
    t.mixedOwners = false;
    const TweenService::Impl::Callbacks& callbacks = m.CallbacksOf(slot);
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        if ((t.callbackMask & (1u << i)) == 0 || callbacks[i].Owner().RawPointer() == nullptr) continue;
        const SlotHandle owner = callbacks[i].Owner().Handle();
        if (owner.generation == 0) {
            t.mixedOwners = true;  // not a live owner's handle: the one-by-one check decides
        } else if (t.callbackOwner.generation == 0) {
            t.callbackOwner = owner;
        } else if (!(t.callbackOwner == owner)) {
            t.mixedOwners = true;
        }
    }
}

// Seconds to whole microseconds (negative and non-finite values become 0).
double ToMicros(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0.0;
    return static_cast<double>(std::llround(seconds * 1e6));
}

std::int64_t ClockOf(const World& world, bool unscaled) {
    return unscaled ? world.Time().unscaledUs : world.Time().gameUs;
}
}  // namespace

// ---- the service ---------------------------------------------------------------------------

TweenService::TweenService(World& world) : world_(&world), impl_(new Impl) {
    liveServices.push_back(this);
    SetCapacity(impl_->capacityTweens, impl_->capacitySequences);
}

TweenService::~TweenService() {
    KillAll();
    std::erase(liveServices, this);
    delete impl_;
}

void TweenService::SetCapacity(int tweens, int sequences) {
    Impl& m = *impl_;
    m.capacityTweens = std::max(tweens, 1);
    m.capacitySequences = std::max(sequences, 0);
    const auto wanted = static_cast<std::uint32_t>(m.capacityTweens + m.capacitySequences);
    while (m.blocks.size() * Impl::kBlock < wanted) m.blocks.push_back(std::make_unique<Impl::Block>());
    m.order.reserve(wanted);
    m.freeSlots.reserve(m.blocks.size() * Impl::kBlock);
    m.pendingFree.reserve(m.blocks.size() * Impl::kBlock);
    m.sequences.reserve(static_cast<std::size_t>(m.capacitySequences));
    m.freeSequences.reserve(static_cast<std::size_t>(m.capacitySequences));
    // Any property may have every tween running at once (untouched room costs address space only).
    for (std::size_t lane = 0; lane < detail::kLaneCount; ++lane) {
        m.lanes[lane].reserve(static_cast<std::size_t>(m.capacityTweens));
        m.freeRunning[lane].reserve(static_cast<std::size_t>(m.capacityTweens));
    }
}

namespace {
std::uint32_t AcquireSlot(TweenService::Impl& m) {
    if (!m.freeSlots.empty()) {
        const std::uint32_t slot = m.freeSlots.back();
        m.freeSlots.pop_back();
        return slot;
    }
    if (m.slotCount == m.blocks.size() * TweenService::Impl::kBlock) {
        m.blocks.push_back(std::make_unique<TweenService::Impl::Block>());
    }
    return m.slotCount++;
}
}  // namespace

TweenHandle TweenService::Create(const detail::TweenTargetDef& target, Vec4 to, const TweenDef& def) {
    Impl& m = *impl_;
    if (liveTweens_ >= m.capacityTweens && !m.warnedTweens) {
        m.warnedTweens = true;
        Log::Warning("Tweens: more than " + std::to_string(m.capacityTweens) +
                     " tweens at once; growing. Raise TweenService::SetCapacity to keep play allocation-free");
    }
    const std::uint32_t slot = AcquireSlot(m);
    TweenSlot& t = m.At(slot);
    Curve keep = std::move(t.curve);  // a move: the keys' storage survives the reset
    t = TweenSlot{};
    t.curve = std::move(keep);
    t.curve.keys.clear();
    if (def.curve) {
        t.curve.keys.assign(def.curve->keys.begin(), def.curve->keys.end());
        t.hasCurve = !t.curve.keys.empty();
    }
    t.generation = nextGeneration++;
    t.record.target = target;
    t.record.to = to;
    t.kind = TweenKind::Value;
    t.ease = def.ease;
    t.loopType = def.loopType;
    t.unscaled = def.unscaled;
    t.paused = def.paused;
    t.delay = ToMicros(def.delay);
    t.duration = ToMicros(def.duration);
    t.perMicrosecond = t.duration > 0.0 ? 1.0 / t.duration : 0.0;
    t.relative = def.relative;
    t.speed = std::isfinite(def.speed) ? std::max(def.speed, 0.0f) : 1.0f;
    t.loops = def.loops == 0 ? 1 : std::max(def.loops, -1);
    if (t.duration <= 0.0 && t.loops < 0) t.loops = 1;  // an endless zero-length loop would never end
    t.lastClockUs = ClockOf(*world_, t.unscaled);
    m.order.push_back({slot, t.generation});
    ++liveTweens_;
    return TweenHandle(this, slot, t.generation);
}

TweenHandle TweenService::CreateDelayedCall(float seconds, Callback<> callback, const TweenDef& def) {
    if (!callback.IsAlive()) return {};
    TweenDef timing = def;
    timing.delay = seconds;
    timing.duration = 0.0f;
    timing.loops = 1;
    const TweenHandle handle = Create(detail::TweenTargetDef{}, Vec4(0.0f), timing);
    TweenSlot& t = impl_->At(handle.slot_);
    t.kind = TweenKind::Call;
    impl_->CallbacksOf(handle.slot_)[TweenHandle::kOnComplete] = std::move(callback);
    t.callbackMask |= 1u << TweenHandle::kOnComplete;
    NoteCallbackOwners(*impl_, handle.slot_, t);
    return handle;
}

SequenceHandle TweenService::CreateSequence(SequenceDef def) {
    Impl& m = *impl_;
    if (liveSequences_ >= m.capacitySequences && !m.warnedSequences) {
        m.warnedSequences = true;
        Log::Warning("Tweens: more than " + std::to_string(m.capacitySequences) +
                     " sequences at once; growing. Raise TweenService::SetCapacity to keep play allocation-free");
    }
    const TweenHandle handle = Create(detail::TweenTargetDef{}, Vec4(0.0f),
                                      TweenDef{.duration = 0.0f,
                                               .ease = Ease::Linear,
                                               .delay = def.delay,
                                               .loops = def.loops,
                                               .loopType = def.loopType,
                                               .unscaled = def.unscaled,
                                               .speed = def.speed,
                                               .paused = def.paused});
    --liveTweens_;
    ++liveSequences_;
    TweenSlot& t = m.At(handle.slot_);
    t.kind = TweenKind::Sequence;
    t.loops = def.loops == 0 ? 1 : std::max(def.loops, -1);
    std::uint32_t index = 0;
    if (!m.freeSequences.empty()) {
        index = m.freeSequences.back();
        m.freeSequences.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m.sequences.size());
        m.sequences.emplace_back();
    }
    SequenceData& data = m.sequences[index];
    data.items.clear();
    data.end = data.lastStart = data.playhead = 0.0;
    data.lap = 0;
    t.sequence = index;
    return SequenceHandle(this, handle.slot_, handle.generation_);
}

detail::TweenRecord* TweenService::Find(std::uint32_t slot, std::uint32_t generation) const {
    if (generation == 0 || slot >= impl_->slotCount) return nullptr;
    TweenSlot& t = impl_->At(slot);
    return t.generation == generation ? &t.record : nullptr;
}

struct TweenService::Runner {
    TweenService::Impl& m;
    const World& world;
    int& liveTweens;
    int& liveSequences;

    explicit Runner(TweenService& s) : m(*s.impl_), world(*s.world_), liveTweens(s.liveTweens_), liveSequences(s.liveSequences_) {}

    // A frame of a tween with a running entry: false when it leaves its lap (or its target or
    // callback owner is gone), untouched then, for the full path to take it from there.
    [[gnu::always_inline]] bool StepRunning(detail::RunningTween& r, std::uint8_t lane) const {
        if (!detail::SlotTable::IsAlive(r.target) || (r.owner.generation != 0 && !detail::SlotTable::IsAlive(r.owner))) {
            return false;
        }
        const std::int64_t clock = ClockOf(world, r.unscaled);
        const double e = r.elapsed + static_cast<double>(clock - r.lastClockUs) * static_cast<double>(r.speed);
        if (e < r.lapStart || e >= r.lapEnd) return false;
        r.lastClockUs = clock;
        r.elapsed = e;
        const double fraction = (e - r.lapStart) * r.perMicrosecond;
        const float eased = EvaluateEase(r.ease, static_cast<float>(r.backward ? 1.0 - fraction : fraction));
        if (r.spinAxis != detail::kNoSpin) {
            detail::WriteSpin(*r.node, r, eased);
        } else {
            detail::WriteNode(*r.node, detail::PropertyOfLane(lane), r.axes, r.from, r.to, eased);
        }
        return true;
    }

    // Gives a tween that the full path has just advanced a running entry when the next frames may
    // take the lean path: a started tween of a common node property, outside a sequence, not
    // paused, without a curve, an update callback or callbacks of several owners, laps left.
    void Enter(TweenSlot& t, Impl::Ordered& o) {
        constexpr std::uint8_t kUpdateBit = 1u << TweenHandle::kOnUpdate;
        if (t.kind != TweenKind::Value || t.record.target.direct == detail::NodeProperty::None || !t.record.target.tracked ||
            t.inSequence || !t.started || t.paused || t.complete || t.hasCurve || (t.callbackMask & kUpdateBit) != 0 ||
            t.mixedOwners || t.duration <= 0.0 || (t.loops >= 0 && t.completedLaps >= t.loops) || t.lane != detail::kNoLane) {
            return;
        }
        const std::uint8_t lane = detail::LaneOf(t.record.target.direct);
        std::vector<detail::RunningTween>& entries = m.lanes[lane];
        std::uint32_t index = 0;
        if (!m.freeRunning[lane].empty()) {
            index = m.freeRunning[lane].back();
            m.freeRunning[lane].pop_back();
        } else {
            index = static_cast<std::uint32_t>(entries.size());
            entries.emplace_back();
        }
        detail::RunningTween& r = entries[index];
        r.node = static_cast<Node*>(t.record.target.pointer);
        r.target = t.record.target.handle;
        r.owner = t.callbackMask != 0 ? t.callbackOwner : SlotHandle{};
        r.generation = t.generation;
        r.from = t.record.from;
        r.to = t.record.to;
        r.elapsed = t.elapsed;
        r.lapStart = t.delay + static_cast<double>(t.completedLaps) * t.duration;
        r.lapEnd = r.lapStart + t.duration;
        r.perMicrosecond = t.perMicrosecond;
        r.lastClockUs = t.lastClockUs;
        r.speed = t.speed;
        r.ease = t.ease;
        r.axes = t.record.target.axes;
        r.backward = t.loopType == LoopType::Yoyo && t.completedLaps % 2 == 1;
        r.unscaled = t.unscaled;
        r.spinAxis = detail::kNoSpin;
        if (t.record.target.direct == detail::NodeProperty::LocalEuler) {
            r.spinAxis = detail::SpinAxisOf(r.from, r.to);
            if (r.spinAxis != detail::kNoSpin) {
                r.spinFrom = r.from[r.spinAxis];
                r.spinTo = r.to[r.spinAxis];
                const detail::SpinParts parts = detail::SplitSpin(Vec3(r.from), r.spinAxis);
                r.from = Vec4(parts.a.x, parts.a.y, parts.a.z, parts.a.w);
                r.to = Vec4(parts.b.x, parts.b.y, parts.b.z, parts.b.w);
            }
        }
        t.lane = lane;
        t.laneIndex = index;
        o.lane = lane;
        o.index = index;
    }

    TweenSlot* Get(std::uint32_t slot, std::uint32_t generation) {
        if (generation == 0 || slot >= m.slotCount) return nullptr;
        TweenSlot& t = m.At(slot);
        return t.generation == generation ? &t : nullptr;
    }

    void Kill(std::uint32_t slot) {
        TweenSlot& t = m.At(slot);
        if (!t.IsAlive()) return;
        m.Settle(t);
        t.generation = 0;
        m.orderHasDead = true;
        if (t.kind == TweenKind::Sequence) {
            --liveSequences;
            SequenceData& data = m.sequences[t.sequence];
            for (SequenceItem& item : data.items) {
                if (!item.isCallback && Get(item.slot, item.generation)) Kill(item.slot);
                item.callback.Reset();
            }
            data.items.clear();
            m.freeSequences.push_back(t.sequence);
        } else {
            --liveTweens;
        }
        if (t.record.path) {
            m.freePaths.push_back(t.record.path);
            t.record.path = nullptr;
        }
        if (t.callbackMask != 0) {
            for (Callback<>& c : m.CallbacksOf(slot)) c.Reset();
            t.callbackMask = 0;
        }
        (m.busy > 0 ? m.pendingFree : m.freeSlots).push_back(slot);
    }

    // Calls one callback of a tween; false when the tween died during it.
    bool Fire(std::uint32_t slot, std::uint32_t generation, int which) {
        TweenSlot& t = m.At(slot);
        if ((t.callbackMask & (1u << which)) == 0) return true;  // the common case: nothing set
        const Callback<>& stored = m.CallbacksOf(slot)[static_cast<std::size_t>(which)];
        if (stored) {
            // A copy: the callback may kill this tween, which clears its callbacks while this one runs.
            const Callback<> callback = stored;
            callback.Invoke();
        }
        return t.generation == generation;
    }

    void Write(TweenSlot& t, float fraction) {
        // A callback earlier in this update may have destroyed the target.
        if (!t.record.target.write || !TargetAlive(t)) return;
        const float eased = t.hasCurve ? t.curve.Evaluate(fraction) : EvaluateEase(t.ease, fraction);
        t.record.target.write(t.record, eased);
    }

    // The common case of a frame, kept lean: a started tween of a common node property, without a
    // curve or an update callback, that stays inside the lap it is in. Nothing is owed a callback
    // then, so it only writes; the caller has just checked that its target is alive. False: take
    // the full path.
    [[gnu::always_inline]] static bool GotoWithinLap(TweenSlot& t, double e) {
        constexpr std::uint8_t kUpdateBit = 1u << TweenHandle::kOnUpdate;
        if (t.record.target.direct == detail::NodeProperty::None || !t.started || t.hasCurve ||
            (t.callbackMask & kUpdateBit) != 0 || e < t.delay || t.duration <= 0.0) {
            return false;
        }
        // Whole laps compare exactly (the times are whole microseconds), without a division.
        const double p = e - t.delay;
        const double lapStart = static_cast<double>(t.completedLaps) * t.duration;
        if (p < lapStart || p >= lapStart + t.duration) return false;  // a lap ends (or it completes)
        if (t.loops >= 0 && t.completedLaps >= t.loops) return false;
        double fraction = (p - lapStart) * t.perMicrosecond;
        if (t.loopType == LoopType::Yoyo && t.completedLaps % 2 == 1) fraction = 1.0 - fraction;
        t.elapsed = e;
        t.complete = false;
        detail::WriteNodeProperty(t.record, EvaluateEase(t.ease, static_cast<float>(fraction)));
        return true;
    }

    // The same for a started sequence without an update callback: inside its lap it only moves
    // its playhead (no lap ends, so nothing else is owed). False: take the full path.
    bool SequenceWithinLap(std::uint32_t slot, TweenSlot& t, double e) {
        constexpr std::uint8_t kUpdateBit = 1u << TweenHandle::kOnUpdate;
        if (!t.started || (t.callbackMask & kUpdateBit) != 0 || e < t.delay || t.duration <= 0.0) return false;
        const double p = e - t.delay;
        const double lapStart = static_cast<double>(t.completedLaps) * t.duration;
        if (p < lapStart || p >= lapStart + t.duration) return false;
        if (t.loops >= 0 && t.completedLaps >= t.loops) return false;
        const bool backward = t.loopType == LoopType::Yoyo && t.completedLaps % 2 == 1;
        t.elapsed = e;
        t.complete = false;
        DriveSequence(slot, t.completedLaps, backward ? t.duration - (p - lapStart) : p - lapStart);
        return true;
    }

    // Puts a tween at e seconds since its creation (delay included), writing and calling back.
    void Goto(std::uint32_t slot, double e) {
        if (!GotoWithinLap(m.At(slot), e)) GotoAnywhere(slot, e);
    }

    void GotoAnywhere(std::uint32_t slot, double e) {
        TweenSlot& t = m.At(slot);
        const std::uint32_t generation = t.generation;
        t.elapsed = e;
        if (e < t.delay) {
            if (t.started && t.kind != TweenKind::Call) {  // rewound by a sequence: show the start
                if (t.kind == TweenKind::Sequence) {
                    DriveSequence(slot, 0, 0.0);
                } else {
                    Write(t, 0.0f);
                }
            }
            t.completedLaps = 0;
            t.complete = false;
            return;
        }
        if (!t.started) {
            t.started = true;
            if (t.record.target.read) {
                t.record.target.read(t.record);
                if (t.relative) t.record.to += t.record.from;
            }
            if (!Fire(slot, generation, TweenHandle::kOnStart)) return;
        }
        const double p = e - t.delay;
        const double duration = t.duration;
        int lap = 0;
        double fraction = 1.0;
        bool done = false;
        if (duration <= 0.0) {
            done = true;
            lap = std::max(t.loops, 1) - 1;
        } else {
            const double laps = p / duration;
            if (t.loops >= 0 && laps >= static_cast<double>(t.loops)) {
                done = true;
                lap = t.loops - 1;
            } else {
                const double whole = laps < 4.0e9 ? static_cast<double>(static_cast<std::uint32_t>(laps)) : std::floor(laps);
                lap = whole > static_cast<double>(std::numeric_limits<int>::max() - 1)
                          ? std::numeric_limits<int>::max() - 1
                          : static_cast<int>(whole);
                fraction = laps - whole;
            }
        }
        if (t.loopType == LoopType::Yoyo && lap % 2 == 1) fraction = 1.0 - fraction;
        if (t.kind == TweenKind::Sequence) {
            DriveSequence(slot, lap, fraction * duration);
        } else if (t.kind == TweenKind::Value) {
            Write(t, static_cast<float>(fraction));
        }
        if (t.generation != generation) return;
        if (t.kind != TweenKind::Call && !Fire(slot, generation, TweenHandle::kOnUpdate)) return;
        const int laps = done ? std::max(t.loops, 1) : lap;
        while (t.completedLaps < laps) {
            ++t.completedLaps;
            if (t.kind != TweenKind::Call && !Fire(slot, generation, TweenHandle::kOnLoop)) return;
        }
        t.completedLaps = laps;
        if (done && !t.complete) {
            t.complete = true;
            if (!Fire(slot, generation, TweenHandle::kOnComplete)) return;
        } else if (!done) {
            t.complete = false;
        }
    }

    // Moves a sequence's playhead to s within lap, running the children and callbacks passed.
    void DriveSequence(std::uint32_t slot, int lap, double s) {
        TweenSlot& t = m.At(slot);
        const std::uint32_t generation = t.generation;
        const std::uint32_t index = t.sequence;
        const bool yoyo = t.loopType == LoopType::Yoyo;
        const double end = m.sequences[index].end;
        if (lap < m.sequences[index].lap) {  // sent back to an earlier lap (Goto, Restart)
            if (!Move(slot, generation, m.sequences[index].playhead, 0.0)) return;
            m.sequences[index].playhead = 0.0;
            m.sequences[index].lap = lap;
            for (SequenceItem& item : m.sequences[index].items) item.fired = false;
        } else if (lap != m.sequences[index].lap) {
            const bool wasBackward = yoyo && m.sequences[index].lap % 2 == 1;
            const double lapEnd = wasBackward ? 0.0 : end;
            if (!Move(slot, generation, m.sequences[index].playhead, lapEnd)) return;
            m.sequences[index].playhead = lapEnd;
            if (!yoyo) {
                if (!Move(slot, generation, end, 0.0)) return;  // a restart rewinds every child
                m.sequences[index].playhead = 0.0;
            }
            m.sequences[index].lap = lap;
            if (!yoyo || lap % 2 == 0) {
                for (SequenceItem& item : m.sequences[index].items) item.fired = false;
            }
        }
        if (!Move(slot, generation, m.sequences[index].playhead, s)) return;
        m.sequences[index].playhead = s;
    }

    // False when the sequence died on the way.
    bool Move(std::uint32_t slot, std::uint32_t generation, double from, double to) {
        // The slot stays put, and so do the parts: a started sequence takes no more, and a callback
        // that kills it (the only way its parts change) is seen before the next part is read.
        const TweenSlot& sequence = m.At(slot);
        SequenceItem* const items = m.sequences[sequence.sequence].items.data();
        const auto count = m.sequences[sequence.sequence].items.size();
        const bool forward = to >= from;
        for (std::size_t k = 0; k < count; ++k) {
            if (sequence.generation != generation) return false;
            SequenceItem& item = items[forward ? k : count - 1 - k];
            if (item.isCallback) {
                // Going back before a callback (or to the very start) lets it run again when passed.
                if (!forward && (to < item.start || to <= 0.0)) item.fired = false;
                if (forward && !item.fired && to >= item.start) {
                    item.fired = true;
                    const Callback<> callback = item.callback;
                    callback.Invoke();
                }
                continue;
            }
            // Only the parts the playhead crosses are looked at; a part whose target or callback
            // owner is gone dies when it is reached (its handle reads inactive from the start).
            const double a = std::clamp(from - item.start, 0.0, item.span);
            const double b = std::clamp(to - item.start, 0.0, item.span);
            if (a == b) continue;
            TweenSlot* child = Get(item.slot, item.generation);
            if (!child) continue;
            if (!TargetAlive(*child) || OwnerLost(m, item.slot, *child)) {
                Kill(item.slot);
                continue;
            }
            Goto(item.slot, b);
        }
        return sequence.generation == generation;
    }

    // True when the tween stayed inside its lap with nothing owed: the frames after may take the
    // running entry (a tween that lives a frame or two, or ends a lap, never pays for one).
    bool Advance(std::uint32_t slot, TweenSlot& t) {
        if (!TargetAlive(t) || OwnerLost(m, slot, t)) {
            Kill(slot);
            return false;
        }
        const std::int64_t clock = ClockOf(world, t.unscaled);
        const std::int64_t delta = clock - t.lastClockUs;
        t.lastClockUs = clock;
        if (t.paused) return false;
        const double e = t.elapsed + static_cast<double>(delta) * static_cast<double>(t.speed);
        if (t.kind == TweenKind::Sequence) {
            if (SequenceWithinLap(slot, t, e)) return false;
        } else if (GotoWithinLap(t, e)) {
            return true;  // it cannot complete there
        }
        const std::uint32_t generation = t.generation;
        GotoAnywhere(slot, e);
        if (t.generation == generation && t.complete) Kill(slot);
        return false;
    }
};

void TweenService::OnTweenPhase() {
    Impl& m = *impl_;
    ++m.busy;
    Runner run(*this);
    // Tweens made during the pass wait for the next one: their clock has not moved yet anyway.
    const std::size_t count = m.order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Impl::Ordered o = m.order[i];
        if (o.lane != detail::kNoLane) {
            // Its running entry, unless it was settled since (and perhaps reused by another tween).
            detail::RunningTween& r = m.lanes[o.lane][o.index];
            if (r.generation == o.generation) {
                if (run.StepRunning(r, o.lane)) continue;
                m.Settle(m.At(o.slot));
            }
            m.order[i].lane = detail::kNoLane;
        }
        TweenSlot* t = run.Get(o.slot, o.generation);
        if (!t || t->inSequence) continue;
        if (run.Advance(o.slot, *t)) run.Enter(*t, m.order[i]);  // no callback ran: m.order[i] is its own
    }
    --m.busy;
    if (m.orderHasDead) {
        m.orderHasDead = false;
        std::erase_if(m.order, [&](const Impl::Ordered& o) {
            const TweenSlot* t = run.Get(o.slot, o.generation);
            return t == nullptr || t->inSequence;
        });
    }
    m.freeSlots.insert(m.freeSlots.end(), m.pendingFree.begin(), m.pendingFree.end());
    m.pendingFree.clear();
}

int TweenService::KillTweensOf(const Node& node) {
    Runner run(*this);
    int killed = 0;
    for (const Impl::Ordered& o : impl_->order) {
        TweenSlot* t = run.Get(o.slot, o.generation);
        if (t && !t->inSequence && t->record.target.pointer == &node) {
            run.Kill(o.slot);
            ++killed;
        }
    }
    return killed;
}

int TweenService::KillTweensOf(const Component& component) {
    Runner run(*this);
    int killed = 0;
    const SlotHandle handle = component.Handle();
    for (const Impl::Ordered& o : impl_->order) {
        TweenSlot* t = run.Get(o.slot, o.generation);
        // Interfaces of a component share its handle but not its address; a node never has one.
        if (t && !t->inSequence && t->record.target.tracked && t->record.target.pointer &&
            t->record.target.handle == handle && t->record.target.pointer != &component.Object().GetNode()) {
            run.Kill(o.slot);
            ++killed;
        }
    }
    return killed;
}

void TweenService::KillAll() {
    Runner run(*this);
    for (const Impl::Ordered& o : impl_->order) {
        if (run.Get(o.slot, o.generation)) run.Kill(o.slot);
    }
}

void TweenService::OnShutdown() { KillAll(); }

TweenService* Tweens(World& world) { return world.Service<TweenService>(); }

// ---- handles -----------------------------------------------------------------------------

TweenService* TweenHandle::Service() const {
    if (generation_ == 0 || std::find(liveServices.begin(), liveServices.end(), service_) == liveServices.end()) {
        return nullptr;
    }
    if (!service_->Find(slot_, generation_)) return nullptr;
    // A tween whose target or callback owner is gone is dead already; the next update frees it.
    const TweenSlot& t = service_->impl_->At(slot_);
    return TargetAlive(t) && !OwnerLost(*service_->impl_, slot_, t) ? service_ : nullptr;
}

bool TweenHandle::IsActive() const { return Service() != nullptr; }

bool TweenHandle::IsPlaying() const {
    TweenService* s = Service();
    return s && !s->impl_->At(slot_).paused;
}

void TweenHandle::Kill() const {
    if (TweenService* s = Service()) {
        TweenService::Runner run(*s);
        run.Kill(slot_);
    }
}

void TweenHandle::Pause() const {
    if (TweenService* s = Service()) {
        TweenSlot& t = s->impl_->At(slot_);
        s->impl_->Settle(t);
        t.paused = true;
    }
}

void TweenHandle::Play() const {
    if (TweenService* s = Service()) s->impl_->At(slot_).paused = false;
}

void TweenHandle::Goto(float seconds, bool andPlay) const {
    TweenService* s = Service();
    if (!s) return;
    TweenService::Impl& m = *s->impl_;
    TweenSlot& t = m.At(slot_);
    if (t.inSequence) return;  // its sequence owns its time
    m.Settle(t);
    TweenService::Runner run(*s);
    ++m.busy;
    t.lastClockUs = ClockOf(*s->world_, t.unscaled);
    run.Goto(slot_, ToMicros(seconds));
    if (t.generation == generation_) {
        t.paused = !andPlay;
        if (t.complete) run.Kill(slot_);
    }
    --m.busy;
    if (m.busy == 0) {
        m.freeSlots.insert(m.freeSlots.end(), m.pendingFree.begin(), m.pendingFree.end());
        m.pendingFree.clear();
    }
}

void TweenHandle::Restart() const { Goto(0.0f, true); }

float TweenHandle::Speed() const {
    TweenService* s = Service();
    return s ? s->impl_->At(slot_).speed : 1.0f;
}

void TweenHandle::SetSpeed(float speed) const {
    if (TweenService* s = Service()) {
        TweenSlot& t = s->impl_->At(slot_);
        s->impl_->Settle(t);
        t.speed = std::isfinite(speed) ? std::max(speed, 0.0f) : 1.0f;
    }
}

float TweenHandle::Elapsed() const {
    TweenService* s = Service();
    if (!s) return 0.0f;
    TweenSlot& t = s->impl_->At(slot_);
    s->impl_->Settle(t);
    return static_cast<float>(t.elapsed * 1e-6);
}

float TweenHandle::Duration() const {
    TweenService* s = Service();
    return s ? static_cast<float>(s->impl_->At(slot_).duration * 1e-6) : 0.0f;
}

TweenHandle TweenHandle::SetCallback(CallbackKind kind, Callback<> callback) const {
    if (TweenService* s = Service()) {
        TweenSlot& t = s->impl_->At(slot_);
        s->impl_->Settle(t);  // its callbacks decide whether it may keep a running entry
        if (t.kind != TweenKind::Call || kind == kOnComplete) {
            s->impl_->CallbacksOf(slot_)[kind] = std::move(callback);
            t.callbackMask = static_cast<std::uint8_t>(t.callbackMask | (1u << kind));
            NoteCallbackOwners(*s->impl_, slot_, t);
        }
    }
    return *this;
}

// ---- sequences ---------------------------------------------------------------------------

namespace {
// The sequence's slot when the handle names a live sequence that has not started yet.
TweenSlot* OpenSequence(TweenService::Impl& m, const TweenHandle& handle, bool live) {
    if (!live) return nullptr;
    TweenSlot& t = m.At(handle.Slot());
    if (t.kind != TweenKind::Sequence) return nullptr;
    if (t.started) {
        Log::WarningOnce("SequenceHandle::Append", "A sequence cannot change once it has started; add everything first");
        return nullptr;
    }
    return &t;
}

void Place(TweenService::Impl& m, TweenSlot& sequence, std::uint32_t sequenceSlot, const TweenHandle& tween,
           double start, bool live) {
    if (!live || tween.Slot() == sequenceSlot) return;
    TweenSlot& child = m.At(tween.Slot());
    if (child.inSequence || child.started) {
        Log::WarningOnce("SequenceHandle::Insert", "A tween joins a sequence only once, and before it has started");
        return;
    }
    if (child.loops < 0) {
        Log::WarningOnce("SequenceHandle::Loops", "An endless tween inside a sequence runs one loop; loop the sequence instead");
        child.loops = 1;
    }
    child.inSequence = true;
    child.paused = false;
    m.orderHasDead = true;  // its sequence runs it from now on: it leaves the creation-order walk
    SequenceData& data = m.sequences[sequence.sequence];
    SequenceItem item;
    item.slot = tween.Slot();
    item.generation = tween.Generation();
    item.start = std::max(start, 0.0);
    item.span = child.delay + child.duration * std::max(child.loops, 1);
    data.items.push_back(std::move(item));
    data.lastStart = std::max(start, 0.0);
    data.end = std::max(data.end, data.lastStart + data.items.back().span);
    sequence.duration = data.end;
}
}  // namespace

SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
    TweenService* s = Service();
    if (TweenSlot* t = s ? OpenSequence(*s->impl_, *this, true) : nullptr) {
        Place(*s->impl_, *t, slot_, tween, s->impl_->sequences[t->sequence].end, tween.Service() == s);
    }
    return *this;
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
    TweenService* s = Service();
    if (TweenSlot* t = s ? OpenSequence(*s->impl_, *this, true) : nullptr) {
        Place(*s->impl_, *t, slot_, tween, s->impl_->sequences[t->sequence].lastStart, tween.Service() == s);
    }
    return *this;
}

SequenceHandle SequenceHandle::Insert(float seconds, TweenHandle tween) const {
    TweenService* s = Service();
    if (TweenSlot* t = s ? OpenSequence(*s->impl_, *this, true) : nullptr) {
        Place(*s->impl_, *t, slot_, tween, ToMicros(seconds), tween.Service() == s);
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    TweenService* s = Service();
    if (TweenSlot* t = s ? OpenSequence(*s->impl_, *this, true) : nullptr) {
        SequenceData& data = s->impl_->sequences[t->sequence];
        data.end += ToMicros(seconds);
        t->duration = data.end;
    }
    return *this;
}

SequenceHandle SequenceHandle::AddCallback(float seconds, Callback<> callback) const {
    TweenService* s = Service();
    if (TweenSlot* t = s ? OpenSequence(*s->impl_, *this, true) : nullptr) {
        SequenceData& data = s->impl_->sequences[t->sequence];
        SequenceItem item;
        item.isCallback = true;
        item.start = seconds < 0.0f ? data.end : ToMicros(seconds);
        item.callback = std::move(callback);
        data.items.push_back(std::move(item));
        data.end = std::max(data.end, data.items.back().start);
        t->duration = data.end;
    }
    return *this;
}

}  // namespace platform
