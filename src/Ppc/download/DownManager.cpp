#include "Ppc/download/DownManager.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <algorithm>
#include <stdexcept>

using engine::PlayerPrefs;

DownManager& DownManager::Instance() {
    static DownManager instance;
    return instance;
}

void DownManager::saveConfigVersion(const std::string& newVersion) { checkSaveVersion(KEY_CONFIG_VERSION, newVersion); }

void DownManager::checkSaveVersion(const std::string& key, const std::string& newVersion) {
    int v = 0;
    try {
        size_t used = 0;
        v = std::stoi(newVersion, &used);
        if (used != newVersion.size()) throw std::invalid_argument("not a whole number");
    } catch (const std::exception& e) {
        engine::Log::Error("DownManager checkSaveVersion " + key + " newVer " + newVersion + " err " + e.what());
        return;
    }
    if (PlayerPrefs::GetInt(key, 0) < v) PlayerPrefs::SetInt(key, v);
}

int DownManager::getConfigVersion() const {
    int saved = PlayerPrefs::GetInt(KEY_CONFIG_VERSION, 0);
    engine::Log::Info("DownManager getConfigVersion LOCAL_CONFIG_VERSION:" + std::to_string(LOCAL_CONFIG_VERSION) +
                      ", saveVer:" + std::to_string(saved));
    return std::max(LOCAL_CONFIG_VERSION, saved);
}

bool DownManager::checkAPPForceUpdate() const { return PlayerPrefs::GetInt(KEY_APP_FORCEUPDATE, 0) == 1; }

void DownManager::saveAPPForceUpdate(int update) {
    PlayerPrefs::SetInt(KEY_APP_FORCEUPDATE, update);
    PlayerPrefs::Save();
}

bool DownManager::checShowGM() const { return PlayerPrefs::GetInt(KEY_APP_IS_SHOW_GM, 0) == 1; }

void DownManager::setShowGM(int sgm) {
    PlayerPrefs::SetInt(KEY_APP_IS_SHOW_GM, sgm);
    PlayerPrefs::Save();
}
