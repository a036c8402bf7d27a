/*
 * Decides by a key's prefix and its giver whether a value reaches the engine's Settings. The
 * packaged file may hold only endpoint keys, and a player's value for one is dropped unless
 * playerMayMove_ is set. Dropped values and an unreadable file leave lines in notices_ to be
 * logged later.
 */
#include "app/PackagedSettings.h"

#include "engine/PackagedFile.h"
#include "engine/Settings.h"

using engine::Settings;

bool PackagedSettings::IsPackaged(const std::string& key) { return key.rfind("endpoint.", 0) == 0; }

std::string PackagedSettings::Load(const std::string& path) {
    std::string error;
    auto text = engine::ReadPackagedFile(path, Settings::kLargestFile, error);
    if (!text) {
        notices_.push_back("PackagedSettings no packaged endpoints (" + error + "): no service is reached");
        return "";
    }
    Settings::Entries entries;
    if (error = Settings::Parse(*text, path, entries); !error.empty()) return error;
    // All keys are checked before the first is set, so a refused file changes no setting.
    for (auto& [key, value] : entries)
        if (!IsPackaged(key)) return path + ": " + key + " is not an endpoint setting; only endpoint.* keys are packaged";
    for (auto& [key, value] : entries) Settings::Set(key, value);
    return "";
}

void PackagedSettings::SetFromPlayer(const std::string& key, const std::string& value, const std::string& source) {
    if (playerMayMove_ || !IsPackaged(key)) {
        Settings::Set(key, value);
        return;
    }
    notices_.push_back("PackagedSettings " + key + " from " + source +
                       " is ignored: a shipped build trusts only the services of its packaged " + kFileName);
}
