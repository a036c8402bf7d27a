#pragma once
#include "Ppc/Listeners.h"
#include "Ppc/PanelContracts.h"
#include "Ppc/PPCCoinFrom.h"
#include "Ppc/anim/ICollectListener.h"
#include "Ppc/ui/PayoutPopup.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <memory>

// The cash reward popup: one payout in dollars, collected after a rewarded video once the
// balance reaches $5 (the first two such videos add a one-off extra), then flown to the cash
// counter. Both the main screen and the end screen carry one.
class PpcPop : public PayoutPopup, public ICashRewardPopup {
public:
    // Hears the video for this popup.
    class ShowVideoListener : public engine::Object, public IShowVideoListener {
    public:
        engine::Ref<PpcPop> mInstance;
        void onRewardedVideoAdPlayStart(const std::string& gameEntry) override;
        void onRewardedVideoAdClosed(const std::string& gameEntry) override;
        void onRewardedVideoAdNotRewarded(const std::string& gameEntry) override;
    };
    // Hears the end of the flight.
    class CollectAnimFinish : public ICollectListener {
    public:
        engine::Ref<PpcPop> mInstance;
        void collectFinish(int multi) override;
        void close() override {}
    };

    engine::Ref<engine::Text> grade; // treasure-box level line; may be absent
    engine::Ref<engine::Text> txtCoins;
    engine::Ref<engine::Text> txtExtra;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::GameObject> btnGetbonus;
    engine::Ref<engine::GameObject> btnAd; // video badge on the collect button
    engine::Ref<engine::Image> progressBar; // the balance on its way to $200

    float mPpc = 0; // credited on collect: base plus extra
    PPCCoinFrom mFrom = PPCCoinFrom::RewardContinuousConsumption;
    float befVideoTimesPpc = 0;
    int level = 0;
    bool isShowAd = false;

    void setPpcs(float ppc, PPCCoinFrom from) override;
    void controlHasAndNoAdBtn(bool hasAd);
    float getPpC() const { return mPpc; }
    void registICollectListener(CollectListenerPtr listener) { mCollectListener = std::move(listener); }

    // Button handlers: btnGetbonus, btnClose.
    void doubleVideo();
    void close() override;

    void onRewardedVideoAdClosed();
    void collectionAnim();
    void showRataUs();
    void closeEnumeratorPpc();
    void realClose() override;

    float getPpc() const override { return getPpC(); }
    void setCollectListener(CollectListenerPtr listener) override { registICollectListener(std::move(listener)); }

    void OnEnable() override;

    static constexpr float kVideoBalance = 5;   // below this no video is asked and no extra offered
    static constexpr float kProgressTarget = 200;
    static constexpr int kRataUsStage = 5;      // the rating is asked from this stage on
    static constexpr double kRataUsDelay = 0.5;
    static constexpr double kCloseDelay = 0.01;

protected:
    void refreshVideoButtons() override;

private:
    ShowVideoListener showVideoListener_;
    bool waitingVideo_ = false; // a video was asked for; closing still lets the player go
};
