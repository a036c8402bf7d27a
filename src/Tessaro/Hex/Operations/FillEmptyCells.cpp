/*
 * Spawns a tile in each cell the index shows empty, then pauses a quarter second, even when
 * filling is switched off.
 */
#include "Tessaro/Hex/Operations/FillEmptyCells.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/TileCellIndex.h"

#include <vector>

namespace Tessaro::Hex::Operations {

engine::Sequence FillEmptyCells::Execute() {
    if (GameBoard::bFillEmptyCells) {
        // Collected first, so that spawning cannot change the index during the scan.
        std::vector<engine::Vec3> empty;
        const TileCellIndex& cells = grid.Cells();
        for (int x = 0; x < grid.Width(); ++x)
            for (int y = 0; y < grid.Height(); ++y)
                if (!cells.At(x, y)) empty.push_back(grid.GetPosition(x, y));
        for (engine::Vec3 p : empty) gameTileFactory.Spawn(p);
    }
    co_await engine::Seconds(0.25);
}

} // namespace Tessaro::Hex::Operations
