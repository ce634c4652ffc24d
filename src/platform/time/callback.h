#pragma once
// Owner-bound callbacks and the callback lists the game's notifications are built on.
//
//   platform::CallbackList<GameState> gameStateChanged;
//   gameStateChanged.Subscribe(*this, &Hud::OnGameStateChanged);            // member function
//   gameStateChanged.Subscribe(*this, [this](GameState s) { Apply(s); });   // lambda on `this`
//   gameStateChanged.Remove(platform::Callback<GameState>(*this, &Hud::OnGameStateChanged));
//   gameStateChanged.Invoke(GameState::Playing);
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/time/inplace_function.h"

namespace platform {

/// Buffer size of an owner-bound callback's callable.
inline constexpr std::size_t kCallbackBytes = 48;

/// A callable bound to an owner (a component or scene object). It is never called once the owner
/// is destroyed. One made from an owner and a member function compares equal (SameHandler) to any
/// other made from the same owner and member function.
template <class... Args>
class Callback {
public:
    Callback() = default;

    /// Binds a lambda or other callable to owner; capture only `this` of the owner, Refs and values.
    template <class T, class F>
        requires(std::is_invocable_v<std::decay_t<F>&, Args...> && !std::is_member_function_pointer_v<std::decay_t<F>>)
    Callback(Ref<T> owner, F&& fn) : owner_(ToTracked(owner)), fn_(std::forward<F>(fn)) {}

    /// Binds a member function of the owner's class; this form carries a handler identity.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    Callback(Ref<T> owner, void (C::*method)(Args...)) : owner_(ToTracked(owner)) {
        Bind(owner, method);
    }

    /// The same, with the owner given as the component or scene object itself (usually *this).
    template <class T, class F>
        requires std::is_base_of_v<Tracked, T>
    Callback(T& owner, F&& fn) : Callback(Ref<T>(&owner, owner.Handle()), std::forward<F>(fn)) {}

    /// True when a callable is set and its owner lives.
    bool IsAlive() const { return static_cast<bool>(fn_) && owner_.IsAlive(); }
    explicit operator bool() const { return IsAlive(); }
    /// Calls it when the owner lives; returns false (and calls nothing) otherwise.
    bool Invoke(Args... args) const {
        if (!IsAlive()) return false;
        fn_(static_cast<Args&&>(args)...);
        return true;
    }
    /// True when it was bound to an owner that has since been destroyed.
    bool OwnerLost() const { return owner_.RawPointer() != nullptr && !owner_.IsAlive(); }
    /// The owner's identity (tested for liveness by the callers that drop dead entries).
    const Ref<Tracked>& Owner() const { return owner_; }
    /// True when both were made from the same owner and the same member function.
    bool SameHandler(const Callback& other) const {
        return hasMethod_ && other.hasMethod_ && owner_ == other.owner_ && method_ == other.method_;
    }
    /// Drops the callable and the owner.
    void Reset() { *this = Callback(); }

private:
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

    template <class T>
    static Ref<Tracked> ToTracked(const Ref<T>& owner) {
        // Owners are components or scene objects, both Tracked; the Ref stays valid exactly as long.
        static_assert(std::is_base_of_v<Tracked, T>, "a callback owner is a component or scene object");
        return Ref<Tracked>(owner);
    }

    template <class T, class C>
    void Bind(Ref<T> owner, void (C::*method)(Args...)) {
        using Method = void (C::*)(Args...);
        static_assert(sizeof(Method) <= kMethodBytes, "member function pointer larger than expected");
        std::memcpy(method_.data(), &method, sizeof(Method));
        hasMethod_ = true;
        fn_ = [owner, method](Args... args) {
            if (T* self = owner.Get()) (self->*method)(static_cast<Args&&>(args)...);
        };
    }

    Ref<Tracked> owner_;
    InplaceFunction<void(Args...), kCallbackBytes> fn_;
    std::array<unsigned char, kMethodBytes> method_{};
    bool hasMethod_ = false;
};

/// Id of one subscription in a CallbackList; 0 is never handed out.
struct SubscriptionId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(SubscriptionId, SubscriptionId) = default;
};

