#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {
constexpr int kSamples = 4; // per axis, for smooth edges

uint32_t pack(float r, float g, float b, float a) {
    auto c = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// Fills by a signed-distance-like inside test: inside(x, y, inset) says whether the
// point lies inside the shape shrunk by `inset` pixels. Every shape here is convex, so a pixel
// whose four corners lie inside the (shrunk) shape is covered whole: only pixels on an edge are
// sampled, with the same result as sampling them all.
template <typename Inside>
Bitmap shape(int w, int h, Color fill, Color borderColor, int border, const Inside& inside) {
    Bitmap bmp(w, h);
    // A covered pixel of the fresh (clear) bitmap gets what blending the fill onto clear gives.
    Bitmap one(1, 1);
    one.Blend(0, 0, fill, 1);
    const uint32_t solid = one.at(0, 0);
    const float inset = float(std::max(border, 0));
    auto whole = [&](int x, int y, float by) {
        return inside(float(x), float(y), by) && inside(float(x + 1), float(y), by) &&
               inside(float(x), float(y + 1), by) && inside(float(x + 1), float(y + 1), by);
    };
    auto sampled = [&](int x, int y) {
        int outer = 0, inner = 0;
        for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx) {
                float px = x + (sx + 0.5f) / kSamples, py = y + (sy + 0.5f) / kSamples;
                if (inside(px, py, 0)) {
                    ++outer;
                    if (border <= 0 || inside(px, py, float(border))) ++inner;
                }
            }
        if (!outer) return;
        const float n = kSamples * kSamples;
        if (inner) bmp.Blend(x, y, fill, inner / n);
        if (outer > inner) bmp.Blend(x, y, borderColor, (outer - inner) / n);
    };
    // In a convex shape the whole pixels of a row are one run: find its ends from both sides,
    // sampling the pixels passed on the way, and fill the run between.
    for (int y = 0; y < h; ++y) {
        int left = 0;
        for (; left < w && !whole(left, y, inset); ++left) sampled(left, y);
        if (left == w) continue;
        int right = w - 1;
        for (; right > left && !whole(right, y, inset); --right) sampled(right, y);
        std::fill(bmp.pixels.begin() + size_t(y) * w + left, bmp.pixels.begin() + size_t(y) * w + right + 1, solid);
    }
    return bmp;
}
} // namespace

std::shared_ptr<Sprite> Sprite::AtAnySize(int width, int height, std::function<Bitmap(int, int)> paintAt,
                                          std::string name) {
    auto sprite = std::make_shared<Sprite>(width, height, [paintAt, width, height] { return paintAt(width, height); },
                                           std::move(name));
    sprite->paintAt_ = std::move(paintAt);
    return sprite;
}

void Sprite::DropPixels() const {
    if (!paintAt_ || paint_) return;
    bitmap_ = Bitmap();
    paint_ = [paintAt = paintAt_, w = width_, h = height_] { return paintAt(w, h); };
}

const Bitmap& Sprite::pixels() const {
    if (paint_) {
        bitmap_ = std::exchange(paint_, nullptr)();
        if (bitmap_.width != width_ || bitmap_.height != height_) { // the texture is made at the promised size
            Log::Error("Sprite " + name + " painted " + std::to_string(bitmap_.width) + "x" +
                       std::to_string(bitmap_.height) + ", not " + std::to_string(width_) + "x" + std::to_string(height_));
            bitmap_ = Bitmap(width_, height_);
        }
    }
    return bitmap_;
}

void Bitmap::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    float sa = c.a * coverage;
    if (sa <= 0) return;
    uint32_t d = at(x, y);
    float da = (d >> 24) / 255.f, dr = ((d >> 16) & 255) / 255.f, dg = ((d >> 8) & 255) / 255.f, db = (d & 255) / 255.f;
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    auto mix = [&](float s, float dd) { return (s * sa + dd * da * (1 - sa)) / oa; };
    at(x, y) = pack(mix(c.r, dr), mix(c.g, dg), mix(c.b, db), oa);
}

void Bitmap::Draw(const Bitmap& other, int ox, int oy) {
    for (int y = 0; y < other.height; ++y)
        for (int x = 0; x < other.width; ++x) {
            uint32_t s = other.at(x, y);
            float a = (s >> 24) / 255.f;
            if (a <= 0) continue;
            Blend(ox + x, oy + y, Color(((s >> 16) & 255) / 255.f, ((s >> 8) & 255) / 255.f, (s & 255) / 255.f, 1), a);
        }
}

namespace Paint {

Bitmap Hexagon(int width, Color fill, Color borderColor, int border) {
    // Flat-top hexagon: vertices at angles 0, 60, ... degrees; height = width * sqrt(3) / 2.
    int height = int(std::lround(width * std::sqrt(3.0) / 2));
    float cx = width / 2.f, cy = height / 2.f;
    return shape(width, height, fill, borderColor, border, [=](float x, float y, float inset) {
        float r = width / 2.f - inset;
        float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
        float apothem = r * std::sqrt(3.f) / 2;
        return dy <= apothem && std::sqrt(3.f) * dx + dy <= std::sqrt(3.f) * r;
    });
}

Bitmap RoundedRect(int w, int h, int radius, Color fill, Color borderColor, int border) {
    return shape(w, h, fill, borderColor, border, [=](float x, float y, float inset) {
        float r = std::max(0.f, radius - inset);
        float left = inset, top = inset, right = w - inset, bottom = h - inset;
        if (x < left || x > right || y < top || y > bottom) return false;
        float qx = std::clamp(x, left + r, right - r), qy = std::clamp(y, top + r, bottom - r);
        float dx = x - qx, dy = y - qy;
        return dx * dx + dy * dy <= r * r;
    });
}

Bitmap Circle(int d, Color fill, Color borderColor, int border) {
    return shape(d, d, fill, borderColor, border, [=](float x, float y, float inset) {
        float r = d / 2.f - inset, dx = x - d / 2.f, dy = y - d / 2.f;
        return r >= 0 && dx * dx + dy * dy <= r * r; // a border wider than the radius leaves no fill
    });
}

Bitmap Polygon(int w, int h, const std::vector<Vec2>& pts, Color fill, Color borderColor, int border) {
    float area = 0; // twice the signed area: its sign says which way the points run
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const float side = area < 0 ? -1.f : 1.f;
    return shape(w, h, fill, borderColor, border, [&](float x, float y, float inset) {
        if (pts.size() < 3) return false;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            const Vec2 d = b - a;
            const float len = d.Length();
            if (len == 0) continue;
            // Distance inside the edge's line, positive on the polygon's side.
            if (side * (d.x * (y - a.y) - d.y * (x - a.x)) / len < inset) return false;
        }
        return true;
    });
}

void CenteredText(Bitmap& bitmap, const std::string& text, int size, Color color, bool bold) {
    TextStyle style;
    style.size = size;
    style.color = color;
    style.bold = bold;
    Bitmap label = TextLayout::Render(text, style);
    bitmap.Draw(label, (bitmap.width - label.width) / 2, (bitmap.height - label.height) / 2);
}

} // namespace Paint
} // namespace engine
