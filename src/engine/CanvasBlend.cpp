#include "engine/CanvasBlend.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// The four parts of a w x h picture around `middle`: above, below, left and right of it.
std::array<PixelRect, 4> around(const PixelRect& m, int w, int h) {
    return {PixelRect{0, 0, w, m.y}, PixelRect{0, m.y + m.h, w, h - m.y - m.h}, PixelRect{0, m.y, m.x, m.h},
            PixelRect{m.x + m.w, m.y, w - m.x - m.w, m.h}};
}

// A middle at least this large, of one colour, is filled rather than kept.
constexpr long kStripAbove = 128 * 128;

pixman_image_t* solidAlpha(uint8_t alpha) {
    if (alpha == 255) return nullptr;
    const pixman_color_t m{0, 0, 0, uint16_t(alpha * 257)};
    return pixman_image_create_solid_fill(&m);
}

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
    FillSpans({area}, r, g, b, alpha, clip);
}

void BlendCanvas::FillSpans(const std::vector<PixelRect>& areas, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha,
                            const PixelRect& clip) {
    if (!image_ || alpha == 0) return;
    auto* dst = static_cast<pixman_image_t*>(image_);
    auto pre = [alpha](uint8_t c) { return uint16_t((c * alpha + 127) / 255 * 257); };
    const pixman_color_t color{pre(r), pre(g), pre(b), uint16_t(alpha * 257)};
    const PixelRect limit = intersect(bounds_, clip);
    std::vector<pixman_box32_t> boxes;
    for (const PixelRect& area : areas)
        if (const PixelRect on = intersect(area, limit); !empty(on)) boxes.push_back({on.x, on.y, on.x + on.w, on.y + on.h});
    if (boxes.empty()) return;
    // An opaque colour put down by OVER is the colour itself: pixman then fills, not blends. A
    // single area needs no clip.
    if (alpha == 255 || boxes.size() == 1) {
        pixman_image_fill_boxes(alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, dst, &color, int(boxes.size()), boxes.data());
        return;
    }
    // Blended in one go through a clip made of the areas, not set up again for each.
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
    const pixman_box32_t* all = pixman_region32_extents(&region);
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    pixman_image_set_clip_region32(dst, &region);
    pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, dst, 0, 0, 0, 0, all->x1, all->y1, all->x2 - all->x1,
                             all->y2 - all->y1);
    pixman_image_set_clip_region32(dst, nullptr);
    pixman_image_unref(solid);
    pixman_region32_fini(&region);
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
    prepare();
}

BlendPicture::BlendPicture(std::vector<uint32_t> premultiplied, int width, int height)
    : pixels_(std::move(premultiplied)), width_(width), height_(height) {
    prepare();
}

void BlendPicture::prepare() {
    core_ = middleOf(pixels_, width_, height_, 255);
    if (empty(core_)) hole_ = middleOf(pixels_, width_, height_, 0);
    const PixelRect m = empty(core_) ? hole_ : core_;
    auto at = [&](int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; };
    auto oneColour = [&] {
        for (int y = m.y; y < m.y + m.h; ++y)
            for (int x = m.x; x < m.x + m.w; ++x)
                if (at(x, y) != at(m.x, m.y)) return false;
        return true;
    };
    if (long(m.w) * m.h < kStripAbove || !oneColour()) {
        image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
        return;
    }
    middle_ = at(m.x, m.y);
    for (const PixelRect& part : around(m, width_, height_)) {
        if (empty(part)) continue;
        Strip& strip = strips_.emplace_back(Strip{part, std::vector<uint32_t>(size_t(part.w) * size_t(part.h)), nullptr});
        for (int y = 0; y < part.h; ++y)
            std::copy_n(&pixels_[size_t(part.y + y) * size_t(width_) + size_t(part.x)], part.w,
                        &strip.pixels[size_t(y) * size_t(part.w)]);
    }
    for (Strip& strip : strips_)
        strip.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, strip.at.w, strip.at.h, strip.pixels.data(), strip.at.w * 4);
    std::vector<uint32_t>().swap(pixels_);
}

BlendPicture::~BlendPicture() {
    if (image_) pixman_image_unref(static_cast<pixman_image_t*>(image_));
    for (Strip& strip : strips_) pixman_image_unref(static_cast<pixman_image_t*>(strip.image));
}

