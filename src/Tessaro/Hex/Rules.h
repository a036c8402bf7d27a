#pragma once

namespace Tessaro::Hex {

struct Rules {
    static constexpr int MinRequiredTileCount = 2; // the smallest chain that may merge
};

} // namespace Tessaro::Hex
