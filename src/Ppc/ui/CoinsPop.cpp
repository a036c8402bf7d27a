#include "Ppc/ui/CoinsPop.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"
#include "Ppc/anim/UICurrencyCollect.h"
#include "services/MainAudio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <utility>

using engine::Log;

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

void CoinsPop::OnEnable() {
    PayoutPopup::OnEnable();
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundWin);
    if (!activeshow) activeshow = gameObject()->GetComponent<activeShow>();
}

void CoinsPop::setCoins(int coins, PPCCoinFrom from) {
    beginOpening();
    isClick = false;
    waitingVideo_ = false;
    mCoins = coins;
    mFrom = from;
    if (txtCoins) txtCoins->text = std::string("+").append(std::to_string(coins));
    showVideoBtn = PpcManager::Instance().checkShowVideoBtn();
    show(btnNoVideo, showVideoBtn);
    if (activeshow) activeshow->NoShowUI.clear();
    if (from != PPCCoinFrom::ExchangbeBox) {
        show(btnCollect, showVideoBtn);
    } else {
        show(btnCollect, false);
        if (activeshow) activeshow->NoShowUI.push_back(btnCollect); // stays hidden after the delay
    }
    refreshVideoButtons();
}

bool CoinsPop::doublingNeedsVideo() const { return showVideoBtn && !PpcManager::Instance().isJumpAD(false); }

void CoinsPop::refreshVideoButtons() {
    if (waitingVideo_) return;
    show(btnDouble, !doublingNeedsVideo() || PpcManager::Instance().HasVideo());
}

void CoinsPop::setCoinsBtnCollect(bool on) {
    // The exchange box never offers the plain collect.
    show(btnCollect, on && mFrom != PPCCoinFrom::ExchangbeBox);
}

void CoinsPop::doubleVideo() {
    if (isClick) return;
    isClick = true;
    holdSaves();
    auto& manager = PpcManager::Instance();
    bool jump = manager.isJumpAD(true);
    if (jump || !showVideoBtn) {
        realCollectionAnim(true, false);
    } else if (manager.HasVideo()) {
        // Coins double through a video with or without the cash layer: they are what it pays.
        waitingVideo_ = true;
        showVideoListener_.mInstance = this;
        manager.ShowVideo(&showVideoListener_);
    } else {
        // The video went between the opening and the tap: the popup stays, without the button.
        isClick = false;
        videoUnpaid(PpcGameTip::videoTip);
    }
}

void CoinsPop::ShowVideoListener::onRewardedVideoAdPlayStart(const std::string& gameEntry) {
    Log::Debug("CoinsPop onRewardedVideoAdPlayStart " + gameEntry);
}

void CoinsPop::ShowVideoListener::onRewardedVideoAdClosed(const std::string& gameEntry) {
    Log::Debug("CoinsPop onRewardedVideoAdClosed " + gameEntry);
    if (!mInstance) return;
    mInstance->waitingVideo_ = false;
    mInstance->realCollectionAnim(true, false);
}

void CoinsPop::ShowVideoListener::onRewardedVideoAdNotRewarded(const std::string& gameEntry) {
    Log::Debug("CoinsPop onRewardedVideoAdNotRewarded " + gameEntry);
    CoinsPop* popup = mInstance.get();
    if (!popup || !popup->opening_ || popup->collecting_) return;
    popup->waitingVideo_ = false;
    popup->isClick = false; // another try
    popup->videoUnpaid(PpcGameTip::videoNotRewardedTip);
}

void CoinsPop::showChaping() {
    if (isClick) return;
    isClick = true;
    bool jump = PpcManager::Instance().isJumpAD(true);
    // The single payout; an interstitial may follow it only if ads are not skipped and
    // showVideoBtn is set.
    realCollectionAnim(false, !jump && showVideoBtn);
}

void CoinsPop::collectionAnim() {
    // Guarded like the other choices: a plain collect while a doubling video plays would take its place.
    if (isClick) return;
    isClick = true;
    realCollectionAnim(false, false);
}

void CoinsPop::realCollectionAnim(bool isDouble, bool isShowChap) {
    // One collect per opening: a second button, or a video closing after the popup went, is ignored.
    if (!opening_ || collecting_) return;
    collecting_ = true;
    isClick = true;
    mMulti = isDouble ? 2 : 1;
    auto finish = std::make_shared<CollectAnimFinish>();
    finish->mInstance = this;
    finish->mIsShowChap = isShowChap;
    UICurrencyCollect* flight = UICurrencyCollect::Instance;
    // The flight gets the multiplied total, so 50 coins doubled fly as 100, while tellOnce passes
    // on the multiplier 2.
    if (flight) flight->StartCollection(false, mFrom, float(mCoins * mMulti), finish);
    tellOnce(true, mMulti); // credited as the flight takes off; the flight and the interstitial only follow
    // The argument does not matter here, since collectFinish ignores it and reads mIsShowChap
    // instead.
    if (!flight) finish->collectFinish(1); // no flight on this screen: go on as if it had landed
}

void CoinsPop::CollectAnimFinish::collectFinish(int /*multi*/) {
    if (mInstance) mInstance->showChap(mIsShowChap);
}

void CoinsPop::showChap(bool isShowChap) {
    auto& manager = PpcManager::Instance();
    if (isShowChap && manager.HasChap()) {
        showChapListener_ = std::make_unique<ShowChapListener>();
        showChapListener_->mInstance = this;
        manager.showChap(showChapListener_.get());
        return;
    }
    closeEnumeratorSpin();
}

void CoinsPop::ShowChapListener::onInterstitialAdShow(const std::string& gameEntry) {
    Log::Debug("CoinsPop onInterstitialAdShow " + gameEntry);
}

// A click and a close can both arrive for one interstitial; whichever comes first sets isRunAnim
// and starts the closing, and the other does nothing.
void CoinsPop::ShowChapListener::onInterstitialAdClicked(const std::string& /*gameEntry*/) {
    if (isRunAnim) return;
    isRunAnim = true;
    if (mInstance) mInstance->closeEnumeratorSpin();
}

void CoinsPop::ShowChapListener::onInterstitialAdClose(const std::string& /*gameEntry*/) {
    if (isRunAnim) return;
    isRunAnim = true;
    if (mInstance) mInstance->closeEnumeratorSpin();
}

void CoinsPop::closeEnumeratorSpin() { closeAfter(kCloseDelay); }

void CoinsPop::close() { closeUncollected(); }

void CoinsPop::realClose() {
    // Held since realCollectionAnim through the flight, the interstitial and the delay, so no
    // second collect could slip in before the popup was gone.
    collecting_ = false;
    gameObject()->SetActive(false);
    PpcManager::Instance().continueGame();
}