/// An ordered list of owner-bound callbacks. Invoke calls them in subscription order over the list
/// as it was when the call began: a callback that joins during it is first called by the next
/// Invoke; one that leaves (or whose owner is destroyed) before its turn is not called. Subscriptions
/// of destroyed owners are dropped. Steady dispatch allocates nothing.
template <class... Args>
class CallbackList {
public:
    /// Adds a callback at the end; returns its id (empty when the callback is empty or its owner dead).
    SubscriptionId Subscribe(Callback<Args...> callback) {
        if (!callback.IsAlive()) return {};
        // A list that is seldom invoked would keep every dead owner's entry: each time it doubles,
        // they are dropped, so it never holds more than about twice its live subscriptions.
        if (entries_.size() >= pruneAt_) {
            for (Entry& e : entries_) {
                if (!e.removed && !e.callback.IsAlive()) MarkRemoved(e);
            }
            Compact();
            pruneAt_ = std::max<std::size_t>(kFirstPrune, entries_.size() * 2);
        }
        const SubscriptionId id{nextId_++};
        entries_.push_back(Entry{std::move(callback), id, false});
        return id;
    }
    /// Subscribe(Callback(owner, fn)): fn is a lambda or a member function of the owner's class.
    template <class T, class F>
    SubscriptionId Subscribe(Ref<T> owner, F&& fn) {
        return Subscribe(Callback<Args...>(owner, std::forward<F>(fn)));
    }

    /// Subscribe(Callback(owner, fn)) with the owner itself (usually *this).
    template <class T, class F>
        requires std::is_base_of_v<Tracked, T>
    SubscriptionId Subscribe(T& owner, F&& fn) {
        return Subscribe(Callback<Args...>(owner, std::forward<F>(fn)));
    }

    /// Removes the subscription with this id; false when it is not (or no longer) in the list.
    bool Unsubscribe(SubscriptionId id) {
        for (Entry& e : entries_) {
            if (!e.removed && e.id == id) {
                MarkRemoved(e);
                Compact();
                return true;
            }
        }
        return false;
    }
    /// Removes the first subscription made from the same owner and member function as handler.
    bool Remove(const Callback<Args...>& handler) {
        for (Entry& e : entries_) {
            if (!e.removed && e.callback.SameHandler(handler)) {
                MarkRemoved(e);
                Compact();
                return true;
            }
        }
        return false;
    }
    /// Removes every subscription of owner.
    template <class T>
    int RemoveAll(const Ref<T>& owner) {
        const Ref<Tracked> key(owner);
        int removed = 0;
        for (Entry& e : entries_) {
            if (!e.removed && e.callback.Owner() == key) removed += MarkRemoved(e) ? 1 : 0;
        }
        Compact();
        return removed;
    }
    /// True when a live subscription made from the same owner and member function exists.
    bool Contains(const Callback<Args...>& handler) const {
        for (const Entry& e : entries_) {
            if (!e.removed && e.callback.IsAlive() && e.callback.SameHandler(handler)) return true;
        }
        return false;
    }
    /// Live subscriptions (owners alive).
    int Count() const {
        int count = 0;
        for (const Entry& e : entries_) count += (!e.removed && e.callback.IsAlive()) ? 1 : 0;
        return count;
    }
    bool Empty() const { return Count() == 0; }
    /// Entries held, dead owners' included until they are dropped (for tests).
    std::size_t StoredEntries() const { return entries_.size(); }
    /// Calls fn(const Ref<Tracked>& owner) for every live subscription, in subscription order.
    template <class F>
    void ForEachOwner(F&& fn) const {
        for (const Entry& e : entries_) {
            if (!e.removed && e.callback.IsAlive()) fn(e.callback.Owner());
        }
    }
    /// Removes every subscription.
    void Clear() {
        for (Entry& e : entries_) MarkRemoved(e);
        Compact();
    }

    /// Calls every live subscription in subscription order (see the class comment).
    void Invoke(Args... args) {
        ++depth_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            if (!entries_[i].callback.IsAlive()) {
                MarkRemoved(entries_[i]);
                continue;
            }
            // A copy: the callback may subscribe (growing the list) or unsubscribe itself.
            const Callback<Args...> callback = entries_[i].callback;
            callback.Invoke(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        Callback<Args...> callback;
        SubscriptionId id;
        bool removed;
    };

    // Only marks: entries leave the vector in Compact, never under a loop over it.
    bool MarkRemoved(Entry& e) {
        e.removed = true;
        dirty_ = true;
        return true;
    }
    void Compact() {
        if (depth_ != 0 || !dirty_) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        dirty_ = false;
    }

    static constexpr std::size_t kFirstPrune = 16;
    std::vector<Entry> entries_;
    std::size_t pruneAt_ = kFirstPrune;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
