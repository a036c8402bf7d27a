/*
 * Reduces stage records to figures per stage band, cash-out tier and day, then shows them as JSON
 * or text tables. Of walks the records once with running state per player, and afterwards turns
 * the collected maps into bands and Reach figures. Each player's records must come in order of
 * play, since the first one that qualifies fixes when a target was reached; different players may
 * be interleaved. ToJson, Print and PrintAgainst just read the finished struct, in which bands and
 * bandCash are matched by index.
 */
#include "app/SimulationSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "Ppc/file/PpcProperties.h"

namespace {
// Stage bands, finer where a new player's economy changes fastest.
const int kBandStarts[] = {1, 11, 26, 51, 101, 201, 501, 1001, 2001, 5001, 10001, 20001, 50001};

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
// A negative number brings its own minus, so only the plus is added; zero shows as "+0".
std::string signedFixed(double v, int decimals) { return (v >= 0 ? "+" : "") + fixed(v, decimals); }

std::string pad(const std::string& s, size_t width) { return s.size() >= width ? s : std::string(width - s.size(), ' ') + s; }

// The map must hold an entry for players who never got there too, with an empty value: its size is
// the number of players that the percentiles are ranked over.
SimulationSummary::Reach reach(const std::map<int, std::optional<int>>& firstByPlayer) {
    SimulationSummary::Reach r;
    r.players = int(firstByPlayer.size());
    std::vector<double> got;
    for (auto& [player, stages] : firstByPlayer)
        if (stages) got.push_back(*stages);
    r.reached = int(got.size());
    // Those who never got there rank last, as if never: a figure exists only below them.
    std::sort(got.begin(), got.end());
    // Ranks run over all players, not just those who arrived. With five players of whom three
    // arrived at 10, 20 and 40, the median has rank 2 and is 40; p10 has rank 0.4 and is 14; p90
    // has rank 3.6, needs the fifth player and stays unset.
    auto rankFigure = [&](double p) -> std::optional<double> {
        if (r.players == 0) return std::nullopt;
        double rank = p * double(r.players - 1);
        size_t lo = size_t(std::floor(rank)), hi = size_t(std::ceil(rank));
        if (hi >= got.size()) return std::nullopt;
        return got[lo] + (got[hi] - got[lo]) * (rank - double(lo));
    };
    r.p10 = rankFigure(0.1);
    r.median = rankFigure(0.5);
    r.p90 = rankFigure(0.9);
    return r;
}

// Median and p90 can read "not reached" although some players arrived: 2/5 players is too few for
// a median.
std::string reachText(const SimulationSummary::Reach& r) {
    std::string median = r.median ? fixed(*r.median, 0) : "not reached";
    std::string p90 = r.p90 ? fixed(*r.p90, 0) : "not reached";
    return median + " (p90 " + p90 + "), " + std::to_string(r.reached) + "/" + std::to_string(r.players) + " players";
}

// An unset figure is written as null, so the keys are present in either case.
nlohmann::ordered_json reachJson(const SimulationSummary::Reach& r) {
    nlohmann::ordered_json j;
    j["reached"] = r.reached;
    j["players"] = r.players;
    j["p10"] = r.p10 ? nlohmann::ordered_json(*r.p10) : nlohmann::ordered_json();
    j["median"] = r.median ? nlohmann::ordered_json(*r.median) : nlohmann::ordered_json();
    j["p90"] = r.p90 ? nlohmann::ordered_json(*r.p90) : nlohmann::ordered_json();
    return j;
}

std::string orDash(const std::optional<double>& v) { return v ? fixed(*v, 0) : "-"; }

nlohmann::ordered_json bySourceJson(const SimulationSummary::BySource& cash) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // The zero test comes before rounding, so a tiny payout can still appear as 0.0 while a source
    // that paid nothing is left out.
    for (int s = 0; s < StageRecord::kSources; ++s)
        if (cash[size_t(s)] != 0) j[SourceLabel(s)] = std::round(cash[size_t(s)] * 1e4) / 1e4;
    return j;
}

std::string reachDelta(const SimulationSummary::Reach& a, const SimulationSummary::Reach& b) {
    // A difference needs a median on both sides; with one side unset there is no number of stages
    // to give.
    if (a.median && b.median) return signedFixed(*b.median - *a.median, 0) + " stages";
    return "n/a";
}
} // namespace

