#include "Tessaro/Hex/HexGameOverCheck.h"

#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/Rules.h"

namespace Tessaro::Hex {

bool HexGameOverCheck::IsGameOver() {
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (GameTile* tile = GameTileRaycast::AtCell(grid, x, y))
                if (selectableCounter.Count(tile) >= Rules::MinRequiredTileCount) return false;
    return true;
}

} // namespace Tessaro::Hex
