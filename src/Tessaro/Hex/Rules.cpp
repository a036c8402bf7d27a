/*
 * Values a chain in powers of two and turns that total back into a level.
 */
#include "Tessaro/Hex/Rules.h"

#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/Selection.h"
#include "Tessaro/Hex/TileInterfaces.h"

#include <cmath>

namespace Tessaro::Hex {

int Rules::MergeSum(const ISelection& chain) {
    int sum = 0;
    for (int i = 0; i < chain.Count(); ++i)
        if (GameTile* tile = chain.Get(i))
            if (ICanLevelUp* leveled = tile->Leveled()) sum += int(std::pow(2.0, leveled->CurrentLevel()));
    return sum;
}

// The fraction is dropped: three level-2 tiles sum to 12, log2 is about 3.58, so level 3.
int Rules::MergedLevel(int sum) { return sum > 0 ? int(std::log2(double(sum))) : 0; }

} // namespace Tessaro::Hex