// Takes the values by copy because it sorts them. For 1, 2, 3, 10 and p = 0.9 the rank is 2.7,
// which gives 3 + 7 * 0.7 = 7.9.
double Percentile(std::vector<double> values, double p) {
    // Must come first: size() - 1 would wrap around on an empty vector.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // The clamp keeps both ranks inside the vector for a p outside 0 to 1.
    double rank = std::clamp(p, 0.0, 1.0) * double(values.size() - 1);
    size_t lo = size_t(std::floor(rank)), hi = size_t(std::ceil(rank));
    return values[lo] + (values[hi] - values[lo]) * (rank - double(lo));
}

std::string SourceLabel(int source) {
    // Indexed by source number, so the order has to follow the values of PPCCoinFrom. The words
    // also serve as JSON keys, where two equal ones would overwrite each other. A number beyond
    // the table falls back to ToString.
    static const char* words[] = {"Calendar", "Wheel", "Stage end", "Merges", "Treasure box", "Goods", "Shop video",
                                  "Exchange", "Debug", "Game flash", "Chest", "Exchange box", "Progress bar"};
    return source >= 0 && source < int(std::size(words)) ? words[source] : ToString(PPCCoinFrom(source));
}

SimulationSummary SimulationSummary::Of(const std::vector<StageRecord>& records) {
    SimulationSummary s;
    std::map<int, std::optional<int>> toCash, toCoins;
    // The tiers as the game offers them.
    PpcProperties offer;
    offer.createExchangeNew();
    for (const ExchangeNew& t : offer.exchangeNews) {
        Tier tier;
        tier.name = "$" + fixed(t.dollor, 0);
        tier.dollars = t.dollor;
        tier.videos = t.videoNum;
        s.tiers.push_back(tier);
    }
    // Nonzero coins mark the gift card: Of, ToJson and Print all test that field to tell it from a
    // cash tier.
    Tier card;
    card.name = "gift card";
    card.coins = kCoinTarget;
    s.tiers.push_back(card);
    // Sized once the last tier is in, because index t is shared by tiers, tierStage and tierDay.
    std::vector<std::map<int, std::optional<int>>> tierStage(s.tiers.size()), tierDay(s.tiers.size());
    std::map<int, int> videosSoFar;
    std::map<int, std::set<int>> playersByDay;
    std::map<int, int> played;
    std::map<size_t, std::vector<const StageRecord*>> byBand;
    for (const StageRecord& r : records) {
        ++s.stages;
        s.coinsPaid += r.Coins();
        s.cashPaid += r.Cash();
        s.cashRedeemed += r.cashRedeemed;
        s.coinsRedeemed += r.coinsRedeemed;
        s.gameSeconds += r.gameSeconds;
        // Adds this record's videos before the tier test, so the ones watched in this very stage
        // count towards it.
        const int videos = videosSoFar[r.player] += r.videosWatched;
        for (size_t t = 0; t < s.tiers.size(); ++t) {
            const Tier& tier = s.tiers[t];
            // Looking the player up creates an empty entry, which is how reach learns of players
            // who never open the tier.
            auto& stage = tierStage[t][r.player];
            auto& day = tierDay[t][r.player];
            // The small tolerance absorbs error in summed doubles: a balance of 199.9999999 still
            // opens a $200 tier. A cash tier asks for balance and videos at the same time.
            const bool open = tier.coins ? r.coinBalance >= tier.coins
                                         : r.cashBalance + 1e-6 >= tier.dollars && videos >= tier.videos;
            // Stage and day are set together and just once, so a balance that falls later does not
            // undo or move the first opening.
            if (!stage && open) stage = r.stage, day = r.day;
        }
        playersByDay[r.day].insert(r.player);
        auto& today = s.dayCash[r.day];
        for (int k = 0; k < StageRecord::kSources; ++k) today[size_t(k)] += r.cash[size_t(k)];
        s.videosAsked += r.videosAsked;
        s.videosWatched += r.videosWatched;
        // Counts the player's records so far, not the stage number: a player whose records begin
        // at stage 50 and who reaches the target on the third gets 3. The tiers above store
        // r.stage instead.
        int n = ++played[r.player];
        auto& cash = toCash[r.player];
        if (!cash && r.cashBalance + 1e-6 >= kCashTarget) cash = n;
        auto& coins = toCoins[r.player];
        if (!coins && r.coinBalance >= kCoinTarget) coins = n;
        // Climbs while the next band has already begun: stage 30 passes 11 and 26, stops before 51
        // and lands in band 2. Stages from the last start upwards stay in the last band.
        size_t band = 0;
        while (band + 1 < std::size(kBandStarts) && r.stage >= kBandStarts[band + 1]) ++band;
        // Stores pointers into records, which stays unchanged while Of runs.
        byBand[band].push_back(&r);
    }
    s.players = int(played.size());
    // Up to here gameSeconds holds a sum; it becomes the mean per stage, and stays 0 without
    // records.
    if (s.stages) s.gameSeconds /= s.stages;
    // Divides by the players who have a record on that day, not by all of them: $6 paid on a day
    // when two of ten played gives $3.
    for (auto& [day, cash] : s.dayCash)
        for (double& d : cash) d /= double(playersByDay[day].size());
    for (size_t t = 0; t < s.tiers.size(); ++t) {
        s.tiers[t].stage = reach(tierStage[t]);
        s.tiers[t].day = reach(tierDay[t]);
    }
    // Holds just the bands that have records, in ascending order, so the divisions by the row
    // count are never by zero.
    for (auto& [band, rows] : byBand) {
        Band b;
        b.first = kBandStarts[band];
        // 0 stands for "no upper end" until the highest stage seen is known.
        b.last = band + 1 < std::size(kBandStarts) ? kBandStarts[band + 1] - 1 : 0;
        int highest = 0;
        std::vector<double> cash, coins;
        double asked = 0, watched = 0;
        BySource bySource{};
        for (const StageRecord* r : rows) {
            // Dividing term by term yields the mean over all stages in the band, including those
            // that paid nothing from this source.
            for (int k = 0; k < StageRecord::kSources; ++k) bySource[size_t(k)] += r->cash[size_t(k)] / double(rows.size());
            cash.push_back(r->Cash());
            coins.push_back(double(r->Coins()));
            asked += r->videosAsked;
            watched += r->videosWatched;
            highest = std::max(highest, r->stage);
        }
        // Trims the range to what was played: if the highest stage in band 26-50 is 40, it is
        // shown as 26-40. The last band ends at its highest stage.
        b.last = b.last ? std::min(b.last, highest) : highest;
        b.samples = int(rows.size());
        b.cashMedian = Percentile(cash, 0.5);
        b.cashP90 = Percentile(cash, 0.9);
        b.coinsMedian = Percentile(coins, 0.5);
        b.coinsP90 = Percentile(coins, 0.9);
        b.videosAsked = asked / b.samples;
        b.videosWatched = watched / b.samples;
        // Both lists grow together; ToJson and Print rely on equal indexes.
        s.bands.push_back(b);
        s.bandCash.push_back(bySource);
    }
    s.toCash = reach(toCash);
    s.toCoins = reach(toCoins);
    return s;
}

