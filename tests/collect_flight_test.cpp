// The collect flights that carry a payout to the counters, and the coin burst effect.
#include "support/TestWorld.h"

#include "Ppc/anim/CoinAnimation.h"
#include "Ppc/anim/UICurrencyCollect.h"
#include "Ppc/anim/UIElement.h"
#include "Ppc/anim/UIGameCollection.h"
#include "Ppc/PpcManager.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

using namespace engine;
using testing_support::WorldFixture;

namespace {

// Keeps every landing with its multiplier and counts closes, so a test can tell a landing heard
// twice from one heard once.
struct HeardListener : ICollectListener {
    std::vector<int> finished;
    int closed = 0;
    void collectFinish(int multi) override { finished.push_back(multi); }
    void close() override { ++closed; }
};

// Makes a square object from its centre and side length; a null parent is allowed and is used for
// the spot on the board.
GameObject* placed(const std::string& name, GameObject* parent, float cx, float cy, float size) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Place(o, cx, cy, size, size);
    return o;
}

class CollectFlightTest : public WorldFixture {
public: // the case tables below reach in
    // The screen stays inactive while it is wired up, so the collect component starts only once
    // its templates, source and targets are set. Activating it earlier would start the component
    // with empty fields.
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* screen = GameObject::Create("Screen");
        screen->SetActive(false);
        RectTransform::Stretch(screen);
        from = placed("From", screen, 360, 640, 10);
        coinTarget = placed("CoinTarget", screen, 180, 60, 50);
        ppcTarget = placed("PpcTarget", screen, 540, 60, 50);
        backdrop = placed("Backdrop", screen, 360, 640, 700);
        collect = screen->AddComponent<UICurrencyCollect>();
        collect->prefab = placed("CoinIcon", screen, 0, 0, 100)->AddComponent<Image>();
        collect->prefabPpc = placed("PpcIcon", screen, 0, 0, 100)->AddComponent<Image>();
        collect->fromGameObject = from;
        collect->toCoinTarget = coinTarget;
        collect->toPpcTarget = ppcTarget;
        collect->bgGameObject = backdrop;
        screen->SetActive(true);
        Frames(1);
    }
    int icons() const {
        int n = 0;
        // Icons already marked for destruction are not counted, so an icon that has landed counts
        // as gone even while it is still in the child list.
        for (auto& c : from->children()) n += !c->IsDestroying();
        return n;
    }

public:
    GameObject *from = nullptr, *coinTarget = nullptr, *ppcTarget = nullptr, *backdrop = nullptr;
    UICurrencyCollect* collect = nullptr;
};

