/*
 * Turns a 64-bit seed into a repeatable stream of numbers. Seed fills the four state words,
 * NextBits steps them, and the float and integer draws take their bits from NextBits, so the order
 * of calls decides the results.
 */
#include "platform/math/random.h"

namespace platform {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    for (auto& s : state_) s = SplitMix(seed);
}

std::uint64_t Random::NextBits() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * Value();
    // Rounding can step just past an end.
    if (min <= max) return v < min ? min : (v > max ? max : v);
    return v < max ? max : (v > min ? min : v);
}

std::uint64_t Random::Below(std::uint64_t bound) {
    // Cuts the range to a multiple of bound so that x % bound favours no value; draws at or above
    // limit are repeated. With bound 6, 2^64 - 1 leaves remainder 3, so limit is 2^64 - 4.
    const std::uint64_t limit = (~std::uint64_t{0}) - (~std::uint64_t{0}) % bound;
    std::uint64_t x = NextBits();
    while (x >= limit) x = NextBits();
    return x % bound;
}

int Random::RangeInclusive(int min, int max) {
    if (min > max) std::swap(min, max);
    // Widened to 64 bits before subtracting, since INT_MIN to INT_MAX spans 2^32 values.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1u;
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(Below(span)));
}

int Random::RangeExclusive(int min, int max) {
    // An empty range returns without a draw, so the sequence does not advance.
    if (max <= min) return min;
    return RangeInclusive(min, max - 1);
}

}  // namespace platform
