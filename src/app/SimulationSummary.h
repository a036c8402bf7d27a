#pragma once
#include "app/StageRecord.h"

#include <nlohmann/json.hpp>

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
        std::optional<double> median, p90;
    };

    int players = 0;
    int stages = 0; // player-stages in all
    long coinsPaid = 0;
    double cashPaid = 0;
    int videosAsked = 0, videosWatched = 0;
    std::vector<Band> bands;
    Reach toCash, toCoins;

    static SimulationSummary Of(const std::vector<StageRecord>& records);
    nlohmann::ordered_json ToJson() const;
    void Print(std::ostream& out) const;
    // Both side by side, with what changed from this one to `other`.
    void PrintAgainst(const SimulationSummary& other, std::ostream& out) const;
};

// Linear interpolation between the closest ranks; 0 for no values.
double Percentile(std::vector<double> values, double p);
