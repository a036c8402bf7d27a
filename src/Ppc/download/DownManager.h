#pragma once
#include <string>

// The switches a remote application configuration can set: the highest reward
// configuration version seen, a forced update and the debug panel. The remote check
// itself is started by nothing in the game, so only the stored values matter here.
class DownManager {
public:
    static DownManager& Instance();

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

private:
    DownManager() = default;
};
