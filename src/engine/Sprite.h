#pragma once
#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Straight RGBA pixels, row by row from the top.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(size_t(w) * h, 0) {}
    uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // Blends `color` over the pixel with the given coverage (0..1).
    void Blend(int x, int y, Color color, float coverage);
    // Draws `other` over this one with its top-left corner at (x, y).
    void Draw(const Bitmap& other, int x, int y);
};

// A picture drawn once and shared. The renderer keeps its own texture of it.
class Sprite {
public:
    explicit Sprite(Bitmap pixels, std::string name = "")
        : name(std::move(name)), serial(nextSerial()), width_(pixels.width), height_(pixels.height),
          bitmap_(std::move(pixels)) {}
    // Painted on first use: a screen never opened, or a run without a window, paints nothing.
    Sprite(int width, int height, std::function<Bitmap()> paint, std::string name = "")
        : name(std::move(name)), serial(nextSerial()), width_(width), height_(height), paint_(std::move(paint)) {}
    // Painted at whatever size it is shown, so that it is sharp at any scale: `paintAt(w, h)` gives
    // its pixels at w x h; the size given is what plain pixels() are painted at.
    static std::shared_ptr<Sprite> AtAnySize(int width, int height, std::function<Bitmap(int, int)> paintAt,
                                             std::string name = "");
    std::string name;
    const uint64_t serial; // never reused, unlike an address: tells one picture from another
    int width() const { return width_; }
    int height() const { return height_; }
    const Bitmap& pixels() const;
    bool atAnySize() const { return bool(paintAt_); }
    // Forgets the painted pixels of a picture that can paint them again (the renderer holds its
    // own copy); pixels() paints them afresh.
    void DropPixels() const;
    Bitmap PaintAt(int width, int height) const { return paintAt_ ? paintAt_(width, height) : Bitmap(); }
    mutable std::shared_ptr<void> texture; // the renderer's copy

private:
    static uint64_t nextSerial() {
        static uint64_t next = 0;
        return ++next;
    }
    int width_, height_;
    mutable Bitmap bitmap_;
    mutable std::function<Bitmap()> paint_; // none once painted
    std::function<Bitmap(int, int)> paintAt_; // none: a picture of one size
};
using SpritePtr = std::shared_ptr<const Sprite>;

// Shapes drawn from code, smoothed at the edges.
namespace Paint {
// A hexagon with flat top and bottom, `width` wide, with a border of `border` pixels.
Bitmap Hexagon(int width, Color fill, Color borderColor, int border);
Bitmap RoundedRect(int width, int height, int radius, Color fill, Color borderColor = {0, 0, 0, 0}, int border = 0);
Bitmap Circle(int diameter, Color fill, Color borderColor = {0, 0, 0, 0}, int border = 0);
// A convex polygon through `points` (pixel coordinates of a w x h bitmap, in either order).
Bitmap Polygon(int width, int height, const std::vector<Vec2>& points, Color fill, Color borderColor = {0, 0, 0, 0},
               int border = 0);
// Centres the text on the bitmap (size in pixels, bold DejaVu).
void CenteredText(Bitmap& bitmap, const std::string& text, int size, Color color, bool bold = true);
} // namespace Paint

} // namespace engine
