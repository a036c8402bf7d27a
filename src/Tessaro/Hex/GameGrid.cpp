#include "Tessaro/Hex/GameGrid.h"

#include <cmath>

namespace Tessaro::Hex {

engine::Vec3 GameGrid::BottomLeftCorner() const {
    return transform().position() + engine::Vec3(-width * cellSize / 2, -height * cellSize / 2, 0);
}

engine::Vec3 GameGrid::GetPosition(int x, int y) const {
    float c = cellSize;
    engine::Vec3 p = BottomLeftCorner() + engine::Vec3(c / 2, c / 2, c / 2) + engine::Vec3(x * c, y * c, 0);
    if (x % 2 == 1) p.y += c / 2; // a signed remainder: negative odd columns stay put
    return p;
}

namespace {
int shifted(int x) { return x % 2 == 1 ? 1 : 0; } // as GetPosition: in half cells
} // namespace

void GameGrid::CellNear(engine::Vec3 position, int& x, int& y) const {
    if (cellSize == 0) {
        x = y = 0;
        return;
    }
    engine::Vec3 corner = BottomLeftCorner();
    x = int(std::lround((position.x - corner.x) / cellSize - 0.5f));
    y = int(std::lround((position.y - corner.y) / cellSize - 0.5f - 0.5f * float(shifted(x))));
}

bool GameGrid::NeighbourCell(int x, int y, engine::Vec2 direction, int& nx, int& ny) {
    nx = x + int(std::lround(direction.x));
    // Rows of the target column, counted in half cells from this cell's centre.
    int halves = int(std::lround(direction.y * 2)) + shifted(x) - shifted(nx);
    if (halves % 2 != 0) return false;
    ny = y + halves / 2;
    return true;
}

} // namespace Tessaro::Hex
