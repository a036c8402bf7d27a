#include "Tessaro/Hex/GameGrid.h"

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

} // namespace Tessaro::Hex