void BlendPicture::DrawOver(BlendCanvas& canvas, int x, int y, uint8_t alpha, const PixelRect& clip) const {
    if ((!image_ && strips_.empty()) || !canvas.image_) return;
    const PixelRect limit = intersect(canvas.bounds_, clip);
    auto* dst = static_cast<pixman_image_t*>(canvas.image_);
    pixman_image_t* mask = solidAlpha(alpha);
    // `part`, in the picture's own pixels, put down by `op` from `src`, which holds the picture's
    // pixels from `from` on.
    auto draw = [&](pixman_op_t op, void* src, PixelRect part, int fromX = 0, int fromY = 0) {
        const PixelRect on = intersect({x + part.x, y + part.y, part.w, part.h}, limit);
        if (empty(on)) return;
        pixman_image_composite32(op, static_cast<pixman_image_t*>(src), mask, dst, on.x - x - fromX, on.y - y - fromY, 0,
                                 0, on.x, on.y, on.w, on.h);
    };
    const bool copyCore = alpha == 255 && !empty(core_);
    if (!whole()) {
        for (const Strip& strip : strips_) draw(PIXMAN_OP_OVER, strip.image, strip.at, strip.at.x, strip.at.y);
        const PixelRect on = intersect({x + core_.x, y + core_.y, core_.w, core_.h}, limit);
        if (!empty(on)) { // the middle of one colour, at the alpha drawn: what OVER would put down
            auto channel = [&](int shift) { return uint16_t(((middle_ >> shift & 255) * alpha + 127) / 255 * 257); };
            const pixman_color_t colour{channel(16), channel(8), channel(0), channel(24)};
            const pixman_rectangle16_t rect{int16_t(on.x), int16_t(on.y), uint16_t(on.w), uint16_t(on.h)};
            pixman_image_fill_rectangles(copyCore ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, dst, &colour, 1, &rect);
        }
    } else if (!copyCore && empty(hole_)) {
        draw(PIXMAN_OP_OVER, image_, {0, 0, width_, height_});
    } else {
        // Opaque pixels put down by OVER are the pixels themselves: the core is copied. Clear
        // ones change nothing at any alpha: the hole is left out.
        const PixelRect c = copyCore ? core_ : hole_;
        if (copyCore) draw(PIXMAN_OP_SRC, image_, c);
        for (const PixelRect& part : around(c, width_, height_)) draw(PIXMAN_OP_OVER, image_, part);
    }
    if (mask) pixman_image_unref(mask);
}

void BlendPicture::DrawTurned(BlendCanvas& canvas, float cx, float cy, float w, float h, float degrees, uint8_t alpha,
                              const PixelRect& clip) const {
    turn(canvas, cx, cy, w, h, degrees, alpha, clip, false);
}

