#pragma once
#include "engine/Sprite.h"

#include <optional>
#include <string>

namespace engine {

// Packaged text resources by path ("TextXml/config.xml"): the ones built into the
// program, then files under the "resources" setting's folder.
class Resources {
public:
    static void Register(const std::string& path, std::string text);
    static std::optional<std::string> LoadText(const std::string& path);
    // A picture "PATH.png" under the resources folder, or none with the reason in `error`.
    static SpritePtr LoadSprite(const std::string& path, std::string& error);
    // Writes `bitmap` as a PNG file; false with the reason in `error`.
    static bool SavePng(const Bitmap& bitmap, const std::string& file, std::string& error);
};

} // namespace engine
