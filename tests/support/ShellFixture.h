#pragma once
#include "support/BridgeFixture.h"

#include "Ppc/MainControll.h"
#include "Ppc/PanelContracts.h"
#include "Ppc/anim/CounterPpcCoin.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <string>
#include <vector>

namespace testing_support {

// Stand-ins for the popups and lists of later screens: they record what the controller asks
// and let a test collect or close the way the real popup will.
class CashPopupStandIn : public engine::Component, public ICashRewardPopup {
public:
    std::vector<float> offered; // every setPpcs amount
    float extra = 0;            // what the popup adds on top, like its video extra
    CollectListenerPtr listener;
    void setPpcs(float ppc, PPCCoinFrom) override { offered.push_back(ppc); }
    float getPpc() const override { return offered.empty() ? 0 : offered.back() + extra; }
    void setCollectListener(CollectListenerPtr l) override { listener = std::move(l); }
    void collect(int multi);
    void dismiss();
    void close() override { dismiss(); }
};

class CoinPopupStandIn : public engine::Component, public ICoinRewardPopup {
public:
    std::vector<int> offered;
    CollectListenerPtr listener;
    bool listenerBeforeCoins = false; // the listener was installed before setCoins
    void setCollectListener(CollectListenerPtr l) override { listener = std::move(l); }
    void setCoins(int coins, PPCCoinFrom) override {
        listenerBeforeCoins = listener != nullptr;
        offered.push_back(coins);
    }
    void collect(int multi);
    void dismiss();
    void close() override { dismiss(); }
};

class ExchangeListStandIn : public engine::Component, public IExchangeList {
public:
    std::vector<bool> calls;
    void SetActive(bool active) override { calls.push_back(active); }
};

// A requester's own collect listener: what it heard, and the cash balance at that moment.
struct RequesterListener : ICollectListener {
    std::vector<std::string> heard;
    std::vector<float> balanceWhenTold;
    void collectFinish(int multi) override;
    void close() override;
};

// A controller on a headless world, wired like the "Game" screen but with stand-ins where
// later screens will sit. Built by build(), so that a test can set the stage first.
class ShellFixture : public BridgeFixture {
protected:
    // Creates the controller and its objects; `frames` frames then let the start-up finish.
    void build(int frames = 3);
    bool shown(const engine::Ref<engine::GameObject>& o) const { return o && o->activeSelf(); }

    MainControll* main = nullptr;
    engine::GameObject* root = nullptr;
    CashPopupStandIn* cashPopup = nullptr;
    CoinPopupStandIn* coinPopup = nullptr;
    ExchangeListStandIn* giftList = nullptr;
    ExchangeListStandIn* cashList = nullptr;
    engine::GameObject* dailyStandIn = nullptr;
    CounterPpcCoin* ppcCounter = nullptr;
    CounterPpcCoin* coinCounter = nullptr;
};

} // namespace testing_support
