#include "Tessaro/Hex/SelectableCounter.h"

#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileRaycast.h"

#include <cmath>

namespace Tessaro::Hex {

SelectableCounter::SelectableCounter(const IGameGrid& g) : grid(g), connectionValidator(selection) {}

int SelectableCounter::Count(GameTile* tile) {
    selection.Clear();
    if (tile && !tile->IsDestroyed()) AddToSelection(tile);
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

} // namespace Tessaro::Hex
