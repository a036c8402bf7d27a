#include "content/AdsStartup.h"

#include "Ppc/AdsSDKManager.h"

namespace content {

void StartAdsBridge() {
    auto& ads = AdsSDKManager::Instance();
    ads.initListener();
    ads.InitSDK(nullptr); // the main controller will pass its invite-code display here
}

} // namespace content
