#pragma once
#include "app/StageRecord.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// The last is a compare's, in the first document's folder.
inline const char* const kChartFiles[] = {"cash_balance.png", "payouts_by_source.png", "videos_per_stage.png", "differences.png"};

// The charts of a simulation, as PNG files in a folder: the cash balance by stage (the first
// hundred players' lines and the median of all), the payouts per stage by source and the videos
// per stage. Taken one player at a time; what it keeps grows with the stages, not the players.
class SimulationCharts {
public:
    static constexpr int kPlayerLines = 100;
    static constexpr int kBalanceTop = 1000; // dollars: the scale where the cash tiers are read

    void AddPlayer(const std::vector<StageRecord>& rows);
    // False with `error` naming what failed.
    bool Draw(const std::string& folder, std::string& error) const;

private:
    struct Stage {
        std::array<double, StageRecord::kSources> cash{}, coins{};
        double asked = 0, watched = 0;
        int samples = 0;
    };
    std::vector<std::vector<std::pair<double, double>>> lines_; // stages played -> balance
    std::vector<std::vector<int>> balances_; // by stages played: players by whole dollars (the last: above the top)
    std::map<int, Stage> stages_;            // by stage number
    double highest_ = 0;
};

struct SimulationCompare;
// A compare's differences.png: a player's change of cash by source and by day, each with its
// noise band, both on one scale.
bool DrawCompareChart(const SimulationCompare& compare, const std::string& folder, std::string& error);

// All of `records` at once (grouped by player as stages.csv is).
bool DrawSimulationCharts(const std::vector<StageRecord>& records, const std::string& folder, std::string& error);
