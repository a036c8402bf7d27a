#include "Ppc/AdsSDKManager.h"

#include "Ppc/BalanceEvidence.h"

#include "Ppc/PpcManager.h"
#include "Ppc/UICoroutine.h"
#include "VelarixNS/VelarixSDK.h"
#include "VelarixNS/VelarixSDKUtils.h"
#include "engine/Log.h"
#include "engine/ProcessReset.h"
#include "services/MainAudio.h"

#include <exception>
#include <memory>
#include <new>

using engine::Log;
using VelarixNS::VelarixSDK;

namespace {
const char* const kPlacement = "game";
std::string trueFalse(bool v) { return v ? "True" : "False"; }
} // namespace

AdsSDKManager& AdsSDKManager::Instance() {
    static AdsSDKManager instance;
    return instance;
}

void AdsSDKManager::Reset() {
    AdsSDKManager& ads = Instance(); // rebuilt in place, so references to it stay good
    ads.~AdsSDKManager();
    new (&ads) AdsSDKManager();
}

void AdsSDKManager::initListener() {
    VelarixSDK& sdk = VelarixSDK::GetInstance();
    sdk.SetClientListener(std::make_shared<BrimbleVelarixClientListener>());
    sdk.SetRewardedVideoAdListener(std::make_shared<BrimbleVelarixRewardedVideoAdListener>());
    sdk.SetInterstitialAdListener(std::make_shared<BrimbleVelarixInterstitialAdListener>());
}

void AdsSDKManager::InitSDK(std::function<void()> action) {
    mAction = std::move(action);
    VelarixSDK::GetInstance().Init(
        [](const VelarixNS::InitSuccessResult& result) {
            Log::Info("AdsSDKManager VelarixSDK InitSuccessResult " + result.ToString());
        },
        [](const VelarixNS::InitFailedResult& result) {
            Log::Info("AdsSDKManager VelarixSDK InitFailedResult " + result.ToString());
        });
}

bool AdsSDKManager::HasVideo() {
    bool has = VelarixSDK::GetInstance().HasRewardedVideoAd(kPlacement);
    Log::Debug("AdsSDKManager HasVideo:" + trueFalse(has));
    return has;
}

void AdsSDKManager::showVideo(IShowVideoListener* listener) {
    mShowVideolistener = listener;
    ++video_;
    rewardHeard_ = closedHeard_ = settled_ = false;
    Log::Debug("AdsSDKManager showVideo");
    VelarixSDK::GetInstance().ShowRewardedVideoAd(kPlacement);
}

bool AdsSDKManager::HasChap() {
    bool has = VelarixSDK::GetInstance().HasInterstitialAd(kPlacement);
    Log::Debug("AdsSDKManager HasChap:" + trueFalse(has));
    return has;
}

void AdsSDKManager::showChap(IShowChapListener* showChapListener) {
    mShowChapListener = showChapListener;
    Log::Debug("AdsSDKManager showChap");
    LogEvent("eventShowChaPin");
    VelarixSDK::GetInstance().ShowInterstitialAd(kPlacement);
}

void AdsSDKManager::showBanner() {
    Log::Debug("AdsSDKManager showBanner");
    LogEvent("eventShowBanner");
    VelarixSDK::GetInstance().ShowBannerAd(VelarixNS::BannerADPosition::bottomCenter);
}

void AdsSDKManager::closeBanner() {
    Log::Debug("AdsSDKManager closeBanner");
    try {
        VelarixSDK::GetInstance().DismissBannerAd();
    } catch (const std::exception& e) {
        Log::Error(std::string("AdsSDKManager closeBanner ") + e.what());
    }
}

void AdsSDKManager::LogEvent(const std::string& eventName) { VelarixSDK::GetInstance().LogEvent(eventName); }

void AdsSDKManager::LogEventStatus(const std::string& eventName, const std::string& eventValue) {
    VelarixSDK::GetInstance().LogEventStatus(eventName, eventValue);
}

void AdsSDKManager::EventPpHomePageImpression() { VelarixNS::VelarixSDKUtils::INSTANCE.PpHomePageImpression(); }
void AdsSDKManager::EventPpRewardPageImpression() { VelarixNS::VelarixSDKUtils::INSTANCE.PpRewardPageImpression(); }
void AdsSDKManager::EventPpRewardPageRewardBtnClick() {
    VelarixNS::VelarixSDKUtils::INSTANCE.PpRewardPageRewardBtnClick();
}
void AdsSDKManager::EventPpRewardPageRewardSuccess() {
    VelarixNS::VelarixSDKUtils::INSTANCE.PpRewardPageRewardSuccess();
}

void AdsSDKManager::musicOff() {
    if (MainAudio* audio = MainAudio::Main()) audio->StopBGSound();
}

