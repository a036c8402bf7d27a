// The design picture scaled into the window: colours kept, halves where they belong, letterbox
// left alone, and areas copied one at a time fit together into the whole copy exactly.
#include "engine/Stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace engine;

namespace {

struct Pixels {
    int w, h;
    std::vector<uint32_t> data;
    Pixels(int width, int height, uint32_t fill = 0) : w(width), h(height), data(size_t(width) * height, fill) {}
    PixelView view() { return {data.data(), w, h, w * 4}; }
    uint32_t at(int x, int y) const { return data[size_t(y) * w + x]; }
};

// Left half one colour, right half another, a dot of a third in the middle.
Pixels design() {
    Pixels p(72, 128);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.data[size_t(y) * p.w + x] = x < 36 ? 0xFF2B3350u : 0x80FFD54Fu;
    p.data[size_t(64) * p.w + 36] = 0xFF00FF00u;
    return p;
}

TEST(Stretch, ColoursAndHalvesLandWhereThePlacementPutsThem) {
    Pixels src = design();
    for (float scale : {0.625f, 1.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        const Placement place{scale, {7, 3}};
        Pixels out(int(72 * scale) + 14, int(128 * scale) + 6, 0xFF000000u);
        StretchArea(src.view(), out.view(), place, {0, 0, 72, 128});
        EXPECT_EQ(out.at(3, 40), 0xFF000000u) << "the letterbox";
        EXPECT_EQ(out.at(7 + int(10 * scale), 3 + int(20 * scale)), 0xFF2B3350u);
        EXPECT_EQ(out.at(7 + int(60 * scale), 3 + int(100 * scale)), 0x80FFD54Fu) << "alpha kept";
    }
}

TEST(Stretch, AreasCopiedOneAtATimeMakeTheWholeCopy) {
    Pixels src = design();
    for (Placement place : {Placement{0.625f, {0, 0}}, Placement{0.7f, {3.5f, 11}}, Placement{1.25f, {0, 2}}}) {
        SCOPED_TRACE(place.scale);
        Pixels whole(100, 180, 0xFF000000u), pieced(100, 180, 0xFF000000u);
        StretchArea(src.view(), whole.view(), place, {0, 0, 72, 128});
        // Tiles of odd sizes, in an order of their own.
        for (Rect area : {Rect{30, 50, 13, 29}, Rect{0, 0, 30, 50}, Rect{43, 79, 29, 49}, Rect{30, 0, 42, 50},
                          Rect{0, 50, 30, 78}, Rect{43, 50, 29, 29}, Rect{30, 79, 13, 49}})
            StretchArea(src.view(), pieced.view(), place, area);
        EXPECT_EQ(pieced.data, whole.data);
    }
}

// Each output pixel is its 2x2 source footprint weighed in 256ths, channel by channel, every
// channel on its own (no carry from one into the next), for pictures of any pixels.
TEST(Stretch, EveryChannelIsItsFootprintWeighedOnItsOwn) {
    std::mt19937 rng(11);
    Pixels src(37, 23);
    for (uint32_t& px : src.data) px = rng();
    auto tap = [](int i, float offset, float scale, int size, int& first) {
        const float at = std::clamp((i + 0.5f - offset) / scale - 0.5f, 0.f, float(size - 1));
        first = std::min(int(at), size - 2);
        return uint32_t(std::lround((at - first) * 256));
    };
    for (Placement place : {Placement{0.77f, {1.5f, 0}}, Placement{1.9f, {0, 3.25f}}}) {
        SCOPED_TRACE(place.scale);
        Pixels out(80, 60);
        const PixelRect r = StretchArea(src.view(), out.view(), place, {0, 0, 37, 23});
        ASSERT_GT(r.w * r.h, 100);
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                int fx = 0, fy = 0;
                const uint32_t wx = tap(x, place.offset.x, place.scale, src.w, fx);
                const uint32_t wy = tap(y, place.offset.y, place.scale, src.h, fy);
                uint32_t want = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    auto ch = [&](int sx, int sy) { return (src.at(sx, sy) >> shift) & 255; };
                    const uint32_t top = (ch(fx, fy) * (256 - wx) + ch(fx + 1, fy) * wx) >> 8;
                    const uint32_t bottom = (ch(fx, fy + 1) * (256 - wx) + ch(fx + 1, fy + 1) * wx) >> 8;
                    want |= ((top * (256 - wy) + bottom * wy) >> 8) << shift;
                }
                ASSERT_EQ(out.at(x, y), want) << x << "," << y;
            }
    }
}

} // namespace
