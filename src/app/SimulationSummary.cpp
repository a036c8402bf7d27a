#include "app/SimulationSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {
// Stage bands, finer where a new player's economy changes fastest.
const int kBandStarts[] = {1, 11, 26, 51, 101, 201, 501, 1001, 2001, 5001, 10001, 20001, 50001};

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
std::string signedFixed(double v, int decimals) { return (v >= 0 ? "+" : "") + fixed(v, decimals); }

std::string pad(const std::string& s, size_t width) { return s.size() >= width ? s : std::string(width - s.size(), ' ') + s; }

SimulationSummary::Reach reach(const std::map<int, std::optional<int>>& firstByPlayer) {
    SimulationSummary::Reach r;
    r.players = int(firstByPlayer.size());
    std::vector<double> got;
    for (auto& [player, stages] : firstByPlayer)
        if (stages) got.push_back(*stages);
    r.reached = int(got.size());
    // Those who never got there rank last, as if never: a figure exists only below them.
    std::sort(got.begin(), got.end());
    auto rankFigure = [&](double p) -> std::optional<double> {
        if (r.players == 0) return std::nullopt;
        double rank = p * double(r.players - 1);
        size_t lo = size_t(std::floor(rank)), hi = size_t(std::ceil(rank));
        if (hi >= got.size()) return std::nullopt;
        return got[lo] + (got[hi] - got[lo]) * (rank - double(lo));
    };
    r.median = rankFigure(0.5);
    r.p90 = rankFigure(0.9);
    return r;
}

std::string reachText(const SimulationSummary::Reach& r) {
    std::string median = r.median ? fixed(*r.median, 0) : "not reached";
    std::string p90 = r.p90 ? fixed(*r.p90, 0) : "not reached";
    return median + " (p90 " + p90 + "), " + std::to_string(r.reached) + "/" + std::to_string(r.players) + " players";
}

nlohmann::ordered_json reachJson(const SimulationSummary::Reach& r) {
    nlohmann::ordered_json j;
    j["reached"] = r.reached;
    j["players"] = r.players;
    j["median"] = r.median ? nlohmann::ordered_json(*r.median) : nlohmann::ordered_json();
    j["p90"] = r.p90 ? nlohmann::ordered_json(*r.p90) : nlohmann::ordered_json();
    return j;
}

std::string reachDelta(const SimulationSummary::Reach& a, const SimulationSummary::Reach& b) {
    if (a.median && b.median) return signedFixed(*b.median - *a.median, 0) + " stages";
    return "n/a";
}
} // namespace

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    double rank = std::clamp(p, 0.0, 1.0) * double(values.size() - 1);
    size_t lo = size_t(std::floor(rank)), hi = size_t(std::ceil(rank));
    return values[lo] + (values[hi] - values[lo]) * (rank - double(lo));
}

SimulationSummary SimulationSummary::Of(const std::vector<StageRecord>& records) {
    SimulationSummary s;
    std::map<int, std::optional<int>> toCash, toCoins;
    std::map<int, int> played;
    std::map<size_t, std::vector<const StageRecord*>> byBand;
    for (const StageRecord& r : records) {
        ++s.stages;
        s.coinsPaid += r.Coins();
        s.cashPaid += r.Cash();
        s.videosAsked += r.videosAsked;
        s.videosWatched += r.videosWatched;
        int n = ++played[r.player];
        auto& cash = toCash[r.player];
        if (!cash && r.cashBalance + 1e-6 >= kCashTarget) cash = n;
        auto& coins = toCoins[r.player];
        if (!coins && r.coinBalance >= kCoinTarget) coins = n;
        size_t band = 0;
        while (band + 1 < std::size(kBandStarts) && r.stage >= kBandStarts[band + 1]) ++band;
        byBand[band].push_back(&r);
    }
    s.players = int(played.size());
    for (auto& [band, rows] : byBand) {
        Band b;
        b.first = kBandStarts[band];
        b.last = band + 1 < std::size(kBandStarts) ? kBandStarts[band + 1] - 1 : 0;
        int highest = 0;
        std::vector<double> cash, coins;
        double asked = 0, watched = 0;
        for (const StageRecord* r : rows) {
            cash.push_back(r->Cash());
            coins.push_back(double(r->Coins()));
            asked += r->videosAsked;
            watched += r->videosWatched;
            highest = std::max(highest, r->stage);
        }
        b.last = b.last ? std::min(b.last, highest) : highest;
        b.samples = int(rows.size());
        b.cashMedian = Percentile(cash, 0.5);
        b.cashP90 = Percentile(cash, 0.9);
        b.coinsMedian = Percentile(coins, 0.5);
        b.coinsP90 = Percentile(coins, 0.9);
        b.videosAsked = asked / b.samples;
        b.videosWatched = watched / b.samples;
        s.bands.push_back(b);
    }
    s.toCash = reach(toCash);
    s.toCoins = reach(toCoins);
    return s;
}

