#pragma once
// Counts Bullet's allocations too: Bullet allocates through btAlignedAlloc, which bypasses
// operator new. Include from a benchmark that links Bullet; the hook installs itself at start-up.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "support/alloc_counter.h"

namespace bench {
namespace detail {
inline std::atomic<std::uint64_t> bulletAllocations{0};
inline void* CountingBulletAlloc(std::size_t size) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
inline void CountingBulletFree(void* p) { std::free(p); }
inline const bool bulletHooked = (btAlignedAllocSetCustom(&CountingBulletAlloc, &CountingBulletFree), true);
}  // namespace detail

/// Allocations so far through operator new and through Bullet.
inline std::uint64_t AllocationsWithBullet() {
    return AllocationCount() + detail::bulletAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench
