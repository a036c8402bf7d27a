#pragma once
#include <string>

// The phone's package installer: the Java helper com.brimble.sugar.ApkInstallUtil, made with its
// no-argument constructor, whose method "ApkInstall" hands the package to the platform installer
// (which asks the user). The update path plugs Install in as ApkInstall's installer on the phone.
class ApkInstallUtilBridge {
public:
    static inline const std::string JAVA_CLASS_NAME = "com.brimble.sugar.ApkInstallUtil";

    // Failures (no Java VM, no class, a Java exception) are logged as "ApkInstall ERR" + text.
    static bool Install(const std::string& path);
};
