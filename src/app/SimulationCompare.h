#pragma once
#include "app/StageRecord.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

// What a second document changed, player by player: both sides play the same seeds, so each
// player's difference is the change plus the noise of play that went another way. A difference
// is told from noise by its band: twice the standard error of the players' differences.
struct SimulationCompare {
    struct Row {
        std::string what;     // a source in the player's words, or "day 3"
        double before = 0, after = 0; // per player, on average
        double band = 0;      // the noise band of after - before
        double Change() const { return after - before; }
        bool AboveNoise() const;
    };
    std::vector<Row> bySource; // cash a player was paid in all, by source
    std::vector<Row> byDay;    // cash a player was paid on each day of play
    int players = 0;

    static SimulationCompare Of(const std::vector<StageRecord>& before, const std::vector<StageRecord>& after);
    nlohmann::ordered_json ToJson() const;
    void Print(std::ostream& out) const;
};
