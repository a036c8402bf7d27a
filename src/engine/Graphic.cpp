#include "engine/Graphic.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
} // namespace

int Text::SizePercent() {
    static unsigned long long readAt = 0;
    static int percent = 100;
    if (readAt != Settings::Version()) {
        readAt = Settings::Version();
        percent = Settings::GetInt(kSizeSetting, 100);
        if (percent != 100 && percent != 115 && percent != 130) {
            Log::Warning("Text size " + Settings::Get(kSizeSetting) + " is not one of 100, 115 or 130: text is drawn at 100");
            percent = 100;
        }
    }
    return percent;
}

void Image::Draw(Painter& painter, Rect rect, float alpha, Vec2) const {
    Color c = faded(color, alpha);
    if (c.a <= 0) return;
    if (!sprite) {
        if (fillMethod == FillMethod::Horizontal) rect.w *= Clamp01(fillAmount);
        else {
            // The edge at y + h stays put: with y 10, h 100 and a fill of 0.25, the rect becomes y
            // 85, h 25.
            float h = rect.h * Clamp01(fillAmount);
            rect.y += rect.h - h;
            rect.h = h;
        }
        painter.FillRect(rect, c);
        return;
    }
    if (preserveAspect && sprite->width() > 0 && sprite->height() > 0) {
        // The smaller ratio fits both ways: a 100 by 50 sprite in a 200 by 200 rect is scaled by 2
        // and drawn 200 by 100, 50 down.
        float s = std::min(rect.w / sprite->width(), rect.h / sprite->height());
        float w = sprite->width() * s, h = sprite->height() * s;
        rect = {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
    }
    painter.DrawSprite(*sprite, rect, c, transform().localRotation, fillAmount, fillMethod);
}

TextStyle Text::Style(Rect rect, Vec2 scale) const {
    TextStyle style;
    style.size = fontSize;
    style.color = color;
    style.bold = bold;
    style.richText = richText;
    style.alignment = alignment;
    // A hair over, so that a rect scaled and scaled back wraps where it did.
    style.maxWidth = wrap ? int(scale.x > 0 ? rect.w / scale.x + 1e-3f : rect.w) : 0;
    style.size = grownSize(style, {scale.x > 0 ? rect.w / scale.x : rect.w, scale.y > 0 ? rect.h / scale.y : rect.h});
    return style;
}

// The player's larger text grows each text as far as its box lets it on as many lines as it had,
// never below the size it was laid out at: a box the design sized tightly keeps its words whole
// rather than cut.
int Text::grownSize(const TextStyle& style, Vec2 box) const {
    const int percent = SizePercent();
    if (percent == 100 || text.empty()) return fontSize;
    const auto key = std::tuple{fontSize, percent, box.x, box.y, style.bold};
    if (grownText_ == text && grownFor_ == key) return grownSize_;
    const int fits = [&] {
        const int want = int(std::lround(fontSize * percent / 100.0));
        const TextExtent design = TextLayout::Measure(text, style);
        TextStyle trial = style;
        for (trial.size = want; trial.size > fontSize; --trial.size) {
            const TextExtent e = TextLayout::Measure(text, trial);
            // No more lines than it was laid out on: a word pushed onto a line of its own reads worse.
            if (e.lines <= design.lines && float(e.width) <= std::max(box.x, float(design.width)) &&
                float(e.height) <= std::max(box.y, float(design.height)))
                return trial.size;
        }
        return fontSize;
    }();
    grownText_ = text;
    grownFor_ = key;
    grownSize_ = fits;
    return fits;
}

void Text::Draw(Painter& painter, Rect rect, float alpha, Vec2 scale) const {
    if (text.empty() || color.a * alpha <= 0 || scale.x <= 0 || scale.y <= 0) return;
    const TextStyle style = Style(rect, scale);
    const float pixels = painter.PixelScale();
    // Alpha is left out because it is applied when drawing, so a fading text is not rendered anew
    // each frame.
    const bool same = cache_ && text == cacheText_ && style == cacheStyle_ && pixels == cachePixels_;
    if (!same) {
        cache_ = std::make_shared<Sprite>(TextLayout::Render(text, style, pixels));
        cacheText_ = text;
        cacheStyle_ = style;
        cachePixels_ = pixels;
    }
    if (cache_->width() == 0) return;
    // The picture is in output pixels; 300 of them at a pixel scale of 2 are 150 in the rect's
    // units.
    const float w = cache_->width() / pixels, h = cache_->height() / pixels;
    painter.DrawSprite(*cache_, Placed(rect, w * scale.x, h * scale.y), {1, 1, 1, alpha}, transform().localRotation);
}

Rect Text::Placed(Rect rect, float w, float h) const {
    // The anchor's number is read as row * 3 + column, so 5 is row 1, column 2: middle height,
    // right edge.
    int column = int(alignment) % 3, row = int(alignment) / 3;
    float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.w - w) / 2 : rect.x + rect.w - w;
    float y = row == 0 ? rect.y : row == 1 ? rect.y + (rect.h - h) / 2 : rect.y + rect.h - h;
    return {x, y, w, h};
}

} // namespace engine
