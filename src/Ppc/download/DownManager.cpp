#include "Ppc/download/DownManager.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/PpcManager.h"
#include "Ppc/UICoroutine.h"
#include "Ppc/download/AppConfigModel.h"
#include "Ppc/download/HttpDownloadItem.h"
#include "Ppc/download/WWWDownloadItem.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/file/FileTool.h"
#include "Ppc/file/PpcProperties.h"
#include "Ppc/util/ApkInstall.h"
#include "engine/Application.h"
#include "engine/BoundedFile.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProcessReset.h"
#include "engine/Settings.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <strings.h>

namespace fs = std::filesystem;

using engine::PlayerPrefs;

DownManager& DownManager::Instance() {
    static DownManager instance;
    return instance;
}

void DownManager::Reset() {
    DownManager& downloads = Instance();
    downloads.items_.clear();
    downloads.checkedOn_ = {};
}

namespace {
// After the transfers are cancelled, so that none calls back into a dropped item.
const engine::ProcessReset resetAtStart(engine::ProcessReset::kObjects + 4, [] { DownManager::Reset(); });
} // namespace

void DownManager::saveConfigVersion(const std::string& newVersion) { checkSaveVersion(KEY_CONFIG_VERSION, newVersion); }

void DownManager::checkSaveVersion(const std::string& key, const std::string& newVersion) {
    int v = 0;
    try {
        size_t used = 0;
        // stoi stops at the first character that is no digit, so the used length is compared:
        // "12a" would give 12 with 2 of 3 characters used, and is refused.
        v = std::stoi(newVersion, &used);
        if (used != newVersion.size()) throw std::invalid_argument("not a whole number");
    } catch (const std::exception& e) {
        engine::Log::Error("DownManager checkSaveVersion " + key + " newVer " + newVersion + " err " + e.what());
        return;
    }
    // The stored number can only rise: with 5 stored, 4 changes nothing.
    if (PlayerPrefs::GetInt(key, 0) < v) PlayerPrefs::SetInt(key, v);
}

int DownManager::getConfigVersion() const {
    int saved = PlayerPrefs::GetInt(KEY_CONFIG_VERSION, 0);
    engine::Log::Info("DownManager getConfigVersion LOCAL_CONFIG_VERSION:" + std::to_string(LOCAL_CONFIG_VERSION) +
                      ", saveVer:" + std::to_string(saved));
    // With nothing saved this gives 3, the built-in number; a saved 5 gives 5.
    return std::max(LOCAL_CONFIG_VERSION, saved);
}

bool DownManager::checkAPPForceUpdate() const { return PlayerPrefs::GetInt(KEY_APP_FORCEUPDATE, 0) == 1; }

void DownManager::saveAPPForceUpdate(int update) {
    // Whatever number arrives is stored, but checkAPPForceUpdate takes only 1 as on.
    PlayerPrefs::SetInt(KEY_APP_FORCEUPDATE, update);
    PlayerPrefs::Save();
}

bool DownManager::checShowGM() const { return PlayerPrefs::GetInt(KEY_APP_IS_SHOW_GM, 0) == 1; }

void DownManager::setShowGM(int sgm) {
    PlayerPrefs::SetInt(KEY_APP_IS_SHOW_GM, sgm);
    PlayerPrefs::Save();
}

// ---- the remote check and its downloads ----

