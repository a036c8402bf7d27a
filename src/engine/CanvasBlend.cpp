#include "engine/CanvasBlend.h"

#include <algorithm>

#if HEXMERGE_PIXMAN
#include <pixman.h>
#endif

namespace engine {
#if HEXMERGE_PIXMAN
namespace {

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool empty(const PixelRect& r) { return r.w <= 0 || r.h <= 0; }

// The largest of a few rectangles around the middle whose pixels all have alpha `a`: the middle
// row's run, narrowed step by step, each grown up and down while its rows hold. Exact for a
// rectangle, and most of a rounded panel, a circle, a hexagon or the inside of a ring.
PixelRect middleOf(const std::vector<uint32_t>& px, int w, int h, uint32_t a) {
    auto opaque = [&](int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)] >> 24 == a; };
    PixelRect best;
    if (w == 0 || h == 0) return best;
    const int cy = h / 2, cx = w / 2;
    if (!opaque(cx, cy)) return best;
    int left = cx, right = cx + 1;
    while (left > 0 && opaque(left - 1, cy)) --left;
    while (right < w && opaque(right, cy)) ++right;
    constexpr int kSteps = 8;
    for (int k = 0; k < kSteps; ++k) {
        const int inset = (right - left) * k / (2 * kSteps);
        const int x0 = left + inset, x1 = right - inset;
        auto rowOpaque = [&](int y) {
            for (int x = x0; x < x1; ++x)
                if (!opaque(x, y)) return false;
            return true;
        };
        int top = cy, bottom = cy + 1;
        while (top > 0 && rowOpaque(top - 1)) --top;
        while (bottom < h && rowOpaque(bottom)) ++bottom;
        if (long(x1 - x0) * (bottom - top) > long(best.w) * best.h) best = {x0, top, x1 - x0, bottom - top};
    }
    return best;
}

} // namespace

bool CanvasBlend::Available() { return true; }

BlendCanvas::BlendCanvas(const PixelView& pixels)
    : image_(pixman_image_create_bits(PIXMAN_a8r8g8b8, pixels.width, pixels.height, pixels.pixels, pixels.pitch)),
      bounds_{0, 0, pixels.width, pixels.height} {}

BlendCanvas::~BlendCanvas() {
    if (image_) pixman_image_unref(static_cast<pixman_image_t*>(image_));
}

void BlendCanvas::FillOver(PixelRect area, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, const PixelRect& clip) {
    area = intersect(intersect(area, bounds_), clip);
    if (empty(area) || !image_) return;
    auto pre = [alpha](uint8_t c) { return uint16_t((c * alpha + 127) / 255 * 257); };
    const pixman_color_t color{pre(r), pre(g), pre(b), uint16_t(alpha * 257)};
    const pixman_rectangle16_t rect{int16_t(area.x), int16_t(area.y), uint16_t(area.w), uint16_t(area.h)};
    // An opaque colour put down by OVER is the colour itself: pixman then fills, not blends.
    pixman_image_fill_rectangles(alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, static_cast<pixman_image_t*>(image_),
                                 &color, 1, &rect);
}

BlendPicture::BlendPicture(const uint32_t* argb, int width, int height, int pitchPixels)
    : pixels_(size_t(width) * size_t(height)), width_(width), height_(height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[size_t(y) * size_t(pitchPixels) + size_t(x)], a = p >> 24;
            auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            pixels_[size_t(y) * size_t(width) + size_t(x)] =
                a << 24 | mul((p >> 16) & 255) << 16 | mul((p >> 8) & 255) << 8 | mul(p & 255);
        }
    core_ = middleOf(pixels_, width, height, 255);
    if (empty(core_)) hole_ = middleOf(pixels_, width, height, 0);
    image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels_.data(), width * 4);
}

BlendPicture::~BlendPicture() {
    if (image_) pixman_image_unref(static_cast<pixman_image_t*>(image_));
}

void BlendPicture::DrawOver(BlendCanvas& canvas, int x, int y, uint8_t alpha, const PixelRect& clip) const {
    if (!image_ || !canvas.image_) return;
    const PixelRect limit = intersect(canvas.bounds_, clip);
    auto* src = static_cast<pixman_image_t*>(image_);
    auto* dst = static_cast<pixman_image_t*>(canvas.image_);
    pixman_image_t* mask = nullptr;
    if (alpha < 255) {
        const pixman_color_t m{0, 0, 0, uint16_t(alpha * 257)};
        mask = pixman_image_create_solid_fill(&m);
    }
    // `part`, in the picture's own pixels, put down by `op`.
    auto draw = [&](pixman_op_t op, PixelRect part) {
        const PixelRect on = intersect({x + part.x, y + part.y, part.w, part.h}, limit);
        if (empty(on)) return;
        pixman_image_composite32(op, src, mask, dst, on.x - x, on.y - y, 0, 0, on.x, on.y, on.w, on.h);
    };
    const bool copyCore = alpha == 255 && !empty(core_);
    if (!copyCore && empty(hole_)) {
        draw(PIXMAN_OP_OVER, {0, 0, width_, height_});
    } else {
        // Opaque pixels put down by OVER are the pixels themselves: the core is copied. Clear
        // ones change nothing at any alpha: the hole is left out.
        const PixelRect c = copyCore ? core_ : hole_;
        if (copyCore) draw(PIXMAN_OP_SRC, c);
        draw(PIXMAN_OP_OVER, {0, 0, width_, c.y});
        draw(PIXMAN_OP_OVER, {0, c.y + c.h, width_, height_ - c.y - c.h});
        draw(PIXMAN_OP_OVER, {0, c.y, c.x, c.h});
        draw(PIXMAN_OP_OVER, {c.x + c.w, c.y, width_ - c.x - c.w, c.h});
    }
    if (mask) pixman_image_unref(mask);
}

#else

bool CanvasBlend::Available() { return false; }
BlendCanvas::BlendCanvas(const PixelView& pixels) : bounds_{0, 0, pixels.width, pixels.height} {}
BlendCanvas::~BlendCanvas() = default;
void BlendCanvas::FillOver(PixelRect, uint8_t, uint8_t, uint8_t, uint8_t, const PixelRect&) {}
BlendPicture::BlendPicture(const uint32_t*, int width, int height, int) : width_(width), height_(height) {}
BlendPicture::~BlendPicture() = default;
void BlendPicture::DrawOver(BlendCanvas&, int, int, uint8_t, const PixelRect&) const {}

#endif

} // namespace engine
