#pragma once
#include "engine/Math.h"

#include <cstdint>

namespace engine {

// The one random source of the game. Seeded, every draw sequence repeats exactly.
class Random {
public:
    static void Seed(uint64_t seed);
    // Whole number in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    // A uniform point inside the unit circle (z = 0).
    static Vec3 InsideUnitCircle();
    static uint64_t Next();
};

} // namespace engine
