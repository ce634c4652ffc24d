#pragma once
// Counting heap allocations in a test: operator new and Bullet's allocator, on this thread only
// (drivers and audio libraries allocate on threads of their own).
//
//   platform::testing::AllocationCounter counter;
//   world.Step();
//   EXPECT_EQ(counter.Count(), 0u);
//
// Linked only into the test executables that ask for it (dovrel_test(... LIBS test_allocation_counter)):
// it replaces the global operator new.
#include <cstdint>

namespace platform::testing {

/// Counts the allocations this thread makes while it lives. Counters nest.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations since this counter was made.
    std::uint64_t Count() const;

private:
    std::uint64_t start_;
};

}  // namespace platform::testing
