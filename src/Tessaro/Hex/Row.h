#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace Tessaro::Hex {

class IRow {
public:
    virtual ~IRow() = default;
    virtual int Width() const = 0;
    virtual void SetWidth(int width) = 0;
};

// One horizontal line of cells, centred on the object; a layout aid only.
class Row : public engine::Component, public IRow {
public:
    float cellSize = 1;
    int width = 0;

    int Width() const override { return width; }
    void SetWidth(int w) override { width = w; }
    engine::Vec3 CellPosition(int x) const {
        engine::Vec3 right(1, 0, 0);
        return transform().position() - right * ((cellSize * width - cellSize) / 2) + right * (x * cellSize);
    }
};

} // namespace Tessaro::Hex
