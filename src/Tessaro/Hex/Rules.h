#pragma once

namespace Tessaro::Hex {

class ISelection;

struct Rules {
    static constexpr int MinRequiredTileCount = 2; // the smallest chain that may merge
    static constexpr int TopLevel = 10;            // the highest level a tile can have

    // The coins a chain's merge adds: the sum of 2^level over its tiles.
    static int MergeSum(const ISelection& chain);
    // The level a merge of that sum makes, before the cap at TopLevel.
    static int MergedLevel(int sum);
};

} // namespace Tessaro::Hex
