#pragma once
#include "Tessaro/Hex/GridInterfaces.h"
#include "engine/Component.h"

namespace Tessaro::Hex {

// Columns of cells, every odd column half a cell higher.
class GameGrid : public engine::Component, public IGameGrid {
public:
    int width = 5;
    int height = 5;
    float cellSize = 1;

    engine::Vec3 BottomLeftCorner() const override;
    float CellSize() const override { return cellSize; }
    int Height() const override { return height; }
    int Width() const override { return width; }
    engine::Vec3 GetPosition(int x, int y) const override;
};

} // namespace Tessaro::Hex
