#include "content/GiftCardArt.h"

#include "content/Palette.h"
#include "Ppc/listview/ExchangeChannels.h"

#include <algorithm>
#include <array>
#include <cmath>

using engine::Bitmap;
using engine::Color;
namespace Paint = engine::Paint;

namespace content {

engine::SpritePtr GiftCardArt(int num) {
    struct Look {
        uint32_t top, bottom;
    };
    static const std::array<Look, 8> looks{{{0x3A4A78, 0x1E2540}, {0x2F6FD6, 0x173A7A}, {0x2E9E6A, 0x155238},
                                            {0xD9613A, 0x7A2E17}, {0x4C8DF0, 0x25477E}, {0x3858C8, 0x1A2A66},
                                            {0x3E5266, 0x1B2633}, {0x3FA33F, 0x1C5A1C}}};
    auto channel = ExchangeChannels::ForNum(num);
    if (!channel) return nullptr;
    const Look look = looks[size_t(num - 1)];
    const std::string name = channel->name;
    // Laid out on a 256 x 160 card and painted at whatever size it shows.
    return engine::Sprite::AtAnySize(256, 160, [look, name](int w, int h) {
        const float s = std::min(w / 256.f, h / 160.f);
        auto px = [s](float v) { return std::max(1, int(std::lround(v * s))); };
        Bitmap mask = Paint::RoundedRect(w, h, px(22), Color::Rgb(0xFFFFFF));
        Bitmap card(w, h);
        const Color top = Color::Rgb(look.top), bottom = Color::Rgb(look.bottom);
        for (int y = 0; y < h; ++y) {
            const float t = h > 1 ? float(y) / float(h - 1) : 0;
            const Color row{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1};
            for (int x = 0; x < w; ++x) card.Blend(x, y, row, float(mask.at(x, y) >> 24) / 255.0f);
        }
        card.Draw(Paint::RoundedRect(px(42), px(30), px(6), Palette::kGold), px(20), px(22));
        Bitmap title(w, px(64));
        Paint::CenteredText(title, name, px(30), Palette::kInk);
        card.Draw(title, 0, px(56));
        Bitmap tag(px(150), px(32));
        Paint::CenteredText(tag, "GIFT CARD", px(22), Color(1, 1, 1, 0.85f)); // small print, and no smaller
        card.Draw(tag, w - px(158), h - px(38));
        return card;
    }, "giftCard " + name);
}

} // namespace content
