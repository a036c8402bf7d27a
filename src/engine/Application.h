#pragma once
#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// What the running program offers the game: folders, reachability, quitting.
class Application {
public:
    static std::string persistentDataPath();  // the data folder setting, without a trailing '/'
    static std::string temporaryCachePath();
    static std::string streamingAssetsPath();
    static void SetPersistentDataPath(const std::string& path);
    static void SetTemporaryCachePath(const std::string& path);
    static void SetStreamingAssetsPath(const std::string& path);

    // From the "network" setting: "on", "off", or "auto" (any network interface other than loopback up).
    static NetworkReachability internetReachability();

    static void Quit();
    static bool QuitRequested();
    static void ClearQuit();
    // Folders, flags and handlers as at program start (tests).
    static void Reset();

    static inline int targetFrameRate = 60;
    static inline int vSyncCount = 0;
    static inline bool headless = false;

    // Filled by the backend that can: clipboard and the system's URL handler.
    static inline std::function<void(const std::string&)> openURLHandler;
    static inline std::function<void(const std::string&)> clipboardHandler;
    static inline std::function<std::string()> clipboardReader;
    static void OpenURL(const std::string& url);
    // Without a desktop clipboard, the text is kept in the process for the next paste.
    static void SetClipboard(const std::string& text);
    static std::string GetClipboard();
};

} // namespace engine
