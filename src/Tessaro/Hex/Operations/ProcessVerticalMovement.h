#pragma once
#include "Tessaro/Hex/Operations/IOperation.h"

#include <vector>

namespace Tessaro::Hex {
class GameBoard;
class GameTile;
} // namespace Tessaro::Hex

namespace Tessaro::Hex::Operations {

// Lets the tiles above each gap fall straight down within their column.
class ProcessVerticalMovement : public IOperation {
public:
    explicit ProcessVerticalMovement(GameBoard& board) : gameBoard(board) {}
    engine::Sequence Execute() override;

    GameBoard& gameBoard;
    std::vector<GameTile*> processedGameTiles;
};

} // namespace Tessaro::Hex::Operations
