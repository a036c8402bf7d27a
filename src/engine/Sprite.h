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
    std::string name;
    const uint64_t serial; // never reused, unlike an address: tells one picture from another
    int width() const { return width_; }
    int height() const { return height_; }
    const Bitmap& pixels() const;
    mutable std::shared_ptr<void> texture; // the renderer's copy

private:
    static uint64_t nextSerial() {
        static uint64_t next = 0;
        return ++next;
    }
    int width_, height_;
    mutable Bitmap bitmap_;
    mutable std::function<Bitmap()> paint_; // none once painted
};
using SpritePtr = std::shared_ptr<const Sprite>;

// Shapes drawn from code, smoothed at the edges.
namespace Paint {
// A hexagon with flat top and bottom, `width` wide, with a border of `border` pixels.
Bitmap Hexagon(int width, Color fill, Color borderColor, int border);
Bitmap RoundedRect(int width, int height, int radius, Color fill, Color borderColor = {0, 0, 0, 0}, int border = 0);
Bitmap Circle(int diameter, Color fill, Color borderColor = {0, 0, 0, 0}, int border = 0);
// Centres the text on the bitmap (size in pixels, bold DejaVu).
void CenteredText(Bitmap& bitmap, const std::string& text, int size, Color color, bool bold = true);
} // namespace Paint

} // namespace engine
