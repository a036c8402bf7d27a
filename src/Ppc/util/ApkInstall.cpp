/*
 * Judges whether a downloaded package may be installed and hands packages to the platform, both
 * through function slots that the platform fills. install does not consult Refusal, so the caller
 * must ask it first and go on only with an empty answer.
 */
#include "Ppc/util/ApkInstall.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <exception>

std::string ApkInstall::Refusal(const std::string& path, const std::string& srcUrl) {
    std::string scheme = srcUrl.substr(0, srcUrl.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Without "://" the scheme above is the whole text, so the separator is tested on its own.
    if (srcUrl.find("://") == std::string::npos || scheme != "https") return "the package did not come over https";
    std::optional<std::string> app = appCertificate ? appCertificate() : std::nullopt;
    // Checked before the comparison, so that two unreadable certificates never count as equal.
    if (!app || app->empty()) return "the running app's signing certificate cannot be read here";
    std::optional<std::string> package = packageCertificate ? packageCertificate(path) : std::nullopt;
    if (!package || *package != *app) return "the package is not signed with the app's certificate";
    return "";
}

void ApkInstall::install(const std::string& path) {
    engine::Log::Debug("ApkInstall into " + path);
    try {
        if (installer) {
            installer(path);
        } else {
            engine::Log::Info("ApkInstall " + path + ": no package installer on this platform, nothing runs");
        }
    } catch (const std::exception& e) {
        // The failure ends here as a log line; the caller is not told of it.
        engine::Log::Error(std::string("ApkInstall ERR") + e.what());
    }
}
