/*
 * Turns anchors, pivot, size and scale into a layout rect plus the offset and scale that map it to
 * the screen. space() recurses up to the design rect, and spaceIn() then derives each level on the
 * way back down. Layout itself ignores scale; only onScreen() applies it.
 */
#include "engine/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace engine {

RectTransform::Space RectTransform::DesignSpace() {
    return {{0, 0, float(Screen::kDesignWidth), float(Screen::kDesignHeight)}, {0, 0}, {1, 1}};
}

RectTransform::Space RectTransform::space() const {
    // Ancestors without a RectTransform are skipped, and their localScale with them.
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* prt = p->GetComponent<RectTransform>()) return spaceIn(prt->space());
    return spaceIn(DesignSpace());
}

RectTransform::Space RectTransform::spaceIn(const Space& parent) const {
    const Rect& pr = parent.layout;
    float ax0 = pr.x + anchorMin.x * pr.w, ax1 = pr.x + anchorMax.x * pr.w;
    float ay0 = pr.y + anchorMin.y * pr.h, ay1 = pr.y + anchorMax.y * pr.h;
    // sizeDelta is added to the span between the anchors: with equal anchors it is the whole size.
    float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
    Vec2 at{ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x, ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};
    Vec3 own = transform().localScale;
    // The object's scale works about its pivot, inside whatever its parents' scales make of it.
    Vec2 scale{parent.scale.x * own.x, parent.scale.y * own.y};
    // Keeps the pivot where the parent's mapping puts it: under an unscaled parent at offset 0,
    // own scale 0.5 and at.x 100 give offset 50, and 50 + 0.5 * 100 is 100 again.
    Vec2 offset{parent.offset.x + (parent.scale.x - scale.x) * at.x, parent.offset.y + (parent.scale.y - scale.y) * at.y};
    return {{at.x - pivot.x * w, at.y - pivot.y * h, w, h}, offset, scale};
}

RectTransform::OnScreen RectTransform::Space::onScreen() const {
    return {{offset.x + scale.x * layout.x, offset.y + scale.y * layout.y, layout.w * scale.x, layout.h * scale.y}, scale};
}

RectTransform::OnScreen RectTransform::onScreen() const { return space().onScreen(); }

RectTransform* RectTransform::Of(GameObject* object) {
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Place(GameObject* object, float cx, float cy, float w, float h) {
    auto* rt = Of(object);
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {cx, cy};
    rt->sizeDelta = {w, h};
    return rt;
}

RectTransform* RectTransform::Stretch(GameObject* object, float margin) {
    auto* rt = Of(object);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    // Both margins come off the full parent size: in a parent 720 wide, margin 20 gives 720 - 40 =
    // 680.
    rt->sizeDelta = {-2 * margin, -2 * margin};
    return rt;
}

} // namespace engine
