/*
 * Turns the ledger's stored strings into display text without changing what is stored. Amount uses
 * IsCash to choose a path: cash goes through Cash for rounding and two decimals, while coins keep
 * their own digits. Amount and Date return input they can't parse unchanged, whereas Source falls
 * back to a fixed word.
 */
#include "Ppc/listview/ListWords.h"

#include "engine/Format.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace ListWords {

std::string Source(const std::string& ledgerName, bool debit) {
    if (ledgerName == "Exchange") return debit ? "Redeemed" : "Refund";
    static const std::map<std::string, std::string> words = {
        {"Daily", "Daily reward"},       {"BonusSpin", "Bonus spin"},      {"MenuComplete", "Stage reward"},
        {"RewardContinuousConsumption", "Game reward"}, {"TreasureBox", "Cash box"},
        {"GoodReward", "Rating reward"}, {"ShopVideo", "Video reward"},    {"GM", "Test credit"},
        {"GameFlash", "Flash bonus"},    {"ChestBox", "Chest"},            {"ExchangbeBox", "Gift box"},
        {"ProgressBar", "Progress bonus"},
    };
    auto at = words.find(ledgerName);
    return at == words.end() ? "Other" : at->second;
}

bool IsCash(const std::string& ledgerValue) { return !ledgerValue.empty() && ledgerValue[0] == '$'; }

std::string Cash(float dollars, bool withPlus) {
    // Rounding comes before the sign is chosen, so -0.001 reads "$0.00" with no minus.
    float cents = engine::Format::RoundToCents(dollars);
    std::string sign = cents < 0 ? kMinus : (withPlus && cents > 0 ? "+" : "");
    return sign + "$" + engine::Format::TwoDecimals(std::fabs(cents));
}

std::string Amount(const std::string& ledgerValue) {
    const bool cash = IsCash(ledgerValue);
    std::string number = cash ? ledgerValue.substr(1) : ledgerValue;
    if (number.empty()) return ledgerValue;
    char* end = nullptr;
    double value = std::strtod(number.c_str(), &end);
    // The whole text must parse: "12abc" stops early and comes back as it is, as do infinities and
    // NaN.
    if (end != number.c_str() + number.size() || !std::isfinite(value)) return ledgerValue;
    if (cash) return Cash(float(value), true);
    // The digits are taken from the text, not printed from the double, so "-295500" gives
    // "−295500" with no reformatting.
    std::string digits = number[0] == '-' || number[0] == '+' ? number.substr(1) : number;
    // Zero carries no sign: "-0" gives "0".
    if (value == 0) return digits;
    return (value < 0 ? kMinus : "+") + digits;
}

std::string Date(const std::string& stamp) {
    // yyyy?MM?dd?HH:mm[:ss], the separators of any of the stored forms
    auto digitsAt = [&stamp](size_t from, size_t count) {
        if (from + count > stamp.size()) return false;
        for (size_t i = from; i < from + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
        return true;
    };
    // The length test comes first, as the checks below index up to 15; mixed separators such as
    // "2026/03-01" fail.
    const bool dateSeparators = stamp.size() >= 16 && ((stamp[4] == '/' && stamp[7] == '/') || (stamp[4] == '-' && stamp[7] == '-'));
    if (!dateSeparators || !digitsAt(0, 4) || !digitsAt(5, 2) || !digitsAt(8, 2) || (stamp[10] != ' ' && stamp[10] != 'T') ||
        !digitsAt(11, 2) || stamp[13] != ':' || !digitsAt(14, 2))
        return stamp;
    // Five characters from 11 are HH:mm, so seconds and anything after them drop off.
    return stamp.substr(0, 4) + "/" + stamp.substr(5, 2) + "/" + stamp.substr(8, 2) + " " + stamp.substr(11, 5);
}

} // namespace ListWords
