#pragma once
#include <string>
#include <vector>

// The settings that only the program's own package gives in a shipped build: every
// "endpoint." key (the feedback, application-configuration and server-time services, the
// loopback switch, the payout desk's public key). Whoever names those services decides what
// the debug panel and the payouts become, so there a value from the player is ignored, and a
// line of the log says so.
class PackagedSettings {
public:
    static constexpr const char* kFileName = "endpoints.conf"; // in the program's resources
    static bool IsPackaged(const std::string& key);

    // playerMayMove: a test build, where the player's values still override the packaged ones.
    explicit PackagedSettings(bool playerMayMove) : playerMayMove_(playerMayMove) {}

    // Sets the values of the packaged file. Returns an error text: the file does not parse, or
    // names a setting that is not packaged. A missing file leaves the defaults (no service),
    // with a notice.
    std::string Load(const std::string& path);
    // A value the player gave; `source` names where (the settings file, "--set").
    void SetFromPlayer(const std::string& key, const std::string& value, const std::string& source);
    // What to log once the log file is open.
    const std::vector<std::string>& Notices() const { return notices_; }

private:
    bool playerMayMove_;
    std::vector<std::string> notices_;
};
