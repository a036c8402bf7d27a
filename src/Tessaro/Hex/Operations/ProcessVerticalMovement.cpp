/*
 * Closes gaps column by column: y runs upward, an empty cell takes the nearest live tile above it,
 * and the moves are all issued before one shared wait. A tile moves at most once per run, since
 * processedGameTiles records it and the upward search skips it.
 */
#include "Tessaro/Hex/Operations/ProcessVerticalMovement.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameBoardMovement.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/TileCellIndex.h"

#include <algorithm>

namespace Tessaro::Hex::Operations {

engine::Sequence ProcessVerticalMovement::Execute() {
    processedGameTiles.clear();
    auto processed = [this](GameTile* t) {
        return std::find(processedGameTiles.begin(), processedGameTiles.end(), t) != processedGameTiles.end();
    };
    // The board's cells, asked once: a move files its tile in the same index.
    const TileCellIndex& cells = gameBoard.Cells();
    for (int x = 0; x < gameBoard.Width(); ++x) {
        for (int y = 0; y < gameBoard.Height(); ++y) {
            GameTile* here = cells.At(x, y);
            if (here && !processed(here)) continue;
            GameTile* above = nullptr;
            for (int k = y + 1; k < gameBoard.Height() && !above; ++k) {
                GameTile* t = cells.At(x, k);
                if (t && !t->IsDestroyed() && !processed(t)) above = t;
            }
            if (!above) break; // nothing left to fall in this column
            // With y 0 empty and tiles at 1 and 2, the first goes to 0; its old cell then reads
            // empty, so the second goes to 1.
            gameBoard.MoveTileTo(above, x, y);
            processedGameTiles.push_back(above);
        }
    }
    co_await WaitForTileMovement(gameBoard);
}

} // namespace Tessaro::Hex::Operations
