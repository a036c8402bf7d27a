#pragma once
#include "engine/Math.h"

#include <cstdint>

namespace engine {

// 32-bit pixels, row by row; `pitch` in bytes.
struct PixelView {
    uint32_t* pixels;
    int width, height, pitch;
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(pixels) + size_t(y) * pitch); }
};

// Where the design picture sits in an output: scaled by `scale`, its top-left corner at `offset`.
struct Placement {
    float scale = 1;
    Vec2 offset;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Draws the part of `design` inside `area` (design pixels) into `out`, filtered bilinearly. Every
// output pixel is worked out from its own position alone, so areas drawn one at a time fit
// together exactly into the picture of drawing it all at once. Returns the output pixels written.
PixelRect StretchArea(const PixelView& design, const PixelView& out, Placement placement, Rect area);

} // namespace engine
