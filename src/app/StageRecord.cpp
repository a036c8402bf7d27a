/*
 * Writes one player's stage as a CSV row and reads such rows back. CsvHeader, CsvLine and FromCsv
 * share one column order, so a column added, moved or dropped must change in all three, along with
 * the field count FromCsv checks. ReadStageRecords passes a file's lines through FromCsv and keeps
 * the rows that parse, in file order.
 */
#include "app/StageRecord.h"

#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>

namespace {
// Cash paid keeps the ledger's precision: payouts are not always whole cents.
std::string dollars(double d) {
    std::ostringstream out;
    // Ten significant digits, not decimals: 1234.56789 is written whole, where the stream's
    // default of six would give 1234.57.
    out.precision(10);
    out << d;
    return out.str();
}
} // namespace

// The initial value sets the type of the sum: 0L adds as long, and a plain 0 in Cash would cut
// each partial sum to an int.
long StageRecord::Coins() const { return std::accumulate(coins.begin(), coins.end(), 0L); }
double StageRecord::Cash() const { return std::accumulate(cash.begin(), cash.end(), 0.0); }

std::string StageRecord::CsvHeader() {
    std::string h = "player,stage,day,coins,cash";
    for (int s = 0; s < kSources; ++s) h += ",coins_" + ToString(PPCCoinFrom(s));
    for (int s = 0; s < kSources; ++s) h += ",cash_" + ToString(PPCCoinFrom(s));
    h += ",videos_asked,videos_watched,cash_balance,coin_balance,game_seconds,cash_redeemed,coins_redeemed";
    for (int t = 0; t < kTiers; ++t) h += ",tier" + std::to_string(t) + "_status";
    for (int t = 0; t < kTiers; ++t) h += ",tier" + std::to_string(t) + "_bar";
    return h;
}

std::string StageRecord::CsvLine() const {
    std::ostringstream out;
    out << player << ',' << stage << ',' << day << ',' << Coins() << ',' << dollars(Cash());
    for (long c : coins) out << ',' << c;
    for (double d : cash) out << ',' << dollars(d);
    out << ',' << videosAsked << ',' << videosWatched << ',' << dollars(cashBalance) << ',' << coinBalance << ','
        << std::round(gameSeconds * 100) / 100 << ',' << dollars(cashRedeemed) << ',' << coinsRedeemed;
    for (int s : tierStatus) out << ',' << s;
    for (int b : tierBar) out << ',' << b;
    return out.str();
}

std::optional<StageRecord> StageRecord::FromCsv(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) f.push_back(field);
    // The 5 are player to cash, the 7 videos_asked to coins_redeemed. The header line passes this
    // count too, but stoi then throws on "player" and it is dropped.
    if (f.size() != size_t(5 + 2 * kSources + 7 + 2 * kTiers)) return std::nullopt;
    StageRecord r;
    try {
        size_t i = 0;
        r.player = std::stoi(f[i++]);
        r.stage = std::stoi(f[i++]);
        r.day = std::stoi(f[i++]);
        i += 2; // the totals follow from the sources
        for (long& c : r.coins) c = std::stol(f[i++]);
        for (double& d : r.cash) d = std::stod(f[i++]);
        r.videosAsked = std::stoi(f[i++]);
        r.videosWatched = std::stoi(f[i++]);
        r.cashBalance = std::stod(f[i++]);
        r.coinBalance = std::stol(f[i++]);
        r.gameSeconds = std::stod(f[i++]);
        r.cashRedeemed = std::stod(f[i++]);
        r.coinsRedeemed = std::stol(f[i++]);
        for (int& t : r.tierStatus) t = std::stoi(f[i++]);
        for (int& b : r.tierBar) b = std::stoi(f[i++]);
    } catch (...) {
        return std::nullopt;
    }
    return r;
}

std::vector<StageRecord> ReadStageRecords(const std::string& path) {
    std::vector<StageRecord> out;
    // A file that cannot be opened yields no lines, so the result is empty, as for a file without
    // a valid row.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (auto r = StageRecord::FromCsv(line)) out.push_back(*r);
    return out;
}
