#pragma once
#include "engine/Http.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

#include <memory>
#include <string>
#include <vector>

class DownloadItem;
class UICoroutine;

// The switches a remote application configuration can set: the highest reward
// configuration version seen, a forced update and the debug panel; the remote check that
// fetches that configuration, and the downloads of a newer reward document and of an update
// package. The check runs only when the endpoint setting names a server.
class DownManager {
public:
    static DownManager& Instance();
    // Back to the state at program start: no transfer kept, no check run.
    static void Reset();

    static constexpr int LOCAL_VERSION = 3;
    static constexpr int LOCAL_CONFIG_VERSION = 3;
    static inline const std::string KEY_CONFIG_VERSION = "K_CFIG_VER";
    static inline const std::string KEY_APP_FORCEUPDATE = "K_APP_FORCE_UPDT";
    static inline const std::string KEY_APP_IS_SHOW_GM = "K_IsShowGM";

    void saveConfigVersion(const std::string& newVersion);
    // Raises the stored number to newVersion (not flushed here).
    void checkSaveVersion(const std::string& key, const std::string& newVersion);
    int getConfigVersion() const;
    int getAPPVersion() const { return LOCAL_VERSION; }
    void saveAPPVersion(const std::string&) {}
    bool checkAPPForceUpdate() const;
    void saveAPPForceUpdate(int update);
    bool checShowGM() const;
    void setShowGM(int sgm);

    // ---- The remote check and its downloads ----
    static constexpr const char* kAppConfigEndpointSetting = "endpoint.appConfig"; // scheme and host
    static constexpr size_t kMaxReplyBytes = 64 * 1024; // the configuration is a few short texts
    // On: plain http to this machine is also asked (tests, with a loopback server).
    static constexpr const char* kLoopbackHttpSetting = "endpoint.loopbackHttp";
    // Why the check may not ask `url`, empty when it may. What it fetches can turn the debug
    // panel on and replace the payouts, so it speaks https only.
    static std::string RefusalOf(const std::string& url);
    static std::string CONFIG_APP_URL();
    // Where downloads land before they are checked and moved: a folder of their own, so that
    // no address can name the player's store or ledger.
    static std::string DownloadFolder();

    engine::Sequence CheckDowAppConfig();
    engine::Sequence DownConfig(std::string url);
    // Replaces the cached reward document, but only with a whole one that parses cleanly.
    void DownloadConfigFinish(const std::string& saveFilePath);
    engine::Sequence DownAPP(std::string url);
    // Moves the package next to the saved files and hands it to the installer once it passes
    // the checks; a package that fails them is deleted.
    void AppDownloadFinish(const std::string& saveFilePath, const std::string& srcUrl);
    // The start-up's one check per run of the game, when the endpoint setting names a server.
    void startCheckOnce();
    const std::vector<std::shared_ptr<DownloadItem>>& items() const { return items_; }

private:
    DownManager() = default;
    // GETs `url` into `reply`, following a redirect only within its scheme, host and port, and
    // only to an address the check may ask.
    static engine::Sequence getWithinHost(std::string url, std::shared_ptr<engine::CappedBody> reply);
    void keep(std::shared_ptr<DownloadItem> item);
    std::vector<std::shared_ptr<DownloadItem>> items_; // transfers under way
    engine::Ref<UICoroutine> checkedOn_;                // the host that ran this run's check
};
