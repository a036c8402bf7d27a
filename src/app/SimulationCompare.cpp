/*
 * Compares two runs player by player and turns each figure into a before, an after and a noise
 * band. Of groups the rows by player and hands each pair to Builder::AddPlayer, which takes both
 * sides' figures from figuresOf, matches them by their (table, order) key and adds them to running
 * sums. Finish makes the averages and bands from those sums, so the players themselves need not be
 * kept. The first half of a key is an index into kTables, and its second half sets the row's place
 * in the table. Find, ToJson and Print read the finished tables.
 */
#include "app/SimulationCompare.h"

#include "app/SimulationSummary.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

namespace {

std::string pad(const std::string& s, size_t width) { return s.size() >= width ? s : std::string(width - s.size(), ' ') + s; }

// With `sign`, printf's "+" flag puts a sign in front of zero too, so the first character can be
// moved ahead of the dollar sign: -0.5 gives "-0.50" and then "-$0.50".
std::string amount(double v, SimulationCompare::Unit unit, bool sign = false) {
    char buf[64];
    const bool money = unit == SimulationCompare::Unit::Dollars;
    std::snprintf(buf, sizeof buf, sign ? (money ? "%+.2f" : "%+.1f") : (money ? "%.2f" : "%.1f"), v);
    std::string s = buf;
    if (!money) return s;
    return sign ? s.substr(0, 1) + "$" + s.substr(1) : "$" + s;
}

// The order must match the enum below, since Finish looks tables up by that number. Find and Print
// recognise a title by how it starts, so rewording a beginning changes what they match.
const char* kTables[] = {"cash by source", "coins by source", "cash by day", "coins by day", "cost",
                         "cash-out timings: the stage, or day, of the players who got there on both sides"};
enum { CashBySource, CoinsBySource, CashByDay, CoinsByDay, Cost, CashOut };

// One player's figures: (table, order) -> what, unit, value. A figure missing is 0 in the sums,
// and leaves the player out of a cash-out timing (it never got there).
struct Figure {
    std::string what;
    SimulationCompare::Unit unit;
    std::optional<double> value;
};
using Figures = std::map<std::pair<int, int>, Figure>;

// Runs the summary over one player's rows, so its averages and medians are that player's own
// values: with one player the median is the stage or day it got there, or empty if it never did.
Figures figuresOf(const std::vector<StageRecord>& rows, double revenuePerVideo) {
    using U = SimulationCompare::Unit;
    const SimulationSummary s = SimulationSummary::Of(rows);
    Figures f;
    // Adds to what the slot holds: $2 on day 1 and $3 on day 2 from one source make a source row
    // of 5 and day rows of 2 and 3. An empty value still creates the slot, so the row keeps its
    // name and unit.
    auto add = [&](int table, int order, const std::string& what, U unit, std::optional<double> v) {
        auto& slot = f[{table, order}];
        slot.what = what;
        slot.unit = unit;
        if (v) slot.value = slot.value.value_or(0) + *v;
    };
    for (auto& [day, cash] : s.dayCash)
        for (int k = 0; k < StageRecord::kSources; ++k) {
            const double c = cash[size_t(k)], coins = s.dayCoins.at(day)[size_t(k)];
            // Zeros are skipped, so a source or day that paid nothing on either side gets no row.
            if (c != 0) add(CashBySource, k, SourceLabel(k), U::Dollars, c), add(CashByDay, day, "day " + std::to_string(day), U::Dollars, c);
            if (coins != 0)
                add(CoinsBySource, k, SourceLabel(k), U::Coins, coins), add(CoinsByDay, day, "day " + std::to_string(day), U::Coins, coins);
        }
    add(Cost, 0, "cash credited", U::Dollars, s.cashPaid);
    add(Cost, 1, "coins credited", U::Coins, double(s.coinsPaid));
    add(Cost, 2, "requested", U::Dollars, s.RequestedPerPlayer());
    add(Cost, 3, "still requestable at most", U::Dollars, s.atMost);
    add(Cost, 4, "cost (requested + at most)", U::Dollars, s.CostPerPlayer());
    if (revenuePerVideo > 0) add(Cost, 5, "margin", U::Dollars, s.MarginPerPlayer(revenuePerVideo));
    for (size_t t = 0; t < s.tiers.size(); ++t) {
        const auto& tier = s.tiers[t];
        // Three orders are set aside per tier, so the third tier takes 6, 7 and 8 and its rows
        // stay together. A coin tier uses just the first.
        const int o = int(t) * 3;
        add(CashOut, o, tier.name + " can be requested", U::Stages, tier.stage.median);
        if (tier.coins) continue;
        add(CashOut, o + 1, tier.name + " video bar full", U::Stages, tier.barStage.median);
        add(CashOut, o + 2, tier.name + " reads Succeed", U::Days, tier.succeedDay.median);
    }
    return f;
}

} // namespace

