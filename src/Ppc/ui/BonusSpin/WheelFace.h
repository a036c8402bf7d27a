#pragma once
#include "engine/Graphic.h"

#include <vector>

namespace Ppc::ui {

// The wheel's coloured wedges, one a cell, drawn at the wheel's own rotation as filled fans:
// the round disc under them never turns, only its wedges do.
class WheelFace : public engine::Graphic {
public:
    std::vector<engine::Color> wedges; // wedge i is centred on cell i, at i/n of a turn clockwise from the top
    engine::Color spoke{1, 1, 1, 0.6f}; // the lines between wedges
    float spokeWidth = 3;
    float inset = 6; // from the rect's edge to the wedges' rim
    void Draw(engine::Painter& painter, engine::Rect rect, float alpha, engine::Vec2 scale) const override;
};

} // namespace Ppc::ui
