#pragma once
#include "Ppc/PPCCoinFrom.h"
#include "Ppc/anim/ICollectListener.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <functional>
#include <memory>

// One coin flying from a spot of the game to the coin counter. Its steps run on a host component.
// It credits nothing itself: whoever listens credits the coins once, through the counter.
class UIGameCollection : public std::enable_shared_from_this<UIGameCollection> {
public:
    float prefabScale = 0.5f;
    float range = 1;
    float timeToBoom = 0.01f;
    float timeToStop = 0;
    float timeToCollect = 0.7f;
    float offRangX = 1;
    float offRangY = 1;

    engine::Ref<engine::GameObject> toCoinTarget;
    engine::Ref<engine::Image> prefab;
    engine::Ref<engine::Component> host;
    engine::Ref<engine::GameObject> fromGameObject;
    engine::Vec3 fromLocalPos; // where the icon is born, in screen space
    PPCCoinFrom mFrom = PPCCoinFrom::Daily;
    CollectListenerPtr mCollectAnimFinish;
    // Removes an icon at the end of the flight; none: destroyed directly.
    std::function<void(engine::GameObject*)> destroyIcon;

    static std::shared_ptr<UIGameCollection> Create(engine::GameObject* toCoinTarget, engine::Image* prefab,
                                                    engine::Component* host);
    void setFromGameObject(engine::GameObject* object);
    void StartCollection(PPCCoinFrom from, int coinValue, CollectListenerPtr listener);
    bool isPlaying() const { return ani != 0; }

private:
    UIGameCollection() = default;
    // The flight holds its own object alive through `self`.
    static engine::Sequence flight(std::shared_ptr<UIGameCollection> self);
    int ani = 0;
};
