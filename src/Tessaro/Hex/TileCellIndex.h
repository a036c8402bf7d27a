#pragma once
#include "engine/Ref.h"

#include <vector>

namespace Tessaro::Hex {

class GameTile;

// Which tile stands in which cell of a board: a tile is filed in the cell it was made in or
// was last sent to. It answers what a point query at a cell's centre answers once the tiles
// are at rest, without asking the physics layer.
class TileCellIndex {
public:
    // Empty, for a grid of this many columns and rows.
    void Reset(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Files the tile in cell (x, y), taking it out of any cell it was in; a cell off the grid
    // only takes it out.
    void Place(GameTile* tile, int x, int y);
    void Remove(const GameTile* tile);
    // The tile filed in (x, y) while it lives and its collider is enabled, as the physics
    // query would see it; none otherwise.
    GameTile* At(int x, int y) const;
    // Every tile filed, live or not, column by column.
    std::vector<GameTile*> Filed() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<engine::Ref<GameTile>> cells_; // column-major: x * height + y
};

} // namespace Tessaro::Hex
