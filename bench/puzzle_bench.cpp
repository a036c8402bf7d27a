// The CPU cost of one puzzle turn's logic (waits skipped) and of one headless frame
// of the "Game" scene (update and render into the software surface).
#include "QuietWorld.h"

#include "Ppc/PpcManager.h"
#include "content/Scenes.h"
#include "content/TilePrefab.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTileManager.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/HexGameOverCheck.h"
#include "Tessaro/Hex/Score.h"
#include "Tessaro/Hex/Operations/FillEmptyCells.h"
#include "Tessaro/Hex/Operations/MergeSelection.h"
#include "Tessaro/Hex/Operations/ProcessVerticalMovement.h"
#include "Tessaro/Hex/TileInterfaces.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>
#include <stdlib.h>

using namespace Tessaro::Hex;

namespace {

struct Host : engine::Component {};

using bench::QuietWorld;

// One turn after another. `writeApart`: the turn's one commit (its coins and their ledger line)
// is made after the clock stops, as the turn holds its saves in a batch; otherwise it is counted.
void oneTurn(benchmark::State& state, bool writeApart) {
    // In memory, where a durable write costs next to nothing: this measures the turn's logic.
    char pattern[] = "/dev/shm/hexmerge-bench-XXXXXX";
    char fallback[] = "/tmp/hexmerge-bench-XXXXXX";
    char* made = mkdtemp(pattern);
    std::string dir = made ? made : mkdtemp(fallback);
    QuietWorld(dir);
    // Each frame below stands for one real frame whose waits are all over: one fixed step, as
    // a real frame runs about one, not the eight a long frame would catch up on.
    engine::Time::fixedDeltaTime = 1.0f;
    engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
    engine::GameObject::Create("tiles")->AddComponent<GameTileManager>();
    engine::GameObject* o = engine::GameObject::Create("board");
    o->SetActive(false);
    auto* factory = o->AddComponent<GameTileFactory>();
    factory->templates = {content::HexTilePrefab()};
    auto* board = o->AddComponent<GameBoard>();
    board->gameTileFactory = factory;
    o->SetActive(true);
    auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
    GameBoard::MinReachedLevel = 0;
    GameBoard::MaxReachedLevel = 6;
    board->Spawn();
    LineSelection chain(nullptr);
    Operations::MergeSelection merge(*board, chain);
    Operations::ProcessVerticalMovement gravity(*board);
    Operations::FillEmptyCells fill(*board);
    HexGameOverCheck check(*board);
    struct Turn {
        static engine::Sequence run(Operations::MergeSelection& m, Operations::ProcessVerticalMovement& g,
                                    Operations::FillEmptyCells& f, bool* done) {
            co_await m.Execute();
            co_await g.Execute();
            co_await f.Execute();
            *done = true;
        }
    };
    int column = 0;
    for (auto _ : state) {
        // A fresh pair of equal tiles, one above the other, merged as a chain.
        GameTile* a = GameTileRaycast::AtCell(*board, column, 1);
        GameTile* b = GameTileRaycast::AtCell(*board, column, 2);
        column = (column + 1) % board->Width();
        dynamic_cast<ICanLevelUp*>(a)->SetCurrentLevel(2);
        dynamic_cast<ICanLevelUp*>(b)->SetCurrentLevel(2);
        GameBoard::MaxReachedLevel = 6; // no stage end
        chain.Add(a);
        chain.Add(b);
        bool done = false;
        const auto start = std::chrono::steady_clock::now();
        std::optional<engine::PlayerPrefs::SaveBatch> batch;
        if (writeApart) batch.emplace();
        host->StartSequence(Turn::run(merge, gravity, fill, &done));
        while (!done) engine::World::Frame(1.0, 1.0); // every wait is over at once
        benchmark::DoNotOptimize(check.IsGameOver());
        const auto end = std::chrono::steady_clock::now();
        batch.reset();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    engine::World::Reset();
    engine::PlayerPrefs::Close();
    engine::Time::fixedDeltaTime = 0.02f;
    std::system(("rm -rf " + dir).c_str());
}

// The part of a turn that is the store's: the merge's coins written through, with their ledger
// line, as the turn above does once. The rest of the turn is the puzzle's and the frames'.
void MergeCoinsStored(benchmark::State& state) {
    char pattern[] = "/dev/shm/hexmerge-bench-XXXXXX";
    char fallback[] = "/tmp/hexmerge-bench-XXXXXX";
    char* made = mkdtemp(pattern);
    std::string dir = made ? made : mkdtemp(fallback);
    QuietWorld(dir);
    for (auto _ : state) Score::Add(8);
    engine::World::Reset();
    engine::PlayerPrefs::Close();
    std::system(("rm -rf " + dir).c_str());
}

// The Game screen drawn on a headless canvas from a fresh data folder, past its opening fade;
// false: no renderer (the benchmark is skipped).
bool openGameScene(benchmark::State& state, const std::string& dir) {
    QuietWorld(dir);
    const engine::Renderer::Options options = bench::HeadlessOutput();
    if (!engine::Renderer::Open(options)) {
        state.SkipWithError("no headless renderer");
        return false;
    }
    content::RegisterScenes();
    engine::World::LoadScene("Game");
    engine::World::SetRenderer(engine::Renderer::Render);
    for (int i = 0; i < 120; ++i) engine::World::Frame(1.0 / 60, 1.0 / 60);
    return true;
}

void closeGameScene(const std::string& dir) {
    engine::World::Reset();
    engine::Renderer::Close();
    engine::PlayerPrefs::Close();
    std::system(("rm -rf " + dir).c_str());
}

// A full frame (drawn whole every time), or one that changes nothing: game and real time stand
// still, so nothing moves and the renderer finds the picture on screen already (its counter
// `drawn` says how many of those frames were drawn after all: 0 when it measures what it says).
void gameSceneFrame(benchmark::State& state, bool full) {
    char pattern[] = "/tmp/hexmerge-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    if (!openGameScene(state, dir)) return;
    const double dt = full ? 1.0 / 60 : 0;
    engine::World::Frame(dt, dt);
    const uint64_t drawnBefore = engine::Renderer::DrawnFrames();
    for (auto _ : state) {
        if (full) engine::Renderer::Invalidate();
        engine::World::Frame(dt, dt);
    }
    state.counters["drawn"] = benchmark::Counter(double(engine::Renderer::DrawnFrames() - drawnBefore) /
                                                 double(std::max<benchmark::IterationCount>(state.iterations(), 1)));
    closeGameScene(dir);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The Game screen drawn whole by the renderer as it draws, then by SDL's software renderer alone
// making the same calls (the same pictures at the size drawn, each blended, over a cleared
// canvas), in turn, 40 rounds of 25 frames: a noisy spell of the machine hits both alike.
void GameSceneFrameAgainstSdl(benchmark::State& state) {
    char pattern[] = "/tmp/hexmerge-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    if (!openGameScene(state, dir)) return;
    engine::World::SetRenderer(nullptr); // the scene stands still; only the drawing is timed
    auto perFrame = [](bool ours) {
        engine::Renderer::SetDirectCopies(ours);
        engine::Renderer::Render(); // the baked copies of this mode are made outside the clock
        const int frames = 25;
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            engine::Renderer::Invalidate();
            engine::Renderer::Render();
        }
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
    };
    std::vector<double> ours, sdl;
    for (auto _ : state)
        for (int r = 0; r < 40; ++r) {
            if (r % 2 == 0) {
                ours.push_back(perFrame(true));
                sdl.push_back(perFrame(false));
            } else {
                sdl.push_back(perFrame(false));
                ours.push_back(perFrame(true));
            }
        }
    std::sort(ours.begin(), ours.end());
    std::sort(sdl.begin(), sdl.end());
    state.counters["ours_us"] = median(ours);
    state.counters["ours_min_us"] = ours.front();
    state.counters["ours_max_us"] = ours.back();
    state.counters["sdl_us"] = median(sdl);
    state.counters["sdl_min_us"] = sdl.front();
    state.counters["sdl_max_us"] = sdl.back();
    state.counters["ratio"] = median(ours) / median(sdl);
    engine::Renderer::SetDirectCopies(true);
    closeGameScene(dir);
}

void OneTurnLogic(benchmark::State& state) { oneTurn(state, false); }
void OneTurnLogicWriteApart(benchmark::State& state) { oneTurn(state, true); }

BENCHMARK(OneTurnLogic)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(OneTurnLogicWriteApart)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(MergeCoinsStored)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
void GameSceneFrame(benchmark::State& state) { gameSceneFrame(state, true); }
void GameSceneIdleFrame(benchmark::State& state) { gameSceneFrame(state, false); }

BENCHMARK(GameSceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(GameSceneIdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(GameSceneFrameAgainstSdl)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
