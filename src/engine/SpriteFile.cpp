// Pictures read from PNG files of the resources folder.
#include "engine/BoundedFile.h"
#include "engine/ImageLibrary.h"
#include "engine/Resources.h"
#include "engine/Settings.h"

#include <SDL.h>
#include <unistd.h>

namespace engine {

// The path is relative to the "resources" setting and carries no extension, so "ui/star" reads
// "<folder>/ui/star.png". Each failure returns null with the reason in `error`.
SpritePtr Resources::LoadSprite(const std::string& path, std::string& error) {
    // The test is on the characters alone: ".." is refused wherever it stands, so a name such as
    // "a..b" fails too.
    if (path.empty() || path.find("..") != std::string::npos) {
        error = "not a resource path";
        return nullptr;
    }
    std::string folder = Settings::Get("resources", "");
    if (folder.empty()) {
        error = "no resources folder";
        return nullptr;
    }
    std::string file = folder + "/" + path + ".png";
    const ImageLibrary* image = ImageLibrary::Get(error);
    if (!image) return nullptr;
    SDL_Surface* loaded = image->Load(file.c_str());
    if (!loaded) {
        error = SDL_GetError();
        return nullptr;
    }
    // Decoded pictures come in various pixel formats; after this each pixel is one 32-bit ARGB
    // value, which the loop below relies on. The decoded surface is done with whether or not this
    // succeeds.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        error = SDL_GetError();
        return nullptr;
    }
    Bitmap bitmap(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by `pitch`, in bytes, because a surface may pad its rows beyond width *
        // 4.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) bitmap.at(x, y) = row[x];
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return std::make_shared<Sprite>(std::move(bitmap), path);
}

bool Resources::SavePng(const Bitmap& bitmap, const std::string& file, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, bitmap.width, bitmap.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < bitmap.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < bitmap.width; ++x) row[x] = bitmap.at(x, y);
    }
    SDL_UnlockSurface(surface);
    const ImageLibrary* image = ImageLibrary::Get(error);
    // The library opens the file itself, and would wait for ever on a pipe: a regular file only.
    if (int fd = image ? OpenRegularForWriting(file, false, error) : -1; fd >= 0) {
        ::close(fd);
    } else {
        // Reached when the library is unavailable as well as when the file can't be opened; the
        // surface is still owned here.
        SDL_FreeSurface(surface);
        return false;
    }
    // `image` is non-null here, as a null one gives fd -1 above. Zero means success.
    bool ok = image->SavePNG(surface, file.c_str()) == 0;
    if (image && !ok) error = SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
