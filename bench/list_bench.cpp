// The recycling lists: the balance history opened over ledgers of 1,000 to 1,000,000 lines
// (beside the way it was opened before, every line read into strings), a frame of a drag through
// it, and the request list opened and dragged at 100 to 2,000 requests; every frame is drawn by
// the headless renderer. Each open is also taken
// once in a child process of its own, whose resident memory it reports (rss_mb: what the open
// added to the process).
// Run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true for medians
// and ranges taken side by side.
#include "Ppc/listview/BannaceDynamicInfinityListRenderer.h"
#include "Ppc/listview/LedgerLines.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/Banance.h"
#include "Ppc/ui/ExchangeGift.h"
#include "engine/Application.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/ScrollRect.h"
#include "engine/UITree.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

const std::string& benchFolder() {
    static const std::string dir = [] {
        std::string d = (fs::temp_directory_path() / ("hexmerge-list-bench-" + std::to_string(getpid()))).string();
        fs::create_directories(d + "/SaveFiles");
        return d;
    }();
    return dir;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        fs::remove_all(benchFolder(), ec);
    }
} cleanup;

// A ledger of `lines` lines in a file of its own, written once.
std::string ledgerOf(int lines) {
    std::string path = benchFolder() + "/ledger-" + std::to_string(lines) + ".txt";
    if (fs::exists(path)) return path;
    std::ofstream out(path, std::ios::binary);
    const char* sources[] = {"Daily", "BonusSpin", "RewardContinuousConsumption", "GM", "ExchangbeBox"};
    for (int i = 0; i < lines; ++i)
        out << "2024/03/" << (10 + i % 18) << " 10:" << (10 + i % 50) << ":00|" << sources[i % 5] << "|"
            << (i % 3 ? "$" : "") << (i % 977) << "\n";
    return path;
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs `open` once in a child process and gives the resident memory it added, in MB.
double residentGrowthMb(const std::function<void()>& open) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        malloc_trim(0); // what earlier runs freed is handed back, so new pages show as new
        long before = residentKb();
        open();
        long grown = residentKb() - before;
        if (write(fds[1], &grown, sizeof grown) != sizeof grown) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    long grown = -1;
    if (read(fds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return double(grown) / 1024;
}

// The history's scroll view as the screen builds it: a 640 x 990 view over 80-high rows.
template <typename Renderer>
Renderer* listView(GameObject*& content) {
    GameObject* canvas = GameObject::Create("Canvas");
    RectTransform::Stretch(canvas);
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("ScrollView", canvas);
    RectTransform::Place(view, 360, 745, 640, 990);
    view->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    view->AddComponent<RectMask2D>();
    content = GameObject::Create("Content", view);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = RectTransform::Of(content);
    auto* list = content->AddComponent<Renderer>();
    list->CellSize = {640, 80};
    list->SpacingSize = {0, 6};
    return list;
}

BannaceDynamicInfinityListRenderer* historyView(GameObject*& content) {
    auto* list = listView<BannaceDynamicInfinityListRenderer>(content);
    list->RenderGO = Prefab{"Line", [](GameObject* o) {
                                GameObject* cube = GameObject::Create("RawCube", o);
                                RectTransform::Stretch(cube);
                                auto* row = cube->AddComponent<BannaceItemRender>();
                                for (auto* field : {&row->mTxtTime, &row->mTxtFrom, &row->mTxtValue})
                                    *field = GameObject::Create("Text", cube)->AddComponent<Text>();
                            }};
    list->InitRendererList(nullptr, nullptr);
    return list;
}

void frame() { World::Frame(1.0 / 60, 1.0 / 60); }

// Frames are drawn, headless, as in a window without a GPU.
struct Drawing {
    Drawing() {
        Renderer::Options options;
        options.headless = true;
        open = Renderer::Open(options);
    }
    ~Drawing() {
        if (open) Renderer::Close();
    }
    bool open = false;
};

// A world whose frames take the queued input and draw, as the game's loop does.
void resetWorld() {
    static Drawing drawing;
    World::Reset();
    World::SetInputUpdate([] {
        Input::Update();
        EventSystem::Update();
    });
    if (drawing.open) World::SetRenderer(Renderer::Render);
}

// Every line read into strings: how the history opened before it had an index.
std::shared_ptr<const InfinityDataList> readEveryLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<PpcCoinModel> models;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        PpcCoinModel m;
        std::getline(fields, m.time, '|');
        std::getline(fields, m.from, '|');
        std::getline(fields, m.ppcCoin, '|');
        models.push_back(std::move(m));
    }
    return MakeDataList(std::move(models));
}

std::shared_ptr<const InfinityDataList> indexLines(const std::string& path) {
    auto index = std::make_shared<LedgerIndex>();
    index->Refresh(path, FileManager::kLedgerReadBytes);
    return std::make_shared<LedgerLines>(index);
}

