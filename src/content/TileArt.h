#pragma once
#include "engine/Sprite.h"

#include <vector>

namespace content {

// Hexagon tile pictures, one per level 0..10, each showing 2^level; drawn once.
const std::vector<engine::SpritePtr>& TileSprites();
const std::vector<engine::Color>& TileColors();
// The number of each level alone, placed as on its tile: drawn over a chain's line.
const std::vector<engine::SpritePtr>& TileDigitSprites();
// The number's colour on a tile: dark or white, whichever reads better.
engine::Color TileInk(engine::Color tile);

} // namespace content
