// Presses made while the board settles, played through the input queue on the real "Game"
// screen: a quick player's second chain is played when the board can take it, or refused where
// it shows.
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/Score.h"
#include "Tessaro/Hex/TileInterfaces.h"
#include "Tessaro/Hex/TileRenderer.h"
#include "content/Scenes.h"
#include "engine/PlayerPrefs.h"
#include "engine/Tween.h"
#include "engine/UITree.h"
#include "engine/World.h"

#include <optional>

using namespace engine;
using Tessaro::Hex::GameBoard;
using Tessaro::Hex::GameTile;
using Tessaro::Hex::Score;

namespace {

// Pairs of sevens at the foot of column 0 and the top of column 3; nothing else touches an
// equal tile, so the first merge moves column 0 and leaves column 3 standing.
const std::vector<std::vector<int>> kTwoPairs = {
    {7, 7, 5, 5, 2}, {1, 2, 3, 4, 6}, {3, 4, 1, 2, 3}, {2, 1, 4, 7, 7}, {4, 3, 2, 1, 4}};

class HeldPressTest : public testing_support::RewardScreenFixture {
protected:
    void loadStage(int stage) {
        PpcManager::Instance().testTotelLevel(stage);
        load();
        Run(1);
    }
    GameTile* tile(int column, int row) const {
        return Tessaro::Hex::GameTileRaycast::AtCell(*FindObjectOfType<GameBoard>(), column, row);
    }
    static float bodyScale(GameTile* t) {
        return t->gameObject()->GetComponent<Tessaro::Hex::TileRenderer>()->spriteRenderer->transform().localScale.x;
    }
    static int level(GameTile* t) { return t && t->Leveled() ? t->Leveled()->CurrentLevel() : -1; }
    // A finger that goes over the cells a frame apart, resting `rest` frames on the first one.
    void quickDrag(const std::vector<std::pair<int, int>>& cells, int rest = 1) {
        auto at = [](std::pair<int, int> c) { return *content::CellScreenPosition(c.first, c.second); };
        PointerDown(at(cells.front()));
        Frames(rest);
        for (size_t i = 1; i < cells.size(); ++i) {
            PointerMove(at(cells[i]));
            Frames(1);
        }
        PointerUp(at(cells.back()));
        Frames(1);
    }
};

TEST_F(HeldPressTest, TwoDragsAThirdOfASecondApartBothMerge) {
    struct Case {
        const char* what;
        int rest; // frames the second finger rests on its first tile
    } cases[] = {{"a quick second drag, over before the board settles", 1},
                 {"a second drag pressed while the board settles and finished after", 70}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        loadStage(6);
        RebuildBoard(kTwoPairs);
        const int before = Score::Value;
        quickDrag({{0, 0}, {0, 1}});
        Run(0.35 - 3.0 / 60);
        quickDrag({{3, 3}, {3, 4}}, c.rest);
        if (c.rest == 1) {
            ASSERT_EQ(GameBoard::StepNumber, 1) << "the first merge still settles";
            EXPECT_GT(bodyScale(tile(3, 4)), 1.05f) << "the held press shows on its tiles";
        }
        Run(2);
        EXPECT_EQ(Score::Value - before, 512) << "two merges of two sevens";
        EXPECT_EQ(GameBoard::StepNumber, 2);
        EXPECT_EQ(level(tile(3, 3)), 8) << "the second chain's tile, fallen into the gap below it";
    }
}

TEST_F(HeldPressTest, ADragOverTilesTheSettleMovesIsRefusedOnThoseTiles) {
    loadStage(6);
    RebuildBoard(kTwoPairs);
    const int before = Score::Value;
    GameTile* fives[] = {tile(0, 2), tile(0, 3)};
    int refused = 0;
    std::vector<Subscription> heard;
    for (GameTile* t : fives) {
        ASSERT_EQ(level(t), 5);
        heard.push_back(t->OnTouchRefused.Subscribe([&] { ++refused; }));
    }
    quickDrag({{0, 0}, {0, 1}});
    Run(0.35 - 3.0 / 60);
    quickDrag({{0, 2}, {0, 3}}); // the two fives, which fall one row when the first merge settles
    bool shaken = false;
    for (int i = 0; i < 90 && !shaken; ++i) {
        Frames(1);
        shaken = Tween::Running(fives[0]->gameObject()->GetComponent<Tessaro::Hex::TileRenderer>(), "refused");
    }
    EXPECT_TRUE(shaken) << "the refused tiles say no";
    Run(2);
    EXPECT_EQ(refused, 2);
    EXPECT_FLOAT_EQ(bodyScale(fives[0]), 1) << "a refused press lets its tiles down";
    EXPECT_EQ(Score::Value - before, 256) << "only the first chain merged";
    EXPECT_EQ(GameBoard::StepNumber, 1);
    EXPECT_EQ(level(tile(0, 1)), 5) << "the fives stand, fallen, unmerged";
    EXPECT_EQ(level(tile(0, 2)), 5);

    // The board takes the next drag as ever.
    quickDrag({{0, 1}, {0, 2}});
    Run(2);
    EXPECT_EQ(Score::Value - before, 256 + 64);
}

TEST_F(HeldPressTest, ADragDuringTheStartWaitMergesOnceTheBoardUnlocks) {
    PpcManager::Instance().testTotelLevel(6);
    GameBoard::bGameBoardLock = true; // as the last stage's end screen left it
    SignedInToday();
    content::RegisterScenes();
    World::LoadScene("Game");
    // The first equal pair standing one above the other, once the scene's cover lets the finger through.
    std::optional<std::pair<int, int>> pair;
    for (double waited = 0; waited < 1.0 && !pair; waited += 1.0 / 60) {
        Frames(1);
        for (int c = 0; c < 5 && !pair; ++c)
            for (int r = 0; r + 1 < 5 && !pair; ++r)
                if (GameTile *a = tile(c, r), *b = tile(c, r + 1); a && b && level(a) == level(b)) pair = {c, r};
    }
    ASSERT_TRUE(pair) << "no pair on the board";
    for (int i = 0; i < 60; ++i) {
        PointerMove(*content::CellScreenPosition(pair->first, pair->second));
        Frames(1);
        if (EventSystem::PointerReachesWorld()) break;
    }
    ASSERT_TRUE(pair) << "no pair on the board within the start wait";
    ASSERT_TRUE(GameBoard::bGameBoardLock) << "the drag must come while the board is still locked";
    const int before = Score::Value, made = level(tile(pair->first, pair->second)) + 1;
    quickDrag({*pair, {pair->first, pair->second + 1}});
    ASSERT_TRUE(GameBoard::bGameBoardLock);
    Run(2.5);
    EXPECT_FALSE(GameBoard::bGameBoardLock);
    EXPECT_EQ(Score::Value - before, 1 << made);
    EXPECT_EQ(GameBoard::StepNumber, 1);
}

} // namespace
