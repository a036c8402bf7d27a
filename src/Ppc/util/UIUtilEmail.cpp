// The payout address check, compiled once.
#include "Ppc/util/UIUtil.h"

#include "engine/Log.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace {
// Each "(?(?=x)yes|no)" tests x at the current position without consuming it, then takes one
// branch: a quoted local part or a plain one, a bracketed IPv4 domain or dotted labels.
constexpr const char* kEmailPattern =
    R"re(^(?(?=")(".+?(?<!\\)"@)|(([0-9a-z]((\.(?!\.))|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*)(?<=[0-9a-z])@)))re"
    R"re((?(?=\[)(\[(\d{1,3}\.){3}\d{1,3}\])|(([0-9a-z][-\w]*[0-9a-z]*\.)+[a-z0-9][\-a-z0-9]{0,22}[a-z0-9]))$)re";

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

pcre2_code* compiled() {
    static std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
        pcre2_set_newline(context, PCRE2_NEWLINE_LF);
        pcre2_code* c = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kEmailPattern), PCRE2_ZERO_TERMINATED,
                                      PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, context);
        pcre2_compile_context_free(context);
        if (!c) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof message);
            engine::Log::Error("UIUtil IsEmail pattern：" + std::string(reinterpret_cast<char*>(message)) + " at " +
                               std::to_string(offset));
        }
        return std::unique_ptr<pcre2_code, CodeDeleter>(c);
    }();
    return code.get();
}
} // namespace

bool UIUtil::IsEmail(const std::string& inputData) {
    pcre2_code* code = compiled();
    if (!code) return false;
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(inputData.data()), inputData.size(), 0, 0, match, nullptr);
    pcre2_match_data_free(match);
    return rc >= 0;
}
