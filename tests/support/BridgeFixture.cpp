#include "support/BridgeFixture.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/PpcManager.h"
#include "VelarixNS/VelarixCallbackManager.h"
#include "VelarixNS/VelarixSDK.h"
#include "engine/Settings.h"

namespace testing_support {
namespace {
void resetBridgeState() {
    using VelarixNS::VelarixCallbackManager;
    VelarixCallbackManager::ClientData = {};
    VelarixCallbackManager::InitSuccessResultDelegate = nullptr;
    VelarixCallbackManager::InitFailedResultDelegate = nullptr;
    VelarixCallbackManager::VelarixClientListener = nullptr;
    VelarixCallbackManager::VelarixBannerAdListener = nullptr;
    VelarixCallbackManager::VelarixInterstitialAdListener = nullptr;
    VelarixCallbackManager::VelarixRewardedVideoAdListener = nullptr;
    auto& ads = AdsSDKManager::Instance();
    ads.mAction = nullptr;
    ads.mShowVideolistener = {};
    ads.mShowChapListener = {};
    auto& ppc = PpcManager::Instance();
    ppc.mIsOpen = false;
    ppc.mGmIsOpen = 0;
    ppc.mOpenListeners.clear();
}
} // namespace

void BridgeFixture::SetUp() {
    WorldFixture::SetUp();
    engine::Settings::Set("plugin.switch", "true");
    engine::Settings::Set("plugin.inviteCode", "");
    engine::Settings::Set("plugin.video", "on");
    engine::Settings::Set("plugin.interstitial", "on");
    engine::Settings::Set("plugin.adSeconds", "3");
    resetBridgeState();
    VelarixNS::VelarixSDK::GetInstance(); // the callback object, as the game start makes it
}

void BridgeFixture::TearDown() {
    WorldFixture::TearDown();
    resetBridgeState();
}

} // namespace testing_support

namespace testing_support {

void BridgeFixture::SignedInToday() { PpcManager::Instance().saveDailyCollectionDate(); }

} // namespace testing_support
