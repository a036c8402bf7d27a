/*
 * Appends one JSON object per line to the journal, opening and closing the file on each call, so
 * no stream stays open between entries.
 */
#include "VelarixNS/PluginJournal.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace VelarixNS {

std::string PluginJournal::Path() {
    std::string folder = engine::Application::persistentDataPath();
    return folder.empty() ? std::string() : folder + "/plugin.jsonl";
}

void PluginJournal::Append(const std::string& direction, const std::string& method, const nlohmann::json& arguments,
                           const nlohmann::json* result) {
    // The ordered type keeps the keys in the order they are set here; the plain json type would
    // sort them.
    nlohmann::ordered_json line;
    line["direction"] = direction;
    line["method"] = method;
    line["arguments"] = arguments;
    if (result) line["result"] = *result;
    line["time"] = engine::Time::time;
    std::string path = Path();
    std::ofstream out;
    if (!path.empty()) out.open(path, std::ios::app | std::ios::binary);
    // Invalid UTF-8 is written as a replacement character; by default dump would throw on it.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    // A stream that was never opened still tests as good, so the empty path needs its own check.
    if ((!out || path.empty()) && !warned_) {
        // A warning, not an error: errors are reported to the plugin, which would write here again.
        warned_ = true;
        engine::Log::Warning("VelarixDesktop cannot append to \"" + path + "\"; the plugin record of this run is incomplete");
    }
}

} // namespace VelarixNS
