/*
 * Sends the analytics events of the cash pages by name through the bridge singleton; the first
 * call creates the bridge if needed, so these belong on the main thread.
 */
#include "VelarixNS/VelarixSDKUtils.h"

#include "VelarixNS/VelarixSDK.h"

namespace VelarixNS {

VelarixSDKUtils VelarixSDKUtils::INSTANCE;

void VelarixSDKUtils::PpHomePageImpression() { VelarixSDK::GetInstance().LogEvent("Paypal_homepage"); }
void VelarixSDKUtils::PpRewardPageImpression() { VelarixSDK::GetInstance().LogEvent("PayPal_impression"); }
void VelarixSDKUtils::PpRewardPageRewardBtnClick() { VelarixSDK::GetInstance().LogEvent("PayPal_click"); }
void VelarixSDKUtils::PpRewardPageRewardSuccess() { VelarixSDK::GetInstance().LogEvent("PayPal_reward_success"); }

} // namespace VelarixNS
