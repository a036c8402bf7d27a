/*
 * Opens a shared library at run time and fills the caller's pointers by symbol name; on Android it
 * just reports failure.
 */
#include "engine/LazyLibrary.h"

#if !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace engine {

bool LoadLazyLibrary(const char* file, const char* install, std::initializer_list<std::pair<void**, const char*>> slots,
                     std::string& error) {
#if defined(__ANDROID__)
    (void)file, (void)install, (void)slots;
    error = "libraries are linked in on Android";
    return false;
#else
    void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        error = std::string("cannot load ") + file + ": " + (why ? why : "unknown error") + ". " + install;
        return false;
    }
    // Slots before a missing name stay filled, so the caller may use them only after a true
    // result.
    for (auto [slot, name] : slots)
        if (!(*slot = dlsym(lib, name))) {
            error = std::string(file) + " has no " + name + ". " + install;
            return false;
        }
    return true;
#endif
}

} // namespace engine
