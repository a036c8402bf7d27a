#include "Tessaro/Hex/SelectableCounter.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileRaycast.h"

#include <cmath>

namespace Tessaro::Hex {

SelectableCounter::SelectableCounter(const IGameGrid& g)
    : grid(g), connectionValidator(selection), board_(dynamic_cast<const GameBoard*>(&g)) {}

int SelectableCounter::Count(GameTile* tile) {
    selection.Clear();
    if (tile && !tile->IsDestroyed()) {
        if (board_) {
            int x = 0, y = 0;
            board_->CellNear(tile->transform().position(), x, y);
            AddToSelection(tile, x, y, board_->Cells());
        } else {
            AddToSelection(tile);
        }
    }
    return selection.Count();
}

void SelectableCounter::AddToSelection(GameTile* tile) {
    if (selection.Contains(tile)) return;
    selection.Add(tile);
    tile->DisableCollider(); // so the probes from its centre do not find the tile itself
    for (engine::Vec2 d : directions) TrySelect(tile, d);
    tile->EnableCollider();
}

void SelectableCounter::TrySelect(GameTile* tile, engine::Vec2 direction) {
    GameTile* hit = nullptr;
    GameTileRaycast ray{tile->transform().position().xy(), direction, grid.CellSize() * std::sqrt(2.0f)};
    if (ray.Perform(hit) && connectionValidator.IsValid(tile, hit)) AddToSelection(hit);
}

// A ray of cell size x sqrt(2) from a tile at rest reaches the neighbour cell's tile and
// nothing beyond, so the cell lookup finds what the ray would. The tiles of the group are
// skipped here as their disabled colliders were by the ray, and their colliders stay as they
// are: switching them off and on would only tell the engine the scene changed.
void SelectableCounter::AddToSelection(GameTile* tile, int x, int y, const TileCellIndex& cells) {
    if (selection.Contains(tile)) return;
    selection.Add(tile);
    for (engine::Vec2 d : directions) {
        int nx = 0, ny = 0;
        if (!GameGrid::NeighbourCell(x, y, d, nx, ny)) continue;
        GameTile* hit = cells.At(nx, ny);
        if (hit && !selection.Contains(hit) && connectionValidator.IsValid(tile, hit)) AddToSelection(hit, nx, ny, cells);
    }
}

} // namespace Tessaro::Hex
