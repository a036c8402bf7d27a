// Date texts: the --now option and the stored dates of the timed bonuses.
#include "FuzzTarget.h"

#include "engine/DateTime.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto d = engine::DateTime::Parse(FuzzText(data, size));
    // A date that parses prints back as one that parses to the same moment.
    if (d) {
        auto again = engine::DateTime::Parse(d->ToString());
        if (!again || again->ToString() != d->ToString()) std::abort();
    }
    return 0;
}
