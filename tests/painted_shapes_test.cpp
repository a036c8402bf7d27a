// Painted shapes skip sampling where a pixel is covered whole; the picture must be the one
// sampling every pixel gives.
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;

namespace {

using Inside = std::function<bool(float x, float y, float inset)>;

// Sixteen samples in every pixel, as the smooth edges are defined.
Bitmap sampleEveryPixel(int w, int h, Color fill, Color borderColor, int border, const Inside& inside) {
    Bitmap bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // outer counts the samples inside the outline, inner those also inside the outline
            // shrunk by the border. The difference is the border's share of the pixel; without a
            // border both counts are equal.
            int outer = 0, inner = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in each
                    // direction.
                    float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
                    if (inside(px, py, 0)) {
                        ++outer;
                        if (border <= 0 || inside(px, py, float(border))) ++inner;
                    }
                }
            // The fill goes first and the border is blended over it. With 16 outer and 10 inner
            // samples the weights are 10/16 and then 6/16; the other order would give a different
            // colour.
            if (inner) bmp.Blend(x, y, fill, inner / 16.f);
            if (outer > inner) bmp.Blend(x, y, borderColor, (outer - inner) / 16.f);
        }
    return bmp;
}

Inside roundedRect(int w, int h, int radius) {
    return [=](float x, float y, float inset) {
        // The inner corner shrinks with the inset: radius 18 with a border of 4 leaves 14. A
        // border wider than the radius leaves a square inner corner.
        float r = std::max(0.f, radius - inset);
        float left = inset, top = inset, right = w - inset, bottom = h - inset;
        if (x < left || x > right || y < top || y > bottom) return false;
        float qx = std::clamp(x, left + r, right - r), qy = std::clamp(y, top + r, bottom - r);
        return (x - qx) * (x - qx) + (y - qy) * (y - qy) <= r * r;
    };
}

Inside circle(int d) {
    return [=](float x, float y, float inset) {
        float r = d / 2.f - inset, dx = x - d / 2.f, dy = y - d / 2.f;
        // The sign has to be tested before squaring. A circle of diameter 1 with a border of 3 has
        // an inner radius of -2.5, whose square would take in every sample.
        return r >= 0 && dx * dx + dy * dy <= r * r;
    };
}

Inside hexagon(int w) {
    // The height is rounded to whole pixels and the centre is half of that, so width 64 gives
    // height 55 and a centre at 27.5.
    const float cx = w / 2.f, cy = int(std::lround(w * std::sqrt(3.0) / 2)) / 2.f;
    return [=](float x, float y, float inset) {
        float r = w / 2.f - inset, dx = std::fabs(x - cx), dy = std::fabs(y - cy);
        // Absolute distances fold the hexagon into one quarter. The first test is the flat top and
        // bottom edge, the second the slanted side.
        return dy <= r * std::sqrt(3.f) / 2 && std::sqrt(3.f) * dx + dy <= std::sqrt(3.f) * r;
    };
}

void expectSame(const Bitmap& painted, const Bitmap& sampled) {
    // Sizes come first, since the loop indexes both pixel arrays by the length of one.
    ASSERT_EQ(painted.width, sampled.width);
    ASSERT_EQ(painted.height, sampled.height);
    int differing = 0;
    for (size_t i = 0; i < sampled.pixels.size(); ++i) differing += painted.pixels[i] != sampled.pixels[i];
    EXPECT_EQ(differing, 0);
}

const Color kFill = Color::Rgb(0x2B3350), kBorder = Color::Rgb(0xFFD54F), kSeeThrough(0.2f, 0.6f, 0.9f, 0.5f);

TEST(PaintedShapes, RoundedRectsAreThePictureOfSamplingEveryPixel) {
    struct Case { int w, h, radius, border; Color fill; };
    // The see-through fill matters: a pixel blended twice would look right in an opaque colour but
    // not in this one.
    for (const Case& c : {Case{600, 180, 24, 0, kFill}, Case{72, 72, 36, 0, kFill}, Case{300, 120, 18, 4, kFill},
                          Case{33, 17, 40, 0, kSeeThrough}, Case{50, 40, 0, 3, kSeeThrough}, Case{1, 1, 0, 0, kFill}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r" << c.radius << " b" << c.border);
        expectSame(Paint::RoundedRect(c.w, c.h, c.radius, c.fill, kBorder, c.border),
                   sampleEveryPixel(c.w, c.h, c.fill, kBorder, c.border, roundedRect(c.w, c.h, c.radius)));
    }
}

TEST(PaintedShapes, CirclesAndHexagonsAreThePictureOfSamplingEveryPixel) {
    for (int d : {1, 9, 64, 101}) {
        SCOPED_TRACE(d);
        expectSame(Paint::Circle(d, kFill, kBorder, 3), sampleEveryPixel(d, d, kFill, kBorder, 3, circle(d)));
        const int h = int(std::lround(d * std::sqrt(3.0) / 2));
        expectSame(Paint::Hexagon(d, kSeeThrough, kBorder, 2),
                   sampleEveryPixel(d, h, kSeeThrough, kBorder, 2, hexagon(d)));
    }
}

} // namespace