void AdsSDKManager::musicOn() {
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundBG);
}

// ---- what the plugin's messages do in the game ----

void AdsSDKManager::BrimbleVelarixClientListener::onStuffTurnChanged(bool isOpen) {
    Log::Debug("AdsSDKManager BrimbleVelarixClientListener onStuffTurnChanged isOpen：" + trueFalse(isOpen));
    PpcManager::Instance().refreshIsOpen(isOpen);
}

void AdsSDKManager::BrimbleVelarixClientListener::onInviteCode(const std::string& inviteCode) {
    Log::Debug("AdsSDKManager BrimbleVelarixClientListener onInviteCode:" + inviteCode);
    PpcManager::Instance().saveInviteCode(inviteCode);
    if (auto& action = AdsSDKManager::Instance().mAction) action();
}

void AdsSDKManager::BrimbleVelarixRewardedVideoAdListener::onRewardedVideoAdPlayStart(const std::string& gameEntry) {
    if (auto* listener = AdsSDKManager::Instance().mShowVideolistener.get()) listener->onRewardedVideoAdPlayStart(gameEntry);
    musicOff();
}

void AdsSDKManager::BrimbleVelarixRewardedVideoAdListener::onRewardedVideoAdClosed(const std::string& gameEntry) {
    AdsSDKManager::Instance().videoClosed(gameEntry);
    musicOn();
}

void AdsSDKManager::BrimbleVelarixRewardedVideoAdListener::onReward(const std::string& gameEntry) {
    AdsSDKManager::Instance().videoRewarded(gameEntry);
}

// A video pays only when the network rewarded it: its reward message before the closed one, or
// within the grace after it. A video closed at once would otherwise pay in full, unwatched and
// unpaid by the network.
void AdsSDKManager::videoClosed(const std::string& gameEntry) {
    if (settled_) return;
    if (rewardHeard_) {
        payVideo(gameEntry);
        return;
    }
    if (closedHeard_) return; // a second closed message of the same video
    closedHeard_ = true;
    if (UICoroutine* host = UICoroutine::uiCoroutine()) host->StartSequence(rewardGrace(gameEntry, video_));
}

void AdsSDKManager::videoRewarded(const std::string& gameEntry) {
    if (settled_) return;
    rewardHeard_ = true;
    if (closedHeard_) payVideo(gameEntry);
}

void AdsSDKManager::payVideo(const std::string& gameEntry) {
    settled_ = true; // paid once
    rewardHeard_ = closedHeard_ = false;
    BalanceEvidence::VideoWatched(); // committed with the reward it pays
    if (auto* listener = mShowVideolistener.get()) listener->onRewardedVideoAdClosed(gameEntry);
}

engine::Sequence AdsSDKManager::rewardGrace(std::string gameEntry, int video) {
    co_await engine::Realtime(kRewardGraceSeconds);
    AdsSDKManager& ads = Instance();
    if (ads.video_ != video || !ads.closedHeard_) co_return; // rewarded meanwhile, or another video
    ads.closedHeard_ = false;
    ads.settled_ = true;
    Log::Info("AdsSDKManager rewarded video closed without its reward: nothing is paid");
    if (auto* listener = ads.mShowVideolistener.get()) listener->onRewardedVideoAdNotRewarded(gameEntry);
}

void AdsSDKManager::BrimbleVelarixInterstitialAdListener::onInterstitialAdShow(const std::string& gameEntry) {
    if (auto* listener = AdsSDKManager::Instance().mShowChapListener.get()) listener->onInterstitialAdShow(gameEntry);
    musicOff();
    Log::Debug("AdsSDKManager BrimbleVelarixInterstitialAdListener===========> onInterstitialAdShow:" + gameEntry);
}

void AdsSDKManager::BrimbleVelarixInterstitialAdListener::onInterstitialAdClicked(const std::string& gameEntry) {
    if (auto* listener = AdsSDKManager::Instance().mShowChapListener.get()) listener->onInterstitialAdClicked(gameEntry);
    Log::Debug("AdsSDKManager BrimbleVelarixInterstitialAdListener===========> onInterstitialAdClicked:" + gameEntry);
}

void AdsSDKManager::BrimbleVelarixInterstitialAdListener::onInterstitialAdClose(const std::string& gameEntry) {
    if (auto* listener = AdsSDKManager::Instance().mShowChapListener.get()) listener->onInterstitialAdClose(gameEntry);
    musicOn();
    Log::Debug("AdsSDKManager BrimbleVelarixInterstitialAdListener===========> onInterstitialAdClose:" + gameEntry);
}

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kStore + 2, [] {
    AdsSDKManager::Reset();
});
} // namespace
