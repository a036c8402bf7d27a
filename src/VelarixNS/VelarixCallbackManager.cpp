/*
 * Turns the plugin's named text messages into listener calls. A message is looked up in a table
 * and its handler either forwards it at once or, for client data such as the switch, the invite
 * code and the billing lists, also stores it and marks it as waiting when no client listener is
 * set. Setting that listener replays the marked values. In the other direction, error log lines
 * from any thread are queued in a locked inbox and sent to the plugin from Update. Listeners and
 * data are static, so they do not depend on the component being alive.
 */
#include "VelarixNS/VelarixCallbackManager.h"

#include "VelarixNS/VelarixSDK.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProcessReset.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>

using engine::Log;

namespace VelarixNS {
namespace {

using Handler = void (VelarixCallbackManager::*)(const std::string&);

const std::map<std::string, Handler>& handlers() {
    // Built on first use, so it does not depend on the order of static initialization. Names must
    // match the plugin's exactly, case included, and a new message needs both a handler and a row
    // here.
    static const std::map<std::string, Handler> table{
        {"onPluginInitSuccess", &VelarixCallbackManager::onPluginInitSuccess},
        {"onPluginInitFailed", &VelarixCallbackManager::onPluginInitFailed},
        {"onStuffTurnChanged", &VelarixCallbackManager::onStuffTurnChanged},
        {"onInviteCode", &VelarixCallbackManager::onInviteCode},
        {"onBannerShow", &VelarixCallbackManager::onBannerShow},
        {"onBannerClicked", &VelarixCallbackManager::onBannerClicked},
        {"onBannerClose", &VelarixCallbackManager::onBannerClose},
        {"onInterstitialAdShow", &VelarixCallbackManager::onInterstitialAdShow},
        {"onInterstitialAdClicked", &VelarixCallbackManager::onInterstitialAdClicked},
        {"onInterstitialAdClose", &VelarixCallbackManager::onInterstitialAdClose},
        {"onRewardedVideoAdPlayStart", &VelarixCallbackManager::onRewardedVideoAdPlayStart},
        {"onRewardedVideoAdPlayClicked", &VelarixCallbackManager::onRewardedVideoAdPlayClicked},
        {"onReward", &VelarixCallbackManager::onReward},
        {"onRewardedVideoAdClosed", &VelarixCallbackManager::onRewardedVideoAdClosed},
        {"onBillingIapItemDetails", &VelarixCallbackManager::onBillingIapItemDetails},
        {"onBillingIapUnconsumedItemUpdated", &VelarixCallbackManager::onBillingIapUnconsumedItemUpdated},
        {"onBillingSubscribeItemDetails", &VelarixCallbackManager::onBillingSubscribeItemDetails},
        {"onBillingSubscribeUpdated", &VelarixCallbackManager::onBillingSubscribeUpdated},
    };
    return table;
}

void logArrival(const std::string& method, const std::string& args) {
    Log::Info(VelarixCallbackManager::TAG + " " + method + "..." + args);
}

std::string lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A billing list is decoded in full before anything is stored, called or marked.
template <typename T, typename Decode, typename Call>
void deliverBilling(const std::string& method, const std::string& args, Decode decode, std::vector<T>& store,
                    bool& pending, Call call) {
    // Only the method name is logged here, unlike logArrival, which also writes the message text.
    Log::Info(VelarixCallbackManager::TAG + " " + method + "...");
    std::vector<T> list;
    try {
        list = decode(args);
    } catch (const std::exception& e) {
        Log::Warning(VelarixCallbackManager::TAG + " " + method + " Deserialize error " + e.what());
        // Text that cannot be decoded leaves the earlier list and its mark as they were, and the
        // listener hears nothing.
        return;
    }
    store = std::move(list);
    // The local copy of the shared pointer keeps the listener alive even if it replaces or clears
    // itself during the call.
    if (auto listener = VelarixCallbackManager::VelarixClientListener) {
        ((*listener).*call)(store);
        // Reached only when the listener returns normally. If it throws, the new list is already
        // stored, the mark keeps its former value and the exception goes up to OnNativeMessage.
        pending = false;
    } else {
        pending = true;
    }
}

} // namespace

// The parameter type is written with its full namespace because the static member
// VelarixClientListener hides the type of the same name inside this class.
void VelarixCallbackManager::SetVelarixClientListener(std::shared_ptr<::VelarixNS::VelarixClientListener> listener) {
    VelarixClientListener = listener;
    // Null detaches the current listener; later client data is then stored and marked again.
    if (!listener) return;
    // The marks stay set: only a later direct delivery clears them.
    auto& data = ClientData;
    // Replay runs inside the setter, before it returns, so the listener must be ready for calls
    // when it is passed in. If "true" arrived with no listener, the first one set gets
    // onStuffTurnChanged(true), and a second one set before the next such message gets it too.
    if (data.needCallStuffTurn) listener->onStuffTurnChanged(data.stuffTurn);
    if (data.needCallInviteCode) listener->onInviteCode(data.inviteCode);
    if (data.iapItemDetailsListNeedInitCall) listener->onBillingIapItemDetails(data.iapItemDetailsList);
    if (data.iapUnconsumedIapItemsNeedInitCall) listener->onBillingIapUnconsumedItemUpdated(data.iapUnconsumedIapItems);
    if (data.subItemDetailsListNeedInitCall) listener->onBillingSubscribeItemDetails(data.subItemDetailsList);
    if (data.subSubscriptionItemsNeedInitCall) listener->onBillingSubscribeUpdated(data.subSubscriptionItems);
}

// Instance, the inbox and the log subscription are left alone: a living receiver goes on working,
// only with nobody registered.
void VelarixCallbackManager::Reset() {
    ClientData = {};
    InitSuccessResultDelegate = nullptr;
    InitFailedResultDelegate = nullptr;
    VelarixClientListener = nullptr;
    VelarixBannerAdListener = nullptr;
    VelarixInterstitialAdListener = nullptr;
    VelarixRewardedVideoAdListener = nullptr;
}

void VelarixCallbackManager::Awake() {
    // A duplicate leaves before it gets an inbox or a log subscription. Its null inbox_ is what
    // Update and OnDestroy later recognise it by.
    if (Instance && Instance != this) {
        engine::GameObject::Destroy(this);
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // Lines may be logged on any thread: the hook only queues, Update sends.
    inbox_ = std::make_shared<ErrorInbox>();
    // The hook holds the inbox by shared pointer and does not capture this, so a line logged on
    // another thread during destruction still has a valid queue to write to.
    logToken_ = Log::Subscribe([inbox = inbox_](engine::LogLevel level, const std::string& line) {
        // Errors logged before the SDK exists are dropped here, not kept for later.
        if (level != engine::LogLevel::Error || !VelarixSDK::IsCreated()) return;
        // The line "disk full" becomes "ERROR: disk full", a line break and "|->EndReportError".
        std::string message = "ERROR: " + line + "\n" + "" + "|->EndReportError"; // no stack trace to add
        std::lock_guard lock(inbox->mutex);
        inbox->reports.emplace_back(std::move(message), "ERROR");
    });
}

void VelarixCallbackManager::Update() {
    if (inbox_) sendErrorReports(); // none on a duplicate on its way out
}

void VelarixCallbackManager::OnDestroy() {
    if (!inbox_) return; // the duplicate that removed itself
    // Unsubscribing comes before the last send, so that send can empty what the hook has gathered;
    // there is no later Update to do it.
    Log::Unsubscribe(logToken_);
    sendErrorReports();
    if (Instance == this) Instance = nullptr;
}

void VelarixCallbackManager::sendErrorReports() {
    std::vector<std::pair<std::string, std::string>> reports;
    {
        std::lock_guard lock(inbox_->mutex);
        // The lock is held only for the swap. ReportError may itself log an error, and the hook
        // would then lock the same mutex on this thread and hang. Reports that arrive while
        // sending wait for the next round.
        reports.swap(inbox_->reports);
    }
    VelarixSDK* sdk = VelarixSDK::Instance.load();
    // Without an SDK the reports already taken out of the inbox are discarded with the local
    // vector.
    if (!sdk) return;
    for (auto& [message, title] : reports) sdk->ReportError(message, title);
}

void VelarixCallbackManager::OnNativeMessage(const std::string& method, const std::string& text) {
    if (Instance != this) return; // a duplicate on its way out
    auto it = handlers().find(method);
    if (it == handlers().end()) {
        Log::Warning(TAG + " no handler for the message " + method + "; the plugin is newer than the bridge?");
        return;
    }
    // A listener that fails must not take the frame down with it.
    try {
        (this->*(it->second))(text);
    } catch (const std::exception& e) {
        // This error line passes through the log hook as well, so once the SDK exists a failing
        // listener is also reported to the plugin on a later Update.
        Log::Error(TAG + " " + method + " failed: " + e.what());
    } catch (...) {
        Log::Error(TAG + " " + method + " failed");
    }
}

void VelarixCallbackManager::onPluginInitSuccess(const std::string& args) {
    logArrival("onPluginInitSuccess", args);
    // The callback is kept after the call, so a repeated success message calls it again. An empty
    // callback is skipped.
    if (InitSuccessResultDelegate) InitSuccessResultDelegate(InitSuccessResult{});
}

void VelarixCallbackManager::onPluginInitFailed(const std::string& args) {
    logArrival("onPluginInitFailed", args);
    // The number is the same for every failure; only the plugin's text tells one from another.
    if (InitFailedResultDelegate) InitFailedResultDelegate(InitFailedResult{100, args});
}

void VelarixCallbackManager::onStuffTurnChanged(const std::string& args) {
    logArrival("onStuffTurnChanged", args);
    // Upper and lower case are alike, but nothing else is accepted: "True" gives true, while "1",
    // " true" and an empty text give false.
    bool isOpen = lower(args) == "true";
    // Stored before the listener is called, so the value is kept even if that call throws.
    ClientData.stuffTurn = isOpen;
    if (auto listener = VelarixClientListener) {
        listener->onStuffTurnChanged(isOpen);
        ClientData.needCallStuffTurn = false;
    } else {
        ClientData.needCallStuffTurn = true;
    }
    // Reported whether or not a listener is set, with "1" for true and "0" for false. A listener
    // that throws skips this line.
    VelarixSDK::GetInstance().LogEventStatus("PayPal_turn_on", isOpen ? "1" : "0");
}

void VelarixCallbackManager::onInviteCode(const std::string& args) {
    logArrival("onInviteCode", args);
    // The code is kept exactly as received, with no trimming and no check for an empty text.
    ClientData.inviteCode = args;
    if (auto listener = VelarixClientListener) {
        listener->onInviteCode(args);
        ClientData.needCallInviteCode = false;
    } else {
        ClientData.needCallInviteCode = true;
    }
}

void VelarixCallbackManager::onBannerShow(const std::string& args) {
    logArrival("onBannerShow", args);
    // Banner messages are passed on or dropped, never stored: a listener set later does not learn
    // of earlier ones. The interstitial and rewarded video handlers below work the same way.
    if (auto listener = VelarixBannerAdListener) listener->onBannerShow(args);
}

void VelarixCallbackManager::onBannerClicked(const std::string& args) {
    logArrival("onBannerClicked", args);
    if (auto listener = VelarixBannerAdListener) listener->onBannerClicked(args);
}

void VelarixCallbackManager::onBannerClose(const std::string& args) {
    logArrival("onBannerClose", args);
    if (auto listener = VelarixBannerAdListener) listener->onBannerClose(args);
}

void VelarixCallbackManager::onInterstitialAdShow(const std::string& args) {
    logArrival("onInterstitialAdShow", args);
    if (auto listener = VelarixInterstitialAdListener) listener->onInterstitialAdShow(args);
}

void VelarixCallbackManager::onInterstitialAdClicked(const std::string& args) {
    logArrival("onInterstitialAdClicked", args);
    if (auto listener = VelarixInterstitialAdListener) listener->onInterstitialAdClicked(args);
}

void VelarixCallbackManager::onInterstitialAdClose(const std::string& args) {
    logArrival("onInterstitialAdClose", args);
    if (auto listener = VelarixInterstitialAdListener) listener->onInterstitialAdClose(args);
}

void VelarixCallbackManager::onRewardedVideoAdPlayStart(const std::string& args) {
    logArrival("onRewardedVideoAdPlayStart", args);
    if (auto listener = VelarixRewardedVideoAdListener) listener->onRewardedVideoAdPlayStart(args);
}

void VelarixCallbackManager::onRewardedVideoAdPlayClicked(const std::string& args) {
    logArrival("onRewardedVideoAdPlayClicked", args);
    if (auto listener = VelarixRewardedVideoAdListener) listener->onRewardedVideoAdPlayClicked(args);
}

void VelarixCallbackManager::onReward(const std::string& args) {
    logArrival("onReward", args);
    // The reward is a message of its own, separate from the closing one, so a listener should
    // grant it here and not on close.
    if (auto listener = VelarixRewardedVideoAdListener) listener->onReward(args);
}

void VelarixCallbackManager::onRewardedVideoAdClosed(const std::string& args) {
    logArrival("onRewardedVideoAdClosed", args);
    if (auto listener = VelarixRewardedVideoAdListener) listener->onRewardedVideoAdClosed(args);
}

void VelarixCallbackManager::onBillingIapItemDetails(const std::string& args) {
    // Item details of one-time products and of subscriptions share one decoder; the list, the mark
    // and the listener method passed along keep the two apart. All three must belong together, or
    // a replay would deliver the wrong list.
    deliverBilling("onBillingIapItemDetails", args, DecodeBillingItemDetails, ClientData.iapItemDetailsList,
                   ClientData.iapItemDetailsListNeedInitCall, &::VelarixNS::VelarixClientListener::onBillingIapItemDetails);
}

void VelarixCallbackManager::onBillingIapUnconsumedItemUpdated(const std::string& args) {
    deliverBilling("onBillingIapUnconsumedItemUpdated", args, DecodeBillingIapUnconsumedItems,
                   ClientData.iapUnconsumedIapItems, ClientData.iapUnconsumedIapItemsNeedInitCall,
                   &::VelarixNS::VelarixClientListener::onBillingIapUnconsumedItemUpdated);
}

void VelarixCallbackManager::onBillingSubscribeItemDetails(const std::string& args) {
    deliverBilling("onBillingSubscribeItemDetails", args, DecodeBillingItemDetails, ClientData.subItemDetailsList,
                   ClientData.subItemDetailsListNeedInitCall,
                   &::VelarixNS::VelarixClientListener::onBillingSubscribeItemDetails);
}

void VelarixCallbackManager::onBillingSubscribeUpdated(const std::string& args) {
    // Decodes into a different item type than the details message above, and the template ties
    // decoder, list and listener method to that one type.
    deliverBilling("onBillingSubscribeUpdated", args, DecodeBillingSubscriptionItems, ClientData.subSubscriptionItems,
                   ClientData.subSubscriptionItemsNeedInitCall,
                   &::VelarixNS::VelarixClientListener::onBillingSubscribeUpdated);
}

} // namespace VelarixNS

namespace {
// Constructing this static object registers Reset with the engine's process reset, so no code here
// calls it by name.
const engine::ProcessReset resetAtStart(engine::ProcessReset::kStore + 3, [] {
    VelarixNS::VelarixCallbackManager::Reset();
});
} // namespace
