// The game as a player starts it: from the command to its first frame (a fresh data folder, one
// already used, one after 25,000 stages), and 6,000 headless frames (100 s of game time, logic
// only) beyond the start, set against the clock. Each run is a whole process.
#include "Ppc/PpcManager.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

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

// The game's cold start (one frame, on a fresh data folder and on a used one) and, in turn with
// them, a program that does nothing but load SDL2 and SQLite: the floor under both. 30 rounds;
// medians, ranges and the ratios of the medians.
void ColdStartBesideEmptyProgram(benchmark::State& state) {
    const std::string fresh = folder("beside-fresh"), used = folder("beside-used");
    const std::string anchor = std::string(ANCHOR_BINARY) + " > /dev/null 2>&1";
    auto timed = [](const auto& run) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = run();
        return ok ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() : -1.0;
    };
    if (!play(used, 60)) state.SkipWithError("hexmerge failed");
    std::vector<double> first, again, empty;
    for (auto _ : state)
        for (int r = 0; r < 30; ++r) {
            std::filesystem::remove_all(fresh);
            first.push_back(timed([&] { return play(fresh, 1); }));
            again.push_back(timed([&] { return play(used, 1); }));
            empty.push_back(timed([&] { return std::system(anchor.c_str()) == 0; }));
        }
    std::filesystem::remove_all(fresh);
    std::filesystem::remove_all(used);
    for (auto* v : {&first, &again, &empty}) {
        if (std::count(v->begin(), v->end(), -1.0)) state.SkipWithError("a program failed");
        std::sort(v->begin(), v->end());
    }
    auto report = [&](const std::string& name, const std::vector<double>& v) {
        state.counters[name + "_ms"] = v[v.size() / 2];
        state.counters[name + "_min_ms"] = v.front();
        state.counters[name + "_max_ms"] = v.back();
    };
    report("fresh", first);
    report("used", again);
    report("empty", empty);
    state.counters["fresh_ratio"] = first[first.size() / 2] / empty[empty.size() / 2];
    state.counters["used_ratio"] = again[again.size() / 2] / empty[empty.size() / 2];
}

// Headless frames step the game's logic and draw nothing. 6,001 frames and one, in turn, on the
// same used folder, 10 rounds: the difference of the medians is 6,000 frames of play without the
// start and the exit around them.
void HeadlessFramesBeyondStart(benchmark::State& state) {
    const std::string dir = folder("frames");
    if (!play(dir, 60)) state.SkipWithError("hexmerge failed");
    auto timed = [&](int frames) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = play(dir, frames);
        return ok ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() : -1.0;
    };
    std::vector<double> many, one;
    for (auto _ : state)
        for (int r = 0; r < 10; ++r) {
            many.push_back(timed(6001));
            one.push_back(timed(1));
        }
    std::filesystem::remove_all(dir);
    for (auto* v : {&many, &one}) {
        if (std::count(v->begin(), v->end(), -1.0)) state.SkipWithError("hexmerge failed");
        std::sort(v->begin(), v->end());
    }
    const double frames_ms = many[many.size() / 2] - one[one.size() / 2];
    state.counters["run_6001_ms"] = many[many.size() / 2];
    state.counters["run_1_ms"] = one[one.size() / 2];
    state.counters["frame_us"] = frames_ms * 1000 / 6000;
    // 6,000 frames of 1/60 s are 100 s of play.
    state.counters["times_real_time"] = frames_ms > 0 ? 100000 / frames_ms : 0;
}

// A used data folder's store aged by 25,000 stages won the way the game wins them (its treasure
// box offered and collected at each), once as the game keeps it and once keeping every grade's
// keys, as it did before it let go of those left behind. The same data folder otherwise.
void ageStore(const std::string& dir, bool asTheGameDoes) {
    engine::Log::SetStderr(false);
    engine::Random::Seed(5);
    engine::PlayerPrefs::Open(dir + "/prefs.sqlite");
    {
        engine::PlayerPrefs::SaveBatch one;
        PpcManager& ppc = PpcManager::Instance();
        for (int i = 0; i < 25000; ++i) {
            if (asTheGameDoes) ppc.saveTotelLevel();
            else ppc.testTotelLevel(ppc.nextTotelLevel());
            const TreasureBox box = ppc.GetTreasureBox(ppc.getTotelLevel());
            if (!ppc.checkUsedTreasureBoxLevel(box.num)) ppc.saveLevelTreasureBox(box.num);
        }
    }
    engine::PlayerPrefs::Close();
}

// Starts with a store after 25,000 stages in turn with a used one (30 rounds); medians, ranges,
// the ratios of the medians and each store's key count.
void ColdStartAfterManyStages(benchmark::State& state) {
    const std::string used = folder("stages-used"), aged = folder("stages-aged"), kept = folder("stages-kept");
    for (const std::string& dir : {used, aged, kept})
        if (!play(dir, 60)) state.SkipWithError("hexmerge failed");
    ageStore(aged, true);
    ageStore(kept, false);
    for (const auto& [name, dir] : {std::pair{"used", used}, std::pair{"aged", aged}, std::pair{"kept", kept}}) {
        engine::PlayerPrefs::Open(dir + "/prefs.sqlite");
        state.counters[std::string(name) + "_keys"] = double(engine::PlayerPrefs::Entries().size());
        engine::PlayerPrefs::Close();
    }
    auto timed = [](const std::string& dir) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = play(dir, 1);
        return ok ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() : -1.0;
    };
    std::vector<double> u, a, k;
    for (auto _ : state)
        for (int r = 0; r < 30; ++r) {
            u.push_back(timed(used));
            a.push_back(timed(aged));
            k.push_back(timed(kept));
        }
    for (const std::string& dir : {used, aged, kept}) std::filesystem::remove_all(dir);
    for (auto* v : {&u, &a, &k}) {
        if (std::count(v->begin(), v->end(), -1.0)) state.SkipWithError("a start failed");
        std::sort(v->begin(), v->end());
    }
    auto mid = [](const std::vector<double>& v) { return v[v.size() / 2]; };
    state.counters["used_ms"] = mid(u);
    state.counters["aged_ms"] = mid(a);
    state.counters["aged_min_ms"] = a.front();
    state.counters["aged_max_ms"] = a.back();
    state.counters["kept_ms"] = mid(k);
    state.counters["aged_ratio"] = mid(a) / mid(u);
    state.counters["kept_ratio"] = mid(k) / mid(u);
}

BENCHMARK(ColdStartFreshFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ColdStartExistingFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ColdStartBesideEmptyProgram)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ColdStartAfterManyStages)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HeadlessFramesBeyondStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
