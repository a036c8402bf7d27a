#include "Ppc/AdsSDKManager.h"
#include "Ppc/PpcManager.h"

bool PpcManager::HasVideo() const { return AdsSDKManager::Instance().HasVideo(); }

bool PpcManager::HasChap() const { return AdsSDKManager::Instance().HasChap(); }

void PpcManager::ShowVideo(IShowVideoListener* listener) {
    // Counted before the request: the progress of redeemed tiers credits requests, not views.
    saveVideoTimes();
    AdsSDKManager::Instance().showVideo(listener);
}

void PpcManager::showChap(IShowChapListener* showChapListener) { AdsSDKManager::Instance().showChap(showChapListener); }

void PpcManager::ShowBanner() {
    if (isJumpAD(false) || checkWhiteBag()) return;
    AdsSDKManager::Instance().showBanner();
}

void PpcManager::closeBanner() { AdsSDKManager::Instance().closeBanner(); }

void PpcManager::EventPpHomePageImpression() const { AdsSDKManager::Instance().EventPpHomePageImpression(); }

void PpcManager::EventPpRewardPageImpression() const { AdsSDKManager::Instance().EventPpRewardPageImpression(); }

void PpcManager::EventPpRewardPageRewardBtnClick() const {
    AdsSDKManager::Instance().EventPpRewardPageRewardBtnClick();
}

void PpcManager::EventPpRewardPageRewardSuccess() const {
    AdsSDKManager::Instance().EventPpRewardPageRewardSuccess();
}
