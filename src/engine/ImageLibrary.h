#pragma once
#include <SDL_image.h>

#include <string>

namespace engine {

// The SDL2_image functions the engine calls. On the desktop SDL2_image is loaded when a picture
// file is first read or written: a run that takes no screenshot never loads it, nor the image
// codecs it brings.
struct ImageLibrary {
    decltype(&::IMG_Load) Load;
    decltype(&::IMG_SavePNG) SavePNG;

    // Loaded once; none, with `error` saying why, when SDL2_image cannot be loaded.
    static const ImageLibrary* Get(std::string& error);
};

} // namespace engine
