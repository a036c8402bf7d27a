#include "engine/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace engine {

Rect RectTransform::rect() const {
    Rect parent{0, 0, float(Screen::kDesignWidth), float(Screen::kDesignHeight)};
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* prt = p->GetComponent<RectTransform>()) {
            parent = prt->rect();
            break;
        }
    return rectIn(parent);
}

Rect RectTransform::rectIn(const Rect& parent) const {
    float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
    float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
    Vec3 s = transform().localScale;
    float w = (ax1 - ax0 + sizeDelta.x) * s.x, h = (ay1 - ay0 + sizeDelta.y) * s.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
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
