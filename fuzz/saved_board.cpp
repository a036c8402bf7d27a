// The saved puzzle board (JSON under "Savestate").
#include "FuzzTarget.h"

#include "services/Savestate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto state = Savestate::FromJson(FuzzText(data, size), error);
    if (state) (void)state->ToJson();
    return 0;
}
