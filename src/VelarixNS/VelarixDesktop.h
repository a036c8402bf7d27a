#pragma once
#include "VelarixNS/PluginJournal.h"
#include "VelarixNS/VelarixBase.h"
#include "engine/Ref.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {
class GameObject;
}

namespace VelarixNS {

// The bridge of desktop runs: it behaves as the plugin would, answering through the same
// native message queue, and writes everything that passes into plugin.jsonl.
// Settings: plugin.switch (sent as it stands), plugin.inviteCode (sent when set),
// plugin.video and plugin.interstitial (ads available), plugin.adSeconds (ad length),
// plugin.videoClosedEarly (every rewarded video is closed at once, without its reward).
class VelarixDesktop : public VelarixBase {
public:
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
    bool AdShowing() const override;

protected:
    VelarixDesktop();

private:
    void call(const std::string& method, const nlohmann::json& arguments, const nlohmann::json* result = nullptr);
    // A message of the plugin: recorded now, delivered at the start of the next frame.
    void send(const std::string& method, const std::string& text);
    bool adShowing(const std::string& method) const;
    static double adSeconds();

    PluginJournal journal_;
    engine::Ref<engine::GameObject> ad_;
    engine::Ref<engine::GameObject> banner_;
};

} // namespace VelarixNS