// On top of the band a change must exceed half of the last digit printed, $0.005 or 0.05 of the
// other units, so that with a zero band a rounding remainder does not count as a move.
bool SimulationCompare::Row::AboveNoise() const { return std::abs(Change()) > band + (unit == Unit::Dollars ? 0.005 : 0.05); }

void SimulationCompare::Builder::AddPlayer(const std::vector<StageRecord>& before, const std::vector<StageRecord>& after,
                                           bool finishedBoth) {
    if (!finishedBoth) {
        ++dropped_;
        return;
    }
    ++players_;
    const Figures a = figuresOf(before, revenuePerVideo_), b = figuresOf(after, revenuePerVideo_);
    // The union of both sides' keys. emplace keeps the first entry, so the name and unit come from
    // `before` where both have the key. The pointers lead into a and b, which live until the end
    // of the call.
    std::map<std::pair<int, int>, const Figure*> keys;
    for (const Figures* f : {&a, &b})
        for (auto& [key, figure] : *f) keys.emplace(key, &figure);
    for (auto& [key, figure] : keys) {
        auto get = [&](const Figures& f) -> std::optional<double> {
            auto it = f.find(key);
            // A sum missing is 0; a cash-out moment missing was never reached.
            if (it == f.end() || !it->second.value) return key.first == CashOut ? std::nullopt : std::optional<double>(0);
            return it->second.value;
        };
        auto x = get(a), y = get(b);
        // The entry is made before the check for missing moments, so a timing that no player
        // reached on both sides still becomes a row, with n at 0.
        Sums& s = sums_[key];
        s.what = figure->what;
        s.unit = figure->unit;
        if (!x || !y) continue;
        s.x += *x, s.y += *y, s.d += *y - *x, s.dd += (*y - *x) * (*y - *x);
        ++s.n;
    }
}

SimulationCompare SimulationCompare::Builder::Finish() const {
    SimulationCompare c;
    c.players = players_;
    c.dropped = dropped_;
    // Every title gets a table, even an empty one, because the rows below are placed by the table
    // number in their key.
    for (int t = 0; t < int(std::size(kTables)); ++t) c.tables.push_back({kTables[t], {}});
    for (auto& [key, s] : sums_) {
        Row r;
        r.what = s.what;
        r.unit = s.unit;
        // A sum is over every paired player (0 where it paid nothing); a moment over those who got there on both sides.
        const int n = key.first == CashOut ? s.n : players_;
        r.players = n;
        if (n > 0) {
            r.before = s.x / n;
            r.after = s.y / n;
            // The squared deviations come from the sums alone. Differences of 1, 2 and 3 give d =
            // 6, dd = 14, a mean of 2 and sq = 14 - 12 = 2, so the band is 2 * sqrt(2 / 2 / 3),
            // about 1.15. Rounding could leave sq just below 0, where sqrt gives NaN, hence the
            // max. One player has no spread and gets a band of 0.
            const double mean = s.d / n, sq = std::max(0.0, s.dd - n * mean * mean);
            r.band = n > 1 ? 2 * std::sqrt(sq / (n - 1) / n) : 0;
        }
        c.tables[size_t(key.first)].rows.push_back(r);
    }
    return c;
}

