// The bonus wheel's frame, spinning (driven at full speed) and coasting (slowing down), beside a
// full frame of the main screen under it, all headless in one process; and the resident memory
// each leaves, the wheel's over the main screen's.
#include "QuietWorld.h"

#include "Ppc/ui/BonusSpin/BonusSpin.h"
#include "Ppc/ui/BonusSpin/BonusSpinButton.h"
#include "content/Scenes.h"
#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60;

double residentMb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the heap holds in use, whatever the pages it has kept from the system.
double heapMb() { return double(mallinfo2().uordblks + mallinfo2().hblkhd) / (1024.0 * 1024.0); }

// The "Game" screen, made once for all the benchmarks below (they run in the order registered).
struct Screen {
    std::string dir;
    double mainRss = 0; // after the main screen's frames, before the wheel opened
    double mainHeap = 0;
    double openRss = 0; // once the wheel is open, before it turns
    Ppc::ui::BonusSpin* wheel = nullptr;

    Screen() {
        char pattern[] = "/tmp/hexmerge-bench-XXXXXX";
        dir = mkdtemp(pattern);
        bench::QuietWorld(dir);
        engine::PlayerPrefs::SetInt("novice_guide", 100);
        const engine::Renderer::Options options = bench::HeadlessOutput();
        engine::Renderer::Open(options);
        content::RegisterScenes();
        engine::World::LoadScene("Game");
        engine::World::SetRenderer(engine::Renderer::Render);
        engine::World::SetPhysicsStep(engine::Physics2D::Simulate);
        frames(120); // past the opening fade
    }
    // The engine is left as it is at exit: its own statics may be gone by now.
    ~Screen() { std::system(("rm -rf " + dir).c_str()); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Frame(kFrame, kFrame);
    }
    // Opens the wheel and drives its body the way a spin does, without the sequence that ends
    // in a payout: `driven` keeps it at full speed, otherwise it coasts from full speed.
    void turn(bool driven) {
        if (!wheel) {
            auto* opener = engine::GameObject::FindAnywhere("ShellCanvas/MainControll/Out_Panel/BonusButtons/BonusSpinButton");
            auto* button = opener ? opener->GetComponent<Ppc::ui::BonusSpinButton>() : nullptr;
            if (!button) return;
            button->OnClick();
            frames(60);
            openRss = residentMb();
            wheel = button->spin->GetComponent<Ppc::ui::BonusSpin>();
        }
        wheel->rb = wheel->wheel->GetComponent<engine::Rigidbody2D>();
        wheel->spin = driven;
        wheel->stopspin = !driven;
        wheel->rb->angularVelocity = wheel->velocity;
    }
};

Screen& screen() {
    static Screen s;
    return s;
}

void MainScreenFrame(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        engine::Renderer::Invalidate(); // drawn whole, as if every call had changed
        engine::World::Frame(kFrame, kFrame);
    }
    s.mainRss = residentMb();
    s.mainHeap = heapMb();
    state.counters["rss_mb"] = s.mainRss;
}

void wheelFrame(benchmark::State& state, bool driven) {
    Screen& s = screen();
    s.turn(driven);
    if (!s.wheel) {
        state.SkipWithError("no wheel on the main screen");
        return;
    }
    int sinceStart = 0;
    for (auto _ : state) {
        // A coast is about 3.5 s long: the frames measured run through it again and again.
        if (!driven && ++sinceStart > 210) {
            state.PauseTiming();
            s.turn(false);
            sinceStart = 0;
            state.ResumeTiming();
        }
        engine::World::Frame(kFrame, kFrame);
    }
    state.counters["partly"] = double(engine::Renderer::PartlyDrawnFrames());
    state.counters["rss_mb"] = residentMb();
    state.counters["rss_over_main_mb"] = residentMb() - s.mainRss;
    state.counters["open_over_main_mb"] = s.openRss - s.mainRss;
    state.counters["heap_over_main_mb"] = heapMb() - s.mainHeap;
}

void WheelSpinningFrame(benchmark::State& state) { wheelFrame(state, true); }
void WheelCoastingFrame(benchmark::State& state) { wheelFrame(state, false); }

double lowest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double highest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

BENCHMARK(MainScreenFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly()->ComputeStatistics("min", lowest)->ComputeStatistics("max", highest);
BENCHMARK(WheelSpinningFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly()->ComputeStatistics("min", lowest)->ComputeStatistics("max", highest);
BENCHMARK(WheelCoastingFrame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly()->ComputeStatistics("min", lowest)->ComputeStatistics("max", highest);

} // namespace
