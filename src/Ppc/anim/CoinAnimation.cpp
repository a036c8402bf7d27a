/*
 * Spawns coins around a source and moves them to a target, one step per frame, in the burst
 * sequence. The static calls go through Instance, set in Start and cleared in OnDestroy; without
 * it they do nothing. BtnPlay is locked by isPlaying until burst ends, while Play can be called at
 * any time.
 */
#include "Ppc/anim/CoinAnimation.h"

#include "Ppc/anim/UIElement.h"
#include "engine/ProcessReset.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>

using namespace engine;

void CoinAnimation::Start() { Instance = this; }

void CoinAnimation::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// A stopped burst never reaches its last line, so without this reset BtnPlay would stay locked.
void CoinAnimation::OnDisable() { isPlaying = false; } // its sequence stops with the object

float CoinAnimation::Play(int type, Vec3 source, Vec3 target, int count) {
    CoinAnimation* self = Instance;
    if (!self) return 0;
    float flyTime = Vec3::Distance(target, source) / self->mMoveSpeed;
    self->StartSequence(self->burst(type, source, target, count, flyTime));
    return flyTime;
}

void CoinAnimation::BtnPlay() { BtnPlay(20); }

void CoinAnimation::BtnPlay(int count) {
    CoinAnimation* self = Instance;
    if (!self || self->isPlaying) return;
    self->isPlaying = true;
    Vec3 from = self->btnClick ? UIElement::Position(self->btnClick.get()) : Vec3{};
    Vec3 to = self->toObject ? UIElement::Position(self->toObject.get()) : Vec3{};
    Play(0, from, to, count);
}

void CoinAnimation::setToObject(GameObject* object) {
    if (Instance) Instance->toObject = object;
}

Sequence CoinAnimation::burst(int type, Vec3 source, Vec3 target, int count, float flyTime) {
    int generated = 0;
    float timer = 0;
    for (;;) {
        // The whole burst spawns in one pass: with a count of 20, generated goes from 0 to 20 and
        // this test fails from then on. A count of 0 spawns nothing and the sequence ends in its
        // first pass.
        if (generated < count && timer <= 0) {
            for (int i = 0; i < count; ++i) {
                Coin coin;
                coin.mRotateSpeed = Vec3{Lerp(0, 360, Random::Value()), Lerp(0, 360, Random::Value()),
                                         Lerp(0, 360, Random::Value())} * mRotateSpeed;
                // A type without a prefab still gets its coin entry, which travels unseen, so the
                // burst takes its usual course.
                if (type >= 0 && size_t(type) < mCoinPrefab.size() && mCoinPrefab[size_t(type)]) {
                    GameObject* o = mCoinPrefab[size_t(type)].Instantiate(gameObject(), source);
                    o->transform.SetRotation(Random::Range(0.0f, 360.0f));
                    o->transform.localScale = {1, 1, 1};
                    coin.mTransform = o;
                }
                float r = startRangeOffect;
                // Spreads the starts by up to startRangeOffect on each axis. The object is made at
                // the source, but the loop below moves it to startIn in the same pass.
                coin.startIn = source + Vec3{Random::Range(-r, r), Random::Range(-r, r), Random::Range(-r, r)};
                coin.targetIn = target;
                coins.push_back(coin);
            }
            timer = mRate;
            generated += count == 0 ? 1 : count;
        } else {
            timer -= Time::deltaTime;
        }

        // Runs backwards so that erasing a landed coin shifts only entries already handled.
        for (size_t i = coins.size(); i-- > 0;) {
            Coin& coin = coins[i];
            if (GameObject* o = coin.mTransform.get()) {
                o->transform.SetPosition(Vec3::Lerp(coin.startIn, coin.targetIn, coin.mMoveProgress));
                o->transform.localRotation += coin.mRotateSpeed.z * Time::deltaTime;
            }
            // The floor of 0.1 keeps a curve that returns 0 from holding a coin in place, which
            // would keep the sequence from ending. An empty curve counts as 1.
            float speed = std::max(mMoveSpeedCurve ? mMoveSpeedCurve(coin.mMoveProgress) : 1.0f, 0.1f);
            // Source and target in one spot: nothing to travel, so the coin lands at once.
            coin.mMoveProgress = flyTime > 0 ? coin.mMoveProgress + speed * flyTime * Time::deltaTime : 1;
            if (coin.mMoveProgress >= 1) {
                if (GameObject* o = coin.mTransform.get()) GameObject::Destroy(o);
                coins.erase(coins.begin() + long(i));
            }
        }

        if (generated >= count && coins.empty()) break;
        co_await NextFrame();
    }
    isPlaying = false;
}

namespace {
// Instance is static, so a process reset has to clear it or it would still point to a component
// from before.
const engine::ProcessReset resetAtStart(engine::ProcessReset::kRegistrations, [] {
    CoinAnimation::Instance = nullptr;
});
} // namespace
