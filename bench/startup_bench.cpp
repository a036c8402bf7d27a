// The game as a player starts it: from the command to its first frame (a fresh data folder and
// one already used), and a headless run of 6,000 frames (100 s of game time) set against the
// clock. Each iteration is a whole process, start-up and shutdown included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string folder(const char* what) {
    return (std::filesystem::temp_directory_path() /
            ("hexmerge-bench-" + std::string(what) + "-" + std::to_string(getpid())))
        .string();
}

bool play(const std::string& dataDir, int frames) {
    const std::string command = std::string(HEXMERGE_BINARY) + " --headless --set network=off --data-dir " + dataDir +
                                " --frames " + std::to_string(frames) + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void ColdStartFreshFolder(benchmark::State& state) {
    const std::string dir = folder("fresh");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        if (!play(dir, 1)) state.SkipWithError("hexmerge failed");
    }
    std::filesystem::remove_all(dir);
}

void ColdStartExistingFolder(benchmark::State& state) {
    const std::string dir = folder("used");
    if (!play(dir, 60)) state.SkipWithError("hexmerge failed");
    for (auto _ : state)
        if (!play(dir, 1)) state.SkipWithError("hexmerge failed");
    std::filesystem::remove_all(dir);
}

void HeadlessSixThousandFrames(benchmark::State& state) {
    const std::string dir = folder("frames");
    for (auto _ : state)
        if (!play(dir, 6000)) state.SkipWithError("hexmerge failed");
    std::filesystem::remove_all(dir);
    // 6,000 frames of 1/60 s are 100 s of play.
    state.counters["times_real_time"] =
        benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(ColdStartFreshFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ColdStartExistingFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(HeadlessSixThousandFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

} // namespace
