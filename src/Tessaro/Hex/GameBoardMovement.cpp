/*
 * Tells whether a tile of a board is in motion by asking the tiles' movers, and wraps that
 * question in a sequence that others can wait on.
 */
#include "Tessaro/Hex/GameBoardMovement.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileManager.h"
#include "Tessaro/Hex/TileInterfaces.h"

namespace Tessaro::Hex {

GameBoardMovement::GameBoardMovement(const IGameBoard& board)
    : board_(board), boardTiles_(dynamic_cast<const GameBoard*>(&board) != nullptr) {}

bool GameBoardMovement::IsAnyGameTileMoving() const {
    auto moving = [](GameTile* tile) {
        ICanMoveTo* mover = tile->Mover();
        return mover && mover->IsMoving();
    };
    if (boardTiles_) {
        GameTileManager* manager = GameTileManager::Instance();
        // Without a manager nothing counts as moving, so a wait ends at once.
        return manager && manager->AnyTile(moving);
    }
    for (GameTile* tile : board_.GameTiles())
        if (moving(tile)) return true;
    return false;
}

engine::Sequence WaitForTileMovement(const IGameBoard& board) {
    // Lives in the sequence's own frame, so the lambda may refer to it across frames; the board is
    // only referred to and must outlive the wait.
    GameBoardMovement movement(board);
    co_await engine::While([&movement] { return movement.IsAnyGameTileMoving(); });
}

} // namespace Tessaro::Hex
