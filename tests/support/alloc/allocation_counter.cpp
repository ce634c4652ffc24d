#include "support/alloc/allocation_counter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {
thread_local std::uint64_t tAllocations = 0;
thread_local int tCounting = 0;  // counters alive on this thread
thread_local bool tInTrace = false;
// DOVREL_TRACE_ALLOCATIONS=1 prints a stack for each allocation a live counter sees (c++filt helps).
const bool gTrace = std::getenv("DOVREL_TRACE_ALLOCATIONS") != nullptr;

void Note() {
    ++tAllocations;
    if (!gTrace || tCounting == 0 || tInTrace) return;
    tInTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    const char end[] = "----\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, end, sizeof end - 1);
    tInTrace = false;
}

void* CountingBulletAlloc(std::size_t size) {
    Note();
    return std::malloc(size);
}
void CountingBulletFree(void* p) { std::free(p); }
// Bullet allocates through its own hook, which bypasses operator new; both end in malloc and free,
// so blocks made before the hook was set are freed alike.
const bool gBulletHooked = (btAlignedAllocSetCustom(&CountingBulletAlloc, &CountingBulletFree), true);
}  // namespace

namespace platform::testing {

AllocationCounter::AllocationCounter() : start_(tAllocations) {
    (void)gBulletHooked;
    ++tCounting;
}
AllocationCounter::~AllocationCounter() { --tCounting; }
std::uint64_t AllocationCounter::Count() const { return tAllocations - start_; }

}  // namespace platform::testing

void* operator new(std::size_t size) {
    Note();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Note();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
