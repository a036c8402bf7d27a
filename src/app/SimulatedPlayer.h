#pragma once
#include "app/StageRecord.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One player of a simulation: the real "Game" scene in this process, on its own throwaway
// data folder, played by the player bot with the desktop plugin's ads lasting no time.
// Every payout goes through the real popups and the store; a stage's record is read back
// from what the game itself wrote (the ledger and the plugin's journal).
class SimulatedPlayer {
public:
    struct Setup {
        int index = 0;
        uint64_t seed = 1;
        int stages = 200;
        int pace = 0;          // stages a day, the clock moving to the next morning after them; 0: it just runs on
        std::string folder;    // the data folder; emptied first
        std::string document;  // the reward document to play; empty: the built-in one
        double stageSeconds = 60; // game time a stage takes on average: the bot's pauses follow it
        double redeemShare = 0;   // the chance of requesting a cash tier when it opens
        int holdAt = 0;        // a test's stalled player: the bot holds still from this stage on; 0: never
    };
    // Where play got stuck: the moment's figures, what stood on top, a picture of the screen.
    struct Stall {
        int stage = 0;
        std::string where;      // "stage 5, cash $1.25, coins 310, popups 0"
        std::string onTop;
        std::string screenshot; // a PNG in the data folder; empty when none could be drawn
    };

    explicit SimulatedPlayer(Setup setup) : setup_(std::move(setup)) {}

    // Plays every stage, calling `onStage` after each. False with `error` set when the folder
    // cannot be made or play gets stuck.
    bool Run(const std::function<void(const StageRecord&)>& onStage, std::string& error);
    const std::vector<StageRecord>& Records() const { return records_; }
    const std::optional<Stall>& Stalled() const { return stall_; }

    static constexpr double kStallSeconds = 120; // game time with nothing moving: stuck
    // A slow player's pause before a move may be most of a stage: that is not being stuck.
    static double StallSeconds(double stageSeconds) { return std::max(kStallSeconds, 2 * stageSeconds); }
    static constexpr const char* kDayStart = "2026/03/02 09:00:00";

private:
    bool prepareFolder(std::string& error);
    void recordStall(const std::string& where, const std::string& onTop);
    Setup setup_;
    std::vector<StageRecord> records_;
    std::optional<Stall> stall_;
};
