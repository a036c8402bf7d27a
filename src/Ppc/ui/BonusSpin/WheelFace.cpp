#include "Ppc/ui/BonusSpin/WheelFace.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Ppc::ui {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kArcSteps = 12; // per wedge: a 540-px wheel's rim stays within half a pixel of round
} // namespace

void WheelFace::Draw(engine::Painter& painter, engine::Rect rect, float alpha, engine::Vec2 scale) const {
    if (wedges.empty()) return;
    const engine::Vec2 c = rect.Center();
    const float r = std::min(rect.w, rect.h) / 2 - inset * scale.x;
    if (r <= 0) return;
    // A positive rotation turns the wheel anticlockwise; angles below run clockwise from the top.
    const float turned = transform().localRotation;
    const float span = 360.f / float(wedges.size());
    auto at = [&](float degrees, float radius) {
        const float a = degrees * kPi / 180;
        return engine::Vec2{c.x + radius * std::sin(a), c.y - radius * std::cos(a)};
    };
    std::vector<engine::Vec2> fan;
    for (size_t i = 0; i < wedges.size(); ++i) {
        engine::Color colour = wedges[i];
        colour.a *= alpha * color.a;
        const float from = float(i) * span - span / 2 - turned;
        fan.assign(1, c);
        for (int k = 0; k <= kArcSteps; ++k) fan.push_back(at(from + span * float(k) / kArcSteps, r));
        painter.FillPolygon(fan, colour);
    }
    engine::Color line = spoke;
    line.a *= alpha * color.a;
    if (line.a <= 0 || spokeWidth <= 0) return;
    // Each spoke a thin quad, filled like the wedges.
    const float half = spokeWidth * scale.x / 2;
    for (size_t i = 0; i < wedges.size(); ++i) {
        const float a = float(i) * span - span / 2 - turned;
        const engine::Vec2 tip = at(a, r), side = at(a + 90, half) - c;
        painter.FillPolygon({c + side, tip + side, tip - side, c - side}, line);
    }
}

} // namespace Ppc::ui
