#pragma once
#include "engine/Math.h"

namespace Tessaro::Hex {

class GameBoard;
class GameTile;
class IGameGrid;

// A ray against the enabled tile colliders; a zero direction and distance make it a point query.
struct GameTileRaycast {
    engine::Vec2 Position;
    engine::Vec2 Direction;
    float MaxDistance = 0;

    bool Perform(GameTile*& tile) const;
    // The tile covering the centre of cell (x, y), if any. A board answers from its cells;
    // any other grid by a point query.
    static GameTile* AtCell(const IGameGrid& grid, int x, int y);
    static GameTile* AtCell(const GameBoard& board, int x, int y);
};

} // namespace Tessaro::Hex
