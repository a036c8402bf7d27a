#pragma once
#include "Ppc/Listeners.h"
#include "Ppc/PanelContracts.h"
#include "Ppc/PPCCoinFrom.h"
#include "Ppc/anim/ICollectListener.h"
#include "Ppc/anim/activeShow.h"
#include "Ppc/ui/PayoutPopup.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <memory>

// The coin reward popup: "+" and the amount, collected once — doubled after a rewarded video,
// or single with a possible interstitial afterwards — then flown to the coin counter.
class CoinsPop : public PayoutPopup, public ICoinRewardPopup {
public:
    class ShowVideoListener : public engine::Object, public IShowVideoListener {
    public:
        engine::Ref<CoinsPop> mInstance;
        void onRewardedVideoAdPlayStart(const std::string& gameEntry) override;
        void onRewardedVideoAdClosed(const std::string& gameEntry) override;
        void onRewardedVideoAdNotRewarded(const std::string& gameEntry) override;
    };
    class ShowChapListener : public engine::Object, public IShowChapListener {
    public:
        engine::Ref<CoinsPop> mInstance;
        bool isRunAnim = false; // the popup already finished on this interstitial
        void onInterstitialAdShow(const std::string& gameEntry) override;
        void onInterstitialAdClicked(const std::string& gameEntry) override;
        void onInterstitialAdClose(const std::string& gameEntry) override;
    };
    class CollectAnimFinish : public ICollectListener {
    public:
        engine::Ref<CoinsPop> mInstance;
        bool mIsShowChap = false;
        void collectFinish(int multi) override;
        void close() override {}
    };

    engine::Ref<engine::GameObject> toRect; // layout reference
    engine::Ref<engine::Text> txtCoins;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::GameObject> btnDouble;
    engine::Ref<engine::GameObject> btnNoVideo;
    engine::Ref<engine::GameObject> btnCollect;
    engine::Ref<activeShow> activeshow; // the delayed buttons, taken when first shown

    int mCoins = 0;
    PPCCoinFrom mFrom = PPCCoinFrom::RewardContinuousConsumption;
    bool isClick = false;
    bool showVideoBtn = false; // the player holds more than the no-video coin line
    int mMulti = 1;

    void setCoins(int coins, PPCCoinFrom from) override;
    void setCoinsBtnCollect(bool show);
    void registICollectListener(CollectListenerPtr listener) { mCollectListener = std::move(listener); }
    void setCollectListener(CollectListenerPtr listener) override { registICollectListener(std::move(listener)); }

    // Button handlers: btnDouble, btnNoVideo, btnCollect, btnClose.
    void doubleVideo();
    void showChaping();
    void collectionAnim();
    void close() override;

    void realCollectionAnim(bool isDouble, bool isShowChap);
    void showChap(bool isShowChap);
    void closeEnumeratorSpin();
    void realClose() override;

    void OnEnable() override;

    static constexpr double kCloseDelay = 0.1;

protected:
    void refreshVideoButtons() override;

private:
    bool doublingNeedsVideo() const;
    bool waitingVideo_ = false; // the doubling video plays
    ShowVideoListener showVideoListener_;
    std::unique_ptr<ShowChapListener> showChapListener_; // a new one for every interstitial
};
