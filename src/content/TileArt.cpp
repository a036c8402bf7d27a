/*
 * Supplies the hexagon tile pictures, with and without their number, and the colours behind them.
 * Both sprite lists are built on the first call and share one painter for the number, so a digits
 * picture lies exactly over the tile's own number. Each sprite holds a function that paints its
 * bitmap later. The level is the index throughout, into the colours as into both lists.
 */
#include "content/TileArt.h"

#include "engine/Contrast.h"

#include <cmath>
#include <string>

using engine::Color;

namespace content {

const std::vector<Color>& TileColors() {
    // Round the hue circle, light and deep in turn, so that neighbouring levels never look alike;
    // the goal tile is gold and stands apart from all.
    static const std::vector<Color> colors = {
        Color::Rgb(0x9AA5B8), Color::Rgb(0x1F6FD6), Color::Rgb(0x29C6B4), Color::Rgb(0x7B3FE4),
        Color::Rgb(0x8BD346), Color::Rgb(0xF2994A), Color::Rgb(0x3A4FB8), Color::Rgb(0xD7263D),
        Color::Rgb(0x3FD08A), Color::Rgb(0xB03A9A), Color::Rgb(0xFFD700)};
    return colors;
}

Color TileInk(Color tile) {
    const Color dark = Color::Rgb(0x1D2233), white = Color::Rgb(0xFFFFFF);
    // On equal contrast the dark ink wins, as white has to be strictly better.
    return engine::Contrast(tile, white) > engine::Contrast(tile, dark) ? white : dark;
}

namespace {
constexpr int kTileWidth = 120;
// 120 * 0.866 = 103.9, rounded to 104. The digit bitmaps use the same height, or their centred
// number would sit off the tile's.
const int kTileHeight = int(std::lround(kTileWidth * std::sqrt(3.0) / 2)); // Paint::Hexagon's

void paintNumber(engine::Bitmap& bmp, int level) {
    std::string number = std::to_string(1 << level);
    // Longer numbers get smaller type: 16 is drawn at 40, 128 at 34 and 1024 at 28.
    int size = number.size() <= 2 ? 40 : number.size() == 3 ? 34 : 28;
    engine::Paint::CenteredText(bmp, number, size, TileInk(TileColors()[size_t(level)]), true);
}
} // namespace

// Painted when first drawn: a headless run that never draws paints none of them.
const std::vector<engine::SpritePtr>& TileSprites() {
    static const std::vector<engine::SpritePtr> sprites = [] {
        std::vector<engine::SpritePtr> out;
        // Level 10 is the last entry of TileColors(); a further level needs a colour there first.
        for (int level = 0; level <= 10; ++level)
            out.push_back(std::make_shared<engine::Sprite>(kTileWidth, kTileHeight, [level] {
                Color border = level == 10 ? Color::Rgb(0xB8860B) : Color::Rgb(0x1D2233, 0.55f);
                engine::Bitmap bmp = engine::Paint::Hexagon(kTileWidth, TileColors()[size_t(level)], border, level == 10 ? 6 : 4);
                paintNumber(bmp, level);
                return bmp;
            }, "tile" + std::to_string(level)));
        return out;
    }();
    return sprites;
}

const std::vector<engine::SpritePtr>& TileDigitSprites() {
    static const std::vector<engine::SpritePtr> sprites = [] {
        std::vector<engine::SpritePtr> out;
        for (int level = 0; level <= 10; ++level)
            out.push_back(std::make_shared<engine::Sprite>(kTileWidth, kTileHeight, [level] {
                engine::Bitmap bmp(kTileWidth, kTileHeight);
                paintNumber(bmp, level);
                return bmp;
            }, "digits" + std::to_string(level)));
        return out;
    }();
    return sprites;
}

} // namespace content
