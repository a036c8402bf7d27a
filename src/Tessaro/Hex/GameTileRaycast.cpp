#include "Tessaro/Hex/GameTileRaycast.h"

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
    return tile != nullptr;
}

GameTile* GameTileRaycast::AtCell(const IGameGrid& grid, int x, int y) {
    GameTile* tile = nullptr;
    GameTileRaycast{grid.GetPosition(x, y).xy(), {0, 0}, 0}.Perform(tile);
    return tile;
}

} // namespace Tessaro::Hex
