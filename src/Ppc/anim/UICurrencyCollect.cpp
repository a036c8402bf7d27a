/*
 * Runs a payout's icons from a popup to a counter as a coroutine, then reports to the payout's
 * listener. StartCollection stores the listener and starts flight() unless `ani` shows that one is
 * running; then the earlier listener waits in joined_. At its end flight() clears `ani`, takes the
 * listeners out of the shared fields, waits briefly and tells them.
 */
#include "Ppc/anim/UICurrencyCollect.h"

#include <utility>

#include "Ppc/anim/UIElement.h"
#include "services/MainAudio.h"
#include "engine/GameObject.h"
#include "engine/ProcessReset.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

#include <cmath>

using namespace engine;

void UICurrencyCollect::Start() {
    Instance = this;
    if (prefab) prefab->gameObject()->SetActive(false);
    if (prefabPpc) prefabPpc->gameObject()->SetActive(false);
}

void UICurrencyCollect::OnDestroy() {
    // If another component's Start has taken Instance since, destroying this one must leave it
    // alone.
    if (Instance == this) Instance = nullptr;
}

void UICurrencyCollect::OnDisable() {
    // Left set, `ani` would make later StartCollection calls return without starting a flight.
    ani.reset(); // its sequence stops with the object
}

// Cash of 37.8 gives 37 icons, 250 gives 100 and 0 gives 1; coins of 0 give none.
int UICurrencyCollect::IconCount(bool isPPc, float value) {
    if (isPPc) {
        if (value > 100) return 100;
        if (value <= 0) return 1;
        return int(std::floor(value));
    }
    return int(std::min(value, 100.0f));
}

void UICurrencyCollect::StartCollection(bool isPPc, PPCCoinFrom from, float coinValue,
                                        CollectListenerPtr collectAnimFinish) {
    // If B and then C arrive during A's flight, joined_ holds A and B while C sits in
    // mCollectAnimFinish.
    if (ani && mCollectAnimFinish) joined_.push_back(std::move(mCollectAnimFinish));
    mCollectAnimFinish = std::move(collectAnimFinish);
    isPpc = isPPc;
    mFrom = from;
    int count = IconCount(isPPc, coinValue);

    const Image* tpl = isPPc ? prefabPpc.get() : prefab.get();
    if (tpl) {
        if (auto* rt = tpl->gameObject()->GetComponent<RectTransform>()) prefSize = rt->size();
        if (isPPc) prefSize.x /= 2;
    }
    // Played before the test for a running flight, so a payout that joins one is still heard,
    // though its icon count and target go unused.
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(isPPc ? TypeAudio::SoundPpcs : TypeAudio::SoundGolds);

    GameObject* to = isPPc ? toPpcTarget.get() : toCoinTarget.get();
    Vec3 target = to ? UIElement::Position(to) : Vec3{};
    if (ani) return; // the running flight reports to the listener just stored
    ani = StartSequence(flight(count, target));
}

Sequence UICurrencyCollect::flight(int count, Vec3 target) {
    // Icons live under the popup; a hidden popup parent would leave them unseen, not broken.
    std::vector<Ref<GameObject>> icons;
    GameObject* from = fromGameObject.get();
    // Cash falls back to the coin template when its own is unset. With no source or template there
    // are no icons, but the waits and the report still happen.
    const Image* tpl = (isPpc && prefabPpc) ? prefabPpc.get() : prefab.get();
    if (from && tpl) {
        Vec3 origin = UIElement::Position(from);
        for (int i = 0; i < count; ++i) {
            GameObject* icon = UIElement::CloneImage(*tpl, from);
            UIElement::SetPosition(icon, origin);
            icon->transform.localScale = {prefabScale, prefabScale, 1};
            icons.emplace_back(icon);
        }
    }

    // Burst: each step closes part of the remaining distance, which eases out.
    std::vector<Vec3> aims;
    for (auto& icon : icons) aims.push_back(UIElement::Position(icon.get()) + Random::InsideUnitCircle() * range);
    // A time of 0 skips the loop and its division. With four equal steps f is 0.25, 0.5, 0.75 and
    // 1, leaving 75%, 37.5%, about 9% and then none of the distance.
    for (float timer = 0; timer < timeToBoom;) {
        timer += Time::deltaTime;
        float f = Clamp01(timer / timeToBoom);
        for (size_t i = 0; i < icons.size(); ++i)
            if (GameObject* icon = icons[i].get())
                UIElement::SetPosition(icon, Vec3::Lerp(UIElement::Position(icon), aims[i], f));
        co_await NextFrame();
    }

    co_await Seconds(timeToStop);

    std::vector<Vec3> starts;
    for (auto& icon : icons) {
        // An icon that has gone still gets an entry, so starts[i] keeps matching icons[i].
        Vec3 p = icon ? UIElement::Position(icon.get()) : Vec3{};
        starts.push_back({Random::Range(p.x - offRangX, p.x + offRangX), Random::Range(p.y - offRangY, p.y + offRangY), p.z});
    }
    for (float timer = 0; timer < timeToCollect;) {
        timer += Time::deltaTime;
        float f = Clamp01(timer / timeToCollect);
        for (size_t i = 0; i < icons.size(); ++i)
            if (GameObject* icon = icons[i].get()) UIElement::SetPosition(icon, Vec3::Lerp(starts[i], target, f));
        co_await NextFrame();
    }

    // The listener is taken with the end of the flight, so that a flight started during the
    // short wait below keeps its own.
    ani.reset();
    std::vector<CollectListenerPtr> listeners = std::exchange(joined_, {});
    listeners.push_back(std::move(mCollectAnimFinish));
    for (auto& icon : icons)
        if (GameObject* o = icon.get()) GameObject::Destroy(o);
    co_await Seconds(0.08);

    // The list is local, so a listener that calls StartCollection from here can't disturb the
    // loop.
    for (auto& listener : listeners)
        if (listener) listener->collectFinish(1);
    if (bgGameObject) bgGameObject->SetActive(false);
}

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kRegistrations, [] {
    UICurrencyCollect::Instance = nullptr;
});
} // namespace
