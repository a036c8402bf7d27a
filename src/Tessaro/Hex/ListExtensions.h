#pragma once
#include "engine/Random.h"

#include <vector>

namespace Tessaro::Hex {

// A uniformly drawn element; the list must not be empty.
template <typename T>
const T& GetRandom(const std::vector<T>& list) {
    return list[size_t(engine::Random::Range(0, int(list.size())))];
}

} // namespace Tessaro::Hex
