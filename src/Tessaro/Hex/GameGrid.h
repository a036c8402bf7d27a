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

    // The cell whose centre is nearest to a world position (x and y only); off the grid too.
    void CellNear(engine::Vec3 position, int& x, int& y) const;
    // The cell whose centre lies `direction` cells away from the centre of (x, y), for the
    // six neighbour directions (0, ±1), (±1, ±1/2); false when no cell centre is there.
    static bool NeighbourCell(int x, int y, engine::Vec2 direction, int& nx, int& ny);
};

} // namespace Tessaro::Hex
