/*
 * Runs coroutines in steps, each tracked by a slot in entries_. Start stores the coroutine in a
 * slot and runs it at once; a co_await inside it writes what it waits for into that slot, found
 * through the service pointer and slot number in its promise. RunPass later visits the slots in
 * start order and resumes those whose wait is over. A nested routine shares its parent's slot,
 * whose leaf names the frame to resume. Any body or predicate may start routines and so move
 * entries_, so code that runs one must index again afterwards, and only a suspended frame may be
 * destroyed.
 */
#include "platform/time/routine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <new>

#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace detail {
namespace {
// Buckets of 64, 128, ... 4096 bytes; larger frames go to the heap directly.
constexpr std::size_t kSmallestBucket = 64;
constexpr std::size_t kBucketCount = 7;

// Link of a free list, written into the unused frame's own memory, so the lists need no storage
// beyond their heads.
struct FreeFrame {
    FreeFrame* next;
};
// Shared by the whole process and changed without a lock, so frames must not be created or
// destroyed on two threads at once.
std::array<FreeFrame*, kBucketCount> freeFrames{};
std::size_t framesInUse = 0;

// Finds the smallest bucket that holds bytes. For 200 bytes the size goes 64, 128, 256, which
// gives bucket 2; 4096 still gives bucket 6, and 4097 runs on to 7.
std::size_t BucketOf(std::size_t bytes) {
    std::size_t bucket = 0;
    std::size_t size = kSmallestBucket;
    while (size < bytes && bucket < kBucketCount) {
        size *= 2;
        ++bucket;
    }
    return bucket;  // kBucketCount: too large for the pool
}
}  // namespace

void* AllocateRoutineFrame(std::size_t bytes) {
    ++framesInUse;
    const std::size_t bucket = BucketOf(bytes);
    if (bucket == kBucketCount) return ::operator new(bytes);
    if (FreeFrame* frame = freeFrames[bucket]) {
        freeFrames[bucket] = frame->next;
        return frame;
    }
    // Allocates the full bucket size rather than bytes, because the block may later be reused for
    // any frame of this bucket.
    return ::operator new(kSmallestBucket << bucket);
}

// bytes must equal the size given at allocation, since it alone decides whether the block goes to
// the heap or to a list. Pooled blocks stay in their list for reuse and are not returned to the
// heap.
void FreeRoutineFrame(void* frame, std::size_t bytes) {
    --framesInUse;
    const std::size_t bucket = BucketOf(bytes);
    if (bucket == kBucketCount) {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = freeFrames[bucket];
    freeFrames[bucket] = free;
}

std::size_t RoutineFramesInUse() { return framesInUse; }

Routine RoutinePromise::get_return_object() noexcept { return Routine(RoutineCoroutine::from_promise(*this)); }

// An exception that leaves a routine's body ends the process; it does not reach the parent routine
// or the code that resumed it.
void RoutinePromise::unhandled_exception() const noexcept { std::terminate(); }

// Runs when a body has ended. A child makes its parent the leaf again and transfers straight into
// it; a root only sets finished, and Resume, still on the call stack, then destroys the frame.
std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineCoroutine self) noexcept {
    RoutinePromise& promise = self.promise();
    if (!promise.service) return std::noop_coroutine();
    RoutineService::Entry& entry = promise.service->entries_[promise.slot];
    if (promise.parent) {
        entry.leaf = promise.parent;
        return promise.parent;
    }
    entry.finished = true;
    return std::noop_coroutine();
}

void RoutineAwaitable::await_suspend(RoutineCoroutine self) const noexcept {
    const RoutinePromise& promise = self.promise();
    if (promise.service) promise.service->Suspend(promise.slot, wait, micros);
}
}  // namespace detail

// Puts the child on its parent's slot, so its waits are recorded there and the passes resume the
// child instead of the parent. Returning the child's handle starts its body, which was held at its
// initial suspension.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(detail::RoutineCoroutine parent) noexcept {
    detail::RoutinePromise& mine = child.promise();
    const detail::RoutinePromise& theirs = parent.promise();
    mine.service = theirs.service;
    mine.slot = theirs.slot;
    mine.parent = parent;
    if (mine.service) mine.service->entries_[mine.slot].leaf = child;
    return child;
}

