#pragma once
#include "Ppc/PPCCoinFrom.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// What one player's stage paid, as a line of stages.csv.
struct StageRecord {
    static constexpr int kSources = int(PPCCoinFrom::ProgressBar) + 1;
    static constexpr int kTiers = 5; // the cash tiers the game builds, $200 to $600

    int player = 0;
    int stage = 0;           // the stage counter while it was played
    int day = 1;             // the day of play it fell on
    std::array<long, kSources> coins{};   // coins paid, by source (debits are not payouts)
    std::array<double, kSources> cash{};  // dollars paid, by source
    int videosAsked = 0;     // rewarded videos the game asked the plugin for
    int videosWatched = 0;   // of those, watched to the reward
    double cashBalance = 0;  // after the stage
    long coinBalance = 0;
    double gameSeconds = 0;  // game time the stage took, from one screen to the next
    double cashRedeemed = 0; // dollars debited by cash-out requests in it
    long coinsRedeemed = 0;  // coins debited by gift-card requests in it
    // Each cash tier after the stage, as the catalogue shows it: its status (0 not requested,
    // 1 Processing, 2 Pending, 3 Succeed) and its video bar (the game's shared count), -1 unrequested.
    std::array<int, kTiers> tierStatus{};
    std::array<int, kTiers> tierBar{-1, -1, -1, -1, -1};

    long Coins() const;
    double Cash() const;

    static std::string CsvHeader();
    std::string CsvLine() const;
    // Nullopt for a line that is not one of ours (a header, a cut-off line).
    static std::optional<StageRecord> FromCsv(const std::string& line);
};

// The records of a stages.csv file, in file order; empty when it cannot be read.
std::vector<StageRecord> ReadStageRecords(const std::string& path);
