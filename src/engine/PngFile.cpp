/*
 * Moves pictures between memory and PNG files through the image library, using 32-bit ARGB pixels
 * in both directions. Each call asks ImageLibrary for its functions first and fails when there are
 * none.
 */
#include "engine/PngFile.h"

#include "engine/ImageLibrary.h"
#include "engine/Log.h"

#include <SDL.h>

#include <cstring>

namespace engine::PngFile {

bool Save(const Bitmap& bitmap, const std::string& path) {
    // The surface borrows the bitmap's pixels rather than copying them, so the bitmap must outlive
    // it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bitmap.pixels.data()), bitmap.width,
                                                              bitmap.height, 32, bitmap.width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    std::string unloaded;
    const ImageLibrary* image = ImageLibrary::Get(unloaded);
    bool ok = image && surface && image->SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("PngFile cannot write \"" + path + "\": " + (image ? SDL_GetError() : unloaded));
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

std::optional<Bitmap> Load(const std::string& path) {
    std::string unloaded;
    const ImageLibrary* image = ImageLibrary::Get(unloaded);
    SDL_Surface* loaded = image ? image->Load(path.c_str()) : nullptr;
    if (!loaded) return std::nullopt;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;
    Bitmap out(argb->w, argb->h);
    // Copied row by row because SDL may pad its rows: pitch can exceed four bytes a pixel, while
    // the bitmap's rows are packed.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&out.pixels[size_t(y) * argb->w], static_cast<const char*>(argb->pixels) + size_t(y) * argb->pitch,
                    size_t(argb->w) * 4);
    SDL_FreeSurface(argb);
    return out;
}

} // namespace engine::PngFile