nlohmann::ordered_json SimulationSummary::ToJson() const {
    nlohmann::ordered_json j;
    j["players"] = players;
    j["stages"] = stages;
    j["coinsPaid"] = coinsPaid;
    j["cashPaid"] = std::round(cashPaid * 1e6) / 1e6;
    j["videosAsked"] = videosAsked;
    j["videosWatched"] = videosWatched;
    j["stagesToCash"] = reachJson(toCash);
    j["stagesToCoins"] = reachJson(toCoins);
    j["cashTarget"] = kCashTarget;
    j["coinTarget"] = kCoinTarget;
    auto& out = j["bands"] = nlohmann::ordered_json::array();
    for (const Band& b : bands)
        out.push_back({{"first", b.first}, {"last", b.last}, {"samples", b.samples},
                       {"cashMedian", b.cashMedian}, {"cashP90", b.cashP90}, {"coinsMedian", b.coinsMedian},
                       {"coinsP90", b.coinsP90}, {"videosAsked", b.videosAsked}, {"videosWatched", b.videosWatched}});
    return j;
}

void SimulationSummary::Print(std::ostream& out) const {
    out << players << " players, " << stages << " stages: $" << fixed(cashPaid, 2) << " and " << coinsPaid
        << " coins paid, " << videosWatched << " of " << videosAsked << " videos asked for watched\n\n";
    out << "  stages    |" << pad("cash/stage median", 19) << pad("p90", 7) << " |" << pad("coins/stage median", 19)
        << pad("p90", 8) << " |" << pad("videos/stage asked", 19) << pad("watched", 8) << "\n";
    out << "  ----------+" << std::string(27, '-') << "+" << std::string(28, '-') << "+" << std::string(27, '-') << "\n";
    for (const Band& b : bands) {
        std::string range = std::to_string(b.first) + "-" + std::to_string(b.last);
        out << "  " << range << std::string(range.size() < 10 ? 10 - range.size() : 0, ' ') << "|"
            << pad("$" + fixed(b.cashMedian, 2), 19) << pad("$" + fixed(b.cashP90, 2), 7) << " |"
            << pad(fixed(b.coinsMedian, 0), 19) << pad(fixed(b.coinsP90, 0), 8) << " |"
            << pad(fixed(b.videosAsked, 2), 19) << pad(fixed(b.videosWatched, 2), 8) << "\n";
    }
    out << "\n  stages to reach $" << fixed(kCashTarget, 0) << ":      " << reachText(toCash) << "\n";
    out << "  stages to reach " << kCoinTarget << " coins: " << reachText(toCoins) << "\n";
}

void SimulationSummary::PrintAgainst(const SimulationSummary& other, std::ostream& out) const {
    out << "this document -> the other, same seeds (" << players << " players, " << stages << " stages)\n\n";
    out << "  stages    | cash/stage median            | cash/stage p90               | videos/stage watched\n";
    out << "  ----------+------------------------------+------------------------------+----------------------\n";
    for (const Band& a : bands) {
        auto it = std::find_if(other.bands.begin(), other.bands.end(), [&](const Band& b) { return b.first == a.first; });
        if (it == other.bands.end()) continue;
        const Band& b = *it;
        std::string range = std::to_string(a.first) + "-" + std::to_string(a.last);
        auto cell = [](double x, double y, int decimals, const std::string& unit) {
            return pad(unit + fixed(x, decimals) + " -> " + unit + fixed(y, decimals) + " (" + signedFixed(y - x, decimals) + ")", 29);
        };
        out << "  " << range << std::string(range.size() < 10 ? 10 - range.size() : 0, ' ') << "|"
            << cell(a.cashMedian, b.cashMedian, 2, "$") << " |" << cell(a.cashP90, b.cashP90, 2, "$") << " |"
            << cell(a.videosWatched, b.videosWatched, 2, "") << "\n";
    }
    out << "\n  cash paid:            $" << fixed(cashPaid, 2) << " -> $" << fixed(other.cashPaid, 2) << " ("
        << signedFixed(other.cashPaid - cashPaid, 2) << ")\n";
    out << "  coins paid:           " << coinsPaid << " -> " << other.coinsPaid << " (" << (other.coinsPaid >= coinsPaid ? "+" : "")
        << other.coinsPaid - coinsPaid << ")\n";
    out << "  stages to reach $" << fixed(kCashTarget, 0) << ": " << reachText(toCash) << " -> " << reachText(other.toCash)
        << " (" << reachDelta(toCash, other.toCash) << ")\n";
    out << "  stages to reach " << kCoinTarget << " coins: " << reachText(toCoins) << " -> " << reachText(other.toCoins)
        << " (" << reachDelta(toCoins, other.toCoins) << ")\n";
}
