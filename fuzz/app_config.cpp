// The remote application configuration: a JSON object of update and debug switches.
#include "FuzzTarget.h"

#include "Ppc/download/AppConfigModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto model = AppConfigModel::Parse(FuzzText(data, size), error);
    // Either a model or a reason, never both missing.
    if (!model && error.empty()) __builtin_trap();
    return 0;
}
