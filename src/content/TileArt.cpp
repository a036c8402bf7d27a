#include "content/TileArt.h"

#include <string>

using engine::Color;

namespace content {

const std::vector<Color>& TileColors() {
    static const std::vector<Color> colors = {
        Color::Rgb(0x8E9AAF), Color::Rgb(0x4FC3F7), Color::Rgb(0x4DB6AC), Color::Rgb(0x81C784),
        Color::Rgb(0xDCE775), Color::Rgb(0xFFD54F), Color::Rgb(0xFFB74D), Color::Rgb(0xFF8A65),
        Color::Rgb(0xF06292), Color::Rgb(0xBA68C8), Color::Rgb(0xFFD700)};
    return colors;
}

const std::vector<engine::SpritePtr>& TileSprites() {
    static const std::vector<engine::SpritePtr> sprites = [] {
        std::vector<engine::SpritePtr> out;
        for (int level = 0; level <= 10; ++level) {
            Color border = level == 10 ? Color::Rgb(0xB8860B) : Color::Rgb(0x1D2233, 0.55f);
            engine::Bitmap bmp = engine::Paint::Hexagon(120, TileColors()[size_t(level)], border, level == 10 ? 6 : 4);
            std::string number = std::to_string(1 << level);
            int size = number.size() <= 2 ? 40 : number.size() == 3 ? 34 : 28;
            Color ink = level == 9 || level == 0 ? Color::Rgb(0xFFFFFF) : Color::Rgb(0x1D2233);
            engine::Paint::CenteredText(bmp, number, size, ink, true);
            out.push_back(std::make_shared<engine::Sprite>(std::move(bmp), "tile" + std::to_string(level)));
        }
        return out;
    }();
    return sprites;
}

engine::SpritePtr PpcIconSprite() {
    static const engine::SpritePtr icon = [] {
        engine::Bitmap bmp = engine::Paint::Circle(44, Color::Rgb(0x2E7D32), Color::Rgb(0xFFFFFF), 3);
        engine::Paint::CenteredText(bmp, "$", 28, Color::Rgb(0xFFFFFF), true);
        return std::make_shared<engine::Sprite>(std::move(bmp), "ppcIcon");
    }();
    return icon;
}

} // namespace content
