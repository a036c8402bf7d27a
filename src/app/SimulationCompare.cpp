/*
 * Compares two lists of stage records by averaging cash per player on both sides. Of sums the cash
 * by source and by day, keyed by player, over one set of players drawn from both lists; row then
 * reduces each pair of maps to two means and a noise band. ToJson and Print format the finished
 * rows, and both leave the verdict to AboveNoise, so they cannot disagree.
 */
#include "app/SimulationCompare.h"

#include "app/SimulationSummary.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace {

std::string money(double v, bool sign = false) {
    char buf[64];
    std::snprintf(buf, sizeof buf, sign ? "%+.2f" : "%.2f", v);
    std::string s = buf;
    // The "+" flag guarantees a leading sign, so the dollar goes in after the first character:
    // -1.5 becomes "-$1.50".
    return sign ? s.substr(0, 1) + "$" + s.substr(1) : "$" + s;
}

std::string pad(const std::string& s, size_t width) { return s.size() >= width ? s : std::string(width - s.size(), ' ') + s; }

// Means and band over the players of both sides; a player missing on one side counts 0 there.
SimulationCompare::Row row(const std::string& what, const std::map<int, double>& a, const std::map<int, double>& b,
                           const std::set<int>& players) {
    SimulationCompare::Row r;
    r.what = what;
    std::vector<double> d;
    for (int p : players) {
        auto ia = a.find(p), ib = b.find(p);
        double x = ia == a.end() ? 0 : ia->second, y = ib == b.end() ? 0 : ib->second;
        r.before += x;
        r.after += y;
        // The band needs the differences player by player; the two means alone would lose their
        // spread.
        d.push_back(y - x);
    }
    const double n = double(players.size());
    // Without players the row stays all zeros, and the divisions below are not reached.
    if (n == 0) return r;
    r.before /= n;
    r.after /= n;
    double mean = r.after - r.before, sq = 0;
    for (double x : d) sq += (x - mean) * (x - mean);
    // sq / (n - 1) is the sample variance, and dividing by n again gives the squared standard
    // error. Differences of 1 and 3 have mean 2 and sq 2, so the error is 1 and the band 2. A
    // single player shows no spread, hence 0.
    r.band = n > 1 ? 2 * std::sqrt(sq / (n - 1) / n) : 0;
    return r;
}

} // namespace

// The extra half cent keeps rounding residue from counting as a move when the band is 0.
bool SimulationCompare::Row::AboveNoise() const { return std::abs(Change()) > band + 0.005; }

SimulationCompare SimulationCompare::Of(const std::vector<StageRecord>& before, const std::vector<StageRecord>& after) {
    std::map<int, std::map<int, double>> sourceA, sourceB; // source -> player -> dollars
    std::map<int, std::map<int, double>> dayA, dayB;       // day -> player -> dollars
    std::set<int> players, sources, days;
    auto add = [&](const std::vector<StageRecord>& records, auto& bySource, auto& byDay) {
        for (const StageRecord& r : records) {
            players.insert(r.player);
            days.insert(r.day);
            byDay[r.day][r.player] += r.Cash();
            for (int s = 0; s < StageRecord::kSources; ++s)
                if (r.cash[size_t(s)] != 0) {
                    // A source gets a row once either side paid something from it; days get one
                    // even without cash.
                    sources.insert(s);
                    bySource[s][r.player] += r.cash[size_t(s)];
                }
        }
    };
    add(before, sourceA, dayA);
    add(after, sourceB, dayB);
    SimulationCompare c;
    c.players = int(players.size());
    // Indexing with [] creates an empty map for a side that never paid this source, which row
    // reads as 0 for its players.
    for (int s : sources) c.bySource.push_back(row(SourceLabel(s), sourceA[s], sourceB[s], players));
    for (int d : days) c.byDay.push_back(row("day " + std::to_string(d), dayA[d], dayB[d], players));
    return c;
}

nlohmann::ordered_json SimulationCompare::ToJson() const {
    auto rows = [](const std::vector<Row>& list) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const Row& r : list)
            out.push_back({{"what", r.what}, {"before", std::round(r.before * 100) / 100}, {"after", std::round(r.after * 100) / 100},
                           {"change", std::round(r.Change() * 100) / 100}, {"noiseBand", std::round(r.band * 100) / 100},
                           {"aboveNoise", r.AboveNoise()}});
        return out;
    };
    return {{"players", players}, {"bySource", rows(bySource)}, {"byDay", rows(byDay)}};
}

void SimulationCompare::Print(std::ostream& out) const {
    auto table = [&](const char* title, const std::vector<Row>& list) {
        out << "\n  " << title << " (a player's cash, on average; noise: +- twice the standard error over "
            << players << " players)\n";
        // "The same" needs a zero band too: differences of +1 and -1 average 0 but have a band of
        // 2, so they read "within noise".
        for (const Row& r : list)
            out << "  " << r.what << std::string(r.what.size() < 13 ? 13 - r.what.size() : 0, ' ') << pad(money(r.before), 11)
                << " -> " << pad(money(r.after), 11) << pad(money(r.Change(), true), 12) << "  +- " << pad(money(r.band), 9)
                << (r.AboveNoise() ? "  moved" : r.Change() == 0 && r.band == 0 ? "  the same" : "  within noise") << "\n";
    };
    table("by source", bySource);
    table("by day", byDay);
}
