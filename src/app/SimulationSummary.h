#pragma once
#include "app/StageRecord.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <memory>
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
        int players = 0;         // players with a stage in it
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
    // A cash tier or the gift card, by the game's rules: it can be requested once the balance
    // covers it (nothing else is asked); once requested, its video bar fills from the videos the
    // player asks for, shared among the requested tiers in the order they were requested; and it
    // reads Succeed by the days alone, from the eighth day after the request. Each by stage and day.
    struct Tier {
        std::string name;     // "$200", "gift card"
        double dollars = 0;   // a cash tier's price
        int videos = 0;       // a cash tier's videos
        long coins = 0;       // the gift card's price
        Reach stage, day;               // first covered by the balance
        Reach requestedStage;           // requested
        Reach barStage, barDay;         // video bar full
        Reach succeedStage, succeedDay; // reads Succeed
    };
    // What the operator owes a player by the end of a day, on average over the players who played it.
    struct DayCost {
        int players = 0;
        double cash = 0;          // cash credited that day
        double coins = 0;         // coins credited that day
        double requested = 0;     // dollars requested that day (gift cards at their price)
        double atMost = 0;        // what could still be requested at the day's end, at most
    };
    // Dollars paid a player by each source, on average.
    using BySource = std::array<double, StageRecord::kSources>;

    int players = 0;
    std::vector<std::string> unfinished; // "player 6 at stage 34": in the figures up to where they stopped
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
    std::map<int, std::array<double, StageRecord::kSources>> dayCoins; // coins, likewise
    std::map<int, DayCost> dayCost;
    BySource coinsBySource{}; // coins a player was paid by each source, on average
    Reach toCash, toCoins;
    std::vector<Tier> tiers;
    double atMost = 0; // dollars a player could still request at the end, at most, on average

    // What a player costs the operator: what was requested (the game pays nothing itself; a gift
    // card at its $100) and what could still be requested at most; what was credited is the
    // balance, most of which no request can ever reach.
    static constexpr double kGiftCardDollars = 100;
    double CoinDollars() const { return double(coinsPaid) * kGiftCardDollars / double(kCoinTarget); }
    double Requested() const { return cashRedeemed + double(coinsRedeemed) * kGiftCardDollars / double(kCoinTarget); }
    double CreditedPerPlayer() const { return players ? (cashPaid + CoinDollars()) / players : 0; }
    double RequestedPerPlayer() const { return players ? Requested() / players : 0; }
    double CostPerPlayer() const { return RequestedPerPlayer() + atMost; }
    double CostPerVideo() const { return videosWatched ? CostPerPlayer() * players / videosWatched : 0; }
    double MarginPerPlayer(double revenuePerVideo) const {
        return players ? revenuePerVideo * videosWatched / players - CostPerPlayer() : 0;
    }
    // The most a player with these balances could still request: the unrequested cash tiers
    // that fit the balance together (each request debits it), and whole gift cards.
    static double RequestableAtMost(const StageRecord& r);

    static SimulationSummary Of(const std::vector<StageRecord>& records, std::vector<std::string> unfinished = {});

    // The same figures, taken one player at a time: what it keeps grows with the players (a few
    // numbers each) and with the distinct values of a stage, never with the stages played.
    class Builder {
    public:
        explicit Builder(std::vector<std::string> unfinished = {});
        ~Builder();
        Builder(Builder&&) noexcept;
        Builder& operator=(Builder&&) noexcept;
        void AddPlayer(const std::vector<StageRecord>& rows); // one player's, in the order played
        SimulationSummary Finish();

    private:
        struct State;
        std::unique_ptr<State> state_;
    };
    nlohmann::ordered_json ToJson(double revenuePerVideo = 0) const;
    void Print(std::ostream& out, double revenuePerVideo = 0) const;
    // Both side by side, with what changed from this one to `other`.
    void PrintAgainst(const SimulationSummary& other, std::ostream& out) const;
};

// A reward source in the player's words ("Calendar", "Chest").
std::string SourceLabel(int source);

// Linear interpolation between the closest ranks; 0 for no values.
double Percentile(std::vector<double> values, double p);