// Most money figures are rounded here, in the output alone; the struct keeps full precision for
// the other methods. The band medians and percentiles go out unrounded.
nlohmann::ordered_json SimulationSummary::ToJson(double revenuePerVideo) const {
    nlohmann::ordered_json j;
    j["players"] = players;
    j["stages"] = stages;
    j["coinsPaid"] = coinsPaid;
    j["cashPaid"] = std::round(cashPaid * 1e6) / 1e6;
    j["cashRedeemed"] = std::round(cashRedeemed * 100) / 100;
    j["coinsRedeemed"] = coinsRedeemed;
    j["gameSecondsPerStage"] = std::round(gameSeconds * 100) / 100;
    j["costPerPlayer"] = std::round(CostPerPlayer() * 100) / 100;
    j["costPerVideo"] = std::round(CostPerVideo() * 1e4) / 1e4;
    if (revenuePerVideo > 0) {
        j["revenuePerVideo"] = revenuePerVideo;
        // Revenue per player less cost per player: 500 videos at $0.02 over 10 players bring
        // $1.00, and at a cost of $0.60 the margin is $0.40. The max avoids a division by zero
        // when there are no players.
        j["marginPerPlayer"] = std::round((revenuePerVideo * videosWatched / std::max(players, 1) - CostPerPlayer()) * 100) / 100;
    }
    auto& cashOut = j["cashOut"] = nlohmann::ordered_json::array();
    for (const Tier& t : tiers) {
        nlohmann::ordered_json o;
        o["name"] = t.name;
        if (t.coins) o["coins"] = t.coins;
        else o["dollars"] = t.dollars, o["videos"] = t.videos;
        // A fraction from 0 to 1 here, whereas Print shows a percentage.
        o["share"] = t.stage.players ? double(t.stage.reached) / t.stage.players : 0.0;
        o["stage"] = reachJson(t.stage);
        o["day"] = reachJson(t.day);
        cashOut.push_back(o);
    }
    auto& perDay = j["cashPerPlayerByDay"] = nlohmann::ordered_json::array();
    for (auto& [day, cash] : dayCash) perDay.push_back({{"day", day}, {"bySource", bySourceJson(cash)}});
    j["videosAsked"] = videosAsked;
    j["videosWatched"] = videosWatched;
    j["stagesToCash"] = reachJson(toCash);
    j["stagesToCoins"] = reachJson(toCoins);
    j["cashTarget"] = kCashTarget;
    j["coinTarget"] = kCoinTarget;
    auto& out = j["bands"] = nlohmann::ordered_json::array();
    // The index into bandCash comes from the address of b within bands, so b has to remain a
    // reference; a copy would give a meaningless offset.
    for (const Band& b : bands)
        out.push_back({{"first", b.first}, {"last", b.last}, {"samples", b.samples},
                       {"cashMedian", b.cashMedian}, {"cashP90", b.cashP90}, {"coinsMedian", b.coinsMedian},
                       {"coinsP90", b.coinsP90}, {"videosAsked", b.videosAsked}, {"videosWatched", b.videosWatched},
                       {"cashPerStageBySource", bySourceJson(bandCash[size_t(&b - bands.data())])}});
    return j;
}

