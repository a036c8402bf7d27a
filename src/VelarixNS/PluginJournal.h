#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace VelarixNS {

// The record of a desktop run's ads, analytics and errors: every call the bridge makes to
// the plugin and every message the plugin sends back, one JSON line each, in plugin.jsonl
// of the data folder.
class PluginJournal {
public:
    static inline const char* const kDirectionCall = "call";       // bridge -> plugin
    static inline const char* const kDirectionMessage = "message"; // plugin -> game

    // `arguments` is a JSON array; `result` is written only for calls that answer.
    void Append(const std::string& direction, const std::string& method, const nlohmann::json& arguments,
                const nlohmann::json* result = nullptr);
    static std::string Path();

private:
    bool warned_ = false;
};

} // namespace VelarixNS