// Cash drops the fraction, so $3.75 gives 3 icons and $0.5 gives none, while zero or a negative
// sum gives 1. Coins give one icon each and none for 0. Both stop at 100.
TEST(UICurrencyCollectCount, IconsFollowTheAmount) {
    struct Case {
        bool cash;
        float value;
        int icons;
    } cases[] = {
        {true, 0.5f, 0}, {true, 3.75f, 3}, {true, 100, 100}, {true, 250, 100}, {true, 0, 1}, {true, -2, 1},
        {false, 5000, 100}, {false, 37, 37}, {false, 100, 100}, {false, 0, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(UICurrencyCollect::IconCount(c.cash, c.value), c.icons) << (c.cash ? "$" : "") << c.value;
}

TEST_F(CollectFlightTest, TheScreenStartHidesTheTemplatesAndSetsTheInstance) {
    EXPECT_EQ(UICurrencyCollect::Instance, collect);
    EXPECT_FALSE(collect->prefab->gameObject()->activeSelf());
    EXPECT_FALSE(collect->prefabPpc->gameObject()->activeSelf());
}

TEST_F(CollectFlightTest, AFlightBurstsFliesToItsCounterAndTellsItsListenerOnce) {
    struct Case {
        bool cash;
        float value;
        int icons;
        // A pointer to member, so the table names which counter to measure against and the running
        // test supplies the object with this->*.
        GameObject* CollectFlightTest::*target;
    };
    const std::vector<Case> cases{
        {true, 250, 100, &CollectFlightTest::ppcTarget},
        {false, 5000, 100, &CollectFlightTest::coinTarget},
        {true, 3.75f, 3, &CollectFlightTest::ppcTarget},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.value);
        // The previous landing hid the backdrop, so it is shown again; otherwise the last check of
        // the round would pass without the flight doing anything.
        backdrop->SetActive(true);
        auto listener = std::make_shared<HeardListener>();
        collect->StartCollection(tc.cash, PPCCoinFrom::Daily, tc.value, listener);
        EXPECT_TRUE(collect->isPlaying());
        EXPECT_EQ(icons(), tc.icons);
        Vec3 origin = UIElement::Position(from);
        for (auto& c : from->children()) // born at the popup, already a step into the burst
            EXPECT_LE(Vec3::Distance(UIElement::Position(c.get()), origin), collect->range + 0.001f);
        // The template is 100 wide, so the icon must measure 100 times the prefab scale. The
        // smallest case has 3 icons, so index 0 exists.
        EXPECT_FLOAT_EQ(from->children()[0]->GetComponent<RectTransform>()->size().x, 100 * collect->prefabScale);

        Vec3 target = UIElement::Position(this->*tc.target);
        // Measures the icon that lags furthest behind, so halving this distance means that every
        // icon has come closer than half of it.
        auto farthest = [&] {
            float d = 0;
            for (auto& c : from->children()) d = std::max(d, Vec3::Distance(UIElement::Position(c.get()), target));
            return d;
        };
        Run(0.3); // burst and pause over, flying
        EXPECT_EQ(icons(), tc.icons);
        float early = farthest();
        Run(0.2); // most of the way
        // An ASSERT, because with no icons left farthest() would return 0 and the distance check
        // below would pass for nothing.
        ASSERT_EQ(icons(), tc.icons);
        EXPECT_LT(farthest(), early * 0.5f);
        Run(0.3);
        EXPECT_FALSE(collect->isPlaying());
        EXPECT_EQ(icons(), 0);
        // One entry with the value 1: the landing was heard once, and close() was not called in
        // its place.
        EXPECT_EQ(listener->finished, std::vector<int>{1});
        EXPECT_EQ(listener->closed, 0);
        EXPECT_FALSE(backdrop->activeSelf());
    }
}

TEST_F(CollectFlightTest, HalfADollarFliesNoIconAndStillTellsItsListener) {
    auto listener = std::make_shared<HeardListener>();
    collect->StartCollection(true, PPCCoinFrom::RewardContinuousConsumption, 0.5f, listener);
    EXPECT_TRUE(collect->isPlaying());
    EXPECT_EQ(icons(), 0);
    Frames(2);
    EXPECT_TRUE(listener->finished.empty()); // the timers still run
    // Without an icon there is nothing to see, but the landing is still announced once the timers
    // have run out, so a payer waiting for it is released.
    Run(1);
    EXPECT_EQ(listener->finished, std::vector<int>{1});
}

// The running flight carries the second payout too, and both payers hear it land: a payer left
// unheard would keep its popup on screen for good.
TEST_F(CollectFlightTest, ASecondStartDuringAFlightJoinsItAndBothListenersHearTheLanding) {
    auto first = std::make_shared<HeardListener>();
    auto second = std::make_shared<HeardListener>();
    collect->StartCollection(false, PPCCoinFrom::Daily, 10, first);
    Run(0.2);
    collect->StartCollection(true, PPCCoinFrom::BonusSpin, 50, second);
    // $50 started alone would give 50 icons; the count stays at the first payout's 10. The type
    // and source below are nevertheless taken over from the second start.
    EXPECT_EQ(icons(), 10); // nothing new started
    EXPECT_TRUE(collect->isPpc);
    EXPECT_EQ(collect->mFrom, PPCCoinFrom::BonusSpin);
    Run(1);
    EXPECT_EQ(first->finished, std::vector<int>{1});
    EXPECT_EQ(first->closed, 0);
    EXPECT_EQ(second->finished, std::vector<int>{1});
    EXPECT_FALSE(collect->isPlaying());
}

TEST_F(CollectFlightTest, TheInGameFlightCarriesOneIconFromTheBoardAndCreditsNothing) {
    auto listener = std::make_shared<HeardListener>();
    auto flight = UIGameCollection::Create(coinTarget, collect->prefab.get(), collect);
    GameObject* spot = placed("Spot", nullptr, 300, 900, 20);
    flight->setFromGameObject(spot);
    EXPECT_EQ(flight->fromLocalPos, UIElement::Position(spot));
    flight->StartCollection(PPCCoinFrom::RewardContinuousConsumption, 70, listener);
    // The icon is a child of the counter it flies to, although it is born at the spot on the
    // board. The checks on its position therefore compare with the spot's 300 and 900, leaving a
    // few units of play.
    ASSERT_EQ(coinTarget->children().size(), 1u);
    GameObject* icon = coinTarget->children()[0].get();
    Vec3 born = UIElement::Position(icon);
    EXPECT_LE(std::abs(born.x - 300), 2.0f);
    EXPECT_LE(std::abs(born.y - 900), 3.0f);
    EXPECT_EQ(icon->transform.localScale, (Vec3{0.5f, 0.5f, 1}));
    Run(0.5);
    // The total is still 0 in mid-flight and again after landing: this flight is only the picture,
    // and the credit has to come from whoever started it.
    EXPECT_EQ(PpcManager::Instance().GetTotalGems(), 0);
    Run(0.6);
    EXPECT_EQ(listener->finished, std::vector<int>{1});
    // The icon may have left the child list or may still be waiting in it to be destroyed; both
    // count as finished.
    EXPECT_TRUE(coinTarget->children().empty() || coinTarget->children()[0]->IsDestroying());
    EXPECT_EQ(PpcManager::Instance().GetTotalGems(), 0);
    flight.reset(); // the flight is done with its object
}

class CoinAnimationTest : public WorldFixture {};

TEST_F(CoinAnimationTest, WithoutAnEffectPlayReturnsZeroAndDoesNothing) {
    EXPECT_EQ(CoinAnimation::Instance, nullptr);
    EXPECT_EQ(CoinAnimation::Play(0, {0, 0, 0}, {4, 0, 0}, 5), 0);
    // The press has no return value to check, so what is tested is that it comes back without an
    // effect in the scene.
    CoinAnimation::BtnPlay(); // nothing to play on
}

TEST_F(CoinAnimationTest, ABurstFliesItsCoinsAndEndsWhileASecondButtonPressWaits) {
    GameObject* effect = GameObject::Create("CoinEffect");
    // Kept inactive until the coin template, source and target are set, so the effect starts with
    // all of them in place.
    effect->SetActive(false);
    auto* anim = effect->AddComponent<CoinAnimation>();
    Prefab coin;
    coin.name = "Coin";
    // Builds nothing on the object: the test counts coins and needs no picture on them.
    coin.build = [](GameObject*) {};
    anim->mCoinPrefab = {coin};
    anim->btnClick = GameObject::Create("Source");
    GameObject* target = GameObject::Create("Target");
    target->transform.localPosition = {8, 0, 0};
    anim->toObject = target;
    effect->SetActive(true);
    Frames(1);
    EXPECT_EQ(CoinAnimation::Instance, anim);

    CoinAnimation::BtnPlay(6);
    EXPECT_TRUE(anim->isPlaying);
    EXPECT_EQ(anim->LiveCoins(), 6u);
    CoinAnimation::BtnPlay(6); // ignored while playing
    EXPECT_EQ(anim->LiveCoins(), 6u);
    Run(1.5);
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_EQ(anim->LiveCoins(), 0u);
    // The live count is already 0, but the coin objects leave the effect's child list only after a
    // further frame.
    Frames(1);
    EXPECT_TRUE(effect->children().empty());

    // Play() returns the flight time, distance divided by speed. From the origin to (0, 3, 4) the
    // distance is the root of 9 + 16, which is 5.
    EXPECT_FLOAT_EQ(CoinAnimation::Play(0, {0, 0, 0}, {0, 3, 4}, 2), 5 / anim->mMoveSpeed);
    GameObject::Destroy(effect);
    // Destruction needs a frame to finish; after it the static instance is null again and cannot
    // point to the dead effect.
    Frames(1);
    EXPECT_EQ(CoinAnimation::Instance, nullptr);
}

} // namespace
