// The payout address check, compiled once.
#include "Ppc/util/UIUtil.h"

#include "engine/Log.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <optional>

namespace {
// Each "(?(?=x)yes|no)" tests x at the current position without consuming it, then takes one
// branch: a quoted local part or a plain one, a bracketed IPv4 domain or dotted labels.
constexpr const char* kFirstPattern =
    R"re(^(?(?=")(".+?(?<!\\)"@)|(([0-9a-z]((\.(?!\.))|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*)(?<=[0-9a-z])@)))re"
    R"re((?(?=\[)(\[(\d{1,3}\.){3}\d{1,3}\])|(([0-9a-z][-\w]*[0-9a-z]*\.)+[a-z0-9][\-a-z0-9]{0,22}[a-z0-9]))$)re";

// The same language with nothing to try twice. The branches start with different characters,
// so plain alternatives do what the conditions did. A plain local part and each domain label
// end where their characters end (possessive runs: giving one back can never help, the next
// character must be "@" or "."). The quoted local part ends at the last quote, as no domain
// holds one: the greedy run finds it first, and each earlier quote tried after it fails within
// the few characters up to the next one.
constexpr const char* kLinearPattern =
    R"re(^(?:"[^\n]+(?<!\\)"@|[0-9a-z](?:\.(?!\.)|[-!#$%&'*+/=?^`{}|~\w])*+(?<=[0-9a-z])@))re"
    R"re((?:\[(?:\d{1,3}\.){3}\d{1,3}\]|(?:[0-9a-z][-\w]*+\.)++[a-z0-9][-a-z0-9]{0,22}[a-z0-9])$)re";

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

Code compile(const char* pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    pcre2_code* c = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                                  PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, context);
    pcre2_compile_context_free(context);
    if (!c) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        engine::Log::Error("UIUtil IsEmail pattern：" + std::string(reinterpret_cast<char*>(message)) + " at " +
                           std::to_string(offset));
    }
    return Code(c);
}

// Whether the whole text matches; none when the matcher gave up (its step limit) or the pattern is missing.
std::optional<bool> matches(pcre2_code* code, const std::string& text) {
    if (!code) return std::nullopt;
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match, nullptr);
    pcre2_match_data_free(match);
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    return std::nullopt;
}
} // namespace

bool UIUtil::IsEmail(const std::string& inputData) {
    static Code code = compile(kLinearPattern);
    return matches(code.get(), inputData).value_or(false);
}

UIUtil::MailboxFault UIUtil::EmailMailboxFault(const std::string& inputData) {
    if (inputData.size() > kEmailMaxOctets) return MailboxFault::TooLong;
    // The pattern lets no domain hold an at sign, so the local part ends at the last one.
    size_t at = inputData.rfind('@');
    if (at != std::string::npos && at > kEmailLocalMaxOctets) return MailboxFault::LocalTooLong;
    if (inputData.starts_with('"')) return MailboxFault::Quoted;
    return MailboxFault::None;
}

std::optional<bool> UIUtil::MatchesFirstEmailPattern(const std::string& inputData) {
    static Code code = compile(kFirstPattern);
    return matches(code.get(), inputData);
}
