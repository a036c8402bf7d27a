/*
 * Forwards the screens' ad and analytics calls to AdsSDKManager, adding the store's own rules on
 * the way: video requests are counted, and banners are held back by the ad-skip switch or the
 * white-bag flag.
 */
#include "Ppc/AdsSDKManager.h"
#include "Ppc/PpcManager.h"
#include "engine/PlayerPrefs.h"

namespace {
const char* const kShowGM = "K_IsShowGM"; // written by the remote app configuration check
} // namespace

bool PpcManager::HasVideo() const { return AdsSDKManager::Instance().HasVideo(); }

bool PpcManager::HasChap() const { return AdsSDKManager::Instance().HasChap(); }

void PpcManager::ShowVideo(IShowVideoListener* listener) {
    // Counted before the request goes out, so the total does not depend on how the ad ends.
    saveVideoTimes();
    AdsSDKManager::Instance().showVideo(listener);
}

void PpcManager::showChap(IShowChapListener* showChapListener) { AdsSDKManager::Instance().showChap(showChapListener); }

void PpcManager::ShowBanner() {
    // Passes false because no reward button was pressed; true would report a click.
    if (isJumpAD(false) || checkWhiteBag()) return;
    AdsSDKManager::Instance().showBanner();
}

void PpcManager::closeBanner() { AdsSDKManager::Instance().closeBanner(); }

void PpcManager::EventPpHomePageImpression() { AdsSDKManager::Instance().EventPpHomePageImpression(); }
void PpcManager::EventPpRewardPageImpression() { AdsSDKManager::Instance().EventPpRewardPageImpression(); }
void PpcManager::EventPpRewardPageRewardBtnClick() { AdsSDKManager::Instance().EventPpRewardPageRewardBtnClick(); }
void PpcManager::EventPpRewardPageRewardSuccess() { AdsSDKManager::Instance().EventPpRewardPageRewardSuccess(); }

bool PpcManager::checShowGM() const { return engine::PlayerPrefs::GetInt(kShowGM, 0) == 1; }
