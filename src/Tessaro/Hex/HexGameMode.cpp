/*
 * Runs a stage from board set-up to its last turn and picks each stage's starting board and level
 * range. StartGame builds the board and lifts the lock after a second; RunGame then loops over win
 * test, game-over test, waiting for a press and executing the operation queue; EndGame saves the
 * score. Update runs beside these sequences and, steered by playing_, startWait_ and
 * waitingInput_, stores presses the turn cannot read yet. turnSave_ spans a turn and is closed at
 * the next wait or in EndGame.
 */
#include "Tessaro/Hex/HexGameMode.h"

#include "Tessaro/Hex/LoadSavegameUI.h"
#include "Tessaro/Hex/MouseInput.h"
#include "Tessaro/Hex/Operations/FillEmptyCells.h"
#include "Tessaro/Hex/Operations/MergeSelection.h"
#include "Tessaro/Hex/Operations/ProcessVerticalMovement.h"
#include "Tessaro/Hex/ProcessInput.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/Score.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/TileInterfaces.h"
#include "engine/Camera.h"
#include "services/GameEvents.h"
#include "services/StageCounter.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace Tessaro::Hex {
namespace {
using Events::GameEvents;
using Events::UIEventType;

// Levels of columns 0..4, rows 0..4; a negative level is a selectable tile of that level.
using Columns = std::vector<std::vector<int>>;
const Columns kStage1 = {{0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, -8, 0}, {-8, -8, -8, 1, 0}, {0, 1, 0, 1, 0}};
const Columns kStage2 = {{0, 1, 0, 1, 0}, {1, 0, -7, -7, -7}, {0, 1, 0, 1, -7}, {-7, -7, -7, -7, 0}, {0, 1, 0, 1, 0}};
const Columns kStage3 = {{0, 1, 0, 1, 0}, {-6, -6, -7, -7, 1}, {0, 1, 0, 1, -8}, {1, -8, -8, -8, 0}, {0, 1, 0, 1, 0}};
const Columns kStage4 = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
} // namespace

// Splits the sign from the level: column {0, 1, 0, -8, 0} of kStage1 becomes levels 0, 1, 0, 8, 0
// and marks 0, 0, 0, 1, 0. A level 0 tile cannot carry a mark, since -0 is 0, so kStage4 has none.
HexGameMode::ScriptedBoard HexGameMode::ScriptedBoardFor(int T) {
    const Columns& table = T <= 1 ? kStage1 : T == 2 ? kStage2 : T == 3 ? kStage3 : kStage4;
    ScriptedBoard board;
    for (auto& column : table) {
        board.levels.emplace_back();
        board.selectable.emplace_back();
        for (int v : column) {
            board.levels.back().push_back(v < 0 ? -v : v);
            board.selectable.back().push_back(v < 0 ? 1 : 0);
        }
    }
    return board;
}

// The first matching line wins, so the multiples of ten must be settled before the wide bands:
// stage 30 gets {3, 5}, while 31 falls through to T <= 40 and gets {5, 7}. Stage 700 gets {2, 4}
// from the tens line and 701 gets {0, 2}.
std::pair<int, int> HexGameMode::StartingLevelRange(int T) {
    bool tens = T % 10 == 0;
    if (T <= 9) return {7, 9};
    if (T == 10 || T == 30) return {3, 5};
    if (T == 20) return {3, 6};
    if (T == 40 || T == 50 || T == 60 || T == 70) return {3, 6};
    if (T == 80 || T == 90) return {2, 5};
    if (tens) return {2, 4};
    if (T <= 19) return {6, 8};
    if (T <= 40) return {5, 7};
    if (T <= 60) return {4, 7};
    if (T <= 80) return {3, 7};
    if (T <= 100) return {4, 6};
    if (T <= 160) return {3, 6};
    if (T <= 320) return {2, 6};
    if (T <= 640) return {1, 3};
    return {0, 2};
}

void HexGameMode::Awake() {
    if (!savesystem) savesystem = engine::FindObjectOfType<HexSavesystem>();
    selection = std::make_unique<LineSelection>(lineRenderer.get());
    if (gameBoard) gameOverCheck = std::make_unique<HexGameOverCheck>(*gameBoard);
    operations.Clear();
    if (gameBoard) {
        auto input = std::make_unique<ProcessInput>(*gameBoard, *selection, engine::Camera::main);
        // Taken before the move, which leaves the local pointer null; the queue's operation must
        // stay in place as long as input_ is used.
        input_ = input.get();
        operations.Add(std::move(input));
        operations.Add(std::make_unique<Operations::MergeSelection>(*gameBoard, *selection));
        operations.Add(std::make_unique<Operations::ProcessVerticalMovement>(*gameBoard));
        operations.Add(std::make_unique<Operations::FillEmptyCells>(*gameBoard));
    }
}

void HexGameMode::OnEnable() { isShowYYD = false; }

// After every object of the screen is enabled (the guide's first hint reads the stored step
// before setup moves it on) and before the runner starts the stage.
void HexGameMode::Start() { PuzzleHooks::Current().Setup(*this); }

