#pragma once
#include "Tessaro/Hex/Selection.h"
#include "Tessaro/Hex/Validators.h"

#include <array>

namespace Tessaro::Hex {

class GameBoard;
class TileCellIndex;

// Counts the group a tile could chain with, probing the six neighbours depth first.
class SelectableCounter {
public:
    explicit SelectableCounter(const IGameGrid& grid);
    int Count(GameTile* tile);

    const IGameGrid& grid;
    Selection selection;
    LevelValidator connectionValidator;
    static constexpr std::array<engine::Vec2, 6> directions{
        {{0, 1}, {1, 0.5f}, {1, -0.5f}, {0, -1}, {-1, 0.5f}, {-1, -0.5f}}};

private:
    void AddToSelection(GameTile* tile);
    void TrySelect(GameTile* tile, engine::Vec2 direction);
    // On a board the neighbour in each direction is the tile filed in the next cell.
    void AddToSelection(GameTile* tile, int x, int y, const TileCellIndex& cells);

    const GameBoard* board_; // none: the grid is not a board, and the probes are physics rays
};

} // namespace Tessaro::Hex
