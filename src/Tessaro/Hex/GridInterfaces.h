/*
 * Splits a board into separate roles, cell geometry, tile list and spawning, so that callers such
 * as GameBoardMovement depend on just the one they use.
 */
#pragma once
#include "engine/Math.h"
#include "engine/Prefab.h"

#include <vector>

namespace Tessaro::Hex {

class GameTile;

class IGameGrid {
public:
    virtual ~IGameGrid() = default;
    virtual engine::Vec3 BottomLeftCorner() const = 0;
    virtual float CellSize() const = 0;
    virtual int Height() const = 0;
    virtual int Width() const = 0;
    // GameGrid gives the cell's centre, and GameTileRaycast relies on that for its point query.
    virtual engine::Vec3 GetPosition(int x, int y) const = 0;
};

class IGameBoard {
public:
    virtual ~IGameBoard() = default;
    virtual std::vector<GameTile*> GameTiles() const = 0;
};

class IGameTileFactory {
public:
    virtual ~IGameTileFactory() = default;
    virtual GameTile* Spawn(const engine::Prefab& tileTemplate, engine::Vec3 position) = 0;
    virtual GameTile* Spawn(engine::Vec3 position) = 0;
};

} // namespace Tessaro::Hex
