#pragma once
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Painter.h"
#include "engine/TextLayout.h"

#include <memory>
#include <string>
#include <tuple>

namespace engine {

// Anything drawn in an interface rect. `alpha` is the product of the groups above it.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    Vec2 hitPadding; // the touch area reaches this far past the drawn rect, each side and each way
    MaterialPtr material; // none: drawn plain
    Graphic* AsGraphic() override { return this; }
    // `scale` is the one `rect` was scaled by (its object's and its parents'), for what is laid
    // out at its own size inside it.
    virtual void Draw(Painter& painter, Rect rect, float alpha, Vec2 scale) const = 0;
    // Where a touch lands on this graphic drawn in `rect` at `scale` (the padding scales with it).
    Rect HitRect(Rect rect, Vec2 scale = {1, 1}) const {
        const float px = hitPadding.x * scale.x, py = hitPadding.y * scale.y;
        return {rect.x - px, rect.y - py, rect.w + 2 * px, rect.h + 2 * py};
    }
};

class Image : public Graphic {
public:
    SpritePtr sprite;     // none: a plain rect in `color`
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;
    void Draw(Painter& painter, Rect rect, float alpha, Vec2 scale) const override;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 28;
    bool bold = false;
    bool richText = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    void Draw(Painter& painter, Rect rect, float alpha, Vec2 scale) const override;
    // How the text is laid out in `rect`, drawn at `scale`: it wraps at the width it has unscaled,
    // and a scaled text is its picture scaled; its letters grow by the player's text size as far
    // as the rect lets them.
    TextStyle Style(Rect rect, Vec2 scale = {1, 1}) const;
    // The player's text size, in percent of the design's: 100, 115 or 130 (`text.size`).
    static constexpr const char* kSizeSetting = "text.size";
    static int SizePercent();
    // Where a picture of the text, `w` by `h`, is drawn in `rect`, by its alignment (past the
    // rect's edges where it is bigger).
    Rect Placed(Rect rect, float w, float h) const;

private:
    mutable std::shared_ptr<Sprite> cache_;
    mutable std::string cacheText_; // what the cached picture shows, and how
    mutable TextStyle cacheStyle_;
    mutable float cachePixels_ = 1; // output pixels a design pixel it was made for
    int grownSize(const TextStyle& style, Vec2 box) const;
    mutable std::string grownText_; // the size the player's text size grew it to, and for what
    mutable std::tuple<int, int, float, float, bool> grownFor_{};
    mutable int grownSize_ = 0;
};

} // namespace engine
