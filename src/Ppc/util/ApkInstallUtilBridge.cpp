/*
 * Creates the Java installer helper and calls it with the package path, turning a failure of
 * either step into a log line and a false result.
 */
#include "Ppc/util/ApkInstallUtilBridge.h"

#include "engine/Java.h"
#include "engine/Log.h"

using engine::Log;

bool ApkInstallUtilBridge::Install(const std::string& path) {
    engine::JavaObject installer = engine::JavaObject::New(JAVA_CLASS_NAME);
    if (!installer) {
        Log::Error("ApkInstall ERR" + installer.error());
        return false;
    }
    if (Log::DebugEnabled()) Log::Debug("ApkInstall befor ---- javaObject:" + installer.ToString());
    engine::JavaResult result = installer.CallVoid("ApkInstall", {path});
    if (!result.ok) Log::Error("ApkInstall ERR" + result.error);
    // True means that the Java call returned without error. The call is void, so it says nothing
    // about the user's answer.
    return result.ok; // the object is released here, also after a failure
}
