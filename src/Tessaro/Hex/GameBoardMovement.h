#pragma once
#include "Tessaro/Hex/GridInterfaces.h"
#include "engine/Sequence.h"

namespace Tessaro::Hex {

class GameBoardMovement {
public:
    explicit GameBoardMovement(const IGameBoard& board);
    bool IsAnyGameTileMoving() const;

private:
    const IGameBoard& board_;
    bool boardTiles_; // the board's tiles are the registry's: walked there, not copied
};

// Waits while any tile of the board is moving.
engine::Sequence WaitForTileMovement(const IGameBoard& board);

} // namespace Tessaro::Hex
