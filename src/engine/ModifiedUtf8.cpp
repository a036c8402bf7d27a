/*
 * Converts between plain and modified UTF-8 by decoding one character at a time with next and
 * writing it again with put. The two forms differ only in NUL and in characters above U+FFFF.
 * Malformed input never stops a conversion.
 */
#include "engine/ModifiedUtf8.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Encodes surrogates as well, in three bytes, which the modified form relies on. U+20AC becomes E2
// 82 AC.
void put(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// One character of (modified or plain) UTF-8 at `i`, moving `i` past it. Overlong forms are
// refused except C0 80, which the caller decides on.
char32_t next(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t b = byte(i);
    int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        // Skips one byte only, as does a bad continuation byte below, so that good text after it
        // survives: E2 41 gives U+FFFD and then "A".
        ++i;
        return kReplacement;
    }
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest value that needs each length. C1 81 decodes to 0x41, which is below 0x80 and so
    // refused as overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    bool javaNul = length == 2 && c == 0;
    i += length;
    if ((c < kLeast[length] && !javaNul) || c > 0x10FFFF) return kReplacement;
    return c;
}

bool highSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool lowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

std::string ToModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = next(utf8, i);
        if (c == 0) {
            // Both a plain zero byte and C0 80 in the input end up here.
            out += "\xC0\x80";
        } else if (highSurrogate(c) || lowSurrogate(c)) {
            put(out, kReplacement); // plain UTF-8 never holds a surrogate
        } else if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
            c -= 0x10000;
            put(out, 0xD800 + (c >> 10));
            put(out, 0xDC00 + (c & 0x3FF));
        } else {
            put(out, c);
        }
    }
    return out;
}

std::string FromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (size_t i = 0; i < modified.size();) {
        char32_t c = next(modified, i);
        if (highSurrogate(c)) {
            // Looks ahead with its own index: unless a low surrogate follows, `i` stays put and
            // the next character is decoded again in its own right.
            size_t j = i;
            char32_t low = j < modified.size() ? next(modified, j) : 0;
            if (lowSurrogate(low)) {
                put(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                i = j;
            } else {
                put(out, kReplacement);
            }
        } else if (lowSurrogate(c)) {
            put(out, kReplacement);
        } else if (c == 0) {
            out += '\0';
        } else {
            put(out, c);
        }
    }
    return out;
}

} // namespace engine
