/*
 * Holds the process-wide state the game asks about: folders, the quit flag, the clipboard text and
 * the network state. Quit only raises a flag, which the running loop has to poll through
 * QuitRequested. Links and the clipboard go through handlers that a backend may install; with
 * none, a link is only logged and copied text stays in the process.
 */
#include "engine/Application.h"

#include "engine/Log.h"
#include "engine/ProcessReset.h"
#include "engine/Settings.h"

#include <dirent.h>
#include <fstream>

namespace engine {
namespace {
const char* const kData = "./data";
const char* const kCache = "/tmp/hexmerge-cache";
const char* const kStreaming = "./assets";
std::string gData = kData, gCache = kCache, gStreaming = kStreaming;
bool gQuit = false;
std::string gClipboard;

// "/tmp/x//" becomes "/tmp/x", while "/" alone is kept, as an empty path would no longer mean the
// root.
std::string stripSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// Reads the state Linux gives for each interface; if the folder cannot be opened, the answer is
// false.
bool anyInterfaceUp() {
    DIR* dir = opendir("/sys/class/net");
    if (!dir) return false;
    bool up = false;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || name == "lo") continue;
        std::ifstream state("/sys/class/net/" + name + "/operstate");
        std::string s;
        state >> s;
        // Some drivers do not report a state and show "unknown" while working, so that counts as
        // up.
        if (s == "up" || s == "unknown") up = true;
    }
    closedir(dir);
    return up;
}
} // namespace

std::string Application::persistentDataPath() { return gData; }
std::string Application::temporaryCachePath() { return gCache; }
std::string Application::streamingAssetsPath() { return gStreaming; }
void Application::SetPersistentDataPath(const std::string& path) { gData = stripSlash(path); }
void Application::SetTemporaryCachePath(const std::string& path) { gCache = stripSlash(path); }
void Application::SetStreamingAssetsPath(const std::string& path) { gStreaming = stripSlash(path); }

NetworkReachability Application::internetReachability() {
    std::string mode = Settings::Get("network", "auto");
    if (mode == "on") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (mode == "off") return NetworkReachability::NotReachable;
    // Any setting other than "on" and "off" ends here. A link that is up is reported as local area
    // whatever its kind, and does not prove that the internet answers.
    return anyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::Quit() { gQuit = true; }
bool Application::QuitRequested() { return gQuit; }
void Application::ClearQuit() { gQuit = false; }

// Repeats the starting values from the top of this file and from the header, so change them
// together. The handlers are dropped as well: a backend has to install them again afterwards.
void Application::Reset() {
    gData = kData;
    gCache = kCache;
    gStreaming = kStreaming;
    gQuit = false;
    targetFrameRate = 60;
    vSyncCount = 0;
    headless = false;
    openURLHandler = nullptr;
    clipboardHandler = nullptr;
    clipboardReader = nullptr;
    gClipboard.clear();
}

void Application::OpenURL(const std::string& url) {
    Log::Info("Application OpenURL " + url);
    if (openURLHandler) openURLHandler(url);
}

void Application::SetClipboard(const std::string& text) {
    // Kept even when a handler takes the text, since GetClipboard falls back on it where no reader
    // is installed.
    gClipboard = text;
    if (clipboardHandler) clipboardHandler(text);
}

std::string Application::GetClipboard() { return clipboardReader ? clipboardReader() : gClipboard; }

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kEngine + 5, [] {
    engine::Application::Reset();
});
} // namespace
