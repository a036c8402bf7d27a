// The puzzle alone: this program links the puzzle, the game services and the engine and
// nothing else, builds a bare game screen of puzzle classes and plays the first stage through
// the input queue, with the do-nothing hooks: no coins, no cash, no guide.
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameMode.h"
#include "Tessaro/Hex/GameOverUI.h"
#include "Tessaro/Hex/GameTileFactory.h"
#include "Tessaro/Hex/GameTileManager.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/GameUIManager.h"
#include "Tessaro/Hex/HexGameMode.h"
#include "Tessaro/Hex/HexGameTile.h"
#include "Tessaro/Hex/Savesystem.h"
#include "Tessaro/Hex/Score.h"
#include "Tessaro/Hex/SelectionLineRenderer.h"
#include "Tessaro/Hex/TileLevelBehaviour.h"
#include "Tessaro/Hex/TileMoveToBehaviour.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProcessReset.h"
#include "engine/UITree.h"
#include "engine/World.h"
#include "services/GameEvents.h"
#include "services/StageCounter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

using namespace Tessaro::Hex;
using engine::GameObject;

namespace {

// Builds a bare puzzle screen by hand, plays the first stage with queued pointer events and checks
// the score, the stage counter, the events heard and the end screen. SetUp resets the process,
// opens the preferences and installs the input and physics steps before it creates objects; the
// event listener is in place before the screen exists. The tile prefab is handed to the factory,
// which the board uses for its tiles. From then on game time passes only in frames(), so a test
// queues input and then runs enough frames for it to take effect.
engine::Prefab tilePrefab() {
    engine::Prefab p;
    p.name = "HexTile";
    p.build = [](GameObject* tile) {
        auto* collider = tile->AddComponent<engine::CircleCollider2D>();
        // A radius of 0.5 makes the touch area one world unit across.
        collider->radius = 0.5f;
        auto* hex = tile->AddComponent<HexGameTile>();
        hex->inputCollider = collider;
        hex->levelUpBehaviour = tile->AddComponent<TileLevelBehaviour>();
        hex->moveToBehaviour = tile->AddComponent<TileMoveToBehaviour>();
    };
    return p;
}

class PuzzleAloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, because run later it could undo the process-wide settings made below.
        engine::ProcessReset::ResetAll();
        // The process id in the name keeps two runs at the same time out of each other's
        // preferences.
        dir_ = std::filesystem::temp_directory_path() / ("puzzle-alone-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        engine::Application::headless = true;
        engine::Application::SetPersistentDataPath(dir_.string());
        engine::PlayerPrefs::Open((dir_ / "prefs.sqlite").string());
        // A folder left by an ended process with the same id may still hold a stage number, and
        // the test needs to start at stage 1.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        // Input takes in the queued events first, so the event system works with this frame's
        // pointer and not the last one's.
        engine::World::SetInputUpdate([] {
            engine::Input::Update();
            engine::EventSystem::Update();
        });
        engine::World::SetPhysicsStep(engine::Physics2D::Simulate);
        // Subscribed before buildScreen(), so that GameStart is heard as the first event.
        heard_ = Events::GameEvents<Events::UIEventType>::OnTrigger.Subscribe(
            [this](Events::UIEventType t) { events.push_back(t); });
        buildScreen();
    }
    void TearDown() override {
        // The callback captures this fixture, so it is dropped before the reset and before the
        // fixture goes away.
        heard_.reset();
        engine::ProcessReset::ResetAll();
        // With an error code, a folder that can't be removed does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The game screen's puzzle: board, chain line, saves, end screen, game mode.
    void buildScreen() {
        GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
        GameObject::Create("GameTileManager")->AddComponent<GameTileManager>();
        GameObject* boardObject = GameObject::Create("GameBoard");
        // Held inactive until the factory has its template and container and the board has its
        // factory, so the board wakes with gameTileFactory set.
        boardObject->SetActive(false);
        auto* factory = boardObject->AddComponent<GameTileFactory>();
        factory->templates = {tilePrefab()};
        factory->gameTileContainer = GameObject::Create("Game Tiles", boardObject);
        board = boardObject->AddComponent<GameBoard>();
        board->gameTileFactory = factory;
        boardObject->SetActive(true);

        GameObject* line = GameObject::Create("SelectionLine");
        auto* lineRenderer = line->AddComponent<SelectionLineRenderer>();
        lineRenderer->lineRenderer = line->AddComponent<engine::LineRenderer>();
        auto* saves = GameObject::Create("Savesystem")->AddComponent<HexSavesystem>();
        saves->gameBoard = board;

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject* end = GameObject::Create("GameOverUI", canvas);
        // Starts hidden, so the check at the end proves that the game itself switched it on.
        end->SetActive(false);
        endScreen = end->AddComponent<GameOverUI>();
        endScreen->winPanel = GameObject::Create("WinPanel", end);
        endScreen->losePanel = GameObject::Create("LosePanel", end);
        // The manager sits on its own object, outside the hidden end screen, so it is awake to
        // show that screen.
        auto* ui = GameObject::Create("GameUIManager")->AddComponent<GameUIManager>();
        ui->gameOverUI = end;

        GameObject* modeObject = GameObject::Create("GameMode");
        modeObject->SetActive(false); // it wakes with its fields set
        auto* mode = modeObject->AddComponent<HexGameMode>();
        mode->gameBoard = board;
        mode->lineRenderer = lineRenderer;
        mode->savesystem = saves;
        modeObject->AddComponent<GameManager>()->gameMode = mode;
        modeObject->SetActive(true);
    }

    // Time moves in fixed steps of a sixtieth of a second, so 150 frames are 2.5 s of game time
    // however fast the machine is.
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine::World::Frame(1.0 / 60, 1.0 / 60);
    }
    // The input queue takes screen points, so the cell's world position goes through the main
    // camera, which must exist by then.
    engine::Vec2 cell(int column, int row) const { return engine::Camera::main->WorldToScreenPoint(board->GetPosition(column, row)); }
    // A finger down on the first cell, over the others, up on the last.
    void drag(const std::vector<std::pair<int, int>>& cells) {
        // The list must not be empty, as its first and last cells are read. Two frames follow each
        // press or move so that it is handled before the next arrives; the release gets 90, or 1.5
        // s, for the merge to play out.
        engine::Input::Queue(engine::Input::EventKind::PointerDown, cell(cells.front().first, cells.front().second));
        frames(2);
        for (size_t i = 1; i < cells.size(); ++i) {
            engine::Input::Queue(engine::Input::EventKind::PointerMove, cell(cells[i].first, cells[i].second));
            frames(2);
        }
        engine::Input::Queue(engine::Input::EventKind::PointerUp, cell(cells.back().first, cells.back().second));
        frames(90);
    }
    // Gives -1 both for an empty cell and for a tile without a level, so a missing tile shows up
    // as a failed comparison, not a null access.
    int levelAt(int column, int row) const {
        GameTile* tile = GameTileRaycast::AtCell(*board, column, row);
        ICanLevelUp* leveled = tile ? tile->Leveled() : nullptr;
        return leveled ? leveled->CurrentLevel() : -1;
    }

