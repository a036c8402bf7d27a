// `hexmerge simulate` end to end: stages played per second of wall time on all cores, and per
// second of one core's time (the figure that adds up over cores).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Runs the binary through the shell once per iteration, so process start and the writing of its
// output are part of the measured time. A nonzero exit marks the benchmark as failed and ends the
// loop.
void simulate(benchmark::State& state, int players, int jobs) {
    const int stages = int(state.range(0));
    std::string out = (std::filesystem::temp_directory_path() / ("hexmerge-bench-" + std::to_string(getpid()))).string();
    double perCore = 0;
    for (auto _ : state) {
        std::string command = std::string(HEXMERGE_BINARY) + " simulate --no-charts --seed 1 --stages " +
                              std::to_string(stages) + " --players " + std::to_string(players) + " --jobs " +
                              std::to_string(jobs) + " --out " + out + " > /dev/null";
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("hexmerge simulate failed");
            break;
        }
        std::ifstream in(out + "/summary.json");
        perCore = nlohmann::json::parse(in, nullptr, false)["run"].value("stagesPerCoreSecond", 0.0);
    }
    std::filesystem::remove_all(out);
    // Stages count per player: 400 stages with 8 players make 3200 items an iteration.
    state.SetItemsProcessed(state.iterations() * int64_t(stages) * players);
    // This is the figure of the last iteration, not a mean, because each pass overwrites perCore.
    state.counters["stages_per_core_second"] = perCore;
    state.counters["cores"] = jobs;
}

void BM_SimulateOneCore(benchmark::State& state) { simulate(state, 1, 1); }
void BM_SimulateAllCores(benchmark::State& state) {
    // hardware_concurrency() may return 0 when the count is unknown; the floor of 1 still gives
    // one player and one job.
    int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    simulate(state, cores, cores);
}

} // namespace

// The work runs in a child process, so the rate needs wall time: this process's own CPU time would
// leave it out.
BENCHMARK(BM_SimulateOneCore)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SimulateAllCores)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
