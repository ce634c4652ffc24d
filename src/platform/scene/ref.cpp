#include "platform/scene/ref.h"

#include <cassert>

namespace platform::detail {

SlotHandle SlotTable::Acquire() {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(generations_.size());
        generations_.push_back(0);
    }
    // One counter for every slot: a generation is never handed out twice, so a stale handle can
    // never match a later occupant of its slot. 2^32 creations per process is far beyond a session.
    assert(nextGeneration_ != 0 && "slot generations exhausted");
    const std::uint32_t generation = nextGeneration_++;
    generations_[slot] = generation;
    return {slot, generation};
}

void SlotTable::Release(SlotHandle handle) {
    if (!IsAlive(handle)) return;
    generations_[handle.slot] = 0;
    freeSlots_.push_back(handle.slot);
}

}  // namespace platform::detail
