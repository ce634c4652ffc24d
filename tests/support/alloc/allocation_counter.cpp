#include "support/alloc/allocation_counter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace {
thread_local std::uint64_t tAllocations = 0;

void* CountingBulletAlloc(std::size_t size) {
    ++tAllocations;
    return std::malloc(size);
}
void CountingBulletFree(void* p) { std::free(p); }
// Bullet allocates through its own hook, which bypasses operator new; both end in malloc and free,
// so blocks made before the hook was set are freed alike.
const bool gBulletHooked = (btAlignedAllocSetCustom(&CountingBulletAlloc, &CountingBulletFree), true);
}  // namespace

namespace platform::testing {

AllocationCounter::AllocationCounter() : start_(tAllocations) { (void)gBulletHooked; }
AllocationCounter::~AllocationCounter() = default;
std::uint64_t AllocationCounter::Count() const { return tAllocations - start_; }

}  // namespace platform::testing

void* operator new(std::size_t size) {
    ++tAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++tAllocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
