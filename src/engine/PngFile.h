#pragma once
#include "engine/Sprite.h"

#include <optional>
#include <string>

namespace engine {

// Pictures drawn in memory, to and from PNG files.
namespace PngFile {
// False with an error line when the file cannot be written.
bool Save(const Bitmap& bitmap, const std::string& path);
// Nullopt when the file is missing or not a picture.
std::optional<Bitmap> Load(const std::string& path);
} // namespace PngFile

} // namespace engine
