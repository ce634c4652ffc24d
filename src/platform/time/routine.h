#pragma once
// Timed routines: C++20 coroutines started by a component and resumed by the world's frame loop.
//
//   platform::Routine Character::RandomPoses() {
//       while (true) {
//           co_await platform::WaitSeconds(18.0f);
//           FirePose();                       // `this` is always valid after a co_await
//       }
//   }
//   poseRoutine = platform::StartRoutine(*this, &Character::RandomPoses);
//   platform::StopRoutine(*this, poseRoutine);
//
// Routines are member functions taking their parameters by value. Write co_await as a whole
// statement or as the whole initialiser of a local. Re-test every Ref to anything else after each
// co_await. A local of a routine never runs game code from its destructor: a stopped routine is
// destroyed at its suspension point without being resumed.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/world.h"
#include "platform/time/inplace_function.h"

namespace platform {

class SceneObject;
class RoutineService;
class Routine;

/// Generation-checked id of a running routine; never owns it. Stopping a finished one is a no-op.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  ///< 0: no routine
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
/// Size-bucketed pool of coroutine frames: steady play allocates nothing.
void* AllocateRoutineFrame(std::size_t bytes);
void FreeRoutineFrame(void* frame, std::size_t bytes);
/// Frames currently handed out (for tests and benchmarks).
std::size_t RoutineFramesInUse();

/// What a suspended routine waits for.
enum class RoutineWait : std::uint8_t { None, GameTime, UnscaledTime, Frame, EndOfFrame, Predicate };

struct RoutinePromise;
using RoutineCoroutine = std::coroutine_handle<RoutinePromise>;

/// The promise of a Routine. The scheduler fills service, slot and parent before the body runs.
struct RoutinePromise {
    RoutineService* service = nullptr;
    std::uint32_t slot = 0;
    RoutineCoroutine parent{};

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(RoutineCoroutine self) noexcept;
        void await_resume() const noexcept {}
    };

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    [[noreturn]] void unhandled_exception() const noexcept;

    static void* operator new(std::size_t bytes) { return AllocateRoutineFrame(bytes); }
    static void operator delete(void* frame, std::size_t bytes) { FreeRoutineFrame(frame, bytes); }
};
}  // namespace detail

