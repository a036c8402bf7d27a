// One frame of the balance history while a finger drags through a 100,000-line ledger.
#include "Ppc/listview/BannaceDynamicInfinityListRenderer.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

static void BM_BalanceHistoryScrollFrame(benchmark::State& state) {
    World::Reset();
    GameObject* view = GameObject::Create("ScrollView");
    RectTransform::Place(view, 360, 745, 640, 990);
    view->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    view->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", view);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = RectTransform::Of(content);
    auto* list = content->AddComponent<BannaceDynamicInfinityListRenderer>();
    list->CellSize = {640, 80};
    list->RenderGO = Prefab{"Line", [](GameObject* o) {
                                GameObject* cube = GameObject::Create("RawCube", o);
                                RectTransform::Stretch(cube);
                                auto* row = cube->AddComponent<BannaceItemRender>();
                                row->mTxtValue = GameObject::Create("Text_value", cube)->AddComponent<Text>();
                            }};
    std::vector<PpcCoinModel> ledger(100000, PpcCoinModel{"2024/03/01 10:00:00", "Daily", "100"});
    list->InitRendererList(nullptr, nullptr);
    list->SetDataProvider(MakeDataList(std::move(ledger)));
    Vec2 at{360, 1000};
    Input::Queue(Input::EventKind::PointerDown, at);
    World::Frame(1.0 / 60, 1.0 / 60);
    for (auto _ : state) {
        at.y -= 7;
        if (at.y < 300) { // lift and press again lower down, as a thumb does
            Input::Queue(Input::EventKind::PointerUp, at);
            World::Frame(1.0 / 60, 1.0 / 60);
            at.y = 1000;
            Input::Queue(Input::EventKind::PointerDown, at);
        } else {
            Input::Queue(Input::EventKind::PointerMove, at);
        }
        World::Frame(1.0 / 60, 1.0 / 60);
    }
    state.counters["rows"] = double(content->children().size());
    World::Reset();
}
BENCHMARK(BM_BalanceHistoryScrollFrame);


