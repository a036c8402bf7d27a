#include "content/CurrencyArt.h"

#include "engine/Math.h"

namespace content {

engine::SpritePtr CoinIconSprite() {
    static const engine::SpritePtr icon = [] {
        engine::Bitmap bmp = engine::Paint::Circle(44, engine::Color::Rgb(0xF9A825), engine::Color::Rgb(0xFFF59D), 3);
        engine::Paint::CenteredText(bmp, "C", 26, engine::Color::Rgb(0x5D4037), true);
        return std::make_shared<engine::Sprite>(std::move(bmp), "coinIcon");
    }();
    return icon;
}

} // namespace content
