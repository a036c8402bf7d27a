#pragma once
#include "app/SimulateOptions.h"

#include <ostream>
#include <string>

// `hexmerge simulate`: starts one worker process per player (this binary again, since the
// engine's state is the process's), a core each, collects their stages, and writes
// stages.csv, summary.json and the charts; prints the summary table.
class Simulation {
public:
    // `cachedDocument` is the downloaded reward document a run without --config plays, when
    // there is one.
    Simulation(SimulateOptions options, std::string cachedDocument)
        : options_(std::move(options)), cachedDocument_(std::move(cachedDocument)) {}

    // The process's exit code: 0 when every player played every stage. On one machine: a plan
    // in a scratch folder, its one shard played here, merged into --out.
    int Run(std::ostream& out, std::ostream& err);
    // simulate plan: the study in --study (the documents, their hashes, seeds, players, shards).
    int Plan(std::ostream& out, std::ostream& err);
    // simulate worker: plays the players of --shard that have not finished, writing each as it does.
    int RunShard(std::ostream& err);
    // simulate merge: what a whole run writes, from the study's finished players, into --out.
    int Merge(std::ostream& out, std::ostream& err);

    // In the worker: plays player `options.worker` and prints its stages as CSV lines.
    static int RunWorker(const SimulateOptions& options, std::ostream& out, std::ostream& err);

private:
    SimulateOptions options_;
    std::string cachedDocument_;
};
