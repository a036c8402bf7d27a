/*
 * Paints the bonus buttons' icons and the wheel's parts in code, so that they come out sharp at
 * the size asked for. An icon is a function that draws on a Canvas in units of a hundredth of its
 * side; icon() wraps it in a sprite that calls it with the pixel size. Shapes are laid down back
 * to front, so the order of the calls decides what covers what. Sprites with a fixed look are
 * built on the first call and shared, while those that depend on a colour or size argument are
 * built anew.
 */
#include "content/BonusIcons.h"

#include "content/Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using engine::Bitmap;
using engine::Color;
using engine::Vec2;
namespace Paint = engine::Paint;

namespace content {
namespace {
// One stroke width and one corner radius for the whole set, in hundredths of the icon's width.
constexpr float kStroke = 4, kCorner = 12;
constexpr Color kOutline = Color::Rgb(0x161B2C);

// Draws into a w x h picture in a 100-unit square centred in it.
class Canvas {
public:
    // The shorter side sets the scale and the longer one is split into equal margins: 120 x 80
    // gives u = 0.8, x0 = 20, y0 = 0.
    Canvas(int w, int h) : out(w, h), u(std::min(w, h) / 100.f), x0((w - std::min(w, h)) / 2.f), y0((h - std::min(w, h)) / 2.f) {}
    Bitmap out;
    // x and y are the top left corner. The radius is held to half the shorter side after rounding:
    // at 50 px a box 10 units wide is 5 px, its radius of 5 units rounds to 3 and is cut to 2.
    void box(float x, float y, float w, float h, float radius, Color fill, bool outline = true) {
        const int pw = px(w), ph = px(h);
        if (pw <= 0 || ph <= 0) return;
        out.Draw(Paint::RoundedRect(pw, ph, std::min({px(radius), pw / 2, ph / 2}), fill, kOutline, outline ? stroke() : 0),
                 at(x, x0), at(y, y0));
    }
    void disc(float cx, float cy, float d, Color fill, bool outline = true) {
        const int pd = px(d);
        if (pd <= 0) return;
        out.Draw(Paint::Circle(pd, fill, kOutline, outline ? stroke() : 0), at(cx - d / 2, x0), at(cy - d / 2, y0));
    }
    // Takes at least one point, since pts[0] is read at once. The shape is painted in a picture of
    // its own, placed on a whole pixel, and its points keep the fraction: at 58 px a left edge at
    // 40 units is 23.2, so the picture goes to 23 and the point to 0.2. The 2 extra pixels leave
    // room for that.
    void poly(std::vector<Vec2> pts, Color fill, bool outline = true) {
        float left = pts[0].x, top = pts[0].y, right = left, bottom = top;
        for (Vec2 p : pts) left = std::min(left, p.x), top = std::min(top, p.y), right = std::max(right, p.x), bottom = std::max(bottom, p.y);
        const int ox = at(left, x0), oy = at(top, y0);
        for (Vec2& p : pts) p = {x0 + p.x * u - float(ox), y0 + p.y * u - float(oy)};
        out.Draw(Paint::Polygon(px(right - left) + 2, px(bottom - top) + 2, pts, fill, kOutline, outline ? stroke() : 0), ox, oy);
    }
    void text(float cx, float cy, float size, const std::string& s, Color ink) {
        // The text is centred in a piece as large as the whole square, and the piece is then
        // shifted to bring its middle to (cx, cy).
        Bitmap piece(px(100), px(100));
        Paint::CenteredText(piece, s, std::max(6, px(size)), ink, true);
        out.Draw(piece, at(cx - 50, x0), at(cy - 50, y0));
    }

private:
    int px(float units) const { return int(std::lround(units * u)); }
    int at(float units, float origin) const { return int(std::lround(origin + units * u)); }
    // At least one pixel, or outlines would vanish on small pictures: at 10 px, 4 units round to
    // 0.
    int stroke() const { return std::max(1, px(kStroke)); }
    float u, x0, y0;
};

engine::SpritePtr icon(const char* name, std::function<void(Canvas&)> paint) {
    return engine::Sprite::AtAnySize(64, 64, [paint](int w, int h) {
        Canvas c(w, h);
        paint(c);
        // The move is spelled out because returning a member of a local would copy the bitmap.
        return std::move(c.out);
    }, name);
}

// Degrees run clockwise from the top, as y grows downwards: 0 gives (cx, cy - r) and 90 gives (cx
// + r, cy). Round (0, 0) it gives a plain offset.
Vec2 onCircle(float cx, float cy, float r, float degrees) {
    const float a = degrees * 3.14159265f / 180;
    return {cx + r * std::sin(a), cy - r * std::cos(a)};
}
} // namespace

engine::SpritePtr DailyIcon() {
    static const engine::SpritePtr sprite = icon("dailyIcon", [](Canvas& c) {
        c.box(10, 16, 80, 76, kCorner, Color::Rgb(0xFFFFFF));
        c.box(10, 16, 80, 26, kCorner, Color::Rgb(0xE53935));
        c.box(28, 6, 10, 20, 5, Color::Rgb(0xAEB6CF));
        c.box(62, 6, 10, 20, 5, Color::Rgb(0xAEB6CF));
        c.text(50, 66, 36, "7", kOutline);
    });
    return sprite;
}

engine::SpritePtr SpinIcon() {
    static const engine::SpritePtr sprite = icon("spinIcon", [](Canvas& c) {
        c.disc(50, 52, 88, kOutline, false);
        const Color wedges[] = {Palette::kGold, Color::Rgb(0x2E7D32), Color::Rgb(0x1565C0), Color::Rgb(0xC62828)};
        for (int i = 0; i < 8; ++i) {
            std::vector<Vec2> fan{{50, 52}};
            // A wedge is the centre and five points 11.25 degrees apart. Starting at -22.5 puts
            // the middle of wedge 0 at the top, under the white pointer.
            for (int k = 0; k <= 4; ++k) fan.push_back(onCircle(50, 52, 38, float(i) * 45 - 22.5f + float(k) * 45 / 4));
            c.poly(fan, wedges[i % 4], false);
        }
        c.disc(50, 52, 22, Palette::kGold);
        c.poly({{40, 0}, {60, 0}, {50, 18}}, Color::Rgb(0xFFFFFF));
    });
    return sprite;
}

engine::SpritePtr ChestIcon(bool open) {
    static const engine::SpritePtr closed = icon("chestIcon", [](Canvas& c) {
        c.box(8, 42, 84, 48, kCorner, Color::Rgb(0x8D5524));
        c.box(8, 22, 84, 28, kCorner, Color::Rgb(0xA86B32));
        c.box(8, 44, 84, 8, 2, Palette::kGold);
        c.box(42, 38, 16, 22, 4, Palette::kGold);
    });
    static const engine::SpritePtr opened = icon("chestOpenIcon", [](Canvas& c) {
        c.box(14, 4, 72, 26, kCorner, Color::Rgb(0xA86B32));
        c.disc(36, 40, 26, Palette::kGold);
        c.disc(62, 38, 26, Palette::kGold);
        // Painted after the coins, so that the body hides their lower edges: the first coin
        // reaches down to 53 and the body starts at 44.
        c.box(8, 44, 84, 48, kCorner, Color::Rgb(0x8D5524));
        c.box(8, 44, 84, 8, 2, Palette::kGold);
        c.box(42, 46, 16, 22, 4, Palette::kGold);
    });
    return open ? opened : closed;
}

engine::SpritePtr CashBoxIcon() {
    static const engine::SpritePtr sprite = icon("cashBoxIcon", [](Canvas& c) {
        c.box(10, 30, 80, 62, kCorner, Color::Rgb(0xC62828));
        c.box(6, 18, 88, 20, kCorner, Color::Rgb(0xE53935));
        c.disc(50, 62, 40, Color::Rgb(0x2E7D32));
        c.text(50, 62, 28, "$", Color::Rgb(0xFFFFFF));
    });
    return sprite;
}

engine::SpritePtr GiftIcon(Color box) {
    return icon("giftIcon", [box](Canvas& c) {
        c.poly({{50, 26}, {22, 8}, {18, 26}}, Palette::kGold);
        c.poly({{50, 26}, {78, 8}, {82, 26}}, Palette::kGold);
        c.box(12, 40, 76, 52, kCorner, box);
        c.box(8, 24, 84, 20, kCorner, box);
        c.box(43, 24, 14, 68, 2, Palette::kGold);
    });
}

engine::SpritePtr FlashIcon() {
    static const engine::SpritePtr sprite = icon("flashIcon", [](Canvas& c) {
        // A bolt in two convex halves.
        c.poly({{58, 2}, {22, 56}, {50, 56}, {60, 34}}, Palette::kGold);
        c.poly({{42, 98}, {78, 44}, {50, 44}, {40, 66}}, Palette::kGold);
        // Covers the outlines where the two halves overlap, between 44 and 56, so that they read
        // as one bolt.
        c.box(30, 44, 40, 12, 0, Palette::kGold, false);
    });
    return sprite;
}

engine::SpritePtr DrawnCircle(int diameter, Color fill, Color ring, int ringWidth) {
    return engine::Sprite::AtAnySize(diameter, diameter, [=](int w, int h) {
        const int d = std::min(w, h);
        // The ring scales with the picture: 5 on a diameter of 96 becomes 10 px when painted at
        // 192.
        const int ringPx = std::max(1, int(std::lround(double(ringWidth) * d / diameter)));
        Bitmap disc = Paint::Circle(d, fill, ring, ringPx);
        Bitmap out(w, h);
        out.Draw(disc, (w - d) / 2, (h - d) / 2);
        return out;
    }, "circle");
}

engine::SpritePtr CrossIcon() {
    static const engine::SpritePtr sprite = icon("crossIcon", [](Canvas& c) {
        for (float a : {45.f, 135.f}) { // a bar of the set's stroke doubled, its ends rounded off by the set's corner
            // Half a bar's width, 10 units. The four corners lie that far to either side of the
            // bar's two ends, which are 46 units from the centre.
            const float half = kStroke * 2.5f;
            c.poly({onCircle(50, 50, 46, a) + onCircle(0, 0, half, a - 90), onCircle(50, 50, 46, a) + onCircle(0, 0, half, a + 90),
                    onCircle(50, 50, 46, a + 180) + onCircle(0, 0, half, a + 90),
                    onCircle(50, 50, 46, a + 180) + onCircle(0, 0, half, a - 90)},
                   Palette::kInk, false);
        }
    });
    return sprite;
}

constexpr int kHaloSize = 96; // as shown on the box buttons

engine::SpritePtr HaloGlow() {
    static const engine::SpritePtr sprite = engine::Sprite::AtAnySize(kHaloSize, kHaloSize, [](int w, int h) {
        Bitmap out(w, h);
        const int d = std::min(w, h);
        for (int ring = 0; ring < 6; ++ring) { // from the rim in: each ring adds to the light
            // At 96 px the discs are 96, 84, 72, 60, 48 and 36 wide, so the middle lies under all
            // six and the rim under one.
            const int rd = d - ring * d / 8;
            out.Draw(Paint::Circle(rd, Color::Rgb(0xFFD34D, 0.16f)), (w - rd) / 2, (h - rd) / 2);
        }
        return out;
    }, "haloGlow");
    return sprite;
}

engine::SpritePtr HaloRays() {
    static const engine::SpritePtr sprite = engine::Sprite::AtAnySize(kHaloSize, kHaloSize, [](int w, int h) {
        Canvas c(w, h);
        for (int ray = 0; ray < 8; ++ray) {
            const float a = ray * 45.f;
            c.poly({onCircle(50, 50, 14, a - 9), onCircle(50, 50, 49, a), onCircle(50, 50, 14, a + 9)},
                   Color::Rgb(0xFFE082, 0.6f), false);
        }
        return std::move(c.out);
    }, "haloRays");
    return sprite;
}

engine::SpritePtr PointerSprite() {
    static const engine::SpritePtr sprite = engine::Sprite::AtAnySize(44, 128, [](int w, int h) {
        Bitmap out(w, h);
        const float s = w / 44.f;
        Bitmap point = Paint::Polygon(w, h / 2, {{2 * s, 2 * s}, {42 * s, 2 * s}, {22 * s, h / 2.f - 2 * s}},
                                      Color::Rgb(0xE53935), Color::Rgb(0xFFFFFF), std::max(1, int(std::lround(3 * s))));
        // The upper half stays clear, which puts the point's base at the picture's centre, the
        // pivot it swings about.
        out.Draw(point, 0, h / 2);
        return out;
    }, "wheelPointer");
    return sprite;
}

} // namespace content
