// The tile colours: neighbouring levels and the goal tile told apart at a glance, and every
// number readable on its tile.
#include "content/TileArt.h"
#include "engine/Contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

using engine::Color;

namespace {

// CIE L*a*b* of an sRGB colour (D65), for the 1976 colour difference.
std::array<double, 3> lab(Color c) {
    // Undoes the sRGB transfer curve, whose straight part near black gives way to the power part
    // at 0.04045.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // Dividing by the D65 white point brings white to about 1 on all three axes, so its L* is 100
    // and its a* and b* are near 0.
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The straight part near zero makes f(0) equal 16/116, so black gets L* = 116 * 16/116 - 16 =
    // 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deltaE76(Color a, Color b) {
    auto p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST(TilePalette, NeighbouringLevelsAndTheGoalTileStandApart) {
    const auto& colors = content::TileColors();
    // Stops on a wrong count, since the loops below would then compare too few pairs or the wrong
    // goal tile.
    ASSERT_EQ(colors.size(), 11u);
    double adjacent = 1e9, goal = 1e9;
    for (size_t i = 0; i + 1 < colors.size(); ++i) {
        double d = deltaE76(colors[i], colors[i + 1]);
        adjacent = std::min(adjacent, d);
        EXPECT_GE(d, 30) << "levels " << i << " and " << i + 1;
    }
    // The goal tile is the last colour. Its direct neighbour is in both loops, so that pair must
    // reach 40, not just 30.
    for (size_t i = 0; i + 1 < colors.size(); ++i) {
        double d = deltaE76(colors.back(), colors[i]);
        goal = std::min(goal, d);
        EXPECT_GE(d, 40) << "the goal tile and level " << i;
    }
    std::cout << "tile palette: neighbouring levels at least dE76 " << adjacent << " apart, the goal tile " << goal
              << " from every other\n";
}

TEST(TilePalette, EveryNumberReadsOnItsTile) {
    for (size_t level = 0; level < content::TileColors().size(); ++level) {
        Color tile = content::TileColors()[level];
        // 4.5 is the WCAG minimum contrast for normal-size text.
        EXPECT_GE(engine::Contrast(tile, content::TileInk(tile)), 4.5) << "level " << level;
    }
}

TEST(TilePalette, ContrastFollowsTheStandardsEndPoints) {
    // (1 + 0.05) / (0 + 0.05) = 21, the largest ratio two colours can have.
    EXPECT_NEAR(engine::Contrast(Color::Rgb(0x000000), Color::Rgb(0xFFFFFF)), 21.0, 1e-6);
    EXPECT_NEAR(engine::Contrast(Color::Rgb(0x777777), Color::Rgb(0x777777)), 1.0, 1e-9);
    EXPECT_NEAR(deltaE76(Color::Rgb(0x000000), Color::Rgb(0xFFFFFF)), 100.0, 0.01);
}

} // namespace
