#pragma once
#include "engine/AppendFile.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace VelarixNS {

// The record of a desktop run's ads, analytics and errors: every call the bridge makes to
// the plugin and every message the plugin sends back, one JSON line each, in plugin.jsonl
// of the data folder. It turns over as the log does: a full file becomes plugin.jsonl.1, the
// one before .2, and the oldest drops out.
class PluginJournal {
public:
    static inline const char* const kDirectionCall = "call";       // bridge -> plugin
    static inline const char* const kDirectionMessage = "message"; // plugin -> game
    static constexpr long kFileBytes = 4 << 20;
    static constexpr int kFiles = 3;

    // `arguments` is a JSON array; `result` is written only for calls that answer.
    void Append(const std::string& direction, const std::string& method, const nlohmann::json& arguments,
                const nlohmann::json* result = nullptr);
    static std::string Path();
    // A smaller file size, for a test that plays past a turn-over (0: the usual size).
    static void SetFileBytesForTest(long bytes);

private:
    void turnOver(const std::string& path);

    engine::AppendFile file_;
    bool warned_ = false;
};

} // namespace VelarixNS
