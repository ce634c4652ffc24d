#pragma once
// Generation-checked, non-owning references to scene objects, nodes and components.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

/// Identity of a tracked engine thing: a slot in the process-wide slot table and the generation
/// the slot had when the thing was created. Generation 0 is never handed out.
struct SlotHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    friend bool operator==(SlotHandle, SlotHandle) = default;
};

namespace detail {
/// The one slot table of the process. Generations come from a single counter and are never reused,
/// so a handle kept from an earlier world (or test) never matches a later occupant of its slot.
class SlotTable {
public:
    /// Takes a free slot and stamps it with a fresh generation.
    static SlotHandle Acquire();
    /// Invalidates the handle's slot and returns it to the free list. Safe on an already released
    /// handle.
    static void Release(SlotHandle handle);
    /// True while the slot still carries the handle's generation.
    static bool IsAlive(SlotHandle handle) {
        return handle.generation != 0 && handle.slot < generations_.size() &&
               generations_[handle.slot] == handle.generation;
    }

private:
    static inline std::vector<std::uint32_t> generations_{0};
    static inline std::vector<std::uint32_t> freeSlots_{};
    static inline std::uint32_t nextGeneration_ = 1;
};
}  // namespace detail

/// A typed, non-owning reference: tests false once its target is destroyed. 16 bytes, trivially
/// copyable; dereferencing is an index and a generation compare, never a cast or a hash lookup.
template <class T>
class Ref {
public:
    Ref() = default;
    /// Builds a reference from a pointer and the handle of the tracked thing it points into.
    Ref(T* pointer, SlotHandle handle)
        : pointer_(pointer), handle_(pointer ? handle : SlotHandle{}) {}
    /// Implicit upcast: Ref<Derived> converts to Ref<Base>.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : pointer_(other.Get()), handle_(other.Get() ? other.Handle() : SlotHandle{}) {}

    /// True while the target lives.
    bool IsAlive() const { return pointer_ != nullptr && detail::SlotTable::IsAlive(handle_); }
    explicit operator bool() const { return IsAlive(); }
    /// The target, or nullptr once it is destroyed. Never keep the pointer past the current call.
    T* Get() const { return IsAlive() ? pointer_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// The handle this reference checks against.
    SlotHandle Handle() const { return handle_; }
    /// Forgets the target.
    void Reset() { *this = Ref(); }

    /// Two references are equal when they name the same live-or-dead thing through the same
    /// pointer.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(pointer_) == static_cast<const void*>(other.RawPointer()) &&
               handle_ == other.Handle();
    }
    /// The stored pointer without the liveness test: for identity comparisons only, never
    /// dereference.
    T* RawPointer() const { return pointer_; }

private:
    T* pointer_ = nullptr;
    SlotHandle handle_{};
};

/// Base of everything a Ref can point at: owns one slot for its lifetime.
class Tracked {
public:
    Tracked() : handle_(detail::SlotTable::Acquire()) {}
    virtual ~Tracked() { detail::SlotTable::Release(handle_); }
    Tracked& operator=(const Tracked&) = delete;

    /// This thing's identity in the slot table.
    SlotHandle Handle() const { return handle_; }
    /// False once Destroy has been called on it (even before its memory is freed).
    bool IsAlive() const { return detail::SlotTable::IsAlive(handle_); }

protected:
    /// A copy is a new thing: it takes a fresh slot and shares no identity with the original.
    Tracked(const Tracked&) : handle_(detail::SlotTable::Acquire()) {}
    /// Bumps the generation at once: every Ref to this thing tests false from now on.
    void InvalidateRefs() { detail::SlotTable::Release(handle_); }

private:
    SlotHandle handle_;
};

/// A Ref to a tracked thing (or to a base or interface of it).
template <class T, class Owner>
Ref<T> RefTo(T* pointer, const Owner& owner) {
    return Ref<T>(pointer, owner.Handle());
}

}  // namespace platform
