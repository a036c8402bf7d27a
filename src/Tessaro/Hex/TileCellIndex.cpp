/*
 * Maps cells to tiles in one flat vector. Place removes the tile before filing it, so a tile sits
 * in at most one cell, and coordinates are checked before they index the vector.
 */
#include "Tessaro/Hex/TileCellIndex.h"

#include "Tessaro/Hex/GameTile.h"

namespace Tessaro::Hex {

void TileCellIndex::Reset(int width, int height) {
    // A negative size becomes 0, which leaves no cells and makes Contains false everywhere.
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    cells_.assign(size_t(width_) * size_t(height_), nullptr);
}

void TileCellIndex::Place(GameTile* tile, int x, int y) {
    if (!tile) return;
    Remove(tile);
    // With height 5, cell (2, 3) is slot 13. A tile already there is overwritten and no longer
    // filed.
    if (Contains(x, y)) cells_[size_t(x) * size_t(height_) + size_t(y)] = tile;
}

void TileCellIndex::Remove(const GameTile* tile) {
    for (auto& cell : cells_)
        if (cell.get() == tile) cell.reset();
}

GameTile* TileCellIndex::At(int x, int y) const {
    if (!Contains(x, y)) return nullptr;
    GameTile* tile = cells_[size_t(x) * size_t(height_) + size_t(y)].get();
    if (!tile) return nullptr;
    engine::Collider2D* collider = tile->inputCollider.get();
    return collider && collider->isActiveAndEnabled() ? tile : nullptr;
}

std::vector<GameTile*> TileCellIndex::Filed() const {
    std::vector<GameTile*> tiles;
    for (auto& cell : cells_)
        if (GameTile* tile = cell.get()) tiles.push_back(tile);
    return tiles;
}

} // namespace Tessaro::Hex
