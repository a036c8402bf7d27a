/*
 * Draws from one process-wide 64-bit Mersenne Twister, started from the system's random device
 * until Seed() resets it.
 */
#include "engine/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& source() {
    static std::mt19937_64 rng{std::random_device{}()};
    return rng;
}
} // namespace

void Random::Seed(uint64_t seed) { source().seed(seed); }
uint64_t Random::Next() { return source()(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting: INT_MIN to INT_MAX spans 4294967295, which would overflow an
    // int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw uniform for any span.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next(); while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 bits over [0, 2^24], so that both 0 and 1 can come out.
    uint64_t r = Next() % ((1u << 24) + 1);
    // A float holds whole numbers up to 2^24 exactly, so r = 2^24 gives exactly 1.
    return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vec3 Random::InsideUnitCircle() {
    for (;;) {
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
        // Points in the square's corners are drawn again, so one call uses a varying number of
        // draws.
        if (x * x + y * y <= 1) return {x, y, 0};
    }
}

} // namespace engine
