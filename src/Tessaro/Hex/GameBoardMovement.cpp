#include "Tessaro/Hex/GameBoardMovement.h"

#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/TileInterfaces.h"

namespace Tessaro::Hex {

bool GameBoardMovement::IsAnyGameTileMoving() const {
    for (GameTile* tile : board_.GameTiles())
        if (ICanMoveTo* mover = tile->Mover(); mover && mover->IsMoving()) return true;
    return false;
}

engine::Sequence WaitForTileMovement(const IGameBoard& board) {
    GameBoardMovement movement(board);
    co_await engine::While([&movement] { return movement.IsAnyGameTileMoving(); });
}

} // namespace Tessaro::Hex
