#pragma once
#include "Ppc/PPCCoinFrom.h"
#include "Ppc/anim/ICollectListener.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <optional>
#include <vector>

// The flight of a collected payout: icons burst out of the popup, pause, fly to the balance
// counter and vanish; then the listener hears collectFinish(1). One flight at a time.
class UICurrencyCollect : public engine::Component {
public:
    static inline UICurrencyCollect* Instance = nullptr;

    float range = 1;            // radius of the burst circle
    float timeToBoom = 0.1f;    // seconds of the burst
    float timeToStop = 0.05f;   // pause between burst and flight
    float timeToCollect = 0.4f; // seconds of the flight
    float offRangX = 400;       // half-size of the random box the flight starts from
    float offRangY = 400;
    float prefabScale = 0.2f;
    engine::Ref<engine::Image> prefab;    // coin icon template
    engine::Ref<engine::Image> prefabPpc; // cash icon template
    engine::Ref<engine::GameObject> toPpcTarget;
    engine::Ref<engine::GameObject> toCoinTarget;
    engine::Ref<engine::GameObject> bgGameObject; // optional backdrop hidden when a flight ends
    engine::Ref<engine::GameObject> fromGameObject;

    bool isPpc = false;
    PPCCoinFrom mFrom = PPCCoinFrom::Daily;
    CollectListenerPtr mCollectAnimFinish;
    engine::Vec2 prefSize;

    bool isPlaying() const { return ani.has_value(); }
    // Starts a cash or coin flight; while one runs, only takes over its listener, kind and source.
    void StartCollection(bool isPPc, PPCCoinFrom from, float coinValue, CollectListenerPtr collectAnimFinish);
    // Icons for a payout: cash by whole dollars (1 for nothing, at most 100), coins at most 100.
    static int IconCount(bool isPPc, float value);

    void Start() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    engine::Sequence flight(int count, engine::Vec3 target);
    std::optional<int> ani; // the running flight
    // Payouts collected while a flight was already running: told with it, so none waits for good.
    std::vector<CollectListenerPtr> joined_;
};
