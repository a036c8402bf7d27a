// The payout address check against the pattern it replaced: the same answer on every short
// input the first pattern can answer at all, and a bounded run on any input.
#include "FuzzTarget.h"

#include "Ppc/util/UIUtil.h"
#include "engine/Log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)ready;
    std::string text = FuzzText(data, size);
    bool ok = UIUtil::IsEmail(text);
    // Longer inputs can keep the first pattern busy for a fifth of a second each.
    constexpr size_t kCompared = 64;
    if (text.size() <= kCompared)
        if (auto first = UIUtil::MatchesFirstEmailPattern(text); first && *first != ok) std::abort();
    return 0;
}
