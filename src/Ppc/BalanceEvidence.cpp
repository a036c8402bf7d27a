/*
 * Keeps running totals of credits, debits, refunds and watched videos as text in PlayerPrefs. The
 * sign of an amount, and for credits its source, choose the key that RecordCash and RecordCoins
 * add to; each key holds a magnitude, so debits are stored as positive numbers. Json reads the
 * totals back and sets them beside the live balances from PpcManager.
 */
#include "Ppc/BalanceEvidence.h"

#include "Ppc/InstallIdentity.h"
#include "Ppc/PpcManager.h"
#include "engine/PlayerPrefs.h"

#include <charconv>
#include <cmath>
#include <limits>

using engine::PlayerPrefs;

namespace {
// Totals are whole numbers in text (cents for cash): a float would drift as it grows, an int
// would overflow long before a long-lived install stops.
constexpr const char* kCashCredit = "k_ev_cash_";
// A prefix, completed by ToString(from): changing the text of a source would leave its earlier
// total under the old key.
constexpr const char* kCoinCredit = "k_ev_coin_";
constexpr const char* kCashDebit = "k_ev_debit_cash";
constexpr const char* kCoinDebit = "k_ev_debit_coin";
constexpr const char* kCashRefund = "k_ev_refund_cash";
constexpr const char* kCoinRefund = "k_ev_refund_coin";
constexpr const char* kVideos = "k_ev_videos";

// Missing, non-numeric or out-of-range text reads as 0, because from_chars writes v only on
// success.
long long total(const std::string& key) {
    std::string text = PlayerPrefs::GetString(key, "");
    long long v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

void add(const std::string& key, long long amount) {
    if (amount == 0) return;
    long long now = total(key);
    long long limit = std::numeric_limits<long long>::max();
    // The test subtracts because the sum itself could overflow. With limit - 5 stored, adding 10
    // stops at limit.
    now = amount > 0 && now > limit - amount ? limit : now + amount;
    PlayerPrefs::SetString(key, std::to_string(now));
}

// Rounds rather than truncates: 0.29f times 100 is just under 29, and a plain cast would make it
// 28.
long long cents(float dollars) { return std::llround(double(dollars) * 100.0); }

nlohmann::ordered_json dollars(long long c) { return double(c) / 100.0; }

// Json reports credits of these sources only; a source left out is still recorded but not shown.
constexpr PPCCoinFrom kSources[] = {
    PPCCoinFrom::Daily,       PPCCoinFrom::BonusSpin, PPCCoinFrom::MenuComplete, PPCCoinFrom::RewardContinuousConsumption,
    PPCCoinFrom::TreasureBox, PPCCoinFrom::GoodReward, PPCCoinFrom::ShopVideo,   PPCCoinFrom::Exchange,
    PPCCoinFrom::GM,          PPCCoinFrom::GameFlash, PPCCoinFrom::ChestBox,     PPCCoinFrom::ExchangbeBox,
    PPCCoinFrom::ProgressBar};
} // namespace

// Only a refused request gives back through Exchange: such a credit is its refund.
void BalanceEvidence::RecordCash(float amount, PPCCoinFrom from) {
    long long c = cents(amount);
    // An amount of -0.50 becomes c = -50 and adds 50 to the debits, whatever its source.
    if (c < 0) add(kCashDebit, -c);
    else add(from == PPCCoinFrom::Exchange ? std::string(kCashRefund) : kCashCredit + ToString(from), c);
}

void BalanceEvidence::RecordCoins(long long amount, PPCCoinFrom from) {
    if (amount < 0) add(kCoinDebit, -amount);
    else add(from == PPCCoinFrom::Exchange ? std::string(kCoinRefund) : kCoinCredit + ToString(from), amount);
}

void BalanceEvidence::VideoWatched() { add(kVideos, 1); }

nlohmann::ordered_json BalanceEvidence::Json() {
    nlohmann::ordered_json cash = nlohmann::ordered_json::object(), coins = nlohmann::ordered_json::object();
    for (PPCCoinFrom from : kSources) {
        // A source with a zero total gets no entry, so readers must take an absent name as 0.
        if (long long c = total(kCashCredit + ToString(from))) cash[ToString(from)] = dollars(c);
        if (long long n = total(kCoinCredit + ToString(from))) coins[ToString(from)] = n;
    }
    nlohmann::ordered_json e;
    e["since"] = InstallIdentity::Since();
    e["credits"] = {{"cash", cash}, {"coins", coins}};
    e["debits"] = {{"cash", dollars(total(kCashDebit))}, {"coins", total(kCoinDebit)}};
    e["refunds"] = {{"cash", dollars(total(kCashRefund))}, {"coins", total(kCoinRefund)}};
    e["videosWatched"] = total(kVideos);
    e["videoRequests"] = PpcManager::Instance().getVideoTimes();
    e["balance"] = {{"cash", double(PpcManager::Instance().getPPC())}, {"coins", PpcManager::Instance().GetTotalGems()}};
    return e;
}
