#pragma once
#include "app/StageRecord.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The figures of a simulation: what a stage pays in each band of stages, and how many
// stages it takes to afford the first cash tier and a gift card.
struct SimulationSummary {
    static constexpr double kCashTarget = 200;      // the smallest cash redemption tier
    static constexpr long kCoinTarget = 295500;     // a gift card

    struct Band {
        int first = 0, last = 0; // stage numbers, both included
        int samples = 0;         // player-stages in it
        double cashMedian = 0, cashP90 = 0;
        double coinsMedian = 0, coinsP90 = 0;
        double videosAsked = 0, videosWatched = 0; // per stage, on average
    };
    // Over the players: the median and 90th percentile of the stages played before a
    // balance reached its target; unset when fewer than that share of players got there.
    struct Reach {
        int reached = 0, players = 0;
        std::optional<double> p10, median, p90;
    };
    // A cash tier or the gift card: when a player first could request it (the balance covering
    // its price and, for a cash tier, its videos watched), by stage and by day of play.
    struct Tier {
        std::string name;     // "$200", "gift card"
        double dollars = 0;   // a cash tier's price
        int videos = 0;       // a cash tier's videos
        long coins = 0;       // the gift card's price
        Reach stage, day;
    };
    // Dollars paid a player by each source, on average.
    using BySource = std::array<double, StageRecord::kSources>;

    int players = 0;
    int stages = 0; // player-stages in all
    long coinsPaid = 0;
    double cashPaid = 0;
    double cashRedeemed = 0; // debited by the requests made
    long coinsRedeemed = 0;
    int videosAsked = 0, videosWatched = 0;
    double gameSeconds = 0;  // a stage's, on average
    std::vector<Band> bands;
    std::vector<BySource> bandCash; // by band: dollars a stage paid by each source
    std::map<int, BySource> dayCash; // by day of play: dollars a player was paid that day
    Reach toCash, toCoins;
    std::vector<Tier> tiers;

    // What a player costs: the cash paid, and the coins at the gift card's rate ($100 a card).
    double CoinDollars() const { return double(coinsPaid) * kGiftCardDollars / double(kCoinTarget); }
    double CostPerPlayer() const { return players ? (cashPaid + CoinDollars()) / players : 0; }
    double CostPerVideo() const { return videosWatched ? (cashPaid + CoinDollars()) / videosWatched : 0; }
    static constexpr double kGiftCardDollars = 100;

    static SimulationSummary Of(const std::vector<StageRecord>& records);
    nlohmann::ordered_json ToJson(double revenuePerVideo = 0) const;
    void Print(std::ostream& out, double revenuePerVideo = 0) const;
    // Both side by side, with what changed from this one to `other`.
    void PrintAgainst(const SimulationSummary& other, std::ostream& out) const;
};

// A reward source in the player's words ("Calendar", "Chest").
std::string SourceLabel(int source);

// Linear interpolation between the closest ranks; 0 for no values.
double Percentile(std::vector<double> values, double p);
