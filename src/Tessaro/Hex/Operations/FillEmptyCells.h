#pragma once
#include "Tessaro/Hex/Operations/IOperation.h"

namespace Tessaro::Hex {
class GameBoard;
} // namespace Tessaro::Hex

namespace Tessaro::Hex::Operations {

// Creates a tile in every empty cell, in place.
class FillEmptyCells : public IOperation {
public:
    explicit FillEmptyCells(GameBoard& board) : grid(board), gameTileFactory(board) {}
    engine::Sequence Execute() override;

    GameBoard& grid;
    GameBoard& gameTileFactory;
};

} // namespace Tessaro::Hex::Operations
