#pragma once
#include "Ppc/Listeners.h"
#include "Ppc/PPCCoinFrom.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <memory>

// A balance counter of the top bar, told apart by its object's name: "Text_ppc" shows the cash
// balance, "Text_coin" the coins. It only shows: whatever changes the stored balance
// (PpcManager's savePPC and AddGems), the number rolls to it once the payout's flight has landed.
class CounterPpcCoin : public engine::Component {
public:
    static inline const std::string kPpcName = "Text_ppc";
    static inline const std::string kCoinName = "Text_coin";

    engine::Ref<engine::Text> txt;
    engine::Ref<engine::GameObject> icon; // pulses once when a payout lands; none: nothing pulses
    std::unique_ptr<IIsOpenListener> mIsOpenListener; // the cash counter's
    int change_speed = 2;

    void setTextPpc(float ppc);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool isCashCounter() const;
    float storedBalance() const;
    void showBalance();
    void followBalance();
    engine::Sequence rollWhenLanded(float from, float to, bool cash);
    engine::Sequence roll(float from, float to, bool cash);
    void pulse();

    engine::Subscription balanceChanged_, switch_;
    int rollSequence_ = 0;
    float shown_ = 0; // the number on screen now
    engine::Vec3 pulseRest_{1, 1, 1};
};
