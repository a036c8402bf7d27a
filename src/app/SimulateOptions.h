#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of `hexmerge simulate`.
struct SimulateOptions {
    int stages = 200;       // stages per player (unless days are given)
    int days = 0;           // days of play at `pace` stages a day; 0: play `stages`
    int pace = 20;          // stages a day when days are given
    int players = 8;
    int jobs = 0;           // players played at once; 0: one per core
    uint64_t seed = 1;
    std::string config;     // reward document; empty: the cached one of the data folder, or the built-in one
    std::string compare;    // a second document played with the same seeds
    std::string out = "simulation";
    bool noCharts = false;
    bool keep = false;      // keep the players' data folders in OUT/players
    bool strict = false;    // the document check's warnings stop the run
    double stageSeconds = 60; // game time a stage takes, as a person plays it
    double revenuePerVideo = 0; // what a watched video earns, for the margin; 0: not given
    double redeemShare = 0.5; // the chance that a player requests a cash tier once it opens

    // simulate plan / worker / merge: a study played in shards, on one machine or many.
    std::string mode;       // "plan", "worker", "merge"; empty: a whole run here
    std::string study;      // the study's folder
    int shards = 1;         // plan: how many shards the players are dealt into (player i to shard i % shards)
    int shard = -1;         // worker: which one to play

    // The worker a simulation starts for one player (not for people).
    int worker = -1;        // the player's index
    std::string folder;     // its throwaway data folder

    static constexpr double kPlaySecondsADay = 15 * 3600; // a day's play: from 09:00 to midnight

    int StagesPerPlayer() const { return days > 0 ? days * pace : stages; }

    // Reads the arguments after "simulate"; an error text names what is wrong.
    static std::optional<SimulateOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // The arguments that start the worker of player `index` on `config` in `folder`.
    std::vector<std::string> WorkerArguments(int index, const std::string& config, const std::string& folder) const;
    // Each player's own seed, drawn from the run's seed.
    uint64_t PlayerSeed(int index) const;
};
