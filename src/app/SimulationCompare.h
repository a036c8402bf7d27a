#pragma once
#include "app/StageRecord.h"

#include <nlohmann/json.hpp>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// What a second document changed, player by player: both sides play the same seeds, so each
// player's difference is the change plus the noise of play that went another way. A difference
// is told from noise by its band: twice the standard error of the players' differences. Only
// players who finished on both sides are paired: one stopped early would count as a loss.
struct SimulationCompare {
    enum class Unit { Dollars, Coins, Stages, Days };
    struct Row {
        std::string what;     // a source in the player's words, "day 3", "$200 video bar full"
        Unit unit = Unit::Dollars;
        double before = 0, after = 0; // per player, on average
        double band = 0;      // the noise band of after - before
        int players = 0;      // the players it is taken over
        double Change() const { return after - before; }
        bool AboveNoise() const;
    };
    struct Table {
        std::string title;
        std::vector<Row> rows;
    };
    std::vector<Table> tables; // cash and coins by source and by day, the cost, the cash-out timings
    int players = 0;           // paired
    int dropped = 0;           // players left out: they did not finish on one side or both

    // `finished`: by side, the players (numbered as their folders) who played every stage.
    static SimulationCompare Of(const std::vector<StageRecord>& before, const std::vector<StageRecord>& after,
                                const std::set<int>& finishedBefore, const std::set<int>& finishedAfter,
                                double revenuePerVideo = 0);
    // The same, one player at a time: what it keeps grows with the figures, not the players.
    class Builder {
    public:
        explicit Builder(double revenuePerVideo = 0) : revenuePerVideo_(revenuePerVideo) {}
        // A player's rows on both sides; `finishedBoth`: it played every stage on both.
        void AddPlayer(const std::vector<StageRecord>& before, const std::vector<StageRecord>& after, bool finishedBoth);
        SimulationCompare Finish() const;

    private:
        struct Sums {
            std::string what;
            Unit unit = Unit::Dollars;
            double x = 0, y = 0, d = 0, dd = 0; // sums of before, after, the difference and its square
            int n = 0;                          // players it was taken over
        };
        double revenuePerVideo_;
        std::map<std::pair<int, int>, Sums> sums_; // (table, order)
        int players_ = 0, dropped_ = 0;
    };
    const Row* Find(const std::string& table, const std::string& what) const;
    // Whether any row moved at all (identical play moves none).
    bool AnythingMoved() const;
    nlohmann::ordered_json ToJson() const;
    void Print(std::ostream& out) const;
};