void WaitUntil::await_suspend(detail::RoutineCoroutine self) const noexcept {
    const detail::RoutinePromise& promise = self.promise();
    if (promise.service) promise.service->SuspendOn(promise.slot, predicate);
}

namespace {
// Rounds to the nearest microsecond: 0.25 s becomes 250000. Zero, negative and NaN waits become 0,
// which still suspends until a routine pass.
std::int64_t ToMicros(float seconds) {
    if (!(seconds > 0.0f)) return 0;  // also catches NaN
    return static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e6));
}
}  // namespace

detail::RoutineAwaitable WaitSeconds(float seconds) { return {detail::RoutineWait::GameTime, ToMicros(seconds)}; }
detail::RoutineAwaitable WaitSecondsUnscaled(float seconds) {
    return {detail::RoutineWait::UnscaledTime, ToMicros(seconds)};
}
detail::RoutineAwaitable WaitFrame() { return {detail::RoutineWait::Frame, 0}; }
detail::RoutineAwaitable WaitEndOfFrame() { return {detail::RoutineWait::EndOfFrame, 0}; }

RoutineService::RoutineService(World& world) : world_(&world) {}

RoutineService::~RoutineService() { OnShutdown(); }

RoutineHandle RoutineService::Start(Component& owner, Routine routine) {
    // From here on the frame belongs to this function, so each path has to destroy it or store it
    // in an entry.
    detail::RoutineCoroutine coroutine = routine.Release();
    if (!coroutine) return {};
    if (!owner.IsAlive() || !owner.Object().ActiveInHierarchy()) {
        Log::WarningOnce("RoutineService::Start",
                         "A routine cannot start on an inactive or destroyed object; activate the object first",
                         &owner.Object());
        coroutine.destroy();
        return {};
    }
    std::uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& entry = entries_[slot];
    entry = Entry{};
    entry.root = coroutine;
    entry.leaf = coroutine;
    entry.owner = owner.GetRef();
    // Remembering the count rather than the active state means that an object switched off and on
    // again between two passes still ends its routine.
    entry.deactivationsSeen = owner.Object().DeactivationCount();
    entry.generation = nextGeneration_++;
    detail::RoutinePromise& promise = coroutine.promise();
    promise.service = this;
    promise.slot = slot;
    order_.push_back({slot, entry.generation});
    // Built before Resume, which may move entries_ or finish the routine. The returned handle can
    // therefore already be one for which IsRunning is false.
    const RoutineHandle handle{slot, entry.generation};
    Resume(slot);
    return handle;
}

void RoutineService::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    StopSlot(handle.slot);
}

void RoutineService::StopAll(const Component& owner) {
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        if (IsAlive(slot) && entries_[slot].owner.RawPointer() == &owner) StopSlot(slot);
    }
}

// The generation test rejects a handle whose slot was reused, and the bounds test must precede
// IsAlive, which indexes entries_. A routine flagged to stop or orphaned counts as stopped
// although its frame still exists.
bool RoutineService::IsRunning(RoutineHandle handle) const {
    return handle.generation != 0 && handle.slot < entries_.size() && IsAlive(handle.slot) &&
           entries_[handle.slot].generation == handle.generation && !entries_[handle.slot].stopRequested &&
           !Orphaned(entries_[handle.slot]);
}

std::size_t RoutineService::Count() const {
    std::size_t count = 0;
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        count += IsAlive(slot) && !entries_[slot].stopRequested && !Orphaned(entries_[slot]) ? 1 : 0;
    }
    return count;
}

// Turns the wait into a deadline on the matching clock: at gameUs 2000000 a wait of 1500000 ends
// in the first routine pass that sees 3500000 or more. The stamp comes from the counter of the
// kind of pass that will resume it, so a stamp of 8 is passed over until pass 9.
void RoutineService::Suspend(std::uint32_t slot, detail::RoutineWait wait, std::int64_t micros) {
    Entry& entry = entries_[slot];
    const Clock& clock = world_->Time();
    entry.wait = wait;
    entry.untilUs = (wait == detail::RoutineWait::UnscaledTime ? clock.unscaledUs : clock.gameUs) + micros;
    entry.stamp = wait == detail::RoutineWait::EndOfFrame ? endOfFramePass_ : routinePass_;
}

void RoutineService::SuspendOn(std::uint32_t slot, const InplaceFunction<bool(), 32>& predicate) {
    Entry& entry = entries_[slot];
    entry.wait = detail::RoutineWait::Predicate;
    entry.predicate = predicate;
    entry.stamp = routinePass_;
}

