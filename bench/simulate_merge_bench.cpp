// `hexmerge simulate merge`: the peak memory of merging 100, 1,000 and 10,000 small players
// (made-up rows of 20 stages each), which should stay about flat: the merge reads one player at
// a time. The counter peak_rss_mb is the merge process's own high-water mark.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kStages = 20;
constexpr int kSources = 13, kTiers = 5; // the columns of stages.csv

std::string playerName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "p%03d", index + 1);
    return name;
}

// A planned study whose players have all finished, with rows that vary as play would.
bool makeStudy(const std::string& folder, int players) {
    const std::string plan = std::string(HEXMERGE_BINARY) + " simulate plan --study " + folder + " --no-charts --players " +
                             std::to_string(players) + " --stages " + std::to_string(kStages) + " > /dev/null 2>&1";
    if (std::system(plan.c_str()) != 0) return false;
    for (int p = 0; p < players; ++p) {
        const std::string base = folder + "/players/run/" + playerName(p);
        std::ofstream csv(base + ".csv");
        csv << "player,stage,...\n"; // a header; the merge reads the rows
        double balance = 0;
        long coins = 0;
        for (int s = 1; s <= kStages; ++s) {
            const double cash = double((p * 37 + s * 11) % 4000) / 100;
            const long coin = (p * 13 + s * 7) % 3000;
            balance += cash;
            coins += coin;
            csv << p + 1 << ',' << s << ",1," << coin << ',' << cash;
            for (int k = 0; k < kSources; ++k) csv << ',' << (k == 2 ? coin : 0);
            for (int k = 0; k < kSources; ++k) csv << ',' << (k == 3 ? cash : 0);
            csv << ',' << s % 3 << ',' << s % 3 << ',' << balance << ',' << coins << ",60,0,0";
            for (int t = 0; t < kTiers; ++t) csv << ",0";
            for (int t = 0; t < kTiers; ++t) csv << ",-1";
            csv << "\n";
        }
        std::ofstream(base + ".json") << "{\"trouble\":\"\"}\n";
    }
    return true;
}

void BM_MergePeakMemory(benchmark::State& state) {
    const int players = int(state.range(0));
    const std::string root =
        (std::filesystem::temp_directory_path() / ("hexmerge-merge-bench-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(root);
    if (!makeStudy(root + "/study", players)) {
        state.SkipWithError("simulate plan failed");
        return;
    }
    long peakKb = 0;
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execl(HEXMERGE_BINARY, "hexmerge", "simulate", "merge", "--study", (root + "/study").c_str(), "--out",
                  (root + "/out").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("simulate merge failed");
            break;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    std::filesystem::remove_all(root);
    state.counters["peak_rss_mb"] = double(peakKb) / 1024;
    state.counters["players"] = players;
}

} // namespace

BENCHMARK(BM_MergePeakMemory)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
