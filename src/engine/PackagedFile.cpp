/*
 * Reads a whole packaged file into a string, or returns none and sets the error. Android goes
 * through SDL; other platforms use ReadBoundedFile.
 */
#include "engine/PackagedFile.h"

#include "engine/BoundedFile.h"

#if defined(__ANDROID__)
#include <SDL.h>
#endif

namespace engine {

std::optional<std::string> ReadPackagedFile(const std::string& path, std::int64_t maxBytes, std::string& error) {
#if defined(__ANDROID__)
    // SDL opens a relative path as an asset of the APK.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = "cannot open the packaged " + path + ": " + SDL_GetError();
        return std::nullopt;
    }
    Sint64 size = SDL_RWsize(file);
    // A negative size means SDL cannot tell it. Both checks come before the buffer is allocated,
    // so maxBytes also bounds the memory used.
    if (size < 0 || size > maxBytes) {
        SDL_RWclose(file);
        error = "the packaged " + path + " is " + (size < 0 ? "of no known size" : "too large");
        return std::nullopt;
    }
    std::string text(std::size_t(size), '\0');
    std::size_t read = size ? SDL_RWread(file, text.data(), 1, text.size()) : 0;
    SDL_RWclose(file);
    // A short read counts as failure; partial content is not returned.
    if (read != text.size()) {
        error = "cannot read the packaged " + path;
        return std::nullopt;
    }
    return text;
#else
    return ReadBoundedFile(path, maxBytes, error);
#endif
}

} // namespace engine
