#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"

#include <functional>
#include <vector>

// A burst of spinning coins that travel from a source to a target and vanish there.
class CoinAnimation : public engine::Component {
public:
    static inline CoinAnimation* Instance = nullptr;

    struct Coin {
        float mMoveProgress = 0; // 0..1 along the way
        engine::Ref<engine::GameObject> mTransform;
        engine::Vec3 mRotateSpeed; // degrees per second; only z turns a flat coin
        engine::Vec3 startIn;
        engine::Vec3 targetIn;
    };

    std::vector<engine::Prefab> mCoinPrefab; // by coin type
    float mRate = 0.5f;
    float mMoveSpeed = 4;
    std::function<float(float)> mMoveSpeedCurve = [](float) { return 1.0f; }; // speed over progress
    float mRotateSpeed = 1.5f;
    float startRangeOffect = 0.5f;
    engine::Ref<engine::GameObject> btnClick; // default source
    engine::Ref<engine::GameObject> toObject; // default target
    bool isPlaying = false;

    // Starts a burst of `count` coins of `type`; returns the fly time, 0 when there is no effect.
    static float Play(int type, engine::Vec3 source, engine::Vec3 target, int count);
    static void BtnPlay();
    static void BtnPlay(int count);
    static void setToObject(engine::GameObject* object);

    size_t LiveCoins() const { return coins.size(); }

    void Start() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    engine::Sequence burst(int type, engine::Vec3 source, engine::Vec3 target, int count, float flyTime);
    std::vector<Coin> coins;
};
