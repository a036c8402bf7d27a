// Input scripts of headless runs.
#include "FuzzTarget.h"

#include "app/InputScript.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = InputScript::Parse(FuzzText(data, size), "fuzz", error);
    if (!script) return 0;
    // Whatever is accepted must be runnable in bounded time.
    for (auto& s : script->steps())
        if (!std::isfinite(s.at) || s.at > 86400) std::abort();
    return 0;
}