void SimulationSummary::Print(std::ostream& out, double revenuePerVideo) const {
    out << players << " players, " << stages << " stages: $" << fixed(cashPaid, 2) << " and " << coinsPaid
        << " coins paid, " << videosWatched << " of " << videosAsked << " videos asked for watched\n\n";
    // A p90 of $100.00 keeps a space before it.
    out << "  stages    |" << pad("cash/stage median", 19) << pad("p90", 10) << " |" << pad("coins/stage median", 19)
        << pad("p90", 8) << " |" << pad("videos/stage asked", 19) << pad("watched", 8) << "\n";
    out << "  ----------+" << std::string(30, '-') << "+" << std::string(28, '-') << "+" << std::string(27, '-') << "\n";
    for (const Band& b : bands) {
        std::string range = std::to_string(b.first) + "-" + std::to_string(b.last);
        // The size test keeps the unsigned subtraction from wrapping on a range longer than ten
        // characters, such as 10001-20000.
        out << "  " << range << std::string(range.size() < 10 ? 10 - range.size() : 0, ' ') << "|"
            << pad("$" + fixed(b.cashMedian, 2), 19) << pad("$" + fixed(b.cashP90, 2), 10) << " |"
            << pad(fixed(b.coinsMedian, 0), 19) << pad(fixed(b.coinsP90, 0), 8) << " |"
            << pad(fixed(b.videosAsked, 2), 19) << pad(fixed(b.videosWatched, 2), 8) << "\n";
    }
    out << "\n  stages to reach $" << fixed(kCashTarget, 0) << ":      " << reachText(toCash) << "\n";
    out << "  stages to reach " << kCoinTarget << " coins: " << reachText(toCoins) << "\n";

    // When a request can be made: the balance covers the tier and its videos are watched.
    out << "\n  cash-out   | needs                  | share |  stage p10 median    p90 |  day p10 median  p90\n";
    out << "  -----------+------------------------+-------+--------------------------+---------------------\n";
    for (const Tier& t : tiers) {
        std::string needs = t.coins ? std::to_string(t.coins) + " coins" : "$" + fixed(t.dollars, 0) + " and " + std::to_string(t.videos) + " videos";
        std::string share = fixed(t.stage.players ? 100.0 * t.stage.reached / t.stage.players : 0, 0) + "%";
        out << "  " << t.name << std::string(t.name.size() < 10 ? 10 - t.name.size() : 0, ' ') << " | " << needs
            << std::string(needs.size() < 22 ? 22 - needs.size() : 0, ' ') << " |" << pad(share, 6) << " |"
            << pad(orDash(t.stage.p10), 11) << pad(orDash(t.stage.median), 7) << pad(orDash(t.stage.p90), 7) << " |"
            << pad(orDash(t.day.p10), 9) << pad(orDash(t.day.median), 7) << pad(orDash(t.day.p90), 5) << "\n";
    }

    // Where the money comes from: a stage's cash by source in each band.
    std::vector<int> sources;
    // Collects the sources that paid in at least one band, in source order. The break stops a
    // source from being listed once per band. The same list gives the columns of the day table
    // below, so the two tables line up.
    for (int k = 0; k < StageRecord::kSources; ++k)
        for (const BySource& c : bandCash)
            if (c[size_t(k)] != 0) {
                sources.push_back(k);
                break;
            }
    out << "\n  cash/stage by source (mean)\n  stages    |";
    for (int k : sources) out << pad(SourceLabel(k), 13);
    out << "\n";
    for (size_t i = 0; i < bands.size(); ++i) {
        std::string range = std::to_string(bands[i].first) + "-" + std::to_string(bands[i].last);
        out << "  " << range << std::string(range.size() < 10 ? 10 - range.size() : 0, ' ') << "|";
        for (int k : sources) out << pad(std::string("$").append(fixed(bandCash[i][size_t(k)], 2)), 13);
        out << "\n";
    }
    // With a single day of play the day table is left out.
    if (dayCash.size() > 1) {
        out << "\n  cash a player was paid by day and source (mean)\n  day       |";
        for (int k : sources) out << pad(SourceLabel(k), 13);
        out << "\n";
        constexpr size_t kDaysShown = 14; // two weeks of the calendar; summary.json has them all
        size_t shown = 0;
        for (auto& [day, cash] : dayCash) {
            // The count is compared before it is raised, so fourteen days are printed and the
            // fifteenth pass writes the remainder: 20 days end with "6 more days".
            if (shown++ == kDaysShown) {
                out << "  ... " << dayCash.size() - kDaysShown << " more days in summary.json\n";
                break;
            }
            std::string d = std::to_string(day);
            out << "  " << d << std::string(10 - std::min<size_t>(d.size(), 10), ' ') << "|";
            for (int k : sources) out << pad(std::string("$").append(fixed(cash[size_t(k)], 2)), 13);
            out << "\n";
        }
    }

    out << "\n  a stage: " << fixed(gameSeconds, 1) << " s of game time; requests: $" << fixed(cashRedeemed, 0) << " cash, "
        << coinsRedeemed << " coins\n";
    out << "  cost: $" << fixed(CostPerPlayer(), 2) << " a player, $" << fixed(CostPerVideo(), 4)
        << " a video watched (cash paid, coins at $" << fixed(kGiftCardDollars, 0) << " a gift card)";
    // Same margin as marginPerPlayer in ToJson; the two formulas have to change together.
    if (revenuePerVideo > 0)
        out << "; margin at $" << fixed(revenuePerVideo, 4) << " a video: $"
            << fixed(revenuePerVideo * videosWatched / std::max(players, 1) - CostPerPlayer(), 2) << " a player";
    out << "\n";
}

// The player and stage counts in the heading are those of this side, as is the last stage of each
// range.
void SimulationSummary::PrintAgainst(const SimulationSummary& other, std::ostream& out) const {
    out << "this document -> the other, same seeds (" << players << " players, " << stages << " stages)\n\n";
    out << "  stages    | cash/stage median            | cash/stage p90               | videos/stage watched\n";
    out << "  ----------+------------------------------+------------------------------+----------------------\n";
    for (const Band& a : bands) {
        // Matched by first stage rather than by index, because a band without records is absent
        // and would shift the positions. A band found on one side alone is not shown.
        auto it = std::find_if(other.bands.begin(), other.bands.end(), [&](const Band& b) { return b.first == a.first; });
        if (it == other.bands.end()) continue;
        const Band& b = *it;
        std::string range = std::to_string(a.first) + "-" + std::to_string(a.last);
        auto cell = [](double x, double y, int decimals, const std::string& unit) {
            // The change is taken before rounding, so it may not equal the difference of the two
            // figures shown: 0.004 to 0.006 prints as 0.00 -> 0.01 (+0.00).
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
