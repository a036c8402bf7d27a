#include "engine/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace engine {

namespace {
// An object's own layout space and how it maps onto the screen: screen = offset + scale * layout.
struct Space {
    Rect layout;
    Vec2 offset, scale{1, 1};
};

Space spaceOf(const RectTransform& rt) {
    Space parent{{0, 0, float(Screen::kDesignWidth), float(Screen::kDesignHeight)}, {0, 0}, {1, 1}};
    for (GameObject* p = rt.gameObject()->parent(); p; p = p->parent())
        if (auto* prt = p->GetComponent<RectTransform>()) {
            parent = spaceOf(*prt);
            break;
        }
    const Rect& pr = parent.layout;
    float ax0 = pr.x + rt.anchorMin.x * pr.w, ax1 = pr.x + rt.anchorMax.x * pr.w;
    float ay0 = pr.y + rt.anchorMin.y * pr.h, ay1 = pr.y + rt.anchorMax.y * pr.h;
    float w = ax1 - ax0 + rt.sizeDelta.x, h = ay1 - ay0 + rt.sizeDelta.y;
    Vec2 pivot{ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x, ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y};
    Vec3 own = rt.transform().localScale;
    // The object's scale works about its pivot, inside whatever its parents' scales make of it.
    Vec2 scale{parent.scale.x * own.x, parent.scale.y * own.y};
    Vec2 offset{parent.offset.x + (parent.scale.x - scale.x) * pivot.x, parent.offset.y + (parent.scale.y - scale.y) * pivot.y};
    return {{pivot.x - rt.pivot.x * w, pivot.y - rt.pivot.y * h, w, h}, offset, scale};
}
} // namespace

RectTransform::OnScreen RectTransform::onScreen() const {
    Space s = spaceOf(*this);
    return {{s.offset.x + s.scale.x * s.layout.x, s.offset.y + s.scale.y * s.layout.y, s.layout.w * s.scale.x,
             s.layout.h * s.scale.y},
            s.scale};
}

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
    rt->sizeDelta = {-2 * margin, -2 * margin};
    return rt;
}

} // namespace engine
