/*
 * Forwards the game's calls to static methods of one Java class, through call() for those without
 * an answer and ask() for those with a bool. Listeners and init callbacks don't cross over: the
 * Store functions keep them on this side. Event data crosses as JSON text, so the Java side
 * receives strings and ints.
 */
#include "VelarixNS/VelarixAndroid.h"

#include "engine/Log.h"

using engine::Java;
using engine::JavaValue;
using engine::Log;

namespace VelarixNS {
namespace {

// The method name is looked up by text at run time, so a misspelt name or a wrong argument list
// still compiles here. The names and the order of the arguments must match the Java class.
void call(const std::string& method, const std::vector<JavaValue>& args = {}) {
    Java::CallStaticVoid(VelarixAndroid::ANDROID_CLASS_NAME, method, args);
}

bool ask(const std::string& method, const std::vector<JavaValue>& args = {}) {
    return Java::CallStaticBoolean(VelarixAndroid::ANDROID_CLASS_NAME, method, args).value;
}

} // namespace

VelarixAndroid::VelarixAndroid() { ClassInit("VelarixAndroid"); }

engine::JavaObject VelarixAndroid::CreateJavaMapFromDictainary(const EventData& parameters) {
    return engine::JavaObject::NewStringMap(parameters);
}

void VelarixAndroid::Init(InitSuccessCallback success, InitFailedCallback failed) {
    // Stored before the Java call, so that an answer arriving while init still runs finds its
    // callbacks in place.
    StoreInitCallbacks(std::move(success), std::move(failed));
    Log::Info("[VelarixAndroid ] _init -1");
    Log::Info("[VelarixAndroid ] _init -2");
    call("init", {PLUGIN_SDK_VERSION});
    Log::Info("[VelarixAndroid ] _init -3");
    LogVersion();
}

void VelarixAndroid::SetClientListener(std::shared_ptr<VelarixClientListener> listener) {
    StoreClientListener(std::move(listener));
}

void VelarixAndroid::SetBannerAdListener(std::shared_ptr<VelarixBannerAdListener> listener) {
    StoreBannerAdListener(std::move(listener));
}

// The enum's number is what Java gets: 1 for the bottom, 2 for the top. Renumbering the enum would
// move the banner.
void VelarixAndroid::ShowBannerAd(BannerADPosition position) { call("showBannerAd", {int(position)}); }

void VelarixAndroid::DismissBannerAd() { call("dismissBannerAd"); }

void VelarixAndroid::SetInterstitialAdListener(std::shared_ptr<VelarixInterstitialAdListener> listener) {
    StoreInterstitialAdListener(std::move(listener));
}

bool VelarixAndroid::HasInterstitialAd(const std::string& gameEntry) { return ask("hasInterstitialAd", {gameEntry}); }

// Doesn't ask hasInterstitialAd first; a caller that needs to know whether an ad is ready must ask
// before showing.
void VelarixAndroid::ShowInterstitialAd(const std::string& gameEntry) { call("showInterstitialAd", {gameEntry}); }

void VelarixAndroid::SetRewardedVideoAdListener(std::shared_ptr<VelarixRewardedVideoAdListener> listener) {
    StoreRewardedVideoAdListener(std::move(listener));
}

bool VelarixAndroid::HasRewardedVideoAd(const std::string& gameEntry) {
    return ask("hasRewardedVideoAd", {gameEntry});
}

void VelarixAndroid::ShowRewardedVideoAd(const std::string& gameEntry) { call("showRewardedVideoAd", {gameEntry}); }

void VelarixAndroid::LogEvent(const std::string& name) { call("logEvent", {name}); }

void VelarixAndroid::LogEventStatus(const std::string& name, const std::string& value) {
    call("logEventStatus", {name, value});
}

void VelarixAndroid::LogEventNormal(const std::string& name, const EventData& data) {
    call("logEventNormal", {name, DataToJson(data)});
}

// Only the message is sent; the second text is dropped, so details that must reach the plugin
// belong in msg.
void VelarixAndroid::ReportError(const std::string& msg, const std::string&) { call("reportError", {msg}); }

void VelarixAndroid::OnEventK(const std::string& eventName) { call("onEvent", {eventName}); }

// Shares the Java name onEvent with OnEventK; the number of arguments, two here and one there,
// tells the two apart.
void VelarixAndroid::OnEventKV(const std::string& eventName, const std::string& value) {
    call("onEvent", {eventName, value});
}

void VelarixAndroid::OnEventKMap(const std::string& eventName, const EventData& data) {
    call("onEventMap", {eventName, DataToJson(data)});
}

// Unlike the other event calls, this sends the value as an int, after the JSON text.
void VelarixAndroid::OnEventKMapValue(const std::string& eventName, const EventData& data, int value) {
    call("onEventValue", {eventName, DataToJson(data), value});
}

bool VelarixAndroid::IsBillingInitSuccess() { return ask("isBillingInitSuccess"); }

void VelarixAndroid::LaunchBillingFlow(const std::string& productId) { call("launchBillingFlow", {productId}); }

// Takes the order id, where LaunchBillingFlow takes a product id; both are plain strings, so the
// compiler won't catch a mix-up.
void VelarixAndroid::ConsumeBillingIapPurchase(const std::string& orderId) {
    call("consumeBillingIapPurchase", {orderId});
}

} // namespace VelarixNS
