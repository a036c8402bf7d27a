#include "engine/UITree.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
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

void findCanvases(GameObject* object, bool underCanvas, std::vector<CanvasEntry>& out) {
    if (!object->activeInHierarchy()) return;
    if (auto* c = object->GetComponent<Canvas>(); c && c->enabled() && (!underCanvas || c->overrideSorting)) {
        float alpha = 1;
        bool blocks = true, interactable = true;
        if (object->parent()) groupState(object->parent(), alpha, blocks, interactable);
        out.push_back({object, c->sortingOrder, alpha, blocks, interactable});
        underCanvas = true;
    }
    for (size_t i = 0; i < object->children().size(); ++i) findCanvases(object->children()[i].get(), underCanvas, out);
}

void walkNode(GameObject* object, float alpha, bool blocks, bool interactable, bool isCanvasRoot,
              const std::function<void(const UIVisit&)>& visit) {
    if (!object->activeInHierarchy()) return;
    if (!isCanvasRoot)
        if (auto* c = object->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
    if (auto* g = object->GetComponent<CanvasGroup>(); g && g->enabled()) {
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
        interactable = interactable && g->interactable;
    }
    auto* rt = object->GetComponent<RectTransform>();
    if (rt) {
        Rect r = rt->rect();
        for (auto* g : object->GetComponents<Graphic>())
            if (g->enabled()) visit({g, r, alpha, blocks, interactable});
    }
    for (size_t i = 0; i < object->children().size(); ++i)
        walkNode(object->children()[i].get(), alpha, blocks, interactable, false, visit);
}

Ref<PointerClickHandler> gPressed;
bool gPressedInteractable = false;
bool gPressTaken = false;

} // namespace

void UITree::Walk(const std::function<void(const UIVisit&)>& visit) {
    std::vector<CanvasEntry> canvases;
    for (size_t i = 0; i < World::Roots().size(); ++i) findCanvases(World::Roots()[i].get(), false, canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& c : canvases) walkNode(c.object, c.alpha, c.blocks, c.interactable, true, visit);
}

Graphic* EventSystem::RaycastUI(Vec2 point) {
    Graphic* top = nullptr;
    UITree::Walk([&](const UIVisit& v) {
        if (v.graphic->raycastTarget && v.blocksRaycasts && v.rect.Contains(point)) top = v.graphic;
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
        UITree::Walk([&](const UIVisit& v) {
            if (v.graphic->raycastTarget && v.blocksRaycasts && v.rect.Contains(Input::mousePosition())) {
                hit = v.graphic;
                interactable = v.interactable;
            }
        });
        gPressed = HandlerFor(hit);
        gPressedInteractable = interactable;
        gPressTaken = hit != nullptr;
    }
    if (Input::GetMouseButtonUp(0)) {
        Ref<PointerClickHandler> pressed = gPressed;
        gPressed.reset();
        if (!pressed || !gPressedInteractable) return;
        if (HandlerFor(RaycastUI(Input::mousePosition())) != pressed.get()) return;
        if (pressed->AcceptsClicks() && pressed->isActiveAndEnabled()) pressed->OnPointerClick();
    }
}

void EventSystem::Reset() {
    gPressed.reset();
    gPressTaken = false;
}

} // namespace engine
