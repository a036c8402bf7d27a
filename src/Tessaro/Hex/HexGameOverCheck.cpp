#include "Tessaro/Hex/HexGameOverCheck.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/Rules.h"

namespace Tessaro::Hex {

HexGameOverCheck::HexGameOverCheck(const IGameGrid& g)
    : grid(g), selectableCounter(g), board_(dynamic_cast<const GameBoard*>(&g)) {}

bool HexGameOverCheck::IsGameOver() {
    if (board_) {
        const TileCellIndex& cells = board_->Cells();
        for (int x = 0; x < cells.Width(); ++x)
            for (int y = 0; y < cells.Height(); ++y)
                if (GameTile* tile = cells.At(x, y))
                    if (selectableCounter.Count(tile) >= Rules::MinRequiredTileCount) return false;
        return true;
    }
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (GameTile* tile = GameTileRaycast::AtCell(grid, x, y))
                if (selectableCounter.Count(tile) >= Rules::MinRequiredTileCount) return false;
    return true;
}

} // namespace Tessaro::Hex
