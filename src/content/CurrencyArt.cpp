#include "content/CurrencyArt.h"

#include "engine/Math.h"

#include <algorithm>
#include <cmath>

using engine::Color;

namespace content {
namespace {
// A round token with a ring and a letter, painted at the size it is shown: the ring and the
// letter keep their proportions (3 and 26 parts of 44) at every size.
engine::SpritePtr token(const char* name, Color face, Color ring, const char* letter, float letterPart, Color ink) {
    return engine::Sprite::AtAnySize(44, 44, [=](int w, int h) {
        const int d = std::min(w, h);
        engine::Bitmap disc = engine::Paint::Circle(d, face, ring, std::max(1, int(std::lround(d * 3 / 44.0))));
        engine::Paint::CenteredText(disc, letter, std::max(6, int(std::lround(d * letterPart))), ink, true);
        if (w == d && h == d) return disc;
        engine::Bitmap out(w, h);
        out.Draw(disc, (w - d) / 2, (h - d) / 2);
        return out;
    }, name);
}
} // namespace

engine::SpritePtr CoinIconSprite() {
    static const engine::SpritePtr icon =
        token("coinIcon", Color::Rgb(0xF9A825), Color::Rgb(0xFFF59D), "C", 26 / 44.f, Color::Rgb(0x5D4037));
    return icon;
}

engine::SpritePtr PpcIconSprite() {
    static const engine::SpritePtr icon =
        token("ppcIcon", Color::Rgb(0x2E7D32), Color::Rgb(0xFFFFFF), "$", 28 / 44.f, Color::Rgb(0xFFFFFF));
    return icon;
}

} // namespace content
