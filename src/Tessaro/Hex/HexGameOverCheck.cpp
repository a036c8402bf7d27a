#include "Tessaro/Hex/HexGameOverCheck.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameGrid.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/Rules.h"
#include "Tessaro/Hex/TileCellIndex.h"
#include "Tessaro/Hex/TileInterfaces.h"

namespace Tessaro::Hex {

HexGameOverCheck::HexGameOverCheck(const IGameGrid& g)
    : grid(g), selectableCounter(g), board_(dynamic_cast<const GameBoard*>(&g)) {}

// The test asks only whether some group reaches two tiles, and a chain's first step takes only
// a neighbour of the same level: so a tile with an equal neighbour settles it, and no group
// needs counting whole.
static_assert(Rules::MinRequiredTileCount == 2, "a longer least chain needs the groups counted whole");

bool HexGameOverCheck::hasEqualNeighbour(GameTile* tile, const TileCellIndex& cells) const {
    if (tile->IsDestroyed()) return false;
    ICanLevelUp* level = tile->Leveled();
    if (!level) return false;
    int x = 0, y = 0;
    board_->CellNear(tile->transform().position(), x, y);
    for (engine::Vec2 d : SelectableCounter::directions) {
        int nx = 0, ny = 0;
        if (!GameGrid::NeighbourCell(x, y, d, nx, ny)) continue;
        GameTile* hit = cells.At(nx, ny);
        if (!hit || hit == tile) continue;
        if (ICanLevelUp* other = hit->Leveled(); other && other->CurrentLevel() == level->CurrentLevel()) return true;
    }
    return false;
}

bool HexGameOverCheck::IsGameOver() {
    if (board_) {
        const TileCellIndex& cells = board_->Cells();
        for (int x = 0; x < cells.Width(); ++x)
            for (int y = 0; y < cells.Height(); ++y)
                if (GameTile* tile = cells.At(x, y); tile && hasEqualNeighbour(tile, cells)) return false;
        return true;
    }
    for (int x = 0; x < grid.Width(); ++x)
        for (int y = 0; y < grid.Height(); ++y)
            if (GameTile* tile = GameTileRaycast::AtCell(grid, x, y))
                if (selectableCounter.Count(tile) >= Rules::MinRequiredTileCount) return false;
    return true;
}

} // namespace Tessaro::Hex
