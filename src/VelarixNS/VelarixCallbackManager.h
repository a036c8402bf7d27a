#pragma once
#include "VelarixNS/ClientData.h"
#include "VelarixNS/InitResults.h"
#include "VelarixNS/VelarixListeners.h"
#include "engine/Component.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace VelarixNS {

// Receives the plugin's messages on the main thread (native messages to the object
// "VelarixCallbackManager") and hands them to the registered listeners. Also reports
// the error lines of the log stream to the plugin.
class VelarixCallbackManager : public engine::Component {
public:
    static inline const std::string TAG = "[VelarixCallbackManager] ";
    static inline VelarixCallbackManager* Instance = nullptr;
    static inline ::VelarixNS::ClientData ClientData;
    static inline InitSuccessCallback InitSuccessResultDelegate;
    static inline InitFailedCallback InitFailedResultDelegate;
    static inline std::shared_ptr<::VelarixNS::VelarixClientListener> VelarixClientListener;
    static inline std::shared_ptr<::VelarixNS::VelarixBannerAdListener> VelarixBannerAdListener;
    static inline std::shared_ptr<::VelarixNS::VelarixInterstitialAdListener> VelarixInterstitialAdListener;
    static inline std::shared_ptr<::VelarixNS::VelarixRewardedVideoAdListener> VelarixRewardedVideoAdListener;

    // Stores the listener and replays every value that still waits for one.
    static void SetVelarixClientListener(std::shared_ptr<::VelarixNS::VelarixClientListener> listener);
    // No listeners, no init callbacks and no client data waiting, as at start (tests).
    static void Reset();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnNativeMessage(const std::string& method, const std::string& text) override;

    // One handler per plugin message, named after it.
    void onPluginInitSuccess(const std::string& args);
    void onPluginInitFailed(const std::string& args);
    void onStuffTurnChanged(const std::string& args);
    void onInviteCode(const std::string& args);
    void onBannerShow(const std::string& args);
    void onBannerClicked(const std::string& args);
    void onBannerClose(const std::string& args);
    void onInterstitialAdShow(const std::string& args);
    void onInterstitialAdClicked(const std::string& args);
    void onInterstitialAdClose(const std::string& args);
    void onRewardedVideoAdPlayStart(const std::string& args);
    void onRewardedVideoAdPlayClicked(const std::string& args);
    void onReward(const std::string& args);
    void onRewardedVideoAdClosed(const std::string& args);
    void onBillingIapItemDetails(const std::string& args);
    void onBillingIapUnconsumedItemUpdated(const std::string& args);
    void onBillingSubscribeItemDetails(const std::string& args);
    void onBillingSubscribeUpdated(const std::string& args);

private:
    // Error reports taken from the log stream on any thread, sent on the main thread.
    struct ErrorInbox {
        std::mutex mutex;
        std::vector<std::pair<std::string, std::string>> reports; // message, title
    };
    void sendErrorReports();

    std::shared_ptr<ErrorInbox> inbox_;
    int logToken_ = 0;
};

} // namespace VelarixNS
