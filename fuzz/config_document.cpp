// The reward configuration document, as a cached file or a download may hold it.
#include "FuzzTarget.h"

#include "Ppc/file/ConfigXmlReader.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetStderr(false), true);
    (void)quiet;
    PpcProperties model;
    int seen = 0;
    ConfigXmlReader::Apply(FuzzText(data, size), model, [&](int) { ++seen; });
    return 0;
}