namespace {
// The whole text as an int, or none.
std::optional<int> wholeNumber(const std::string& text, const std::string& member) {
    try {
        size_t used = 0;
        // Empty, non-numeric and out-of-range texts make stoi throw; they end in the same log line
        // as a number with something after it.
        int v = std::stoi(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    engine::Log::Error("DownManager CheckDowAppConfig err " + member + " is not a whole number: \"" + text + "\"");
    return std::nullopt;
}

} // namespace

std::string DownManager::CONFIG_APP_URL() {
    return engine::Http::EndpointUrl(kAppConfigEndpointSetting, "/zelts/findLast.json");
}

std::string DownManager::DownloadFolder() { return engine::Application::persistentDataPath() + "/Downloads"; }

void DownManager::keep(std::shared_ptr<DownloadItem> item) {
    // Clearing comes before adding because the new item is not running yet and would be erased at
    // once. An item whose start failed goes at the next call.
    std::erase_if(items_, [](const auto& i) { return !i->running(); });
    items_.push_back(std::move(item));
}

void DownManager::startCheckOnce() {
    if (CONFIG_APP_URL().empty() || checkedOn_) return;
    UICoroutine* host = UICoroutine::uiCoroutine();
    if (!host) return;
    // Set before the sequence starts, so a second call returns early. Without a host nothing is
    // recorded and a later call can still run the check.
    checkedOn_ = host;
    host->StartSequence(PpcManager::Instance().doDownFile());
}

engine::Sequence DownManager::CheckDowAppConfig() {
    auto started = std::chrono::steady_clock::now();
    auto reply = std::make_shared<engine::CappedBody>();
    co_await getWithinHost(CONFIG_APP_URL(), reply);
    engine::Log::Info("DownManager CheckDowAppConfig result:" +
                      (reply->error.empty() ? engine::Log::Shortened(reply->body) : "(none: " + reply->error + ")"));

    std::optional<AppConfigModel> model;
    if (reply->error.empty()) {
        std::string why;
        model = AppConfigModel::Parse(reply->body, why);
        if (!model) engine::Log::Error("DownManager CheckDowAppConfig err " + why);
    } else {
        engine::Log::Error("DownManager CheckDowAppConfig err " + reply->error);
    }
    if (model) {
        engine::Log::Debug("DownManager CheckDowAppConfig " + model->toString());
        // An absent switch leaves the stored one alone, but one that is present and unreadable
        // ends the whole check. What was stored before that point stays.
        if (!model->force_update.empty()) {
            auto v = wholeNumber(model->force_update, "force_update");
            if (!v) co_return;
            saveAPPForceUpdate(*v);
        }
        // This member is required: when absent it is an empty text, which is no number, and the
        // check ends here.
        auto remoteVersion = wholeNumber(model->config_version, "config_version");
        if (!remoteVersion) co_return;
        // With 4 known locally, 5 starts a download and 4 does not. The wait covers only the start
        // of the transfer, not its end.
        if (*remoteVersion > getConfigVersion()) co_await DownConfig(model->config_url);
        // The number itself is not kept; it only has to be readable for show_gm to be looked at.
        if (!wholeNumber(model->app_version, "app_version")) co_return;
        if (!model->show_gm.empty()) {
            auto v = wholeNumber(model->show_gm, "show_gm");
            if (!v) co_return;
            setShowGM(*v);
        }
    }
    // Also reached when the fetch or the parsing failed, so the reported time covers those runs
    // too; the early returns above report none.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    engine::Log::Info("联网使用时间 " + std::to_string(ms) + " ms");
    AdsSDKManager::Instance().LogEventStatus("www_media_zelt", std::to_string(ms));
}

std::string DownManager::RefusalOf(const std::string& url) {
    if (url.empty()) return ""; // no server named: it fails as an unreachable one does
    std::string scheme = engine::Http::SchemeOf(url);
    if (scheme == "https") return "";
    // Plain http needs both a loopback host and the setting, which is off by default.
    if (scheme == "http" && engine::Http::IsLoopbackHost(engine::Http::HostOf(url)) &&
        engine::Settings::GetBool(kLoopbackHttpSetting, false))
        return "";
    return "only https addresses are asked, not \"" + engine::Log::Shortened(url, 128) + "\"";
}

engine::Sequence DownManager::getWithinHost(std::string url, std::shared_ptr<engine::CappedBody> reply) {
    constexpr int kMaxRedirects = 5;
    for (int redirects = 0;; ++redirects) {
        reply->error = RefusalOf(url);
        if (!reply->error.empty()) co_return;
        reply->body.clear();
        engine::HttpHandle op = engine::Http::GetCapped(url, kMaxReplyBytes, reply, false);
        co_await engine::Until([p = op.get()] { return p->isDone(); });
        const engine::HttpResponse& r = op->response();
        std::string location;
        for (const auto& [name, value] : r.headers)
            if (name.size() == 8 && strcasecmp(name.c_str(), "location") == 0) location = value;
        if (r.status < 300 || r.status >= 400 || location.empty()) {
            reply->Finish(r);
            co_return;
        }
        std::string next = location;
        if (location.find("://") == std::string::npos) {
            if (location.front() != '/') {
                reply->error = "a redirect to a relative address is not followed";
                co_return;
            }
            next = url.substr(0, url.find('/', url.find("://") + 3)) + location;
        }
        // Another port of the same host is another server, and so is the same port over another scheme.
        if (engine::Http::OriginOf(next) != engine::Http::OriginOf(url)) {
            reply->error = "a redirect away from " + engine::Http::OriginOf(url) + " (to " +
                           engine::Log::Shortened(next, 128) + ") is not followed";
            co_return;
        }
        if (redirects == kMaxRedirects) {
            reply->error = "more than " + std::to_string(kMaxRedirects) + " redirects";
            co_return;
        }
        url = next;
    }
}

engine::Sequence DownManager::DownConfig(std::string url) {
    if (std::string why = RefusalOf(url); !why.empty()) {
        engine::Log::Error("DownManager DownConfig err " + why);
        co_await engine::NextFrame();
        co_return;
    }
    // StartDownload throws when there is no sequence host. The error is only logged, so the
    // calling check goes on; the frame wait stands after the block because a handler cannot
    // contain co_await.
    try {
        auto item = std::make_shared<WWWDownloadItem>(url, DownloadFolder());
        keep(item);
        item->StartDownload([](const std::string& path) { DownManager::Instance().DownloadConfigFinish(path); });
    } catch (const std::exception& e) {
        engine::Log::Error("DownManager DownConfig err " + std::string(e.what()));
    }
    co_await engine::NextFrame();
}

void DownManager::DownloadConfigFinish(const std::string& saveFilePath) {
    engine::Log::Debug("DownManager DownloadConfigFinish " + saveFilePath);
    std::error_code ec;
    if (!fs::exists(saveFilePath, ec)) {
        engine::Log::Error("DownManager DownloadConfigFinish nothing was downloaded; the cached document stays");
        return;
    }
    std::string why;
    auto read = engine::ReadBoundedFile(saveFilePath, std::int64_t(WWWDownloadItem::kMaxBytes), why);
    if (!read) {
        engine::Log::Error("DownManager DownloadConfigFinish ERR：" + why + "; the cached document stays");
        return;
    }
    const std::string& text = *read;
    PpcProperties probe;
    probe.onConfigVersion = [](int) {};
    if (auto fault = probe.parseConfigXml(text)) {
        engine::Log::Error("DownManager DownloadConfigFinish the downloaded document does not parse; the cached one stays");
        FileTool::deleteFile(saveFilePath);
        return;
    }
    std::string target = PpcProperties::Instance().getConfigPath();
    FileTool::CreateDirectory(target);
    FileTool::deleteFile(target);
    fs::copy_file(saveFilePath, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        engine::Log::Error("DownManager DownloadConfigFinish ERR：" + ec.message());
        return;
    }
    FileTool::deleteFile(saveFilePath);
}

engine::Sequence DownManager::DownAPP(std::string url) {
    try {
        auto item = std::make_shared<HttpDownloadItem>(url, DownloadFolder());
        keep(item);
        // The address is captured by value because this sequence ends after one frame, long before
        // the transfer may finish.
        item->StartDownload([url](const std::string& path) { DownManager::Instance().AppDownloadFinish(path, url); });
    } catch (const std::exception& e) {
        engine::Log::Error("DownManager DownConfig err " + std::string(e.what()));
    }
    co_await engine::NextFrame();
}

void DownManager::AppDownloadFinish(const std::string& saveFilePath, const std::string& srcUrl) {
    engine::Log::Debug("DownManager AppDownloadFinish " + saveFilePath);
    fs::path name = fs::path(saveFilePath).filename();
    // The comparison is exact, so ".APK" is refused as well.
    if (name.extension() != ".apk") {
        // Only a package may go next to the saved files: any other name could replace the ledger.
        engine::Log::Error("DownManager AppDownloadFinish " + name.string() + " is not a package; deleted");
        FileTool::deleteFile(saveFilePath);
        return;
    }
    std::string target = FileManager::Instance().getFilePersistentDataPath() + name.string();
    std::error_code ec;
    FileTool::CreateDirectory(target);
    FileTool::deleteFile(target);
    fs::copy_file(saveFilePath, target, fs::copy_options::overwrite_existing, ec);
    // The download is removed whether or not the copy succeeded; ec still holds the copy's result
    // for the check below.
    FileTool::deleteFile(saveFilePath);
    if (ec) {
        engine::Log::Error("DownManager AppDownloadFinish ERR：" + ec.message());
        return;
    }
    // The check reads the copy at its final place, the same file that install is given.
    if (std::string why = ApkInstall::Refusal(target, srcUrl); !why.empty()) {
        engine::Log::Error("DownManager AppDownloadFinish " + target + " not installed, deleted: " + why);
        FileTool::deleteFile(target);
        return;
    }
    engine::Log::Debug("DownManager AppDownloadFinish ApkInstall");
    ApkInstall::install(target);
}