// Opening the history as a fresh process does: the ledger read, the rows bound, one frame drawn.
template <auto Read>
void BalanceHistoryOpen(benchmark::State& state) {
    const std::string path = ledgerOf(int(state.range(0)));
    auto open = [&] {
        resetWorld();
        GameObject* content = nullptr;
        auto* list = historyView(content);
        list->SetDataProvider(Read(path));
        frame();
        return list->dataCount();
    };
    state.counters["rss_mb"] = residentGrowthMb([&] { open(); });
    for (auto _ : state) benchmark::DoNotOptimize(open());
    World::Reset();
}
BENCHMARK(BalanceHistoryOpen<indexLines>)->Name("BalanceHistoryOpen")->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BalanceHistoryOpen<readEveryLine>)->Name("BalanceHistoryOpenReadingEveryLine")->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// A finger drags through the list, lifting and pressing again as a thumb does: five strokes
// down the list, five back up, so that a short list is not left at its end.
void dragFrames(benchmark::State& state) {
    const float top = 300, bottom = 1000;
    Vec2 at{360, bottom};
    int strokes = 0;
    Input::Queue(Input::EventKind::PointerDown, at);
    frame();
    for (auto _ : state) {
        const bool down = strokes / 5 % 2 == 0;
        at.y += down ? -7 : 7;
        if (at.y < top || at.y > bottom) {
            Input::Queue(Input::EventKind::PointerUp, at);
            frame();
            ++strokes;
            at.y = strokes / 5 % 2 == 0 ? bottom : top;
            Input::Queue(Input::EventKind::PointerDown, at);
        } else {
            Input::Queue(Input::EventKind::PointerMove, at);
        }
        frame();
    }
}

void BalanceHistoryScrollFrame(benchmark::State& state) {
    resetWorld();
    GameObject* content = nullptr;
    auto* list = historyView(content);
    list->SetDataProvider(indexLines(ledgerOf(int(state.range(0)))));
    dragFrames(state);
    state.counters["rows"] = double(content->children().size());
    state.counters["at_line"] = -RectTransform::Of(content)->anchoredPosition.y / list->GetBlockSizeY();
    World::Reset();
}
BENCHMARK(BalanceHistoryScrollFrame)->Arg(100000)->Arg(1000000);

// ---- the request list ----

void storeRequests(int count) {
    PlayerPrefs::DeleteAll();
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i) list += "-";
        list += "2024/03/0" + std::to_string(1 + i % 9) + " 10:00:00|" + (i % 2 ? "PayPal $200" : "Amazon $100");
    }
    PlayerPrefs::SetString("k_exchange_record", list);
}

// The request panel: the screen's scroll view and rows, and the list that fills them.
GameObject* requestPanel(GameObject*& content) {
    auto* list = listView<listview::DynamicInfinityListRenderer>(content);
    list->RenderGO = Prefab{"Record", [](GameObject* o) {
                                auto* row = o->AddComponent<ExchangeRecordRender>();
                                for (auto* field : {&row->mTxtTime, &row->mTxtBonus, &row->mTxtStatus, &row->mTxtDelivery})
                                    *field = GameObject::Create("Text", o)->AddComponent<Text>();
                            }};
    GameObject* panel = content->parent()->parent();
    panel->SetActive(false);
    panel->AddComponent<ExchangeGift>()->VerticalScroll = list;
    return panel;
}

void setUpStore() {
    Application::SetPersistentDataPath(benchFolder());
    Application::headless = true;
    PlayerPrefs::Open(benchFolder() + "/prefs.sqlite");
}

void RequestListOpen(benchmark::State& state) {
    setUpStore();
    storeRequests(int(state.range(0)));
    resetWorld();
    GameObject* content = nullptr;
    GameObject* panel = requestPanel(content);
    auto open = [&] {
        panel->SetActive(true);
        frame();
    };
    state.counters["rss_mb"] = residentGrowthMb(open);
    for (auto _ : state) {
        open();
        state.PauseTiming();
        panel->SetActive(false);
        frame();
        state.ResumeTiming();
    }
    World::Reset();
}
BENCHMARK(RequestListOpen)->Arg(100)->Arg(500)->Arg(2000);

void RequestListDragFrame(benchmark::State& state) {
    setUpStore();
    storeRequests(int(state.range(0)));
    resetWorld();
    GameObject* content = nullptr;
    GameObject* panel = requestPanel(content);
    panel->SetActive(true);
    frame();
    dragFrames(state);
    state.counters["at_line"] = -RectTransform::Of(content)->anchoredPosition.y / 84;
    World::Reset();
}
BENCHMARK(RequestListDragFrame)->Arg(100)->Arg(500)->Arg(2000);

} // namespace
