/*
 * Finds the tile at a point or a cell. A ray goes through physics and climbs from the collider it
 * hits to the tile above it, while a cell lookup uses the board's own index when the grid is a
 * GameBoard.
 */
#include "Tessaro/Hex/GameTileRaycast.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GridInterfaces.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"

namespace Tessaro::Hex {

bool GameTileRaycast::Perform(GameTile*& tile) const {
    tile = nullptr;
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(Position, Direction, MaxDistance);
    if (!hit) return false;
    tile = hit.collider->gameObject()->GetComponentInParent<GameTile>();
    // A hit on a collider that belongs to no tile counts as a miss.
    return tile != nullptr;
}

GameTile* GameTileRaycast::AtCell(const IGameGrid& grid, int x, int y) {
    if (auto* board = dynamic_cast<const GameBoard*>(&grid)) return AtCell(*board, x, y);
    GameTile* tile = nullptr;
    GameTileRaycast{grid.GetPosition(x, y).xy(), {0, 0}, 0}.Perform(tile);
    return tile;
}

GameTile* GameTileRaycast::AtCell(const GameBoard& board, int x, int y) { return board.TileAt(x, y); }

} // namespace Tessaro::Hex
