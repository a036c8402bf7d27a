/*
 * Turns the plugin's recorded traffic into JSON entries, one a line, which the other functions
 * filter or flatten into strings for assertions.
 */
#include "support/PluginRecord.h"

#include "support/TestWorld.h"

namespace testing_support {

std::vector<nlohmann::json> ReadPluginRecord(const std::string& folder) {
    std::vector<nlohmann::json> out;
    // A missing file gives an empty record, but a line that is not valid JSON, a blank one
    // included, makes parse throw.
    for (auto& line : ReadLines(folder + "/plugin.jsonl")) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<nlohmann::json> Entries(const std::vector<nlohmann::json>& record, const std::string& direction,
                                    const std::string& method) {
    std::vector<nlohmann::json> out;
    for (auto& e : record)
        if (e.at("direction") == direction && e.at("method") == method) out.push_back(e);
    return out;
}

std::vector<std::string> Sequence(const std::vector<nlohmann::json>& record) {
    std::vector<std::string> out;
    for (auto& e : record) out.push_back(e.at("direction").get<std::string>() + " " + e.at("method").get<std::string>());
    return out;
}

} // namespace testing_support
