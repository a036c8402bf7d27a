/*
 * Writes floats as decimal text, working on the digits themselves so that no further binary
 * rounding creeps in. Shortest lays out the digits of std::to_chars, while RoundToCents reads back
 * the text made by TwoDecimals, so the two cannot disagree.
 */
#include "engine/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::Format {

std::string Shortest(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char sci[64];
    auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    std::string s(sci, res.ptr);
    // s = [-]d[.ddd]e[+-]XX
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits = s.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1); // drop the point
    std::string out;
    // Plain notation covers exponents -5 to 14: 0.00001 stays as it is, while 1e-6 becomes 1E-06
    // and 1e15 becomes 1E+15.
    if (exponent < -5 || exponent >= 15) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out.append(".").append(digits, 1);
        out.append(exponent < 0 ? "E-" : "E+").append(std::abs(exponent) < 10 ? "0" : "");
        out.append(std::to_string(std::abs(exponent)));
    } else if (exponent < 0) {
        // 0.05 has digits 5 and exponent -2, so one zero goes in between.
        out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (size_t(exponent) + 1 >= digits.size()) {
        out = digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
    } else {
        out = digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
    }
    // Negative zero is written without its sign.
    if (out == "0") negative = false;
    return negative ? std::string("-").append(out) : out;
}

std::string TwoDecimals(float value) {
    // Every float is exactly a double, and %.60f prints a double's exact decimal value.
    char buf[512];
    // The sign is left off so that rounding up means away from zero for negative values too.
    std::snprintf(buf, sizeof buf, "%.60f", double(std::fabs(value)));
    std::string exact(buf);
    size_t dot = exact.find('.');
    std::string whole = exact.substr(0, dot);
    std::string frac = exact.substr(dot + 1);
    std::string kept = whole + frac.substr(0, 2);
    if (frac[2] >= '5') { // half or more: away from zero
        // Carries through nines: 9.999 keeps 999, which turns to 000, gains a leading 1 and ends
        // as 10.00.
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9') kept[size_t(i--)] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[size_t(i)];
    }
    std::string out = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
    // A small negative such as -0.001 gives 0.00, not -0.00.
    bool zero = out.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + out;
}

float RoundToCents(float value) { return std::strtof(TwoDecimals(value).c_str(), nullptr); }

} // namespace engine::Format
