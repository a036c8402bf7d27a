#pragma once
#include <initializer_list>
#include <string>
#include <utility>

namespace engine {

// Loads the shared library `file` (kept until the process ends) and looks each name up into its
// slot, in order: a library the program needs only now and then, loaded when first wanted
// instead of at start. False, with `error` saying what is missing and `install` how to get it,
// when the library or one of the names cannot be found.
bool LoadLazyLibrary(const char* file, const char* install, std::initializer_list<std::pair<void**, const char*>> slots,
                     std::string& error);

} // namespace engine
