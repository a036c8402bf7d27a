/*
 * Tells the user why the application can't start or had to stop: in the log, on stderr and, if
 * asked for, in an SDL message box that waits to be dismissed. Both public functions only choose
 * the wording for one shared helper.
 */
#include "engine/StartFailure.h"

#include "engine/Log.h"

#include <SDL.h>

#include <iostream>

namespace engine {

namespace {
void report(const char* what, const char* title, const std::string& message, bool window) {
    Log::Error(std::string("Application ") + what + ": " + message);
    std::cerr << "hexmerge: " << message << "\n";
    // The message box needs no initialised video subsystem.
    if (window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message.c_str(), nullptr);
}
} // namespace

void ReportStartFailure(const std::string& message, bool window) {
    report("cannot start", "Hex Merge cannot start", message, window);
}

void ReportPlayStopped(const std::string& message, bool window) {
    report("stopped", "Hex Merge stopped", message, window);
}

} // namespace engine
