// A bot plays 200 stages of the real "Game" scene with random legal chains.
#include "support/HexBoard.h"

#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/GameBoardMovement.h"
#include "Tessaro/Hex/SelectableCounter.h"
#include "Tessaro/Hex/SelectionHandler.h"
#include "content/Scenes.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <random>

using namespace Tessaro::Hex;
using testing_support::EventLog;
using testing_support::WorldFixture;

namespace {

class SoakTest : public WorldFixture {
protected:
    void start(bool cashLayer) {
        engine::Settings::Set("plugin.switch", cashLayer ? "true" : "false");
        engine::Settings::Set("plugin.adSeconds", "0.2");
        content::RegisterScenes();
        engine::World::LoadScene("Game");
    }
    // Answers whatever reward popup is up, as a player in a hurry would: collect, else close.
    bool answerPopup() {
        for (const char* name : {"btnGetbonus", "btnNoVideo", "btnCollect", "btnDouble", "btnClose"}) {
            engine::GameObject* o = engine::GameObject::FindAnywhere(name);
            if (!o || o->Path().find("MainControll") == std::string::npos) continue;
            auto* b = o->GetComponent<engine::Button>();
            if (!b || !b->interactable) continue;
            b->Click();
            ++answered;
            Frames(30, kDt); // a video, the flight, the close
            return true;
        }
        return false;
    }
    static constexpr double kDt = 1.0 / 30;

    GameBoard* board() { return engine::FindObjectOfType<GameBoard>(); }
    bool endScreenShown() { return engine::GameObject::FindAnywhere("GameOverUI") != nullptr; }

    // A random chain that the chain rules accept, over tiles a touch may select; empty when none.
    std::vector<GameTile*> randomChain(std::mt19937& rng) {
        GameBoard* b = board();
        std::vector<GameTile*> tiles;
        for (GameTile* t : b->GameTiles())
            if (t->bClick) tiles.push_back(t);
        std::shuffle(tiles.begin(), tiles.end(), rng);
        for (GameTile* start : tiles) {
            Selection chain;
            SelectionHandler rules(*b, chain);
            chain.Add(start);
            for (;;) {
                std::vector<GameTile*> next;
                for (GameTile* t : tiles)
                    if (!chain.Contains(t) && rules.AreConnectable(chain.GetLast(), t)) next.push_back(t);
                if (next.empty() || (chain.Count() >= 2 && rng() % 3 == 0)) break;
                chain.Add(next[rng() % next.size()]);
            }
            if (chain.Count() >= 2) return chain.Selected;
        }
        return {};
    }

    // Plays until `stages` stages have ended, each by game over or a top tile.
    void playStages(int stages, bool cashLayer);
    int answered = 0; // reward popups the bot answered

    // Drags over the tiles one frame each, then lets the turn finish.
    void play(const std::vector<GameTile*>& chain) {
        auto* cam = engine::Camera::main;
        for (size_t i = 0; i < chain.size(); ++i) {
            auto p = cam->WorldToScreenPoint(chain[i]->transform().position());
            if (i == 0) PointerDown(p);
            else PointerMove(p);
            Frames(1, kDt);
        }
        PointerUp(cam->WorldToScreenPoint(chain.back()->transform().position()));
        Frames(1, kDt);
        GameBoardMovement movement(*board());
        for (int i = 0; i < 300 && (movement.IsAnyGameTileMoving() || i < 24); ++i) Frames(1, kDt);
    }
};

void SoakTest::playStages(int stages, bool cashLayer) {
    start(cashLayer);
    std::mt19937 rng(20261223);
    EventLog events;
    int ended = 0, wins = 0, skipped = 0;
    long frames = 0;
    while (ended < stages) {
        ASSERT_LT(frames, 3'000'000) << "the soak stopped making progress at stage " << ended;
        int winsBefore = events.win, oversBefore = events.over;
        engine::Ref<GameBoard> stageBoard(board());
        // Wait for the stage start (the board unlocks after a second).
        for (int i = 0; i < 120 && (GameBoard::bGameBoardLock || !stageBoard); ++i, ++frames) Frames(1, kDt);
        ASSERT_TRUE(stageBoard);
        int turns = 0;
        while (!endScreenShown()) {
            ASSERT_LT(++turns, 2000) << "a stage that never ends";
            if (cashLayer && answerPopup()) continue;
            auto chain = randomChain(rng);
            if (chain.empty()) {
                SelectableCounter counter(*board());
                bool anyPair = false;
                for (GameTile* t : board()->GameTiles()) anyPair |= counter.Count(t) >= 2;
                if (!anyPair) { // the game notices on its own
                    Frames(90, kDt);
                    frames += 90;
                    continue;
                }
                // Pairs exist but none may be touched (the skip-button stage): press the skip button.
                ++skipped;
                auto* skip = engine::GameObject::FindAnywhere("ADButton");
                ASSERT_NE(skip, nullptr);
                skip->GetComponent<engine::Button>()->Click();
                for (int i = 0; i < 60 && stageBoard; ++i, ++frames) Frames(1, kDt);
                ASSERT_FALSE(stageBoard) << "the skip button loads the next stage";
                break;
            }
            play(chain);
            frames += long(chain.size()) + 26;
        }
        if (!endScreenShown()) continue;
        EXPECT_TRUE(events.win > winsBefore || events.over > oversBefore) << "stage " << ended;
        wins += events.win > winsBefore;
        ++ended;
        Frames(40, kDt); // the end screen fades in
        frames += 40;
        auto* button = engine::GameObject::FindAnywhere("btnContinue")->GetComponent<engine::Button>();
        button->Click();
        for (int i = 0; i < 60 && stageBoard; ++i, ++frames) Frames(1, kDt);
        ASSERT_FALSE(stageBoard) << "btnContinue loads a new board";
    }
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
    EXPECT_GE(wins, 3) << "the teaching stages are won";
    EXPECT_EQ(skipped, 1) << "only stage 4 has nothing to touch";
    RecordProperty("wins", wins);
}

TEST_F(SoakTest, TwoHundredStagesEachEndByGameOverOrATopTile) { playStages(200, false); }

// The same with the reward layer on: payouts, popups, the guide and the banner run along.
TEST_F(SoakTest, SixtyStagesWithTheCashLayerOn) {
    playStages(60, true);
    EXPECT_GT(answered, 10) << "merges with icons opened reward popups";
    EXPECT_GT(PpcManager::Instance().getPPC(), 0.f) << "and collecting them paid cash";
}

} // namespace