void HexGameMode::OnDestroy() { switch_.reset(); }

void HexGameMode::Update() {
    PuzzleHooks::Current().Update(*this);
    // Presses the turn does not read now are held for it, not lost; so is one that comes as the
    // turn takes an older held press, which plays first.
    if (input_ && playing_ && !input_->reading && (!waitingInput_ || input_->held.Any()))
        input_->held.Watch(input_->mouseInput, startWait_ || !GameBoard::bGameBoardLock);
}

engine::Sequence HexGameMode::StartGame() {
    playing_ = true;
    // Presses left from an earlier board would otherwise be played on the new one.
    if (input_) input_->held.Clear();
    GameEvents<UIEventType>::Trigger(UIEventType::GameStart);
    if (savesystem && savesystem->HasSavestate() && loadSavegameUIPrefab) {
        engine::GameObject* prompt = loadSavegameUIPrefab.Instantiate(gameObject());
        if (auto* ui = prompt->GetComponent<LoadSavegameUI>()) {
            engine::Ref<HexSavesystem> saves = savesystem;
            co_await ui->Execute([saves] { if (saves) saves->GetGoldNoumber(); }, [this] { ResetBoard(); });
        } else {
            ResetBoard();
        }
        engine::GameObject::Destroy(prompt);
    } else {
        ResetBoard();
    }
    // clearLayer switches filling off before emptying the old board; it comes back on here, once
    // the new one is built.
    GameBoard::bFillEmptyCells = true;
    startWait_ = true;
    co_await engine::Seconds(1.0);
    startWait_ = false;
    GameBoard::bGameBoardLock = false;
    co_await engine::NextFrame();
}

bool HexGameMode::StageWon() const {
    if (!gameBoard) return false;
    for (GameTile* tile : gameBoard->GameTiles())
        if (ICanLevelUp* leveled = tile->Leveled(); leveled && leveled->CurrentLevel() >= 10) return true;
    return false;
}

engine::Sequence HexGameMode::RunGame() {
    for (;;) {
        // The merge that made the top tile ends the stage itself: no game-over test after it,
        // or a won board without moves would end twice.
        if (StageWon()) co_return;
        if (IsGameOver()) {
            co_await engine::Seconds(1.0);
            co_return;
        }
        // The previous turn's batch closes here and not right after Execute, so when the loop
        // returns above, it is still open and takes in the score EndGame saves.
        turnSave_.reset();
        // While this is set, Update leaves a new press to the wait below, unless an older one is
        // held and has to play first.
        waitingInput_ = true;
        // A press held while the board settled starts the turn as a new press would.
        co_await engine::Until([this] {
            return PressReachesBoard() || (input_ && input_->held.Any() && PuzzleHooks::Current().BoardTakesTouches());
        });
        waitingInput_ = false;
        turnSave_.emplace();
        co_await operations.Execute();
    }
}

engine::Sequence HexGameMode::EndGame() {
    playing_ = false;
    if (input_) input_->held.Clear();
    if (!StageWon()) GameEvents<UIEventType>::Trigger(UIEventType::GameOver);
    // Must come before the reset below, or the score would fall outside the last turn's batch.
    if (savesystem) savesystem->SaveGoldNoumber(Score::Value);
    turnSave_.reset();
    co_return;
}

void HexGameMode::ResetBoard() {
    int T = StageCounter::Current();
    engine::Log::Info("HexGameMode ResetBoard stage:" + std::to_string(T));
    PuzzleHooks::Current().StageStart(*this, T);
    RestGameRule();
    // Follows RestGameRule, so rule values this hook may set are not overwritten by it.
    PuzzleHooks::Current().RulesReset(*this);
    Score::Reset();
    if (!gameBoard) return;
    if (T >= 5) {
        gameBoard->Spawn();
    } else {
        ScriptedBoard board = ScriptedBoardFor(T);
        gameBoard->Spawn(board.levels, board.selectable);
        PuzzleHooks::Current().ScriptedBoardBuilt(*this, T);
    }
}

void HexGameMode::RestGameRule() {
    auto [min, max] = StartingLevelRange(StageCounter::Current());
    GameBoard::MaxReachedLevel = max;
    GameBoard::MinReachedLevel = min;
    GameBoard::StepNumber = 0;
    GameBoard::showPpcIcon = false;
    GameBoard::showPpcIconNum = 0;
    GameBoard::popPpcViewTimes = 0;
}

void HexGameMode::ClearLayer(float delaytime) { StartSequence(clearLayer(delaytime)); }

// Filling is off from before the tiles are cleared until StartGame has built the next board. This
// runs StartGame alone and does not enter RunGame.
engine::Sequence HexGameMode::clearLayer(float delaytime) {
    co_await engine::Seconds(delaytime);
    GameBoard::bFillEmptyCells = false;
    if (gameBoard) gameBoard->ClearAllGameTiles();
    co_await StartGame();
}

} // namespace Tessaro::Hex
