#pragma once
#include <cstdint>

namespace bench {
/// Number of operator new calls made by this process so far.
std::uint64_t AllocationCount();
}  // namespace bench
