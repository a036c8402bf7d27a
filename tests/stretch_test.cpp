// The design picture scaled into the window: colours kept, halves where they belong, letterbox
// left alone, and areas copied one at a time fit together into the whole copy exactly.
#include "engine/Stretch.h"

#include <gtest/gtest.h>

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

} // namespace
