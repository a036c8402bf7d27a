// Requests waiting for a feedback service that does not answer: a start of the game with none
// and with 1,000 waiting (whole processes, in turn), and a frame of the Game screen with none
// and with 3,000 waiting. Neither should grow with the count.
#include "QuietWorld.h"

#include "Ppc/RequestOutbox.h"
#include "content/Scenes.h"
#include "engine/Http.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kDeadService = "http://127.0.0.1:9"; // the discard port: nothing answers

// `count` requests of a realistic size, committed in the store at `dir`.
void storeRequests(const std::string& dir, int count) {
    engine::PlayerPrefs::Open(dir + "/prefs.sqlite");
    const std::string body = R"({"userId":"","email":"player@example.com","evidence":")" + std::string(900, 'x') + "\"}";
    for (int i = 0; i < count; ++i)
        RequestOutbox::Add({RequestOutbox::NewId(), i, -1, body, false});
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
}

std::string folder(const std::string& what) {
    return (std::filesystem::temp_directory_path() / ("hexmerge-outbox-" + what + "-" + std::to_string(getpid()))).string();
}

// Prepares a data folder: one run to make it, then the requests.
bool prepare(const std::string& dir, int count) {
    std::filesystem::remove_all(dir);
    std::string make = std::string(HEXMERGE_BINARY) + " --headless --set network=off --data-dir " + dir +
                       " --frames 30 > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return false;
    storeRequests(dir, count);
    return true;
}

double startOnce(const std::string& dir) {
    std::string command = std::string(HEXMERGE_BINARY) + " --headless --network on --set endpoint.feedback=" +
                          kDeadService + " --data-dir " + dir + " --frames 1 > /dev/null 2>&1";
    auto start = std::chrono::steady_clock::now();
    bool ok = std::system(command.c_str()) == 0;
    return ok ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 20 rounds, each a start with none waiting and one with 1,000; medians, ranges, their ratio.
void StartWithRequestsWaiting(benchmark::State& state) {
    const std::string none = folder("none"), many = folder("many");
    if (!prepare(none, 0) || !prepare(many, 1000)) {
        state.SkipWithError("hexmerge failed");
        return;
    }
    std::vector<double> a, b;
    for (auto _ : state)
        for (int r = 0; r < 20; ++r) {
            a.push_back(startOnce(none));
            b.push_back(startOnce(many));
        }
    if (std::count(a.begin(), a.end(), -1.0) || std::count(b.begin(), b.end(), -1.0)) state.SkipWithError("a start failed");
    state.counters["none_ms"] = median(a);
    state.counters["waiting1000_ms"] = median(b);
    state.counters["none_max_ms"] = *std::max_element(a.begin(), a.end());
    state.counters["waiting1000_max_ms"] = *std::max_element(b.begin(), b.end());
    state.counters["ratio"] = median(b) / median(a);
    std::filesystem::remove_all(none);
    std::filesystem::remove_all(many);
}

// A frame of the Game screen (logic, no drawing) while `range(0)` requests wait on a dead service.
void GameFrameWithRequestsWaiting(benchmark::State& state) {
    char pattern[] = "/tmp/hexmerge-outbox-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    storeRequests(dir, int(state.range(0)));
    bench::QuietWorld(dir);
    engine::Settings::Set("network", "on");
    engine::Settings::Set("endpoint.feedback", kDeadService);
    engine::Settings::Set(RequestOutbox::kRetrySetting, "0.05");
    engine::World::AddService(engine::Http::Poll);
    content::RegisterScenes();
    engine::World::LoadScene("Game");
    for (int i = 0; i < 120; ++i) engine::World::Frame(1.0 / 60, 1.0 / 60);
    for (auto _ : state) engine::World::Frame(1.0 / 60, 1.0 / 60);
    state.counters["waiting"] = double(RequestOutbox::Stored().size());
    engine::Http::CancelAll();
    engine::World::Reset();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(StartWithRequestsWaiting)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GameFrameWithRequestsWaiting)->Arg(0)->Arg(2)->Arg(3000)->Unit(benchmark::kMicrosecond);
