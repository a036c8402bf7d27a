/*
 * Starts each test from the base world plus fixed plugin settings, written before SetUp asks for
 * the SDK singleton, and lets a test mark today's sign-in reward as already collected.
 */
#include "support/BridgeFixture.h"

#include "Ppc/PpcManager.h"
#include "VelarixNS/VelarixSDK.h"
#include "engine/Settings.h"

namespace testing_support {

void BridgeFixture::SetUp() {
    WorldFixture::SetUp();
    engine::Settings::Set("plugin.switch", "true");
    engine::Settings::Set("plugin.inviteCode", "");
    engine::Settings::Set("plugin.video", "on");
    engine::Settings::Set("plugin.interstitial", "on");
    engine::Settings::Set("plugin.adSeconds", "3");
    VelarixNS::VelarixSDK::GetInstance(); // the callback object, as the game start makes it
}

void BridgeFixture::SignedInToday() { PpcManager::Instance().saveDailyCollectionDate(); }

} // namespace testing_support
