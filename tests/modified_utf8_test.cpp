// Text between the game (UTF-8) and Java's JNI (modified UTF-8).
#include "engine/ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

using engine::FromModifiedUtf8;
using engine::ToModifiedUtf8;

namespace {

// Builds strings from raw byte values for the tables below, which compare both conversions with
// bytes written out by hand. Valid text must survive the trip in each direction, while malformed
// input is checked one way only, since its original bytes are lost.
std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += char(b);
    return out;
}

TEST(ModifiedUtf8, EncodesNulAndCharactersAboveTheBasicPlaneAsJavaDoes) {
    struct Case {
        const char* what;
        std::string utf8, modified;
    } cases[] = {
        {"ascii", "onReward", "onReward"},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC"},
        {"NUL", std::string("a\0b", 3), "a\xC0\x80" "b"},
        {"gift box U+1F381", "\xF0\x9F\x8E\x81", "\xED\xA0\xBC\xED\xBE\x81"},
        {"U+10000, the first", "\xF0\x90\x80\x80", "\xED\xA0\x80\xED\xB0\x80"},
        {"U+10FFFF, the last", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
        {"empty", "", ""},
    };
    // U+1F381 less 0x10000 is 0xF381. Its upper ten bits give the surrogate D83C and its lower ten
    // DF81, each written as three bytes, so four bytes become six.
    for (auto& c : cases) {
        EXPECT_EQ(ToModifiedUtf8(c.utf8), c.modified) << c.what;
        EXPECT_EQ(FromModifiedUtf8(c.modified), c.utf8) << c.what;
    }
}

TEST(ModifiedUtf8, BytesThatAreNotTextBecomeTheReplacementCharacter) {
    // An overlong form or a lone surrogate gives one replacement for the whole sequence, but a
    // sequence cut off at the end gives one for each byte left.
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string in;
        bool toJava; // which direction
        std::string out;
    } cases[] = {
        {"a stray continuation byte", bytes({'a', 0x80, 'b'}), true, "a" + replacement + "b"},
        {"a cut sequence at the end", bytes({'a', 0xE2, 0x82}), true, "a" + replacement + replacement},
        {"an overlong slash", bytes({0xC0, 0xAF}), true, replacement},
        {"a surrogate written in UTF-8", bytes({0xED, 0xA0, 0xBC}), true, replacement},
        {"a high surrogate alone from Java", bytes({0xED, 0xA0, 0xBC, 'x'}), false, replacement + "x"},
        {"a low surrogate alone from Java", bytes({0xED, 0xBE, 0x81}), false, replacement},
    };
    for (auto& c : cases) EXPECT_EQ(c.toJava ? ToModifiedUtf8(c.in) : FromModifiedUtf8(c.in), c.out) << c.what;
}

} // namespace
