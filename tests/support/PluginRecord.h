#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

// The lines of plugin.jsonl in `folder`, parsed.
std::vector<nlohmann::json> ReadPluginRecord(const std::string& folder);
// Only the entries of one direction ("call" or "message") and method, in order.
std::vector<nlohmann::json> Entries(const std::vector<nlohmann::json>& record, const std::string& direction,
                                    const std::string& method);
// "direction method" of every entry, in order: for checking sequences.
std::vector<std::string> Sequence(const std::vector<nlohmann::json>& record);

} // namespace testing_support
