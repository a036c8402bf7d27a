#pragma once
#include "VelarixNS/VelarixBase.h"
#include "engine/Java.h"

namespace VelarixNS {

// The bridge of the phone: each operation is one static method of the plugin's Java class.
// The plugin answers with native messages to "VelarixCallbackManager"
// (com.hexmerge.engine.NativeMessages.send), handed to the main thread by the engine.
// A Java exception is logged with its text and cleared, and the game goes on: a boolean
// question then answers false.
class VelarixAndroid : public VelarixBase {
public:
    static inline const std::string ANDROID_CLASS_NAME = "com.velarix.plugin.VelarixPlugin";

    VelarixAndroid();

    // The plugin's map type for event data; kept for plugin methods that take one.
    static engine::JavaObject CreateJavaMapFromDictainary(const EventData& parameters);

    void Init(InitSuccessCallback success, InitFailedCallback failed) override;
    void SetClientListener(std::shared_ptr<VelarixClientListener> listener) override;
    void SetBannerAdListener(std::shared_ptr<VelarixBannerAdListener> listener) override;
    void ShowBannerAd(BannerADPosition position) override;
    void DismissBannerAd() override;
    void SetInterstitialAdListener(std::shared_ptr<VelarixInterstitialAdListener> listener) override;
    bool HasInterstitialAd(const std::string& gameEntry) override;
    void ShowInterstitialAd(const std::string& gameEntry) override;
    void SetRewardedVideoAdListener(std::shared_ptr<VelarixRewardedVideoAdListener> listener) override;
    bool HasRewardedVideoAd(const std::string& gameEntry) override;
    void ShowRewardedVideoAd(const std::string& gameEntry) override;
    void LogEvent(const std::string& name) override;
    void LogEventStatus(const std::string& name, const std::string& value) override;
    void LogEventNormal(const std::string& name, const EventData& data) override;
    void ReportError(const std::string& msg, const std::string& title) override;
    void OnEventK(const std::string& eventName) override;
    void OnEventKV(const std::string& eventName, const std::string& value) override;
    void OnEventKMap(const std::string& eventName, const EventData& data) override;
    void OnEventKMapValue(const std::string& eventName, const EventData& data, int value) override;
    bool IsBillingInitSuccess() override;
    void LaunchBillingFlow(const std::string& productId) override;
    void ConsumeBillingIapPurchase(const std::string& orderId) override;
};

} // namespace VelarixNS
