/*
 * Converts between an element's on-screen centre and its anchored position, so that flights can
 * work in one space whatever the parents are.
 */
#include "Ppc/anim/UIElement.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

using namespace engine;

namespace UIElement {

Vec3 Position(const GameObject* object) {
    if (auto* rt = object->GetComponent<RectTransform>()) {
        Vec2 c = rt->rect().Center();
        return {c.x, c.y, object->transform.position().z};
    }
    return object->transform.position();
}

void SetPosition(GameObject* object, Vec3 point) {
    auto* rt = RectTransform::Of(object);
    Rect parent{0, 0, 0, 0};
    // The nearest ancestor with a rect sets the origin; with none it stays at 0, 0.
    for (GameObject* p = object->parent(); p; p = p->parent())
        if (auto* prt = p->GetComponent<RectTransform>()) {
            parent = prt->rect();
            break;
        }
    // Anchored at the parent's top-left corner with a centred pivot: the offset is the centre.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    // For a parent at x 100 and a point at x 340 the offset is 240.
    rt->anchoredPosition = {point.x - parent.x, point.y - parent.y};
    object->transform.localPosition.z = point.z;
}

GameObject* CloneImage(const Image& image, GameObject* parent) {
    // Built afresh rather than duplicated, so the template's children and other components don't
    // come along.
    GameObject* icon = GameObject::Create(image.gameObject()->name, parent);
    auto* rt = RectTransform::Of(icon);
    if (auto* from = image.gameObject()->GetComponent<RectTransform>()) rt->sizeDelta = from->size();
    auto* copy = icon->AddComponent<Image>();
    copy->sprite = image.sprite;
    copy->color = image.color;
    copy->preserveAspect = image.preserveAspect;
    // Keeps a flying icon from catching touches meant for what lies beneath it.
    copy->raycastTarget = false;
    return icon;
}

} // namespace UIElement