    // Neither pointer is owned here; both refer to components on the scene's objects and are set
    // by buildScreen().
    GameBoard* board = nullptr;
    GameOverUI* endScreen = nullptr;
    std::vector<Events::UIEventType> events;

private:
    std::filesystem::path dir_;
    engine::Subscription heard_;
};

TEST_F(PuzzleAloneTest, TheFirstStageIsWonByChainingItsFourEights) {
    frames(150); // the board is built and unlocked
    ASSERT_EQ(StageCounter::Current(), 1);
    // The score below is worked out from this level, so a different first board stops the test
    // here.
    ASSERT_EQ(levelAt(2, 3), 8);
    EXPECT_EQ(Score::Value, 0) << "the do-nothing hooks start the score from nothing";

    drag({{2, 3}, {3, 2}, {3, 1}, {3, 0}});
    frames(240); // the stage end, the end screen's fade

    // A level 8 tile is worth 2^8 = 256, and four of them make 1024.
    EXPECT_EQ(Score::Value, 4 * 256) << "the merge's points are the puzzle's own";
    EXPECT_EQ(StageCounter::Current(), 2) << "the won stage moved the counter on";
    ASSERT_FALSE(events.empty());
    // Only the first and last events are fixed; others may come between them.
    EXPECT_EQ(events.front(), Events::UIEventType::GameStart);
    EXPECT_EQ(events.back(), Events::UIEventType::GameWin);
    ASSERT_TRUE(endScreen->gameObject()->activeInHierarchy()) << "the end screen shows without the cash layer";
    EXPECT_TRUE(endScreen->winPanel->activeSelf());
    EXPECT_FALSE(endScreen->losePanel->activeSelf());
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The result becomes the exit status, which is nonzero when a test fails.
    return RUN_ALL_TESTS();
}
