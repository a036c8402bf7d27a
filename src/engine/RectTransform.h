#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

// The layout rect of an interface object, in design space (720 x 1280, y down).
// Anchors and pivot are fractions of the parent rect measured from its top-left corner.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition; // pivot offset from the anchor point
    Vec2 sizeDelta{100, 100};

    // Where the object stands on screen: its rect after the parents' rects and the scale of
    // it and of every interface parent (a parent's scale shrinks its children about its pivot),
    // and that whole scale, for what is drawn or padded inside the rect.
    struct OnScreen {
        Rect rect;
        Vec2 scale{1, 1};
    };
    OnScreen onScreen() const;
    Rect rect() const { return onScreen().rect; }
    // An object's own layout space and how it maps onto the screen: screen = offset + scale * layout.
    struct Space {
        Rect layout;
        Vec2 offset, scale{1, 1};
        OnScreen onScreen() const;
    };
    // The space of the design resolution, under every interface root.
    static Space DesignSpace();
    // This object's space inside its parent's, already worked out: a walk down the tree derives
    // each one once.
    Space spaceIn(const Space& parent) const;
    // The same, its parents' worked out on the way up.
    Space space() const;
    Vec2 size() const { Rect r = rect(); return {r.w, r.h}; }

    // Places `object` with its centre at (cx, cy) of the parent rect's top-left corner.
    static RectTransform* Place(GameObject* object, float cx, float cy, float w, float h);
    // Makes `object` fill its parent rect, inset by `margin` on every side.
    static RectTransform* Stretch(GameObject* object, float margin = 0);
    static RectTransform* Of(GameObject* object);
};

} // namespace engine
