/*
 * Sets up a small hex board without its full screen and gives tests short ways to fill it, read it
 * and play sequences on it. SetUp builds the scene and puts the board's static counters at known
 * values; Build then spawns tiles, and the readers look cells up through the board. RunToEnd steps
 * frames until a sequence finishes, while EventLog separately tallies the sound and UI events
 * raised meanwhile.
 */
#include "support/HexBoard.h"

#include "bridge/HexCashHooks.h"
#include "content/TilePrefab.h"
#include "services/GameEvents.h"
#include "Tessaro/Hex/GameTileManager.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/TileInterfaces.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"

using namespace Tessaro::Hex;

namespace testing_support {
namespace {
struct Host : engine::Component {};
} // namespace

void HexBoardFixture::SetUp() {
    WorldFixture::SetUp();
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
    engine::GameObject::Create("GameTileManager")->AddComponent<GameTileManager>();
    engine::GameObject* o = engine::GameObject::Create("GameBoard");
    // Inactive while it is wired: factory, templates and container are all set before the object
    // goes active.
    o->SetActive(false);
    auto* factory = o->AddComponent<GameTileFactory>();
    factory->templates = {content::HexTilePrefab()};
    board = o->AddComponent<GameBoard>();
    board->gameTileFactory = factory;
    factory->gameTileContainer = engine::GameObject::Create("Game Tiles", o);
    o->SetActive(true);
    host = engine::GameObject::Create("Host")->AddComponent<Host>();
    // These are statics and outlive the board, so each test sets them again.
    GameBoard::MaxReachedLevel = 3;
    GameBoard::MinReachedLevel = 0;
    GameBoard::StepNumber = 0;
    GameBoard::showPpcIcon = false;
    GameBoard::showPpcIconNum = 0;
    GameBoard::bFillEmptyCells = true;
    GameBoard::bGameBoardLock = false;
    GameBoard::popPpcViewTimes = 0;
}

void HexBoardFixture::TearDown() { WorldFixture::TearDown(); }

void HexBoardFixture::WithCashHooks() {
    // Static because Install takes its address, which must outlive this call; the assignment below
    // clears what an earlier test left in it.
    static HexCashHooks hooks;
    hooks = HexCashHooks();
    PuzzleHooks::Install(&hooks); // the process reset puts the do-nothing hooks back
}

void HexBoardFixture::Build(const std::vector<std::vector<int>>& columns, bool locked) {
    std::vector<std::vector<int>> locks(columns.size());
    // A lock value of 0 means locked and 1 selectable: columns {{1,2},{3}} unlocked give
    // {{1,1},{1}}.
    for (size_t x = 0; x < columns.size(); ++x) locks[x].assign(columns[x].size(), locked ? 0 : 1);
    board->Spawn(columns, locks);
}

GameTile* HexBoardFixture::At(int x, int y) const { return GameTileRaycast::AtCell(*board, x, y); }

int HexBoardFixture::LevelAt(int x, int y) const {
    // The cast of a null tile is null too, so an empty cell gives -1.
    auto* t = dynamic_cast<ICanLevelUp*>(At(x, y));
    return t ? t->CurrentLevel() : -1;
}

std::vector<int> HexBoardFixture::Column(int x) const {
    std::vector<int> out;
    for (int y = 0; y < board->Height(); ++y) out.push_back(LevelAt(x, y));
    return out;
}

void HexBoardFixture::RunToEnd(engine::Sequence sequence, double limit) {
    bool done = false;
    struct Wrapper {
        // The flag comes as a parameter, which the coroutine frame keeps across suspensions.
        static engine::Sequence run(engine::Sequence s, bool* flag) {
            co_await std::move(s);
            *flag = true;
        }
    };
    host->StartSequence(Wrapper::run(std::move(sequence), &done));
    // Each frame counts as 1/60 s, so a limit of 10 allows about 600 frames.
    for (double t = 0; !done && t < limit; t += 1.0 / 60) Frames(1);
    // A failed assert returns from this function only; the calling test goes on.
    ASSERT_TRUE(done) << "the sequence did not finish within " << limit << " s";
}

EventLog::EventLog() {
    using namespace Events;
    // The handlers write through this, so the log must stay at its address while subscribed.
    sfx_ = GameEvents<SFXEventType>::OnTrigger.Subscribe([this](SFXEventType t) {
        if (t == SFXEventType::Select) ++select;
        if (t == SFXEventType::Pop) ++pop;
        if (t == SFXEventType::Merge) ++merge;
    });
    ui_ = GameEvents<UIEventType>::OnTrigger.Subscribe([this](UIEventType t) {
        if (t == UIEventType::GameWin) ++win;
        if (t == UIEventType::GameOver) ++over;
        if (t == UIEventType::GameStart) ++start;
    });
}

} // namespace testing_support
