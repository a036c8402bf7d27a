/*
 * Turns world-space sprites and polylines into Painter calls: points go through the camera's
 * WorldToScreenPoint, and lengths are multiplied by its PixelsPerUnit.
 */
#include "engine/SpriteRenderer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Painter.h"

#include <cmath>

namespace engine {

void SpriteRenderer::DrawInWorld(Painter& painter, const Camera& camera) const {
    if (!sprite) return;
    const float ppu = camera.PixelsPerUnit();
    Vec2 centre = camera.WorldToScreenPoint(transform().position());
    Vec3 scale = transform().lossyScale();
    // A negative scale counts by its size only, so the rectangle never turns inside out. Size 2,
    // scale -1.5 and 100 pixels per unit give w = 300.
    float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
    painter.DrawSprite(*sprite, {centre.x - w / 2, centre.y - h / 2, w, h}, color, transform().rotation());
}

void LineRenderer::DrawInWorld(Painter& painter, const Camera& camera) const {
    std::vector<Vec2> points;
    points.reserve(positions_.size());
    for (Vec3 p : positions_) points.push_back(camera.WorldToScreenPoint(p));
    painter.DrawPolyline(points, width * camera.PixelsPerUnit(), color);
}

} // namespace engine