/// The return type of a routine. Pass it to StartRoutine, or co_await it inside another routine to
/// run it as a child owned by the same component (stopping the parent stops the child).
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineCoroutine coroutine) : coroutine_(coroutine) {}
    Routine(Routine&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            coroutine_ = std::exchange(other.coroutine_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    /// Hands the coroutine over (the scheduler takes it).
    detail::RoutineCoroutine Release() { return std::exchange(coroutine_, {}); }

    struct ChildAwaiter {
        detail::RoutineCoroutine child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(detail::RoutineCoroutine parent) noexcept;
        void await_resume() const noexcept {}
    };
    /// Runs this routine as a child of the awaiting one; resumes the parent when it finishes.
    ChildAwaiter operator co_await() & noexcept { return {coroutine_}; }
    ChildAwaiter operator co_await() && noexcept { return {coroutine_}; }

private:
    void Destroy() {
        if (coroutine_) coroutine_.destroy();
        coroutine_ = {};
    }
    detail::RoutineCoroutine coroutine_{};
};

namespace detail {
/// Shared shape of the awaitables: suspend, register the wait with the scheduler.
struct RoutineAwaitable {
    RoutineWait wait = RoutineWait::None;
    std::int64_t micros = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCoroutine self) const noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time (resumed in the routine phase of a later frame).
detail::RoutineAwaitable WaitSeconds(float seconds);
/// Waits this many real seconds, unaffected by the time scale.
detail::RoutineAwaitable WaitSecondsUnscaled(float seconds);
/// Waits for the routine phase of the next frame.
detail::RoutineAwaitable WaitFrame();
/// Waits until the end of the current frame, after rendering.
detail::RoutineAwaitable WaitEndOfFrame();

/// Waits until a predicate holds; it is tested in each routine phase and only while the routine's
/// component lives, so it may capture `this`, Refs and values.
struct WaitUntil {
    InplaceFunction<bool(), 32> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(detail::RoutineCoroutine self) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until an asynchronous operation (scene load or unload, web request ...) reports Done();
/// an operation that is gone counts as done.
template <class Operation>
WaitUntil WaitUntilDone(Ref<Operation> operation) {
    return WaitUntil{[operation] { return !operation.IsAlive() || operation->Done(); }};
}

/// Runs the routines of one world: phase (5) resumes the timed waits, phase (11) the end-of-frame
/// waits, each in start order. Routines stop when stopped by handle, when their component's object
/// is deactivated, or when their component is destroyed.
class RoutineService final : public WorldService {
public:
    explicit RoutineService(World& world);
    ~RoutineService() override;

    /// Takes over routine (made by calling a member function of owner) and runs it at once up to
    /// its first suspension. Refused with a warning (empty handle) when owner's object is not active.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Stops a routine; a routine that stops itself runs on to its next suspension.
    void Stop(RoutineHandle handle);
    /// Stops every routine of owner.
    void StopAll(const Component& owner);
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning(RoutineHandle handle) const;
    /// Routines currently alive.
    std::size_t Count() const;

    void OnRoutinePhase() override;
    void OnEndOfFramePhase() override;
    void OnComponentDestroyed(Component& component) override;
    void OnShutdown() override;

private:
    friend struct detail::RoutinePromise;
    friend struct detail::RoutineAwaitable;
    friend struct WaitUntil;
    friend class Routine;

    struct Entry {
        detail::RoutineCoroutine root{};
        detail::RoutineCoroutine leaf{};  // the innermost running child, or root
        Ref<Component> owner;
        std::uint32_t generation = 0;
        std::uint32_t deactivationsSeen = 0;  // its object's DeactivationCount() when it started
        detail::RoutineWait wait = detail::RoutineWait::None;
        std::int64_t untilUs = 0;
        std::uint64_t stamp = 0;  // pass counter when it suspended
        InplaceFunction<bool(), 32> predicate;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };

    void Suspend(std::uint32_t slot, detail::RoutineWait wait, std::int64_t micros);
    void SuspendOn(std::uint32_t slot, const InplaceFunction<bool(), 32>& predicate);
    void Resume(std::uint32_t slot);
    void Kill(std::uint32_t slot);
    void StopSlot(std::uint32_t slot);
    void RunPass(bool endOfFrame);
    bool IsAlive(std::uint32_t slot) const { return entries_[slot].root != nullptr; }
    // Its component is gone or its object was deactivated since it started: it is stopped, and
    // destroyed at the next pass (or at its next suspension when it is running).
    static bool Orphaned(const Entry& entry) {
        const Component* owner = entry.owner.Get();
        return owner == nullptr || owner->Object().DeactivationCount() != entry.deactivationsSeen;
    }
    struct Ordered {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    bool Current(const Ordered& o) const { return IsAlive(o.slot) && entries_[o.slot].generation == o.generation; }

    World* world_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Ordered> order_;  // live routines in start order
    std::uint64_t routinePass_ = 0;
    std::uint64_t endOfFramePass_ = 0;
    static inline std::uint32_t nextGeneration_ = 1;  // process-wide: stale handles never match
};

/// The routine service of world (added by InstallEngineServices), or nullptr.
RoutineService* Routines(World& world);

/// Starts (owner.*method)(args...) as a routine of owner; see RoutineService::Start.
template <class C, class B, class... Params, class... Args>
    requires std::is_base_of_v<B, C>
RoutineHandle StartRoutine(C& owner, Routine (B::*method)(Params...), Args&&... args) {
    RoutineService* service = Routines(owner.GetWorld());
    if (!service) return {};
    return service->Start(owner, (owner.*method)(std::forward<Args>(args)...));
}
/// Stops the routine and clears the handle; no-op on an empty or finished one.
void StopRoutine(const Component& owner, RoutineHandle& handle);
/// Stops every routine of owner.
void StopAllRoutines(const Component& owner);

}  // namespace platform
