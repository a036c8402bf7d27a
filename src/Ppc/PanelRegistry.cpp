#include "Ppc/PanelRegistry.h"

#include "Ppc/MainControll.h"
#include "VelarixNS/VelarixSDK.h"
#include "engine/Afterimage.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"

#include <algorithm>

using engine::GameObject;

namespace {
// Only a canvas added here gets overrideSorting; one the object already had keeps its own setting.
engine::Canvas* layerOf(GameObject* o) {
    auto* canvas = o->GetComponent<engine::Canvas>();
    if (!canvas) {
        canvas = o->AddComponent<engine::Canvas>();
        canvas->overrideSorting = true;
    }
    return canvas;
}

void setOrder(GameObject* o, int order) {
    engine::Canvas* canvas = layerOf(o);
    if (canvas->sortingOrder != order) canvas->sortingOrder = order;
}

// Climbs the parents starting at the object itself, so a root counts as within itself and a null
// object gives false.
bool within(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// Shown or hidden for drawing and touches alike, without stopping what runs on it.
void cover(const engine::Ref<GameObject>& o, bool covered) {
    if (!o) return;
    auto* group = o->GetComponent<engine::CanvasGroup>();
    if (!group) group = o->AddComponent<engine::CanvasGroup>();
    float alpha = covered ? 0.0f : 1.0f;
    if (group->alpha != alpha) group->alpha = alpha;
    group->blocksRaycasts = !covered;
    group->interactable = !covered;
}

constexpr float kEnterFrom = 0.85f, kEnterSeconds = 0.18f;
constexpr float kLeaveTo = 0.9f, kLeaveSeconds = 0.12f;

bool moves(ScreenLayer layer) { return layer == ScreenLayer::EndScreen || layer == ScreenLayer::Panel || layer == ScreenLayer::Popup; }

// Comes in from a little smaller, past its size and back. Touches follow it as it is drawn.
void scaleIn(GameObject* o, engine::Vec3 rest) {
    // The tween holds a Ref and checks it on each run, so an object destroyed during the animation
    // is left alone.
    engine::Ref<GameObject> self(o);
    engine::Tween::Run(self, "enter", {kEnterFrom, 1, kEnterSeconds, engine::Ease::OutBack}, [self, rest](float k) {
        // The factor multiplies the resting scale, so a panel that rests at 2 starts at 1.7 and
        // ends at 2.
        if (self) self->transform.localScale = rest * k;
    });
}

// A full-screen panel drawn on a backdrop of its own: the backdrop stands still while what is on
// it comes in, so nothing under the panel shows round a shrunken backdrop.
bool onOwnBackdrop(GameObject* o) {
    auto* backdrop = o->GetComponent<engine::Image>();
    if (!backdrop || !backdrop->enabled() || backdrop->color.a < 1) return false;
    auto* rect = o->GetComponent<engine::RectTransform>();
    return rect && rect->anchorMin == engine::Vec2{0, 0} && rect->anchorMax == engine::Vec2{1, 1} && rect->sizeDelta == engine::Vec2{0, 0};
}

void enter(GameObject* o, engine::Vec3 rest) {
    if (!onOwnBackdrop(o)) {
        scaleIn(o, rest);
        return;
    }
    for (auto& child : o->children())
        if (child->activeSelf()) scaleIn(child.get(), {1, 1, 1});
}

void settle(GameObject* o, engine::Vec3 rest) {
    engine::Tween::Stop(o, "enter");
    o->transform.localScale = rest;
    if (!onOwnBackdrop(o)) return;
    for (auto& child : o->children()) {
        engine::Tween::Stop(child.get(), "enter");
        child->transform.localScale = {1, 1, 1};
    }
}

// The dimmer's own opacity, under whatever group covers it.
void fadeIn(GameObject* fader) {
    auto* group = fader->GetComponent<engine::CanvasGroup>();
    if (!group) group = fader->AddComponent<engine::CanvasGroup>();
    engine::Ref<engine::CanvasGroup> self(group);
    engine::Tween::Run(self, "dim", {0, 1, kEnterSeconds, engine::Ease::Out}, [self](float a) {
        if (self) self->alpha = a;
    });
}
} // namespace

void PanelTracker::OnEnable() {
    // The owner is still unset if this runs during AddComponent, so that first call does nothing
    // and Register reports the open panel itself.
    if (owner) owner->panels.Opened(index);
}

void PanelTracker::OnDisable() {
    if (owner) owner->panels.Hidden(index);
}

void PanelRegistry::Register(PanelEntry entry) {
    GameObject* o = entry.object.get();
    if (!o) return;
    size_t index = entries_.size();
    entries_.push_back(std::move(entry));
    // entries_, holds_ and rest_ grow together, because one index addresses all three and is also
    // what the tracker stores.
    holds_.push_back(false);
    rest_.push_back(o->transform.localScale);
    setOrder(o, kLayerOrder[int(entries_.back().layer)]);
    auto* tracker = o->AddComponent<PanelTracker>(); // on screen already: heard at once
    tracker->index = index;
    tracker->owner = &owner_;
    if (o->activeInHierarchy()) Opened(index);
}

const PanelEntry* PanelRegistry::Find(const GameObject* object) const {
    for (auto& e : entries_)
        if (object && e.object.get() == object) return &e;
    return nullptr;
}

const PanelEntry* PanelRegistry::Named(const std::string& name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool PanelRegistry::IsOpen(const PanelEntry& entry) const { return entry.object && entry.object->activeInHierarchy(); }

int PanelRegistry::Count() const { return int(std::count(holds_.begin(), holds_.end(), true)); }

void PanelRegistry::Close(const GameObject* object) {
    const PanelEntry* e = Find(object);
    // Objects that are unregistered or already off screen are ignored, so a close callback runs
    // only for an open entry.
    if (!e || !IsOpen(*e)) return;
    if (e->close) e->close();
    else e->object->SetActive(false);
}

void PanelRegistry::Opened(size_t index) {
    if (index >= entries_.size()) return;
    openOrder_.erase(std::remove(openOrder_.begin(), openOrder_.end(), index), openOrder_.end());
    openOrder_.push_back(index);
    GameObject* fader = owner_.Fader.get();
    const bool dimmed = fader && fader->activeSelf();
    if (entries_[index].counted && !holds_[index]) {
        holds_[index] = true;
        if (fader) fader->SetActive(true);
    }
    if (moves(entries_[index].layer)) enter(entries_[index].object.get(), rest_[index]);
    if (fader && fader->activeSelf() && !dimmed) fadeIn(fader);
    Refresh();
}

void PanelRegistry::Hidden(size_t index) {
    if (index >= entries_.size()) return;
    openOrder_.erase(std::remove(openOrder_.begin(), openOrder_.end(), index), openOrder_.end());
    // It is gone at once, count, touches and back key with it; what leaves is its picture.
    GameObject* o = entries_[index].object.get();
    if (o && moves(entries_[index].layer)) {
        settle(o, rest_[index]);
        engine::Afterimage::Leave(o, onOwnBackdrop(o) ? 1 : kLeaveTo, kLeaveSeconds); // a backdrop fades, whole
    }
    GameObject* fader = owner_.Fader.get();
    const bool dimmed = fader && fader->activeSelf();
    if (holds_[index]) {
        holds_[index] = false;
        if (fader && Count() == 0) fader->SetActive(false);
    }
    if (dimmed && !fader->activeSelf()) engine::Afterimage::Leave(fader, 1, kLeaveSeconds);
    if (entries_[index].onHidden) entries_[index].onHidden();
    Refresh();
}

bool PanelRegistry::isModal(const PanelEntry& e) const { return e.layer != ScreenLayer::Toast && e.layer != ScreenLayer::Shell; }

const PanelEntry* PanelRegistry::TopModal() const {
    const PanelEntry* top = nullptr;
    // The higher layer wins whatever the order of opening: with a popup open, a panel opened later
    // does not become the top. Equal layers pass the >= test, so the later one replaces the
    // earlier.
    for (size_t i : openOrder_) // later on the same floor is higher
        if (isModal(entries_[i]) && (!top || entries_[i].layer >= top->layer)) top = &entries_[i];
    return top;
}

std::vector<GameObject*> PanelRegistry::BackStack() const {
    std::vector<GameObject*> open;
    for (size_t i : openOrder_)
        if (entries_[i].backStack) open.push_back(entries_[i].object.get());
    return open;
}

// Asked of the bridge without making one: no bridge, no ad.
bool PanelRegistry::VideoShowing() const {
    const VelarixNS::VelarixSDK* bridge = VelarixNS::VelarixSDK::Instance.load();
    return bridge && bridge->AdShowing();
}

bool PanelRegistry::Back() {
    if (VideoShowing()) return true; // the ad takes the key; what is under it stays as it is
    const PanelEntry* top = TopModal();
    if (!top) return false;
    if (top->busy && top->busy()) return true;
    engine::Log::Info("PanelRegistry back closes " + top->object->Path());
    backKeyClosing_ = true;
    Close(top->object.get());
    backKeyClosing_ = false;
    // The panels' container goes with the last of them, as the panels' own back button does.
    if (BackStack().empty() && owner_.parentPanel) owner_.parentPanel->SetActive(false);
    return true;
}

void PanelRegistry::SetGuide(GameObject* mask, GameObject* hints) {
    guideMask_ = mask;
    guideHints_ = hints;
    if (mask) setOrder(mask, kGuideOrder);
    if (hints) setOrder(hints, kGuideOrder + 2);
    Refresh();
}

void PanelRegistry::Refresh() {
    // Each floor above the last; on a floor, the one opened later above.
    int rank[std::size(kLayerOrder)] = {};
    const PanelEntry* topCounted = nullptr;
    int topCountedOrder = 0;
    for (size_t i : openOrder_) {
        PanelEntry& e = entries_[i];
        int order = kLayerOrder[int(e.layer)] + 2 + 2 * rank[int(e.layer)]++;
        setOrder(e.object.get(), order);
        if (e.counted && (!topCounted || order > topCountedOrder)) {
            topCounted = &e;
            topCountedOrder = order;
        }
    }
    // One dimmer, directly under the topmost counted entry: a popup over a panel dims the panel.
    if (GameObject* fader = owner_.Fader.get())
        setOrder(fader, topCounted ? topCountedOrder - 1 : kLayerOrder[int(ScreenLayer::Popup)] + 1);

    GameObject* lifted = owner_.curNoviceGuideGo.get();
    // A lifted element whose screen went (its popup turned down) leaves no mask behind it.
    if (lifted && !lifted->activeInHierarchy()) {
        owner_.CloseNoviceGuideMask(); // refreshes again without it
        return;
    }
    const PanelEntry* top = TopModal();
    bool covered = top && !(lifted && within(lifted, top->object.get()));
    cover(guideMask_, covered);
    cover(guideHints_, covered);
    owner_.coverGuideLift(covered);
}
