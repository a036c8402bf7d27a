/*
 * Finds text by path, first among the entries added through Register and then under the folder
 * named by the "resources" setting, so a registered text hides a file at the same path.
 */
#include "engine/Resources.h"

#include "engine/Settings.h"

#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {
std::map<std::string, std::string>& builtIn() {
    // Built on first use, so a registration made during static initialization still finds a live
    // map.
    static std::map<std::string, std::string> texts;
    return texts;
}
} // namespace

void Resources::Register(const std::string& path, std::string text) { builtIn()[path] = std::move(text); }

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (auto it = builtIn().find(path); it != builtIn().end()) return it->second;
    if (path.find("..") != std::string::npos) return std::nullopt; // stays inside the folder
    std::string folder = Settings::Get("resources", "");
    if (folder.empty()) return std::nullopt;
    std::ifstream in(folder + "/" + path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace engine
