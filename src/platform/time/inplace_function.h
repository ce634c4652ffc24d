#pragma once
// A callable stored in place, in a fixed-size buffer: never allocates.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

/// Default buffer size of engine callbacks: room for `this`, two Refs and a few values.
inline constexpr std::size_t kInplaceFunctionBytes = 48;

template <class Signature, std::size_t Bytes = kInplaceFunctionBytes>
class InplaceFunction;

/// A copyable callable of signature R(Args...) whose target lives inside the object. A callable
/// larger than Bytes is a compile error (capture less, or capture a Ref and look the rest up).
template <class R, class... Args, std::size_t Bytes>
class InplaceFunction<R(Args...), Bytes> {
public:
    InplaceFunction() = default;

    /// Stores a copy of callable f.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InplaceFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InplaceFunction(F&& f) {  // NOLINT: implicit on purpose, like std::function
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Bytes, "callable too large for InplaceFunction: capture less");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "callable over-aligned for InplaceFunction");
        static_assert(std::is_copy_constructible_v<Stored>, "InplaceFunction callables must be copyable");
        ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
        ops_ = &kOps<Stored>;
    }

    InplaceFunction(const InplaceFunction& other) : ops_(other.ops_) {
        if (ops_) ops_->copy(storage_, other.storage_);
    }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            Reset();
            ops_ = other.ops_;
            if (ops_) ops_->copy(storage_, other.storage_);
        }
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    /// True when a callable is stored.
    explicit operator bool() const { return ops_ != nullptr; }
    /// Calls the stored callable; calling an empty one is an engine error.
    R operator()(Args... args) const {
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }
    /// Drops the stored callable.
    void Reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void* to, const void* from);
        void (*destroy)(void*);
    };
    template <class F>
    static constexpr Ops kOps{
        [](void* self, Args&&... args) -> R { return (*static_cast<F*>(self))(std::forward<Args>(args)...); },
        [](void* to, const void* from) { ::new (to) F(*static_cast<const F*>(from)); },
        [](void* self) { static_cast<F*>(self)->~F(); },
    };

    alignas(std::max_align_t) unsigned char storage_[Bytes];
    const Ops* ops_ = nullptr;
};

}  // namespace platform
