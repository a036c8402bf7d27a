#pragma once
#include "engine/Prefab.h"

namespace content {

// The board's tile: a hexagon one cell across with a round hit area, its level
// picture and the ppc marker.
engine::Prefab HexTilePrefab();

} // namespace content
