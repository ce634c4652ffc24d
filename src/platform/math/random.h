#pragma once
// A seedable random source that gives the same sequence on every compiler and library.
#include <cstdint>
#include <span>
#include <utility>

namespace platform {

/// xoshiro256** seeded through splitmix64. Not for security.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { Seed(seed); }

    /// Restarts the sequence from seed.
    void Seed(std::uint64_t seed);
    /// 64 random bits.
    std::uint64_t NextBits();
    /// A float in [0, 1], both ends included.
    float Value();
    /// A float in [min, max], both ends included (arguments in either order).
    float Range(float min, float max);
    /// An integer in [min, max], both ends included (arguments in either order).
    int RangeInclusive(int min, int max);
    /// An integer in [min, max) (min when max <= min).
    int RangeExclusive(int min, int max);
    /// Shuffles items in place (Fisher-Yates).
    template <class T>
    void Shuffle(std::span<T> items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(Below(i));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }
    template <class Container>
    void Shuffle(Container& items) {
        Shuffle(std::span(items.data(), items.size()));
    }

private:
    /// Uniform in [0, bound) without modulo bias; bound > 0.
    std::uint64_t Below(std::uint64_t bound);
    std::uint64_t state_[4] = {};
};

}  // namespace platform
