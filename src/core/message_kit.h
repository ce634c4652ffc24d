#pragma once
// The integer-keyed message bus: process-wide tables of owner-bound handlers under message ids.
//
//   KestrovaKit::MessageKit<>::AddObserver(kLightsOn, platform::Callback<>(*this, &Lamp::TurnOn));
//   KestrovaKit::MessageKit<>::Post(kLightsOn);
//   KestrovaKit::MessageKit<>::RemoveObserver(kLightsOn, platform::Callback<>(*this, &Lamp::TurnOn));
//
// MessageKit<>, MessageKit<U> and MessageKit<U, V> carry no, one and two values; each has a table
// of its own, so an id registered in one variant is unknown to the others.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/callback.h"

namespace KestrovaKit {

/// Publish and subscribe by message id. Handlers are owner-bound callbacks: one whose owner was
/// destroyed is never called. Two handlers are equal when both were made from the same owner and
/// the same member function; a handler made from a lambda equals no other, so only clearing the
/// table removes it. The tables are emptied whenever a new world is made.
template <class... Values>
class MessageKit {
public:
    using Handler = platform::Callback<Values...>;

    MessageKit() = delete;

    /// Appends handler to the list of messageType (creating the list), unless an equal handler is
    /// already in it. An empty handler, or one whose owner is gone, is not added.
    static void AddObserver(std::int32_t messageType, Handler handler) {
        std::vector<Entry>& list = Table()[messageType];
        // Dead owners' handlers are never called; dropping them here keeps a long run's list short.
        std::erase_if(list, [](const Entry& e) { return e.handler.OwnerLost(); });
        if (!handler.IsAlive()) return;
        for (const Entry& e : list) {
            if (e.handler.SameHandler(handler)) return;
        }
        // Stamped with the post under way (if any), so that post does not call it.
        list.push_back(Entry{std::move(handler), currentPost_});
    }

    /// Removes the first handler equal to handler from the list of messageType; nothing when there
    /// is none. The list stays in the table, also when it becomes empty.
    static void RemoveObserver(std::int32_t messageType, const Handler& handler) {
        std::vector<Entry>* list = Find(messageType);
        if (list == nullptr) return;
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->handler.SameHandler(handler)) {
                list->erase(it);
                return;
            }
        }
    }

    /// Calls the handlers of messageType with values, the most recently added first. Each handler
    /// in the list when the post began is called at most once, unless it is removed before its
    /// turn; one added during the post is first called by the next post. Nothing when the id has
    /// no list.
    static void Post(std::int32_t messageType, Values... values) {
        const std::vector<Entry>* list = Find(messageType);
        if (list == nullptr) return;
        const std::uint64_t post = ++postCount_;
        const std::uint64_t outer = currentPost_;
        currentPost_ = post;
        std::size_t position = list->size();
        while (position > 0) {
            --position;
            // Read the list afresh before each call: a handler may have cleared the id or removed
            // handlers anywhere in it, so the position is clamped to what is left, and the entries
            // that slid down into it are skipped when this post has already called (or added) them.
            std::vector<Entry>* current = Find(messageType);
            if (current == nullptr || current->empty()) break;
            if (position >= current->size()) position = current->size() - 1;
            Entry& entry = (*current)[position];
            if (entry.post == post) continue;
            entry.post = post;
            // A copy: the handler may remove itself, and its list entry with it.
            const Handler handler = entry.handler;
            handler.Invoke(values...);
        }
        currentPost_ = outer;
    }

    /// Removes the list of messageType from the table; nothing when there is none.
    static void ClearMessageTable(std::int32_t messageType) { Table().erase(messageType); }
    /// Removes every list.
    static void ClearMessageTable() { Table().clear(); }

    /// True when the table holds a list (possibly empty) for messageType.
    static bool HasMessageType(std::int32_t messageType) { return Find(messageType) != nullptr; }
    /// Handlers whose owners still live in the list of messageType (0 without a list).
    static int ObserverCount(std::int32_t messageType) {
        const std::vector<Entry>* list = Find(messageType);
        int count = 0;
        if (list != nullptr) {
            for (const Entry& e : *list) count += e.handler.IsAlive() ? 1 : 0;
        }
        return count;
    }

private:
    struct Entry {
        Handler handler;
        std::uint64_t post = 0;  // the last post that called (or added) it
    };
    using Map = std::unordered_map<std::int32_t, std::vector<Entry>>;

    static Map& Table() {
        static const bool hooked = (platform::World::AddCreationHook(&ResetTable), true);
        (void)hooked;
        return observersList;
    }
    static std::vector<Entry>* Find(std::int32_t messageType) {
        Map& table = Table();
        const auto it = table.find(messageType);
        return it != table.end() ? &it->second : nullptr;
    }
    static void ResetTable(platform::World&) { observersList.clear(); }

    static inline Map observersList;
    static inline std::uint64_t postCount_ = 0;
    static inline std::uint64_t currentPost_ = 0;
};

}  // namespace KestrovaKit
