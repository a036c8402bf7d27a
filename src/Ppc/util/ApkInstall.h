#pragma once
#if HEXMERGE_ANDROID_BRIDGE
#include "Ppc/util/ApkInstallUtilBridge.h"
#endif

#include <functional>
#include <optional>
#include <string>

// Hands a downloaded update package to the platform's installer, which asks the user. A package
// is handed on only when it came over HTTPS and carries the running app's signing certificate.
class ApkInstall {
public:
    // The platform's package manager: the signing certificate of a package file and of the running
    // app. The desktop has neither, so there nothing passes the check.
    static inline std::function<std::optional<std::string>(const std::string& path)> packageCertificate;
    static inline std::function<std::optional<std::string>()> appCertificate;
    // The platform's installer: the phone's Java helper; the desktop has none and only logs.
    static inline std::function<void(const std::string& path)> installer
#if HEXMERGE_ANDROID_BRIDGE
        = [](const std::string& path) { ApkInstallUtilBridge::Install(path); }
#endif
    ;

    // Why the package may not be installed; empty when it may.
    static std::string Refusal(const std::string& path, const std::string& srcUrl);
    static void install(const std::string& path);
};
