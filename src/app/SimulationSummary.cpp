/*
 * Turns the stage rows of many players into the figures of a whole simulation and prints them as
 * text or JSON. Builder takes one player per call and keeps running sums, counted values and each
 * player's first moments in State; Finish divides and ranks these into the summary that ToJson,
 * Print and PrintAgainst read. A player's rows must come in one call and in the order played,
 * because first moments, stage counts and the last row of a day depend on it. Finish moves the
 * summary out of the state, so a builder serves for one run.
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
// Adds just the plus, since fixed writes a minus by itself; zero counts as positive and reads
// "+0".
std::string signedFixed(double v, int decimals) { return (v >= 0 ? "+" : "") + fixed(v, decimals); }

// Right-aligns in a column. Text wider than the column is kept whole and pushes the rest of the
// line along.
std::string pad(const std::string& s, size_t width) { return s.size() >= width ? s : std::string(width - s.size(), ' ') + s; }

// Takes each player's first moment, empty for one who never got there. Such a player counts in
// `players` but not in `reached`.
SimulationSummary::Reach reach(const std::map<int, std::optional<int>>& firstByPlayer) {
    SimulationSummary::Reach r;
    r.players = int(firstByPlayer.size());
    std::vector<double> got;
    for (auto& [player, stages] : firstByPlayer)
        if (stages) got.push_back(*stages);
    r.reached = int(got.size());
    // Those who never got there rank last, as if never: a figure exists only below them.
    std::sort(got.begin(), got.end());
    // The rank is taken over all the players, while `got` holds just those who arrived. With 10
    // players of whom 6 got there, the median has rank 4.5 and lies halfway between got[4] and
    // got[5]; the p90 has rank 8.1, needs got[9] and stays empty. As lo is never above hi,
    // checking hi covers both.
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

std::string reachText(const SimulationSummary::Reach& r) {
    std::string median = r.median ? fixed(*r.median, 0) : "not reached";
    std::string p90 = r.p90 ? fixed(*r.p90, 0) : "not reached";
    return median + " (p90 " + p90 + "), " + std::to_string(r.reached) + "/" + std::to_string(r.players) + " players";
}

// A figure that does not exist is written as null, so a reader finds the same keys in each object.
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

// Sources that paid nothing are left out, so a missing key means 0. Amounts are rounded to four
// decimals.
nlohmann::ordered_json bySourceJson(const SimulationSummary::BySource& cash) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (int s = 0; s < StageRecord::kSources; ++s)
        if (cash[size_t(s)] != 0) j[SourceLabel(s)] = std::round(cash[size_t(s)] * 1e4) / 1e4;
    return j;
}

// A difference needs a median on both sides; if too few players got there on either, there is no
// number to subtract.
std::string reachDelta(const SimulationSummary::Reach& a, const SimulationSummary::Reach& b) {
    if (a.median && b.median) return signedFixed(*b.median - *a.median, 0) + " stages";
    return "n/a";
}
} // namespace

// Takes the list by value because it sorts it. Between two ranks it interpolates: 10, 20, 30 and
// 40 at 0.5 have rank 1.5, which gives 25. An empty list gives 0, and p is held within 0 to 1.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    double rank = std::clamp(p, 0.0, 1.0) * double(values.size() - 1);
    size_t lo = size_t(std::floor(rank)), hi = size_t(std::ceil(rank));
    return values[lo] + (values[hi] - values[lo]) * (rank - double(lo));
}

// The words are in the order of the source numbers; a number beyond them falls back to the name of
// its PPCCoin value.
std::string SourceLabel(int source) {
    static const char* words[] = {"Calendar", "Wheel", "Stage end", "Merges", "Treasure box", "Goods", "Shop video",
                                  "Exchange", "Debug", "Game flash", "Chest", "Exchange box", "Progress bar"};
    return source >= 0 && source < int(std::size(words)) ? words[source] : ToString(PPCCoinFrom(source));
}

// The most dollars a player could still ask for after this stage: the best sum of cash tiers its
// balance covers, plus the gift cards its coins cover.
double SimulationSummary::RequestableAtMost(const StageRecord& r) {
    // The tiers are built on the first call and shared by the later ones, as this runs for each
    // player and day.
    static const std::vector<ExchangeNew> tiers = [] {
        PpcProperties offer;
        offer.createExchangeNew();
        return offer.exchangeNews;
    }();
    // Tiers with status 0 are the ones still open. The index is checked before it is used, so a
    // tier outside the row's array is passed over.
    std::vector<double> open;
    for (const ExchangeNew& t : tiers)
        if (t.index >= 0 && t.index < StageRecord::kTiers && r.tierStatus[size_t(t.index)] == 0) open.push_back(t.dollor);
    double best = 0;
    // Each bit of `pick` stands for one open tier, so the loop tries every combination. Taking the
    // largest first would not do: with tiers of 70, 50 and 50 and a balance of 100 it would stop
    // at 70, while the two fifties make 100. The work doubles with each open tier, and their
    // number must stay below the bits of an unsigned.
    for (unsigned pick = 0; pick < (1u << open.size()); ++pick) {
        double sum = 0;
        for (size_t i = 0; i < open.size(); ++i)
            if (pick & (1u << i)) sum += open[i];
        // The small allowance keeps a sum that equals the balance from being refused over a
        // rounding error in the doubles.
        if (sum <= r.cashBalance + 1e-6) best = std::max(best, sum);
    }
    return best + double(r.coinBalance / kCoinTarget) * kGiftCardDollars;
}

namespace {
// Values and how often each came: the percentiles of a sorted list, without the list.
struct Counted {
    // Memory grows with the number of different values, not with the number of stages. Values
    // count as one only when the doubles are exactly equal.
    std::map<double, long> counts;
    long n = 0;
    void Add(double v) { ++counts[v], ++n; }
    // The value at a place, from 0, in the sorted list that the counts stand for. With 1 counted
    // three times and 2 once, index 2 gives 1, as 3 > 2, and index 3 gives 2. An index past the
    // end gives the largest value.
    double at(long index) const {
        long seen = 0;
        for (auto& [v, c] : counts)
            if ((seen += c) > index) return v;
        return counts.empty() ? 0 : counts.rbegin()->first;
    }
    // As Percentile() over the values.
    double Percentile(double p) const {
        if (n == 0) return 0;
        double rank = std::clamp(p, 0.0, 1.0) * double(n - 1);
        long lo = long(std::floor(rank)), hi = long(std::ceil(rank));
        double a = at(lo), b = at(hi);
        return a + (b - a) * (rank - double(lo));
    }
};
} // namespace

struct SimulationSummary::Builder::State {
    SimulationSummary s;
    using First = std::map<int, std::optional<int>>;
    // First moments of one tier, by player. The *day* maps hold day numbers, the others stage
    // numbers.
    struct Moments {
        First stage, day, requested, bar, barDay, succeed, succeedDay;
    };
    // What one stage band gathers: `samples` counts its rows and is what Finish divides by, while
    // `players` holds each player once however many rows it has there.
    struct BandSums {
        Counted cash, coins;
        double asked = 0, watched = 0;
        BySource bySource{};
        int highest = 0, samples = 0;
        std::set<int> players;
    };
    // Runs parallel to s.tiers: the same index means the same tier.
    std::vector<Moments> moments;
    // How many players played on each day, which is the divisor for that day's averages.
    std::map<int, int> playersByDay;
    // These count the stages a player had played, not the stage number of the row.
    std::map<int, std::optional<int>> toCash, toCoins;
    // Keyed by the index into kBandStarts, so the bands come out in ascending order and one
    // without rows does not appear.
    std::map<size_t, BandSums> bands;
    std::set<int> players;
};

SimulationSummary::Builder::Builder(std::vector<std::string> unfinished) : state_(std::make_unique<State>()) {
    SimulationSummary& s = state_->s;
    s.unfinished = std::move(unfinished);
    // The tiers as the game offers them.
    PpcProperties offer;
    offer.createExchangeNew();
    // AddPlayer reads a row's tierStatus and tierBar by a tier's position in this list, so the
    // order here has to be that of those arrays.
    for (const ExchangeNew& t : offer.exchangeNews) {
        Tier tier;
        tier.name = "$" + fixed(t.dollor, 0);
        tier.dollars = t.dollor;
        tier.videos = t.videoNum;
        s.tiers.push_back(tier);
    }
    // The gift card goes last, so the cash tiers keep their positions from 0. A nonzero `coins` is
    // what marks it; the code that reads status, bar or dollars tests that first.
    Tier card;
    card.name = "gift card";
    card.coins = kCoinTarget;
    s.tiers.push_back(card);
    // Has to follow the last tier added, since AddPlayer indexes the moments by tier without a
    // check.
    state_->moments.resize(s.tiers.size());
}

// These are defined here because unique_ptr needs the full State to delete it, and that type is
// completed in this source file. A builder that was moved from has no state left and must not be
// given players.
SimulationSummary::Builder::~Builder() = default;
SimulationSummary::Builder::Builder(Builder&&) noexcept = default;
SimulationSummary::Builder& SimulationSummary::Builder::operator=(Builder&&) noexcept = default;

void SimulationSummary::Builder::AddPlayer(const std::vector<StageRecord>& rows) {
    State& st = *state_;
    SimulationSummary& s = st.s;
    // Looking the player up creates its entry even when the moment has not come, which is how
    // reach learns of those who never got there. Once set, a value is not overwritten, so the
    // first stage or day stands.
    auto mark = [](State::First& first, int player, bool now, int value) {
        auto& f = first[player];
        if (!f && now) f = value;
    };
    std::map<int, const StageRecord*> lastOfDay;
    int n = 0;
    for (const StageRecord& r : rows) {
        st.players.insert(r.player);
        ++s.stages;
        // These totals run over all the players and are not divided here; cashPaid and coinsPaid
        // stay totals in the finished summary as well.
        s.coinsPaid += r.Coins();
        s.cashPaid += r.Cash();
        s.cashRedeemed += r.cashRedeemed;
        s.coinsRedeemed += r.coinsRedeemed;
        s.gameSeconds += r.gameSeconds;
        for (size_t t = 0; t < s.tiers.size(); ++t) {
            const Tier& tier = s.tiers[t];
            State::Moments& m = st.moments[t];
            const int p = r.player;
            if (tier.coins) {
                // The coins redeemed in this row are added back, so a stage whose request already
                // took them off the balance still counts as one where the card was open.
                const bool open = r.coinBalance + r.coinsRedeemed >= tier.coins;
                mark(m.stage, p, open, r.stage), mark(m.day, p, open, r.day);
                // Must leave before the lines below: the gift card's position lies after the cash
                // tiers and has no status or bar to read.
                continue;
            }
            const int status = r.tierStatus[t], bar = r.tierBar[t];
            // Covered by the balance, or requested in this stage (the request was covered then).
            const bool open = r.cashBalance + 1e-6 >= tier.dollars || status > 0;
            // A full bar counts only once the tier has been requested, so a bar that filled
            // earlier is dated to the first row with a status above 0.
            const bool full = status > 0 && bar >= tier.videos;
            mark(m.stage, p, open, r.stage), mark(m.day, p, open, r.day);
            mark(m.requested, p, status > 0, r.stage);
            mark(m.bar, p, full, r.stage), mark(m.barDay, p, full, r.day);
            mark(m.succeed, p, status == 3, r.stage), mark(m.succeedDay, p, status == 3, r.day);
        }
        // The test must come before the assignment below: a day missing from the map is what shows
        // that this is the player's first row of the day, and so the player is counted once per
        // day.
        if (!lastOfDay.count(r.day)) ++st.playersByDay[r.day];
        // Overwritten by each later row, so it ends at the day's last one. The pointers lead into
        // `rows` and are used up before the call returns.
        lastOfDay[r.day] = &r;
        // Both day maps gain their entry in the same step, so a day found in one is also in the
        // other; figuresOf and Finish rely on that.
        auto& today = s.dayCash[r.day];
        auto& todayCoins = s.dayCoins[r.day];
        for (int k = 0; k < StageRecord::kSources; ++k) {
            today[size_t(k)] += r.cash[size_t(k)];
            todayCoins[size_t(k)] += double(r.coins[size_t(k)]);
            s.coinsBySource[size_t(k)] += double(r.coins[size_t(k)]);
        }
        DayCost& cost = s.dayCost[r.day];
        cost.cash += r.Cash();
        cost.coins += double(r.Coins());
        // Redeemed coins are turned into dollars at the gift card's rate, kGiftCardDollars for
        // each kCoinTarget coins, so the day has one sum for cash and coin requests.
        cost.requested += r.cashRedeemed + double(r.coinsRedeemed) * kGiftCardDollars / double(kCoinTarget);
        s.videosAsked += r.videosAsked;
        s.videosWatched += r.videosWatched;
        // Counted before the targets are checked, so a player who reaches one in its first row
        // gets 1 and not 0.
        ++n;
        auto& cash = st.toCash[r.player];
        if (!cash && r.cashBalance + 1e-6 >= kCashTarget) cash = n;
        auto& coins = st.toCoins[r.player];
        if (!coins && r.coinBalance >= kCoinTarget) coins = n;
        // Moves on while the next band has already begun. Stage 30 passes 11 and 26 but not 51, so
        // it stops at index 2, the band from 26 to 50; the last band has no upper end.
        size_t band = 0;
        while (band + 1 < std::size(kBandStarts) && r.stage >= kBandStarts[band + 1]) ++band;
        State::BandSums& b = st.bands[band];
        for (int k = 0; k < StageRecord::kSources; ++k) b.bySource[size_t(k)] += r.cash[size_t(k)];
        // One value per stage goes in, so the band's median and p90 are over stages, and a player
        // with more stages there weighs more.
        b.cash.Add(r.Cash());
        b.coins.Add(double(r.Coins()));
        b.asked += r.videosAsked;
        b.watched += r.videosWatched;
        b.highest = std::max(b.highest, r.stage);
        ++b.samples;
        b.players.insert(r.player);
    }
    // What could still be requested is a state and not a payment, so it is taken once from the
    // last row of each day and not added up over the stages.
    for (auto& [day, last] : lastOfDay) s.dayCost[day].atMost += RequestableAtMost(*last);
    // The overall figure uses the player's very last row; a player without rows adds nothing.
    if (!rows.empty()) s.atMost += RequestableAtMost(rows.back());
}

SimulationSummary SimulationSummary::Builder::Finish() {
    State& st = *state_;
    // Leaves the state without its tiers and totals, so neither AddPlayer nor a second Finish may
    // follow.
    SimulationSummary s = std::move(st.s);
    s.players = int(st.players.size());
    // From here on gameSeconds is the mean per stage, no longer a total; Print and ToJson show it
    // as such.
    if (s.stages) s.gameSeconds /= s.stages;
    // A day is averaged over those who played it, not over all the players: $10 paid on a day that
    // 2 of 4 players reached is $5. The divisor is at least 1, because a day exists only through a
    // player's row.
    for (auto& [day, cash] : s.dayCash) {
        const double n = double(st.playersByDay[day]);
        for (double& d : cash) d /= n;
        for (double& c : s.dayCoins[day]) c /= n;
        DayCost& cost = s.dayCost[day];
        cost.players = int(n);
        cost.cash /= n, cost.coins /= n, cost.requested /= n, cost.atMost /= n;
    }
    // Unlike the day figures these are averaged over all the players. The check keeps an empty run
    // from dividing by 0.
    if (s.players) {
        s.atMost /= s.players;
        for (double& c : s.coinsBySource) c /= s.players;
    }
    for (size_t t = 0; t < s.tiers.size(); ++t) {
        Tier& tier = s.tiers[t];
        State::Moments& m = st.moments[t];
        tier.stage = reach(m.stage);
        tier.day = reach(m.day);
        // The gift card has just the stage and day it opened; its other figures keep their
        // defaults.
        if (tier.coins) continue;
        tier.requestedStage = reach(m.requested);
        tier.barStage = reach(m.bar);
        tier.barDay = reach(m.barDay);
        tier.succeedStage = reach(m.succeed);
        tier.succeedDay = reach(m.succeedDay);
    }
    for (auto& [band, sums] : st.bands) {
        Band b;
        b.first = kBandStarts[band];
        // A 0 marks the open last band for the next line, which then ends each band at the highest
        // stage seen: if play stopped at stage 40, the band from 26 reads 26-40 and not 26-50.
        b.last = band + 1 < std::size(kBandStarts) ? kBandStarts[band + 1] - 1 : 0;
        b.last = b.last ? std::min(b.last, sums.highest) : sums.highest;
        b.samples = sums.samples;
        b.players = int(sums.players.size());
        b.cashMedian = sums.cash.Percentile(0.5);
        b.cashP90 = sums.cash.Percentile(0.9);
        b.coinsMedian = sums.coins.Percentile(0.5);
        b.coinsP90 = sums.coins.Percentile(0.9);
        // A band exists only if a row fell into it, so samples is at least 1 here.
        b.videosAsked = sums.asked / b.samples;
        b.videosWatched = sums.watched / b.samples;
        BySource bySource = sums.bySource;
        for (double& c : bySource) c /= double(b.samples);
        // Both lists grow in the same step, so a band and its cash by source share an index;
        // ToJson and Print depend on that.
        s.bands.push_back(b);
        s.bandCash.push_back(bySource);
    }
    s.toCash = reach(st.toCash);
    s.toCoins = reach(st.toCoins);
    return s;
}

// Cuts the list wherever the player changes, so the rows must be grouped by player. One whose rows
// came in two runs would be added twice and counted twice in the days' divisors.
SimulationSummary SimulationSummary::Of(const std::vector<StageRecord>& records, std::vector<std::string> unfinished) {
    Builder builder(std::move(unfinished));
    std::vector<StageRecord> player;
    for (const StageRecord& r : records) {
        if (!player.empty() && player.back().player != r.player) {
            builder.AddPlayer(player);
            player.clear();
        }
        player.push_back(r);
    }
    // The loop hands a player over when the next one starts, which leaves the last one to be added
    // here.
    if (!player.empty()) builder.AddPlayer(player);
    return builder.Finish();
}

nlohmann::ordered_json SimulationSummary::ToJson(double revenuePerVideo) const {
    nlohmann::ordered_json j;
    j["players"] = players;
    j["stages"] = stages;
    j["coinsPaid"] = coinsPaid;
    j["cashPaid"] = std::round(cashPaid * 1e6) / 1e6;
    j["cashRedeemed"] = std::round(cashRedeemed * 100) / 100;
    j["coinsRedeemed"] = coinsRedeemed;
    j["gameSecondsPerStage"] = std::round(gameSeconds * 100) / 100;
    j["unfinished"] = unfinished;
    // The divisor is held at 1 or more, so a run without players writes 0 and not NaN, which JSON
    // cannot hold.
    j["creditedPerPlayer"] = {{"cash", std::round(cashPaid / std::max(players, 1) * 100) / 100},
                              {"coins", players ? double(coinsPaid) / players : 0.0},
                              {"coinsAsDollars", std::round(CoinDollars() / std::max(players, 1) * 100) / 100}};
    j["requestedPerPlayer"] = std::round(RequestedPerPlayer() * 100) / 100;
    j["requestableAtMostPerPlayer"] = std::round(atMost * 100) / 100;
    j["costPerPlayer"] = std::round(CostPerPlayer() * 100) / 100;
    j["costPerVideo"] = std::round(CostPerVideo() * 1e4) / 1e4;
    j["revenuePerVideo"] = revenuePerVideo;
    if (revenuePerVideo > 0) j["marginPerPlayer"] = std::round(MarginPerPlayer(revenuePerVideo) * 100) / 100;
    // ordered_json keeps its members in a vector, so adding a key to j can move them and leave
    // this reference dangling. The array is therefore filled before the next key is added, and the
    // lists further down follow the same rule.
    auto& cashOut = j["cashOut"] = nlohmann::ordered_json::array();
    for (const Tier& t : tiers) {
        nlohmann::ordered_json o;
        o["name"] = t.name;
        if (t.coins) o["coins"] = t.coins;
        else o["dollars"] = t.dollars, o["videos"] = t.videos;
        // The part of the players who could request the tier at some point, from 0 to 1.
        o["share"] = t.stage.players ? double(t.stage.reached) / t.stage.players : 0.0;
        o["stage"] = reachJson(t.stage);
        o["day"] = reachJson(t.day);
        if (!t.coins) {
            o["requested"] = reachJson(t.requestedStage);
            o["videoBarFull"] = {{"stage", reachJson(t.barStage)}, {"day", reachJson(t.barDay)}};
            o["succeed"] = {{"stage", reachJson(t.succeedStage)}, {"day", reachJson(t.succeedDay)}};
        }
        cashOut.push_back(o);
    }
    j["coinsPerPlayerBySource"] = bySourceJson(coinsBySource);
    auto& perDay = j["cashPerPlayerByDay"] = nlohmann::ordered_json::array();
    for (auto& [day, cash] : dayCash) perDay.push_back({{"day", day}, {"bySource", bySourceJson(cash)}});
    auto& coinDays = j["coinsPerPlayerByDay"] = nlohmann::ordered_json::array();
    for (auto& [day, coins] : dayCoins) coinDays.push_back({{"day", day}, {"bySource", bySourceJson(coins)}});
    auto& costDays = j["costPerPlayerByDay"] = nlohmann::ordered_json::array();
    for (auto& [day, c] : dayCost)
        costDays.push_back({{"day", day}, {"players", c.players}, {"cash", std::round(c.cash * 100) / 100}, {"coins", std::round(c.coins)},
                            {"requested", std::round(c.requested * 100) / 100}, {"requestableAtMost", std::round(c.atMost * 100) / 100}});
    j["videosAsked"] = videosAsked;
    j["videosWatched"] = videosWatched;
    j["stagesToCash"] = reachJson(toCash);
    j["stagesToCoins"] = reachJson(toCoins);
    j["cashTarget"] = kCashTarget;
    j["coinTarget"] = kCoinTarget;
    auto& out = j["bands"] = nlohmann::ordered_json::array();
    // The distance of b from the start of `bands` is its index into bandCash. That works because b
    // is a reference to the element; a copy would have another address.
    for (const Band& b : bands)
        out.push_back({{"first", b.first}, {"last", b.last}, {"samples", b.samples}, {"players", b.players},
                       {"cashMedian", b.cashMedian}, {"cashP90", b.cashP90}, {"coinsMedian", b.coinsMedian},
                       {"coinsP90", b.coinsP90}, {"videosAsked", b.videosAsked}, {"videosWatched", b.videosWatched},
                       {"cashPerStageBySource", bySourceJson(bandCash[size_t(&b - bands.data())])}});
    return j;
}

void SimulationSummary::Print(std::ostream& out, double revenuePerVideo) const {
    out << players << " players";
    if (!unfinished.empty()) {
        // Takes one player off for each entry of `unfinished`, so the list must name each stopped
        // player once, and that player must be among those counted.
        out << " (" << players - int(unfinished.size()) << " finished; up to where they stopped:";
        for (size_t i = 0; i < unfinished.size(); ++i) out << (i ? ", " : " ") << unfinished[i];
        out << ")";
    }
    out << ", " << stages << " stages: $" << fixed(cashPaid, 2) << " and " << coinsPaid
        << " coins credited, " << videosWatched << " of " << videosAsked << " videos asked for watched\n\n";
    // A p90 of $100.00 keeps a space before it.
    out << "  stages    | players |" << pad("cash/stage median", 19) << pad("p90", 10) << " |" << pad("coins/stage median", 19)
        << pad("p90", 8) << " |" << pad("videos/stage asked", 19) << pad("watched", 9) << "\n";
    out << "  ----------+---------+" << std::string(30, '-') << "+" << std::string(28, '-') << "+" << std::string(27, '-') << "\n";
    for (const Band& b : bands) {
        std::string range = std::to_string(b.first) + "-" + std::to_string(b.last);
        out << "  " << range << std::string(range.size() < 10 ? 10 - range.size() : 0, ' ') << "|" << pad(std::to_string(b.players), 8)
            << " |" << pad("$" + fixed(b.cashMedian, 2), 19) << pad("$" + fixed(b.cashP90, 2), 10) << " |"
            << pad(fixed(b.coinsMedian, 0), 19) << pad(fixed(b.coinsP90, 0), 8) << " |"
            << pad(fixed(b.videosAsked, 2), 19) << pad(fixed(b.videosWatched, 2), 8) << "\n";
    }
    out << "\n  stages to reach $" << fixed(kCashTarget, 0) << ":      " << reachText(toCash) << "\n";
    out << "  stages to reach " << kCoinTarget << " coins: " << reachText(toCoins) << "\n";

    // The game's rules: the balance alone makes a request; the video bar and the status follow it.
    auto share = [](const Reach& r) { return std::to_string(r.reached) + "/" + std::to_string(r.players); };
    // One group of columns for a moment: the share who got there, then the median and p90 stage
    // and the median day. The widths add up to 24, and the headings below are spaced to match.
    auto when = [&](const Reach& st, const Reach& d) {
        return pad(share(st), 6) + pad(orDash(st.median), 7) + pad(orDash(st.p90), 6) + pad(orDash(d.median), 5);
    };
    out << "\n  cash-out   | can be requested (balance) | requested | video bar full (shared)  | reads Succeed (day 8 on)\n";
    out << "  tier       |  share  stage   p90  day   |     share |  share  stage   p90  day | share  stage   p90  day\n";
    out << "  -----------+----------------------------+-----------+--------------------------+-------------------------\n";
    for (const Tier& t : tiers) {
        out << "  " << t.name << std::string(t.name.size() < 10 ? 10 - t.name.size() : 0, ' ') << " |" << pad(when(t.stage, t.day), 25)
            << "    |";
        if (t.coins) {
            // One text in place of the three remaining groups, because a gift card has none of
            // their figures.
            out << pad(std::to_string(t.coins) + " coins, no bar or status", 37) << "\n";
            continue;
        }
        out << pad(share(t.requestedStage), 10) << " |" << pad(when(t.barStage, t.barDay), 25) << " |"
            << pad(when(t.succeedStage, t.succeedDay), 24) << "\n";
    }
    out << "  (stage, p90 and day over all the players, those who never got there counted last: \"-\" where too few got there)\n";

    // Where the money comes from: a stage's cash by source in each band.
    std::vector<int> sources, coinSources;
    // A source gets a column if it paid cash in at least one band; the break keeps it from being
    // listed once per band. Coins are checked apart, as a source may pay one and not the other.
    for (int k = 0; k < StageRecord::kSources; ++k) {
        for (const BySource& c : bandCash)
            if (c[size_t(k)] != 0) {
                sources.push_back(k);
                break;
            }
        if (coinsBySource[size_t(k)] != 0) coinSources.push_back(k);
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
    out << "\n  coins a player was paid by source (mean)\n  ";
    for (int k : coinSources) out << SourceLabel(k) << " " << fixed(coinsBySource[size_t(k)], 0) << (k == coinSources.back() ? "" : ", ");
    out << "\n";
    // With a single day these tables would only repeat the totals, so they need two or more.
    if (dayCash.size() > 1) {
        out << "\n  cash a player was paid by day and source (mean over the players of the day)\n  day       | players |";
        for (int k : sources) out << pad(SourceLabel(k), 13);
        out << "\n";
        for (auto& [day, cash] : dayCash) {
            std::string d = std::to_string(day);
            // The min keeps the subtraction from going below 0, which in size_t would wrap to a
            // huge count of spaces.
            out << "  " << d << std::string(10 - std::min<size_t>(d.size(), 10), ' ') << "|"
                << pad(std::to_string(dayCost.at(day).players), 8) << " |";
            for (int k : sources) out << pad(std::string("$").append(fixed(cash[size_t(k)], 2)), 13);
            out << "\n";
        }
        out << "\n  what a player was owed by day (mean): credited, requested, and what it could still request at most\n";
        out << "  day       |       cash credited  coins credited   coins as $ |   requested | at most still\n";
        for (auto& [day, c] : dayCost) {
            std::string d = std::to_string(day);
            // The coins as dollars use the same gift card rate as the requests, so the columns can
            // be compared.
            out << "  " << d << std::string(10 - std::min<size_t>(d.size(), 10), ' ') << "|" << pad("$" + fixed(c.cash, 2), 20)
                << pad(fixed(c.coins, 0), 16) << pad("$" + fixed(c.coins * kGiftCardDollars / double(kCoinTarget), 2), 13) << " |"
                << pad("$" + fixed(c.requested, 2), 12) << " |" << pad("$" + fixed(c.atMost, 2), 14)
                << "\n";
        }
    }

    out << "\n  a stage: " << fixed(gameSeconds, 1) << " s of game time; requests: $" << fixed(cashRedeemed, 0) << " cash, "
        << coinsRedeemed << " coins\n";
    // cashPaid and coinsPaid are still totals, so they are divided by the players here, with at
    // least 1 for an empty run.
    out << "  credited: $" << fixed(cashPaid / std::max(players, 1), 2) << " cash and " << fixed(double(coinsPaid) / std::max(players, 1), 0)
        << " coins a player (coins at $" << fixed(kGiftCardDollars, 0) << " a gift card: $" << fixed(CoinDollars() / std::max(players, 1), 2)
        << "); the balance itself is never paid\n";
    out << "  cost: $" << fixed(CostPerPlayer(), 2) << " a player (requested $" << fixed(RequestedPerPlayer(), 2)
        << ", still requestable at most $" << fixed(atMost, 2) << "), $" << fixed(CostPerVideo(), 4) << " a video watched";
    // The margin needs an income per video; at 0 it is left out, as in ToJson.
    if (revenuePerVideo > 0)
        out << "; margin at $" << fixed(revenuePerVideo, 4) << " a video: $" << fixed(MarginPerPlayer(revenuePerVideo), 2) << " a player";
    out << "\n";
}

// Differences read as `other` minus this summary, so a plus means the other side is higher. The
// players and stages in the first line are this side's.
void SimulationSummary::PrintAgainst(const SimulationSummary& other, std::ostream& out) const {
    out << "this document -> the other, same seeds (" << players << " players, " << stages << " stages)\n\n";
    out << "  stages    | cash/stage median            | cash/stage p90               | videos/stage watched\n";
    out << "  ----------+------------------------------+------------------------------+----------------------\n";
    for (const Band& a : bands) {
        // Bands are matched by their first stage and not by index, since a side without rows in a
        // band does not have it. One missing on the other side is skipped, and the range shown
        // ends where this side's does.
        auto it = std::find_if(other.bands.begin(), other.bands.end(), [&](const Band& b) { return b.first == a.first; });
        if (it == other.bands.end()) continue;
        const Band& b = *it;
        std::string range = std::to_string(a.first) + "-" + std::to_string(a.last);
        // Both values and the difference in one column: 1.5 and 2 with two decimals and "$" give
        // "$1.50 -> $2.00 (+0.50)".
        auto cell = [](double x, double y, int decimals, const std::string& unit) {
            return pad(unit + fixed(x, decimals) + " -> " + unit + fixed(y, decimals) + " (" + signedFixed(y - x, decimals) + ")", 29);
        };
        out << "  " << range << std::string(range.size() < 10 ? 10 - range.size() : 0, ' ') << "|"
            << cell(a.cashMedian, b.cashMedian, 2, "$") << " |" << cell(a.cashP90, b.cashP90, 2, "$") << " |"
            << cell(a.videosWatched, b.videosWatched, 2, "") << "\n";
    }
    out << "\n  cash paid:            $" << fixed(cashPaid, 2) << " -> $" << fixed(other.cashPaid, 2) << " ("
        << signedFixed(other.cashPaid - cashPaid, 2) << ")\n";
    // The stream writes a minus by itself, so just the plus is added by hand.
    out << "  coins paid:           " << coinsPaid << " -> " << other.coinsPaid << " (" << (other.coinsPaid >= coinsPaid ? "+" : "")
        << other.coinsPaid - coinsPaid << ")\n";
    // The difference is between the medians and reads "n/a" if either side has none, while the
    // counts of players who got there are shown regardless.
    out << "  stages to reach $" << fixed(kCashTarget, 0) << ": " << reachText(toCash) << " -> " << reachText(other.toCash)
        << " (" << reachDelta(toCash, other.toCash) << ")\n";
    out << "  stages to reach " << kCoinTarget << " coins: " << reachText(toCoins) << " -> " << reachText(other.toCoins)
        << " (" << reachDelta(toCoins, other.toCoins) << ")\n";
}
