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

    // The rect on screen, after the parents' rects and this object's scale.
    Rect rect() const;
    // The same inside a parent rect already worked out: a walk down the tree derives each rect once.
    Rect rectIn(const Rect& parent) const;
    Vec2 size() const { Rect r = rect(); return {r.w, r.h}; }

    // Places `object` with its centre at (cx, cy) of the parent rect's top-left corner.
    static RectTransform* Place(GameObject* object, float cx, float cy, float w, float h);
    // Makes `object` fill its parent rect, inset by `margin` on every side.
    static RectTransform* Stretch(GameObject* object, float margin = 0);
    static RectTransform* Of(GameObject* object);
};

} // namespace engine
