#pragma once
#include "Ppc/Listeners.h"
#include "Ppc/WeakListener.h"
#include "VelarixNS/VelarixListeners.h"
#include "engine/Sequence.h"

#include <functional>
#include <string>

// The game's one door to the native plugin: start-up, ads, banner, analytics, and the
// plugin's messages turned into game actions. Screens go through PpcManager's pass-throughs.
class AdsSDKManager {
public:
    static AdsSDKManager& Instance();
    // No action and no listeners, as on first use (tests).
    static void Reset();

    std::function<void()> mAction;                   // run each time an invite code arrives
    WeakListener<IShowVideoListener> mShowVideolistener; // of the latest showVideo; kept after the video
    WeakListener<IShowChapListener> mShowChapListener;   // of the latest showChap

    class BrimbleVelarixClientListener : public VelarixNS::VelarixClientListener {
    public:
        bool isInit = false;
        void onStuffTurnChanged(bool isOpen) override;
        void onInviteCode(const std::string& inviteCode) override;
        void onBillingIapItemDetails(const std::vector<VelarixNS::BillingItemDetails>&) override {}
        void onBillingIapUnconsumedItemUpdated(const std::vector<VelarixNS::BillingIapUnconsumedItem>&) override {}
        void onBillingSubscribeItemDetails(const std::vector<VelarixNS::BillingItemDetails>&) override {}
        void onBillingSubscribeUpdated(const std::vector<VelarixNS::BillingSubscriptionItem>&) override {}
    };

    class BrimbleVelarixRewardedVideoAdListener : public VelarixNS::VelarixRewardedVideoAdListener {
    public:
        void onRewardedVideoAdPlayStart(const std::string& gameEntry) override;
        void onRewardedVideoAdClosed(const std::string& gameEntry) override;
        void onRewardedVideoAdPlayClicked(const std::string&) override {}
        void onReward(const std::string& gameEntry) override;
    };

    class BrimbleVelarixInterstitialAdListener : public VelarixNS::VelarixInterstitialAdListener {
    public:
        void onInterstitialAdShow(const std::string& gameEntry) override;
        void onInterstitialAdClicked(const std::string& gameEntry) override;
        void onInterstitialAdClose(const std::string& gameEntry) override;
    };

    // Start-up, in this order, once per start of the game screen.
    void initListener();
    void InitSDK(std::function<void()> action);

    bool HasVideo();
    void showVideo(IShowVideoListener* listener);
    bool HasChap();
    void showChap(IShowChapListener* showChapListener);
    void showBanner();
    void closeBanner();

    void LogEvent(const std::string& eventName);
    void LogEventStatus(const std::string& eventName, const std::string& eventValue);
    void EventPpHomePageImpression();
    void EventPpRewardPageImpression();
    void EventPpRewardPageRewardBtnClick();
    void EventPpRewardPageRewardSuccess();

    // The background music gives way to full-screen ads.
    static void musicOff();
    static void musicOn();

    // How long after a video's closed message its reward message may still come.
    static constexpr double kRewardGraceSeconds = 2;

    AdsSDKManager(const AdsSDKManager&) = delete;
    AdsSDKManager& operator=(const AdsSDKManager&) = delete;

private:
    AdsSDKManager() = default;
    // The latest video closed: paid when its reward was heard, else after the grace without one.
    void videoClosed(const std::string& gameEntry);
    void videoRewarded(const std::string& gameEntry);
    void payVideo(const std::string& gameEntry);
    static engine::Sequence rewardGrace(std::string gameEntry, int video);

    int video_ = 0;            // the number of the latest video asked for
    bool rewardHeard_ = false; // its reward message came
    bool closedHeard_ = false; // its closed message came, and it is not settled yet
    bool settled_ = false;     // paid, or given up: later messages of it change nothing
};
