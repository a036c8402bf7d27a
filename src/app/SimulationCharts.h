#pragma once
#include "app/StageRecord.h"

#include <string>
#include <vector>

// The charts of a simulation, as PNG files in `folder`: each player's cash balance by stage
// with the median (cash_balance.png), the payouts per stage by source (payouts_by_source.png)
// and the videos per stage (videos_per_stage.png). False with `error` naming what failed.
bool DrawSimulationCharts(const std::vector<StageRecord>& records, const std::string& folder, std::string& error);

inline const char* const kChartFiles[] = {"cash_balance.png", "payouts_by_source.png", "videos_per_stage.png"};