SimulationCompare SimulationCompare::Of(const std::vector<StageRecord>& before, const std::vector<StageRecord>& after,
                                        const std::set<int>& finishedBefore, const std::set<int>& finishedAfter,
                                        double revenuePerVideo) {
    // Grouping by map means the rows of different players may come mixed; within a player they
    // keep their order.
    std::map<int, std::vector<StageRecord>> rowsA, rowsB;
    for (const StageRecord& r : before) rowsA[r.player].push_back(r);
    for (const StageRecord& r : after) rowsB[r.player].push_back(r);
    std::set<int> everyone;
    for (auto* side : {&rowsA, &rowsB})
        for (auto& [p, rows] : *side) everyone.insert(p);
    Builder builder(revenuePerVideo);
    // operator[] makes an empty list for a player who has rows on one side only.
    for (int p : everyone) builder.AddPlayer(rowsA[p], rowsB[p], finishedBefore.count(p) && finishedAfter.count(p));
    return builder.Finish();
}

// `table` may be just the start of a title, such as "cash-out", while `what` must match in full.
// The pointer leads into `tables` and lasts until they change; null means no such row.
const SimulationCompare::Row* SimulationCompare::Find(const std::string& table, const std::string& what) const {
    for (const Table& t : tables)
        if (t.title.rfind(table, 0) == 0)
            for (const Row& r : t.rows)
                if (r.what == what) return &r;
    return nullptr;
}

// Compares with exactly 0, without the tolerance of AboveNoise: identical play adds the same
// numbers in the same order on both sides, so its averages are equal to the last bit.
bool SimulationCompare::AnythingMoved() const {
    for (const Table& t : tables)
        for (const Row& r : t.rows)
            if (r.Change() != 0) return true;
    return false;
}

nlohmann::ordered_json SimulationCompare::ToJson() const {
    // Indexed by Unit, so the order must follow that enum.
    static const char* units[] = {"dollars", "coins", "stages", "days"};
    nlohmann::ordered_json tablesJson = nlohmann::ordered_json::array();
    for (const Table& t : tables) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const Row& r : t.rows)
            rows.push_back({{"what", r.what}, {"unit", units[int(r.unit)]}, {"players", r.players},
                            {"before", std::round(r.before * 100) / 100}, {"after", std::round(r.after * 100) / 100},
                            {"change", std::round(r.Change() * 100) / 100}, {"noiseBand", std::round(r.band * 100) / 100},
                            {"aboveNoise", r.AboveNoise()}});
        tablesJson.push_back({{"title", t.title}, {"rows", rows}});
    }
    return {{"players", players}, {"dropped", dropped}, {"tables", tablesJson}};
}

void SimulationCompare::Print(std::ostream& out) const {
    out << "\n  paired: " << players << " players who finished on both sides";
    if (dropped) out << "; " << dropped << " left out (they did not finish on one side or both)";
    out << "\n";
    for (const Table& t : tables) {
        if (t.rows.empty()) continue;
        out << "\n  " << t.title << (t.title.rfind("cash-out", 0) == 0 ? "" : ", a player's on average")
            << " (noise: +- twice the standard error)\n";
        for (const Row& r : t.rows) {
            if (r.players == 0) continue; // nobody got there on both sides: summary.json still has the row
            std::string what = r.what + (r.players != players ? " (" + std::to_string(r.players) + " players)" : "");
            // "the same" needs a zero band as well as a zero change: where players moved in
            // opposite directions and cancelled out, the band is above 0 and the row reads "within
            // noise".
            out << "  " << what << std::string(what.size() < 30 ? 30 - what.size() : 0, ' ') << pad(amount(r.before, r.unit), 13)
                << " -> " << pad(amount(r.after, r.unit), 13) << pad(amount(r.Change(), r.unit, true), 12) << "  +- "
                << pad(amount(r.band, r.unit), 10)
                << (r.AboveNoise() ? "  moved" : r.Change() == 0 && r.band == 0 ? "  the same" : "  within noise") << "\n";
        }
    }
}