void RoutineService::Resume(std::uint32_t slot) {
    std::coroutine_handle<> leaf;
    {
        Entry& entry = entries_[slot];
        entry.running = true;
        // Cleared first so that an old wait cannot resume the routine again; the body's next
        // co_await sets a new one.
        entry.wait = detail::RoutineWait::None;
        leaf = entry.leaf;
    }
    leaf.resume();
    // The body may have started routines (entries_ may have grown): index again.
    Entry& entry = entries_[slot];
    entry.running = false;
    // Stops requested while the body ran are carried out here, now that the frame is suspended.
    if (entry.finished || entry.stopRequested || Orphaned(entry)) Kill(slot);
}

void RoutineService::StopSlot(std::uint32_t slot) {
    Entry& entry = entries_[slot];
    if (entry.running) {
        entry.stopRequested = true;  // destroyed when it next suspends
        return;
    }
    Kill(slot);
}

// Clears the entry and frees the slot before destroying the frame, so destructors that run in the
// frame already find the routine gone. Its record in order_ stays behind until RunPass removes it.
void RoutineService::Kill(std::uint32_t slot) {
    detail::RoutineCoroutine root = entries_[slot].root;
    entries_[slot] = Entry{};
    freeSlots_.push_back(slot);
    // Destroying the root frame destroys any child frame it is awaiting.
    root.destroy();
}

void RoutineService::RunPass(bool endOfFrame) {
    const std::uint64_t pass = endOfFrame ? ++endOfFramePass_ : ++routinePass_;
    const Clock& clock = world_->Time();
    // Fixed before the loop: routines started during this pass are appended behind count and first
    // visited in the next one.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!Current(order_[i])) continue;
        const std::uint32_t slot = order_[i].slot;
        Entry& entry = entries_[slot];
        if (entry.running) continue;
        // Orphaned comes first because it also covers a missing owner, which the second test would
        // dereference.
        if (Orphaned(entry) || !entry.owner->Object().ActiveInHierarchy()) {
            Kill(slot);
            continue;
        }
        if (entry.stamp >= pass) continue;  // suspended during this pass: a later one resumes it
        bool ready = false;
        switch (entry.wait) {
            case detail::RoutineWait::None: break;
            case detail::RoutineWait::GameTime: ready = !endOfFrame && clock.gameUs >= entry.untilUs; break;
            case detail::RoutineWait::UnscaledTime: ready = !endOfFrame && clock.unscaledUs >= entry.untilUs; break;
            case detail::RoutineWait::Frame: ready = !endOfFrame; break;
            case detail::RoutineWait::EndOfFrame: ready = endOfFrame; break;
            case detail::RoutineWait::Predicate: {
                // A copy: the predicate may start routines, which can move the entries.
                const InplaceFunction<bool(), 32> predicate = entry.predicate;
                // An empty predicate counts as fulfilled here, so waiting on one lasts until the
                // next routine pass.
                ready = !endOfFrame && (!predicate || predicate());
                break;
            }
        }
        if (ready) Resume(slot);
    }
    // Done after the loop so that indices stay valid during it. If slot 3 was killed at generation
    // 5 and reused at 9, the record for 5 goes and the one for 9 stays, in start order.
    std::erase_if(order_, [this](const Ordered& o) { return !Current(o); });
}

void RoutineService::OnRoutinePhase() { RunPass(false); }
void RoutineService::OnEndOfFramePhase() { RunPass(true); }

void RoutineService::OnComponentDestroyed(Component& component) { StopAll(component); }

void RoutineService::OnShutdown() {
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        // A frame that is executing is left alone, as destroying it would be undefined behaviour.
        if (IsAlive(slot) && !entries_[slot].running) Kill(slot);
    }
    order_.clear();
}

RoutineService* Routines(World& world) { return world.Service<RoutineService>(); }

// The caller's handle is cleared even when the world has no routine service.
void StopRoutine(const Component& owner, RoutineHandle& handle) {
    if (RoutineService* service = Routines(owner.GetWorld())) service->Stop(handle);
    handle = {};
}

void StopAllRoutines(const Component& owner) {
    if (RoutineService* service = Routines(owner.GetWorld())) service->StopAll(owner);
}

}  // namespace platform
