#include "VelarixNS/PluginJournal.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ProcessReset.h"
#include "engine/Time.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace VelarixNS {
namespace {
long gFileBytes = PluginJournal::kFileBytes;
} // namespace

std::string PluginJournal::Path() {
    std::string folder = engine::Application::persistentDataPath();
    return folder.empty() ? std::string() : folder + "/plugin.jsonl";
}

void PluginJournal::SetFileBytesForTest(long bytes) { gFileBytes = bytes > 0 ? bytes : kFileBytes; }

void PluginJournal::Append(const std::string& direction, const std::string& method, const nlohmann::json& arguments,
                           const nlohmann::json* result) {
    nlohmann::ordered_json line;
    line["direction"] = direction;
    line["method"] = method;
    line["arguments"] = arguments;
    if (result) line["result"] = *result;
    line["time"] = engine::Time::time;
    const std::string path = Path();
    // Opened without blocking and kept only when it is a regular file: a pipe there would hold the game.
    bool ok = !path.empty() && file_.Attach(path) &&
              file_.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (ok && file_.Size() >= gFileBytes) turnOver(path);
    if (!ok && !warned_) {
        // A warning, not an error: errors are reported to the plugin, which would write here again.
        warned_ = true;
        engine::Log::Warning("VelarixDesktop cannot append to \"" + path +
                             "\" (not a regular file, or not writable); the plugin record of this run is incomplete");
    }
}

void PluginJournal::turnOver(const std::string& path) {
    file_.Close();
    for (int i = kFiles - 1; i >= 1; --i) {
        std::string from = i == 1 ? path : path + "." + std::to_string(i - 1);
        std::rename(from.c_str(), (path + "." + std::to_string(i)).c_str());
    }
}

} // namespace VelarixNS

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kEngine + 3, [] {
    VelarixNS::PluginJournal::SetFileBytesForTest(0);
});
} // namespace
