#pragma once
#include "engine/Sprite.h"

#include <vector>

namespace content {

// Hexagon tile pictures, one per level 0..10, each showing 2^level; drawn once.
const std::vector<engine::SpritePtr>& TileSprites();
const std::vector<engine::Color>& TileColors();
// The number's colour on a tile: dark or white, whichever reads better.
engine::Color TileInk(engine::Color tile);

} // namespace content
