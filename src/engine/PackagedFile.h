#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A file of the program's own package, which the player cannot change: on a phone an asset
// of the signed APK (a path relative to its assets), elsewhere a regular file of the
// program's resource folder. At most `maxBytes`; empty with `error` saying why.
std::optional<std::string> ReadPackagedFile(const std::string& path, std::int64_t maxBytes, std::string& error);

} // namespace engine
