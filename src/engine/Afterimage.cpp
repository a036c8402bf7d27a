/*
 * Plays the leave of an interface subtree that is itself already hidden. Leave records where the
 * source stood and starts a tween on scale and fade; Draw then walks the source's own graphics and
 * paints them scaled about the pivot. The source must stay alive, though inactive, until the tween
 * ends, or nothing is drawn.
 */
#include "engine/Afterimage.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/UITree.h"

namespace engine {

void Afterimage::Leave(GameObject* source, float toScale, float seconds) {
    if (!source || !Tween::MotionOn() || seconds <= 0) return;
    for (GameObject* o = source; o; o = o->parent())
        if (o->IsDestroying()) return; // going with its scene: nothing to see leave
    auto* rt = source->GetComponent<RectTransform>();
    auto* layer = source->GetComponent<Canvas>();
    if (!rt) return;
    GameObject* o = GameObject::Create("Afterimage of " + source->name);
    RectTransform::Stretch(o);
    // A canvas of its own, because the picture is not a child of the source and would not share
    // its order.
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = layer ? layer->sortingOrder : 0;
    auto* image = o->AddComponent<Afterimage>();
    image->raycastTarget = false;
    image->source = source;
    const Rect r = rt->rect();
    image->pivot = {r.x + r.w / 2, r.y + r.h / 2};
    Ref<Afterimage> self(image);
    Tween::Run(
        self, "leave", {0, 1, seconds, Ease::In},
        [self, toScale](float t) {
            if (!self) return;
            // With toScale 0.8, t = 0.5 gives scale 0.9 and fade 0.5.
            self->scale = 1 + (toScale - 1) * t;
            self->fade = 1 - t;
        },
        [self] {
            if (self) GameObject::Destroy(self->gameObject());
        });
}

void Afterimage::Draw(Painter& painter, Rect, float alpha, Vec2) const {
    GameObject* root = source.get();
    // Shown again meanwhile: the real thing stands there now.
    if (!root || root->activeInHierarchy() || fade * alpha <= 0) return;
    // With the pivot at x = 360 and scale 0.5, a left edge at 100 moves to 230 and widths halve.
    auto moved = [this](Rect r) {
        return Rect{pivot.x + (r.x - pivot.x) * scale, pivot.y + (r.y - pivot.y) * scale, r.w * scale, r.h * scale};
    };
    UITree::WalkAsShown(root, [&](const UIVisit& v) {
        const Rect clip = moved(v.clip);
        painter.SetClip(v.clipped ? &clip : nullptr);
        v.graphic->Draw(painter, moved(v.rect), v.alpha * alpha * fade, {v.scale.x * scale, v.scale.y * scale});
    });
    // The clip stays set on the painter, so the last graphic's must not reach whatever is drawn
    // next.
    painter.SetClip(nullptr);
}

} // namespace engine
