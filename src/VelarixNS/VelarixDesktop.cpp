/*
 * Plugin operations are journalled through call(), and the ones with an outcome then answer
 * through send(), which journals the message and queues it for the callback object. Since answers
 * are queued, a listener hears of an outcome only after the requesting method has returned.
 * Settings are read anew at each request instead of being kept. The banner and the full-screen ad
 * live on as scene objects whose callbacks hold a plain `this`, so the bridge must outlive both.
 */
#include "VelarixNS/VelarixDesktop.h"

#include "VelarixNS/DesktopAdOverlay.h"
#include "VelarixNS/DesktopBanner.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NativeMessages.h"
#include "engine/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using engine::Log;
using engine::Settings;
using nlohmann::json;

namespace VelarixNS {
namespace {
const char* const kCallbackObject = "VelarixCallbackManager";
const char* const kBannerEntry = ""; // the banner has no placement

const char* const kSwitchSetting = "plugin.switch";
const char* const kInviteCodeSetting = "plugin.inviteCode";
const char* const kVideoSetting = "plugin.video";
const char* const kInterstitialSetting = "plugin.interstitial";
const char* const kAdSecondsSetting = "plugin.adSeconds";
const char* const kVideoClosedEarlySetting = "plugin.videoClosedEarly";
constexpr double kEarlySeconds = 0.13; // a video closed about this soon after it started
} // namespace

VelarixDesktop::VelarixDesktop() { ClassInit("VelarixDesktop"); }

// A null `result` marks a method that returns nothing. A pointer to a json holding false is still
// an answer.
void VelarixDesktop::call(const std::string& method, const json& arguments, const json* result) {
    journal_.Append(PluginJournal::kDirectionCall, method, arguments, result);
}

// The text is wrapped as a one-element argument list, so an empty text is journalled as [""] and
// not as [].
void VelarixDesktop::send(const std::string& method, const std::string& text) {
    journal_.Append(PluginJournal::kDirectionMessage, method, json::array({text}));
    engine::NativeMessages::Send(kCallbackObject, method, text);
}

bool VelarixDesktop::AdShowing() const { return ad_ && ad_->activeInHierarchy(); }

// Differs from AdShowing() in more than the capital: this one counts an ad object even when it is
// inactive. Nothing here clears `ad_` when an ad closes, so the guard relies on the Ref turning
// false once the overlay is gone.
bool VelarixDesktop::adShowing(const std::string& method) const {
    if (!ad_) return false;
    Log::Info("VelarixDesktop " + method + " while an ad is showing: ignored, as the plugin does");
    return true;
}

// Unset gives 3 seconds; a negative setting such as -2 gives 0.
double VelarixDesktop::adSeconds() {
    double seconds = Settings::GetDouble(kAdSecondsSetting, 3);
    return seconds > 0 ? seconds : 0;
}

// The callbacks are stored before the success message is queued, so they are in place when it
// arrives. Start-up here always succeeds: `failed` is kept but no failure message is sent.
void VelarixDesktop::Init(InitSuccessCallback success, InitFailedCallback failed) {
    StoreInitCallbacks(std::move(success), std::move(failed));
    Log::Info("[VelarixDesktop ] _init -1");
    Log::Info("[VelarixDesktop ] _init -2");
    call("init", json::array({PLUGIN_SDK_VERSION}));
    Log::Info("[VelarixDesktop ] _init -3");
    send("onPluginInitSuccess", "");
    send("onStuffTurnChanged", Settings::Get(kSwitchSetting, "true"));
    if (std::string code = Settings::Get(kInviteCodeSetting, ""); !code.empty()) send("onInviteCode", code);
    LogVersion();
}

void VelarixDesktop::SetClientListener(std::shared_ptr<VelarixClientListener> listener) {
    StoreClientListener(std::move(listener));
}

void VelarixDesktop::SetBannerAdListener(std::shared_ptr<VelarixBannerAdListener> listener) {
    StoreBannerAdListener(std::move(listener));
}

// Each call sends onBannerShow, also when it replaces a strip already up; the replaced strip gets
// no onBannerClose.
void VelarixDesktop::ShowBannerAd(BannerADPosition position) {
    call("showBannerAd", json::array({int(position)}));
    if (banner_) engine::GameObject::Destroy(banner_.get()); // a new request refreshes the strip
    banner_ = DesktopBanner::Show(position, [this] { send("onBannerClicked", kBannerEntry); });
    send("onBannerShow", kBannerEntry);
}

// The request is journalled even with no banner up, but only a banner that was up produces
// onBannerClose. Resetting the reference makes a second dismissal stop at the check.
void VelarixDesktop::DismissBannerAd() {
    call("dismissBannerAd", json::array());
    if (!banner_) return;
    engine::GameObject::Destroy(banner_.get());
    banner_.reset();
    send("onBannerClose", kBannerEntry);
}

void VelarixDesktop::SetInterstitialAdListener(std::shared_ptr<VelarixInterstitialAdListener> listener) {
    StoreInterstitialAdListener(std::move(listener));
}

// Answers from the setting alone: the entry is only journalled, and an ad already on screen does
// not turn the answer to false.
bool VelarixDesktop::HasInterstitialAd(const std::string& gameEntry) {
    bool ready = Settings::GetBool(kInterstitialSetting, true);
    json result = ready;
    call("hasInterstitialAd", json::array({gameEntry}), &result);
    return ready;
}

// The request is journalled before either refusal, and a refused request sends no message, so the
// listener hears nothing of it.
void VelarixDesktop::ShowInterstitialAd(const std::string& gameEntry) {
    call("showInterstitialAd", json::array({gameEntry}));
    if (!Settings::GetBool(kInterstitialSetting, true)) {
        Log::Info("VelarixDesktop no interstitial to show");
        return;
    }
    if (adShowing("showInterstitialAd")) return;
    send("onInterstitialAdShow", gameEntry);
    // The entry is captured by value because the parameter is a reference that may be gone when
    // the ad is clicked or closed.
    ad_ = DesktopAdOverlay::Show(
        "Interstitial", adSeconds(), [this, gameEntry] { send("onInterstitialAdClicked", gameEntry); },
        [this, gameEntry](bool) { send("onInterstitialAdClose", gameEntry); });
}

void VelarixDesktop::SetRewardedVideoAdListener(std::shared_ptr<VelarixRewardedVideoAdListener> listener) {
    StoreRewardedVideoAdListener(std::move(listener));
}

bool VelarixDesktop::HasRewardedVideoAd(const std::string& gameEntry) {
    bool ready = Settings::GetBool(kVideoSetting, true);
    json result = ready;
    call("hasRewardedVideoAd", json::array({gameEntry}), &result);
    return ready;
}

// Shares `ad_` with the interstitial, so one full-screen ad of either kind blocks the other.
void VelarixDesktop::ShowRewardedVideoAd(const std::string& gameEntry) {
    call("showRewardedVideoAd", json::array({gameEntry}));
    if (!Settings::GetBool(kVideoSetting, true)) {
        Log::Info("VelarixDesktop no rewarded video to show");
        return;
    }
    if (adShowing("showRewardedVideoAd")) return;
    send("onRewardedVideoAdPlayStart", gameEntry);
    // Closed early: the player leaves the video at once, and the network rewards nothing.
    const bool early = Settings::GetBool(kVideoClosedEarlySetting, false);
    // With the default 3 seconds an early close shortens the video to 0.13; a configured length of
    // 0 stays 0.
    ad_ = DesktopAdOverlay::Show(
        "Rewarded video", early ? std::min(adSeconds(), kEarlySeconds) : adSeconds(),
        [this, gameEntry] { send("onRewardedVideoAdPlayClicked", gameEntry); },
        [this, gameEntry, early](bool watched) {
            // The reward is queued ahead of the close message, so the listener gets them in that
            // order. `early` is tested as well because a shortened overlay can still run to its
            // own end. Its value was fixed when the video started.
            if (watched && !early) send("onReward", gameEntry);
            send("onRewardedVideoAdClosed", gameEntry);
        });
}

void VelarixDesktop::LogEvent(const std::string& name) { call("logEvent", json::array({name})); }

void VelarixDesktop::LogEventStatus(const std::string& name, const std::string& value) {
    call("logEventStatus", json::array({name, value}));
}

// The data travels as JSON text inside one string argument, not as a nested object.
void VelarixDesktop::LogEventNormal(const std::string& name, const EventData& data) {
    call("logEventNormal", json::array({name, DataToJson(data)}));
}

void VelarixDesktop::ReportError(const std::string& msg, const std::string& /*title*/) {
    call("reportError", json::array({msg}));
}

void VelarixDesktop::OnEventK(const std::string& eventName) { call("onEvent", json::array({eventName})); }

// Shares the plugin method "onEvent" with OnEventK; the number of arguments, two here and one
// there, tells them apart.
void VelarixDesktop::OnEventKV(const std::string& eventName, const std::string& value) {
    call("onEvent", json::array({eventName, value}));
}

void VelarixDesktop::OnEventKMap(const std::string& eventName, const EventData& data) {
    call("onEventMap", json::array({eventName, DataToJson(data)}));
}

void VelarixDesktop::OnEventKMapValue(const std::string& eventName, const EventData& data, int value) {
    call("onEventValue", json::array({eventName, DataToJson(data), value}));
}

bool VelarixDesktop::IsBillingInitSuccess() {
    json result = false; // no billing on the desktop
    call("isBillingInitSuccess", json::array(), &result);
    return false;
}

// Billing requests are journalled and nothing more: no billing message is sent back.
void VelarixDesktop::LaunchBillingFlow(const std::string& productId) {
    call("launchBillingFlow", json::array({productId}));
}

void VelarixDesktop::ConsumeBillingIapPurchase(const std::string& orderId) {
    call("consumeBillingIapPurchase", json::array({orderId}));
}

} // namespace VelarixNS
