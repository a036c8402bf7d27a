#pragma once
#include <optional>
#include <string>

namespace engine {

// Packaged text resources by path ("TextXml/config.xml"): the ones built into the
// program, then files under the "resources" setting's folder.
class Resources {
public:
    static void Register(const std::string& path, std::string text);
    static std::optional<std::string> LoadText(const std::string& path);
};

} // namespace engine
