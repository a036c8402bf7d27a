// The payout address check against addresses of every shape it tells apart.
#include "Ppc/util/UIUtil.h"

#include <gtest/gtest.h>

namespace {

// Each row goes through both IsEmail and MatchesFirstEmailPattern with the same expected answer,
// so a change that moves one of them away from the other on any listed shape fails here. The rows
// are shorter than 254 characters, which keeps the length cap out of this comparison.
TEST(EmailCheck, TheAddressPatternAcceptsAndRefusesAsOnItsHomePlatform) {
    // The two sides of the upper limit on the last label: 24 letters pass and 25 fail.
    const std::string tld24(24, 'a'), tld25(25, 'a');
    struct Case {
        std::string address;
        // The one verdict that both functions have to give.
        bool ok;
        const char* why;
    } cases[] = {
        {"abc@example.com", true, "plain lower case"},
        {"1a.b-c_d+e@sub.example.co", true, "digits first, dots, signs and sub-domains"},
        {"a!#$%&'*+/=?^`{}|~z@example.com", true, "every sign the local part allows"},
        {"aBc@example.com", true, "upper case inside the local part"},
        {"Abc@example.com", false, "upper case first"},
        {"aBC@example.com", false, "upper case before the at sign"},
        {"abc@example.COM", false, "upper-case top-level label"},
        {"abc@Example.com", false, "upper-case first letter of a label"},
        {"a..b@example.com", false, "dots in a row"},
        {"ab.@example.com", false, "a dot before the at sign"},
        {".ab@example.com", false, "a dot first"},
        {"\"john doe\"@example.com", true, "quoted local part"},
        {"\"J.Doe!\"@example.com", true, "quoted local part takes any character"},
        {"\"a\\\"@example.com", false, "the closing quote is escaped"},
        {"\"\"@example.com", false, "an empty quoted local part"},
        {"user@[192.168.0.1]", true, "bracketed IPv4 domain"},
        {"user@[1.2.3]", false, "three groups"},
        {"user@[1234.1.1.1]", false, "four digits in a group"},
        {"user@192.168.0.1", false, "an unbracketed address whose last label is one digit"},
        {"a@b." + tld24, true, "24-character top-level label"},
        {"a@b." + tld25, false, "25-character top-level label"},
        {"a@b.c", false, "one-letter top-level label"},
        {"a@b.c-m", true, "hyphen inside the top-level label"},
        {"a@b.co-", false, "hyphen last in the top-level label"},
        {"a@b_c.com", true, "underscore inside a label"},
        {"a@-b.com", false, "hyphen first in a label"},
        {"abc@example", false, "no dot in the domain"},
        {"zo\u00EB.x@example.com", true, "a Unicode letter in the local part"},
        {"a\u043F\u0440\u0438\u0432\u0435\u04421@example.com", true, "Cyrillic letters in the local part"},
        {"zo\u00EB@example.com", false, "a Unicode letter before the at sign"},
        {"a@[\u0661\u0662\u0663.1.1.1]", true, "digits of another script count as digits"},
        {"a@b\u00E9.com", true, "a Unicode letter inside a domain label"},
        {" abc@example.com", false, "a leading space"},
        {"abc@example.com ", false, "a trailing space"},
        {"abc@example.com\n", true, "the end anchor also holds before a final line break"},
        {"abc@example.com\nx", false, "a second line"},
        {"", false, "empty"},
        {"abc", false, "no at sign"},
        {"a@b@example.com", false, "two at signs"},
        {std::string("ab\xC3@example.com"), false, "bytes that are not UTF-8"},
    };
    for (const Case& c : cases) {
        // The reason and the address go into the message because one source line serves the whole
        // table.
        EXPECT_EQ(UIUtil::IsEmail(c.address), c.ok) << c.why << ": " << c.address;
        EXPECT_EQ(UIUtil::MatchesFirstEmailPattern(c.address), c.ok) << "the first pattern too: " << c.why;
    }
}

std::string repeat(const std::string& piece, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

TEST(EmailCheck, AMailboxTakesAt254OctetsA64OctetLocalPartAndNoQuotes) {
    using Fault = UIUtil::MailboxFault;
    const std::string e = "\u00EB";        // two octets, one character
    const std::string emoji = "\U0001F600"; // four octets, one character
    struct Case {
        std::string address;
        Fault fault;
        const char* why;
    } cases[] = {
        {"abc@example.com", Fault::None, "plain"},
        {std::string(64, 'a') + "@example.com", Fault::None, "a local part of 64 octets"},
        {std::string(65, 'a') + "@example.com", Fault::LocalTooLong, "a local part of 65 octets"},
        {"a" + repeat(e, 31) + "b@example.com", Fault::None, "64 octets in 33 characters before the at sign"},
        {"a" + repeat(e, 31) + "bc@example.com", Fault::LocalTooLong, "65 octets in 34 characters before the at sign"},
        {std::string(64, 'a') + "@" + std::string(185, 'b') + ".com", Fault::None, "254 octets"},
        {std::string(64, 'a') + "@" + std::string(186, 'b') + ".com", Fault::TooLong, "255 octets"},
        {"abc@b" + repeat(e, 122) + "b.com", Fault::None, "254 octets in 132 characters"},
        {"abc@b" + repeat(e, 123) + "b.com", Fault::TooLong, "256 octets in 133 characters"},
        {"\"" + repeat(emoji, 247) + "\"@a.co", Fault::TooLong, "995 octets in 254 characters, quoted"},
        {"\"" + std::string(70, 'a') + "\"@example.com", Fault::LocalTooLong, "length is told before quotes"},
        {"\"john doe\"@example.com", Fault::Quoted, "a quoted space"},
        {"\"a,b\"@example.com", Fault::Quoted, "a quoted comma"},
        {"\"<a@b.co>\"@example.com", Fault::Quoted, "quoted angle brackets and an at sign"},
        {"\"\u202Emoc.elpmaxe\"@example.com", Fault::Quoted, "a quoted right-to-left override"},
        {"\"a\"@example.com", Fault::Quoted, "a quoted plain letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(UIUtil::IsEmail(c.address)) << "the pattern takes it: only the mailbox rules judge";
        EXPECT_EQ(UIUtil::EmailMailboxFault(c.address), c.fault);
    }
    EXPECT_EQ(cases[9].address.size(), 995u);
}

} // namespace
