#include "engine/UITree.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ProcessReset.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {
namespace {

struct CanvasEntry {
    GameObject* object;
    int order;
    float alpha;
    bool blocks, interactable;
};

void groupState(GameObject* object, float& alpha, bool& blocks, bool& interactable) {
    for (GameObject* o = object; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>()) {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
            interactable = interactable && g->interactable;
        }
}

// The active canvases in tree order (each its object's first), picked out of the active
// components again only when that list changes.
const std::vector<Canvas*>& activeCanvases() {
    static ActivePick<Canvas> canvases;
    return canvases.Get([](Component* c) -> Canvas* {
        auto* canvas = dynamic_cast<Canvas*>(c);
        return canvas && c->gameObject()->GetComponent<Canvas>() == canvas ? canvas : nullptr;
    });
}

// Whether an object above `object` has an enabled canvas.
bool underCanvas(GameObject* object) {
    for (GameObject* o = object->parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return true;
    return false;
}

// The canvases drawn, each a tree of its own: the top ones, and those nested with their own order.
void findCanvases(std::vector<CanvasEntry>& out) {
    for (Canvas* c : activeCanvases()) {
        GameObject* object = c->gameObject();
        if (c->overrideSorting || !underCanvas(object)) {
            float alpha = 1;
            bool blocks = true, interactable = true;
            if (object->parent()) groupState(object->parent(), alpha, blocks, interactable);
            out.push_back({object, c->sortingOrder, alpha, blocks, interactable});
        }
    }
}

struct Clip {
    bool on = false;
    Rect rect;
};

Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool overlaps(Rect a, Rect b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

// The space of the nearest object above `object` with a rect, or the design space.
RectTransform::Space spaceAbove(GameObject* object) {
    for (GameObject* p = object->parent(); p; p = p->parent())
        if (auto* rt = p->GetComponent<RectTransform>()) return rt->space();
    return RectTransform::DesignSpace();
}

// `parent`: the space of the nearest object above with a rect, worked out on the way down.
// `asShown`: by the objects' own active flags, for a subtree taken off the screen.
void walkNode(GameObject* object, RectTransform::Space parent, float alpha, bool blocks, bool interactable,
              bool isCanvasRoot, Clip clip, const std::function<void(const UIVisit&)>& visit, bool asShown = false) {
    if (asShown ? !object->activeSelf() && !isCanvasRoot : !object->activeInHierarchy()) return;
    if (!isCanvasRoot && !asShown)
        if (auto* c = object->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
    if (auto* g = object->GetComponent<CanvasGroup>(); g && g->enabled()) {
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
        interactable = interactable && g->interactable;
    }
    auto* rt = object->GetComponent<RectTransform>();
    if (rt) {
        parent = rt->spaceIn(parent);
        const RectTransform::OnScreen on = parent.onScreen();
        const Rect r = on.rect;
        // Whatever lies wholly outside its mask is neither drawn nor touched.
        if (!clip.on || overlaps(r, clip.rect))
            for (auto& c : object->components())
                if (Graphic* g = c->AsGraphic(); g && g->enabled())
                    visit({g, r, alpha, blocks, interactable, clip.on, clip.rect, on.scale});
        // A mask clips what is inside it; its own picture fills its rect anyway, and its touch
        // area may reach past it.
        if (auto* mask = object->GetComponent<RectMask2D>(); mask && mask->enabled()) {
            clip.rect = clip.on ? intersect(clip.rect, r) : r;
            clip.on = true;
        }
    }
    // The children are asked for at once, not each in its turn: a frame's walk mostly waits on
    // memory, the tree having left the cache since the last frame.
    for (const auto& child : object->children())
        for (size_t at = 0; at <= sizeof(GameObject); at += 64) __builtin_prefetch(reinterpret_cast<const char*>(child.get()) + at);
    for (size_t i = 0; i < object->children().size(); ++i)
        walkNode(object->children()[i].get(), parent, alpha, blocks, interactable, false, clip, visit, asShown);
}

bool takes(const UIVisit& v, Vec2 point) {
    return v.graphic->raycastTarget && v.blocksRaycasts && v.graphic->HitRect(v.rect, v.scale).Contains(point) &&
           (!v.clipped || v.clip.Contains(point));
}

Ref<PointerClickHandler> gPressed;
Ref<Graphic> gPressedGraphic;
Rect gPressArea; // where the press landed on it, as it stood then
bool gPressedInteractable = false;
bool gPressTaken = false;

} // namespace

void UITree::Walk(const std::function<void(const UIVisit&)>& visit) {
    std::vector<CanvasEntry> canvases;
    findCanvases(canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& c : canvases)
        walkNode(c.object, spaceAbove(c.object), c.alpha, c.blocks, c.interactable, true, Clip{}, visit);
}

void UITree::WalkAsShown(GameObject* root, const std::function<void(const UIVisit&)>& visit) {
    if (root) walkNode(root, spaceAbove(root), 1, true, true, true, Clip{}, visit, true);
}

Graphic* EventSystem::RaycastUI(Vec2 point) {
    Graphic* top = nullptr;
    UITree::Walk([&](const UIVisit& v) {
        if (takes(v, point)) top = v.graphic;
    });
    return top;
}

PointerClickHandler* EventSystem::HandlerFor(Graphic* g) {
    for (GameObject* o = g ? g->gameObject() : nullptr; o; o = o->parent())
        for (auto* h : o->GetComponents<PointerClickHandler>())
            if (h->enabled()) return h;
    return nullptr;
}

bool EventSystem::IsPointerOverUI() { return RaycastUI(Input::mousePosition()) != nullptr; }

bool EventSystem::PressTakenByUI() { return gPressTaken && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)); }

bool EventSystem::PointerReachesWorld() { return !PressTakenByUI() && !IsPointerOverUI(); }

void EventSystem::Update() {
    if (Input::GetMouseButtonDown(0)) {
        bool interactable = true;
        Graphic* hit = nullptr;
        Rect area;
        UITree::Walk([&](const UIVisit& v) {
            if (takes(v, Input::mousePosition())) {
                hit = v.graphic;
                interactable = v.interactable;
                area = v.graphic->HitRect(v.rect, v.scale);
            }
        });
        gPressed = HandlerFor(hit);
        gPressedGraphic = hit;
        gPressArea = area;
        gPressedInteractable = interactable;
        gPressTaken = hit != nullptr;
        if (gPressed && interactable) gPressed->OnPointerDown();
    }
    if (Input::GetMouseButtonUp(0)) {
        Ref<PointerClickHandler> pressed = gPressed;
        gPressed.reset();
        if (!pressed || !gPressedInteractable) return;
        pressed->OnPointerUp();
        if (!releasedOn(pressed.get(), Input::mousePosition())) return;
        if (pressed->AcceptsClicks() && pressed->isActiveAndEnabled()) pressed->OnPointerClick();
    }
}

bool EventSystem::releasedOn(PointerClickHandler* pressed, Vec2 point) {
    // What it pressed may have shrunk or moved since (a held button, a popup settling): a release
    // inside where it was pressed still counts, unless something drawn above it took that spot.
    int index = 0, topIndex = -1, pressedIndex = -1;
    Graphic* top = nullptr;
    UITree::Walk([&](const UIVisit& v) {
        if (v.graphic == gPressedGraphic.get()) pressedIndex = index;
        if (takes(v, point)) {
            top = v.graphic;
            topIndex = index;
        }
        ++index;
    });
    if (HandlerFor(top) == pressed) return true;
    return gPressArea.Contains(point) && pressedIndex >= 0 && topIndex < pressedIndex;
}

void EventSystem::CancelPress() {
    if (PointerClickHandler* pressed = gPressed.get()) pressed->OnPointerUp();
    gPressed.reset();
}

void EventSystem::Reset() {
    gPressed.reset();
    gPressedGraphic.reset();
    gPressTaken = false;
}

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kEngine + 1, [] {
    engine::EventSystem::Reset();
});
} // namespace
