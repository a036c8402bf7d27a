#include "engine/StartFailure.h"

#include "engine/Log.h"

#include <SDL.h>

#include <iostream>

namespace engine {

void ReportStartFailure(const std::string& message, bool window) {
    Log::Error("Application cannot start: " + message);
    std::cerr << "hexmerge: " << message << "\n";
    // The message box needs no initialised video subsystem.
    if (window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Hex Merge cannot start", message.c_str(), nullptr);
}

} // namespace engine
