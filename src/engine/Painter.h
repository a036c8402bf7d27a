#pragma once
#include "engine/Math.h"
#include "engine/Sprite.h"

#include <vector>

namespace engine {

enum class FillMethod { Horizontal, Vertical };

// What a drawable asks of the backend. Coordinates are in design space.
class Painter {
public:
    virtual ~Painter() = default;
    virtual void FillRect(Rect dst, Color color) = 0;
    // Draws the sprite stretched over `dst`, tinted, rotated by `degrees` about its centre;
    // `fill` < 1 shows only that fraction (left to right, or bottom to top).
    virtual void DrawSprite(const Sprite& sprite, Rect dst, Color tint, float degrees = 0, float fill = 1,
                            FillMethod method = FillMethod::Horizontal) = 0;
    virtual void DrawPolyline(const std::vector<Vec2>& points, float width, Color color) = 0;
    // Fills the convex polygon through `points`, taken in order.
    virtual void FillPolygon(const std::vector<Vec2>& points, Color color) = 0;
    // What follows is drawn only inside `clip`; none: anywhere.
    virtual void SetClip(const Rect* clip) { (void)clip; }
    // Output pixels to a design pixel: a picture made for this painter at that many times its
    // design size is drawn pixel for pixel (text stays sharp on a screen larger than the design).
    virtual float PixelScale() const { return 1; }
};

} // namespace engine
