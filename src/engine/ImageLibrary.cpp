/*
 * Supplies the SDL2_image functions: with HEXMERGE_IMAGE_DLOPEN they are looked up in the shared
 * library on the first Get(), otherwise they are the linked-in ones.
 */
#include "engine/ImageLibrary.h"

#include "engine/LazyLibrary.h"

namespace engine {

#if HEXMERGE_IMAGE_DLOPEN

const ImageLibrary* ImageLibrary::Get(std::string& error) {
    static ImageLibrary f{};
    static std::string failure;
    // A static's initialiser runs once, so a failed load is not tried again and later calls report
    // the same `failure`.
    static const bool ok = [] {
        auto slot = [](auto& fn) { return reinterpret_cast<void**>(&fn); };
        return LoadLazyLibrary("libSDL2_image-2.0.so.0", "Install libsdl2-image-2.0-0.",
                               {{slot(f.Load), "IMG_Load"}, {slot(f.SavePNG), "IMG_SavePNG"}}, failure);
    }();
    if (!ok) error = failure;
    return ok ? &f : nullptr;
}

#else

// Linked in (the Android build): the functions themselves.
const ImageLibrary* ImageLibrary::Get(std::string&) {
    static const ImageLibrary linked{&::IMG_Load, &::IMG_SavePNG};
    return &linked;
}

#endif

} // namespace engine
