#pragma once
#include "Ppc/file/RewardRecords.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <functional>
#include <string>

// A slot of a catalogue grid, numbered from 1.
class ExchangeItemBase : public engine::Component {
public:
    int index = 0;
    engine::Ref<engine::GameObject> mBtn;
    // The button's picture while the balance covers the slot, and while it falls short (a tap
    // then still says so); none: the button keeps its own.
    engine::SpritePtr coveredLook, shortLook;

protected:
    void showReach(bool covered) const {
        auto* button = mBtn ? mBtn->GetComponent<engine::Image>() : nullptr;
        const engine::SpritePtr& look = covered ? coveredLook : shortLook;
        if (button && look) button->sprite = look;
    }
};

// A cash tier of the catalogue: the offer before it is redeemed, its status afterwards.
class ExchangeItemNew : public ExchangeItemBase {
public:
    using SpriteSetter = std::function<void(engine::Image* image, int index)>;

    engine::Ref<engine::GameObject> redeem;   // shown once redeemed
    engine::Ref<engine::Image> redeemImg;     // the state picture
    engine::Ref<engine::Text> mTxtDownCountTime;
    engine::Ref<engine::Text> mTxtVideoNum;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::GameObject> noRedeem; // shown before
    engine::Ref<engine::Text> mTxtPpc;
    engine::Ref<engine::GameObject> sucTime;
    engine::Ref<engine::GameObject> sucVideoProgress;
    ExchangeNew data;
    SpriteSetter mCallback;
    engine::Ref<engine::Text> showTest;
    engine::Ref<engine::GameObject> StateProcessing, StatePending, StateSucceed;
    engine::Ref<engine::GameObject> unreadable; // shown instead of a status when the record time cannot be read
    bool isRunCountTime = false;
    std::string mRecordTime;
    int countTime = 0;

    void OnRenderer(const ExchangeNew& tier, SpriteSetter setter);
    void refreshUI();
    void refreshStateUI(int state);
    void reStartTime();
    void close();

    void OnEnable() override;
    void OnDisable() override;

private:
    void tick();
    engine::Sequence ticking();
    void stopTicking();
    int tickSequence_ = 0;
    engine::Subscription deskAnswer_; // redrawn when the desk's answer comes in
};
