/*
 * Flies a single icon in two timed stages, a short burst and then a straight run to the counter,
 * and reports to the listener. The object is no component itself, so StartCollection starts the
 * coroutine on `host`. setFromGameObject has to come before StartCollection, because the flight
 * places its icon at fromLocalPos.
 */
#include "Ppc/anim/UIGameCollection.h"

#include "Ppc/anim/UIElement.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

using namespace engine;

std::shared_ptr<UIGameCollection> UIGameCollection::Create(GameObject* toCoinTarget, Image* prefab, Component* host) {
    // The constructor is private, which rules out make_shared; a shared_ptr must own the object
    // for shared_from_this() to work in StartCollection.
    std::shared_ptr<UIGameCollection> c(new UIGameCollection());
    c->toCoinTarget = toCoinTarget;
    c->prefab = prefab;
    c->host = host;
    return c;
}

void UIGameCollection::setFromGameObject(GameObject* object) {
    fromGameObject = object;
    if (!object) return;
    // Interface objects give their rect's centre; others are projected through the main camera, or
    // keep their world position when there is none.
    if (object->GetComponent<RectTransform>()) fromLocalPos = UIElement::Position(object); // already on screen
    else if (Camera::main) fromLocalPos = Camera::main->WorldToScreenPoint(object->transform.position());
    else fromLocalPos = object->transform.position();
}

void UIGameCollection::StartCollection(PPCCoinFrom from, int /*coinValue*/, CollectListenerPtr listener) {
    mFrom = from;
    mCollectAnimFinish = std::move(listener);
    Component* runner = host.get();
    if (!runner || ani != 0) return;
    ani = runner->StartSequence(flight(shared_from_this()));
}

Sequence UIGameCollection::flight(std::shared_ptr<UIGameCollection> self) {
    Ref<GameObject> icon;
    // Without a target or template no icon is made, yet the stages still take their time and the
    // listener is told.
    if (GameObject* to = self->toCoinTarget.get(); to && self->prefab) {
        GameObject* o = UIElement::CloneImage(*self->prefab, to);
        o->SetActive(true);
        o->transform.localScale = {self->prefabScale, self->prefabScale, 1};
        UIElement::SetPosition(o, self->fromLocalPos + Vec3{Random::Range(-2.0f, 2.0f), Random::Range(-3.0f, 3.0f), 0});
        icon = o;
    }

    Vec3 aim = icon ? UIElement::Position(icon.get()) + Random::InsideUnitCircle() * self->range +
                          Vec3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0}
                    : Vec3{};
    for (float timer = 0; timer < self->timeToBoom;) {
        timer += Time::deltaTime;
        if (GameObject* o = icon.get())
            UIElement::SetPosition(o, Vec3::Lerp(UIElement::Position(o), aim, Clamp01(timer / self->timeToBoom)));
        co_await NextFrame();
    }

    Vec3 start = icon ? UIElement::Position(icon.get()) : Vec3{};
    // Read after the burst, so a counter that moved meanwhile is aimed at where it now stands.
    Vec3 target = self->toCoinTarget ? UIElement::Position(self->toCoinTarget.get()) : Vec3{};
    for (float timer = 0; timer < self->timeToCollect;) {
        timer += Time::deltaTime;
        if (GameObject* o = icon.get())
            UIElement::SetPosition(o, Vec3::Lerp(start, target, Clamp01(timer / self->timeToCollect)));
        co_await NextFrame();
    }

    // Cleared before the wait below, so a new flight can start during it; this flight's listener
    // is moved out first and can't be mixed up with the new one.
    self->ani = 0;
    CollectListenerPtr listener = std::move(self->mCollectAnimFinish);
    if (GameObject* o = icon.get()) {
        // When set, the hook replaces Destroy, so removing the icon is then its job.
        if (self->destroyIcon) self->destroyIcon(o);
        else GameObject::Destroy(o);
    }
    co_await Seconds(0.08);
    if (listener) listener->collectFinish(1);
}
