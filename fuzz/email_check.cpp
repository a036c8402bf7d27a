// The payout address check against the pattern it replaced: the same answer on every short
// input the first pattern can answer at all; on inputs without a quote, the whole check takes
// exactly what that pattern takes within the mailbox lengths; and a bounded run on any input.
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
    bool pattern = UIUtil::IsEmail(text);
    // What the popup takes once both fields hold this text.
    bool mailbox = pattern && UIUtil::EmailMailboxFault(text) == UIUtil::MailboxFault::None;
    bool quoted = text.find('"') != std::string::npos;
    if (mailbox && quoted) std::abort();
    // Longer inputs can keep the first pattern busy for a fifth of a second each; without a
    // quote they are compared a little past the longest address, so that the limits are reached.
    constexpr size_t kCompared = 64, kComparedUnquoted = UIUtil::kEmailMaxOctets + 16;
    if (text.size() > (quoted ? kCompared : kComparedUnquoted)) return 0;
    auto first = UIUtil::MatchesFirstEmailPattern(text);
    if (!first) return 0;
    if (text.size() <= kCompared && *first != pattern) std::abort();
    if (!quoted) {
        // Without quotes the local part holds no at sign: it ends at the first one.
        size_t local = text.find('@');
        bool fits = text.size() <= 254 && local != std::string::npos && local <= 64;
        if (mailbox != (*first && fits)) std::abort();
    }
    return 0;
}
