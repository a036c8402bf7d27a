#pragma once
#include "engine/Math.h"

#include <optional>

namespace content {

// Registers every scene of the game with the world.
void RegisterScenes();
// Where board cell (column, row) of the running game appears on screen, in design space.
std::optional<engine::Vec2> CellScreenPosition(int column, int row);

} // namespace content
