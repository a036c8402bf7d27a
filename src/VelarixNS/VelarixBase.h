#pragma once
#include "VelarixNS/BannerADPosition.h"
#include "VelarixNS/InitResults.h"
#include "VelarixNS/VelarixListeners.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VelarixNS {

// Event data: string pairs sent as one JSON object, members in this order.
using EventData = std::vector<std::pair<std::string, std::string>>;

// The bridge to the native ad and analytics plugin. One implementation per platform:
// the device one calls the plugin's static Java methods, the desktop one stands in for it.
// Answers come back as native messages to the "VelarixCallbackManager" object.
class VelarixBase {
public:
    static inline const std::string PLUGIN_SDK_VERSION = "1.0.8";

    virtual ~VelarixBase() = default;

    // Creates the persistent object that receives the plugin's messages.
    static void InitCallbackManager();
    // Reports the bridge and engine versions to analytics.
    void LogVersion();

    // Operations in the plugin's slot order.
    virtual void Init(InitSuccessCallback success, InitFailedCallback failed) = 0;
    virtual void SetClientListener(std::shared_ptr<VelarixClientListener> listener) = 0;
    virtual void SetBannerAdListener(std::shared_ptr<VelarixBannerAdListener> listener) = 0;
    virtual void ShowBannerAd(BannerADPosition position) = 0;
    virtual void DismissBannerAd() = 0;
    virtual void SetInterstitialAdListener(std::shared_ptr<VelarixInterstitialAdListener> listener) = 0;
    virtual bool HasInterstitialAd(const std::string& gameEntry) = 0;
    virtual void ShowInterstitialAd(const std::string& gameEntry) = 0;
    virtual void SetRewardedVideoAdListener(std::shared_ptr<VelarixRewardedVideoAdListener> listener) = 0;
    virtual bool HasRewardedVideoAd(const std::string& gameEntry) = 0;
    virtual void ShowRewardedVideoAd(const std::string& gameEntry) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEventStatus(const std::string& name, const std::string& value) = 0;
    virtual void LogEventNormal(const std::string& name, const EventData& data) = 0;
    // Only `msg` reaches the plugin; `title` names the kind for the caller's sake.
    virtual void ReportError(const std::string& msg, const std::string& title) = 0;
    virtual void OnEventK(const std::string& eventName) = 0;
    virtual void OnEventKV(const std::string& eventName, const std::string& value) = 0;
    virtual void OnEventKMap(const std::string& eventName, const EventData& data) = 0;
    virtual void OnEventKMapValue(const std::string& eventName, const EventData& data, int value) = 0;
    virtual bool IsBillingInitSuccess() = 0;
    // A full-screen ad of ours covers the game and takes the back key. The phone's plugin shows
    // its ads in an activity of their own, which takes the key before the game sees it.
    virtual bool AdShowing() const { return false; }
    virtual void LaunchBillingFlow(const std::string& productId) = 0;
    virtual void ConsumeBillingIapPurchase(const std::string& orderId) = 0;

protected:
    // The platform class's one-time set-up, run before its first plugin call.
    static void ClassInit(const std::string& className);
    // Keeps the init callbacks where the callback object finds them.
    static void StoreInitCallbacks(InitSuccessCallback success, InitFailedCallback failed);
    // The listener setters of every platform: the callback object holds the listeners.
    static void StoreClientListener(std::shared_ptr<VelarixClientListener> listener);
    static void StoreBannerAdListener(std::shared_ptr<VelarixBannerAdListener> listener);
    static void StoreInterstitialAdListener(std::shared_ptr<VelarixInterstitialAdListener> listener);
    static void StoreRewardedVideoAdListener(std::shared_ptr<VelarixRewardedVideoAdListener> listener);
    // `data` as the JSON object text the plugin expects.
    static std::string DataToJson(const EventData& data);
};

} // namespace VelarixNS