void BlendPicture::turn(BlendCanvas& canvas, float cx, float cy, float w, float h, float degrees, uint8_t alpha,
                        const PixelRect& clip, bool onClear) const {
    if (!image_ || !canvas.image_ || w <= 0 || h <= 0 || width_ == 0 || height_ == 0) return; // none kept whole
    const double a = double(degrees) * 3.14159265358979 / 180, cs = std::cos(a), sn = std::sin(a);
    // The box the turned picture covers, a pixel more each way for the smoothing at its edges.
    const double hx = (std::fabs(w * cs) + std::fabs(h * sn)) / 2, hy = (std::fabs(w * sn) + std::fabs(h * cs)) / 2;
    const int x0 = int(std::floor(cx - hx)) - 1, y0 = int(std::floor(cy - hy)) - 1;
    const int x1 = int(std::ceil(cx + hx)) + 1, y1 = int(std::ceil(cy + hy)) + 1;
    const PixelRect on = intersect(intersect({x0, y0, x1 - x0, y1 - y0}, canvas.bounds_), clip);
    if (empty(on)) return;
    // Canvas point to picture point: back about the centre, unturned, unstretched. With y down,
    // a turn anticlockwise on screen takes (x, y) to (x cos + y sin, y cos - x sin).
    const double sx = width_ / double(w), sy = height_ / double(h);
    const double m[2][2] = {{cs * sx, -sn * sx}, {sn * sy, cs * sy}};
    // Nudged a little past where the turn takes each pixel's centre (less than pixman's finest
    // step of smoothing): a sample that lands on a pixel's centre reads that pixel alone, not
    // the last rounding of its neighbour.
    constexpr double kNudge = 1.0 / 1024;
    const double tx = width_ / 2.0 - (m[0][0] * cx + m[0][1] * cy) + kNudge;
    const double ty = height_ / 2.0 - (m[1][0] * cx + m[1][1] * cy) + kNudge;
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(m[0][0]);
    t.matrix[0][1] = pixman_double_to_fixed(m[0][1]);
    t.matrix[0][2] = pixman_double_to_fixed(tx);
    t.matrix[1][0] = pixman_double_to_fixed(m[1][0]);
    t.matrix[1][1] = pixman_double_to_fixed(m[1][1]);
    t.matrix[1][2] = pixman_double_to_fixed(ty);
    auto* src = static_cast<pixman_image_t*>(image_);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Only each row's run that the turned picture and its smoothed edge cover is read (a turned
    // box is up to half empty): the rows where the picture grown by a pixel crosses their middle.
    const double ex = w / 2.0 + 1, ey = h / 2.0 + 1;
    const double corners[4][2] = {{-ex, -ey}, {ex, -ey}, {ex, ey}, {-ex, ey}};
    double px[4], py[4];
    for (int k = 0; k < 4; ++k) {
        px[k] = cx + corners[k][0] * cs + corners[k][1] * sn;
        py[k] = cy - corners[k][0] * sn + corners[k][1] * cs;
    }
    std::vector<pixman_box32_t> runs;
    for (int row = on.y; row < on.y + on.h; ++row) {
        const double mid = row + 0.5;
        double left = INFINITY, right = -INFINITY;
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            if ((py[k] <= mid) == (py[n] <= mid)) continue;
            const double x = px[k] + (mid - py[k]) * (px[n] - px[k]) / (py[n] - py[k]);
            left = std::min(left, x), right = std::max(right, x);
        }
        if (left > right) continue; // the row's middle misses it
        const int from = std::max(on.x, int(std::floor(left)) - 1), to = std::min(on.x + on.w, int(std::ceil(right)) + 1);
        if (to > from) runs.push_back({from, row, to, row + 1});
    }
    if (runs.empty()) return;
    auto* dst = static_cast<pixman_image_t*>(canvas.image_);
    pixman_region32_t region;
    pixman_region32_init_rects(&region, runs.data(), int(runs.size()));
    pixman_image_set_clip_region32(dst, &region);
    pixman_image_t* mask = solidAlpha(alpha);
    // The source is read at canvas coordinates: the transform alone places it. Onto a clear
    // canvas (a copy being made) OVER puts down the samples themselves, with no reading back.
    pixman_image_composite32(onClear ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, src, mask, dst, on.x, on.y, 0, 0, on.x, on.y, on.w,
                             on.h);
    if (mask) pixman_image_unref(mask);
    pixman_image_set_clip_region32(dst, nullptr);
    pixman_region32_fini(&region);
    pixman_image_set_transform(src, nullptr);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
}

std::shared_ptr<BlendPicture> BlendPicture::Turned(int boxWidth, int boxHeight, float cx, float cy, float w, float h,
                                                   float degrees) const {
    if (boxWidth <= 0 || boxHeight <= 0 || !whole()) return nullptr;
    std::vector<uint32_t> box(size_t(boxWidth) * size_t(boxHeight), 0);
    {
        BlendCanvas onto(PixelView{box.data(), boxWidth, boxHeight, boxWidth * 4});
        turn(onto, cx, cy, w, h, degrees, 255, onto.bounds_, true);
    }
    return std::shared_ptr<BlendPicture>(new BlendPicture(std::move(box), boxWidth, boxHeight));
}

#else

bool CanvasBlend::Available() { return false; }
BlendCanvas::BlendCanvas(const PixelView& pixels) : bounds_{0, 0, pixels.width, pixels.height} {}
BlendCanvas::~BlendCanvas() = default;
void BlendCanvas::FillOver(PixelRect, uint8_t, uint8_t, uint8_t, uint8_t, const PixelRect&) {}
void BlendCanvas::FillSpans(const std::vector<PixelRect>&, uint8_t, uint8_t, uint8_t, uint8_t, const PixelRect&) {}
BlendPicture::BlendPicture(const uint32_t*, int width, int height, int) : width_(width), height_(height) {}
BlendPicture::~BlendPicture() = default;
void BlendPicture::DrawOver(BlendCanvas&, int, int, uint8_t, const PixelRect&) const {}
void BlendPicture::DrawTurned(BlendCanvas&, float, float, float, float, float, uint8_t, const PixelRect&) const {}
std::shared_ptr<BlendPicture> BlendPicture::Turned(int, int, float, float, float, float, float) const { return nullptr; }

#endif

} // namespace engine
