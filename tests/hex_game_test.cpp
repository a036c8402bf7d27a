// The stage start, the scripted boards, the game-over test, the score and the save system.
#include "support/HexBoard.h"

#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/HexGameMode.h"
#include "Tessaro/Hex/HexGameOverCheck.h"
#include "Tessaro/Hex/Operations/MergeSelection.h"
#include "Tessaro/Hex/Savesystem.h"
#include "Tessaro/Hex/Score.h"
#include "Tessaro/Hex/ScoreTween.h"
#include "Tessaro/Hex/SelectionHandler.h"
#include "Tessaro/Hex/TileInterfaces.h"
#include "services/Savestate.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"

#include <nlohmann/json.hpp>

using namespace Tessaro::Hex;
using engine::PlayerPrefs;
using testing_support::HexBoardFixture;

namespace {

// The rows probe the edges of the stage bands and the round stages that break out of them: stage
// 19 starts at 6 to 8, stage 20 at 3 to 6, and stage 21 at 5 to 7. When one range is changed, the
// neighbouring rows show whether the change spilled over its edge.
TEST(RestGameRule, StartingRangesFollowTheStageTable) {
    struct Case {
        int stage, min, max;
    } cases[] = {
        {1, 7, 9},    {9, 7, 9},    {10, 3, 5},   {30, 3, 5},   {20, 3, 6},   {11, 6, 8},   {19, 6, 8},
        {21, 5, 7},   {39, 5, 7},   {40, 3, 6},   {50, 3, 6},   {60, 3, 6},   {70, 3, 6},   {41, 4, 7},
        {59, 4, 7},   {61, 3, 7},   {79, 3, 7},   {80, 2, 5},   {90, 2, 5},   {81, 4, 6},   {99, 4, 6},
        {100, 2, 4},  {110, 2, 4},  {101, 3, 6},  {160, 2, 4},  {161, 2, 6},  {320, 2, 4},  {321, 1, 3},
        {640, 2, 4},  {641, 0, 2},  {699, 0, 2},  {700, 2, 4},  {100001, 0, 2},
    };
    for (auto& c : cases) {
        auto [min, max] = HexGameMode::StartingLevelRange(c.stage);
        EXPECT_EQ(min, c.min) << "stage " << c.stage;
        EXPECT_EQ(max, c.max) << "stage " << c.stage;
    }
}

class HexGameTest : public HexBoardFixture {
protected:
    void buildScripted(int stage) {
        auto b = HexGameMode::ScriptedBoardFor(stage);
        board->Spawn(b.levels, b.selectable);
    }
    std::vector<GameTile*> selectable() {
        std::vector<GameTile*> out;
        for (GameTile* t : board->GameTiles())
            if (t->bClick) out.push_back(t);
        return out;
    }
    // A chain through every tile in `tiles` that the chain rules accept, if there is one.
    bool findChain(const std::vector<GameTile*>& tiles, Selection& chain) {
        // A depth-first search with backtracking. No tile enters the chain twice, so equal counts
        // mean every tile is covered; an empty tile list counts as covered at once. On success the
        // chain stays filled, in order, for the caller. The worst case tries every order, 24 for
        // four tiles, which only suits small sets.
        if (int(chain.Count()) == int(tiles.size())) return true;
        SelectionHandler rules(*board, chain);
        for (GameTile* t : tiles) {
            if (chain.Contains(t)) continue;
            // The first tile has no predecessor to be checked against, so each tile gets a turn as
            // the start of the chain.
            if (!chain.IsEmpty() && !rules.AreConnectable(chain.GetLast(), t)) continue;
            chain.Add(t);
            if (findChain(tiles, chain)) return true;
            // Undo the step before the next candidate, or a dead end would stay in the chain and
            // spoil both the count and the last tile.
            chain.Remove(t);
        }
        return false;
    }
};

TEST_F(HexGameTest, EachTeachingBoardBuildsExactlyOneTopTile) {
    for (int stage = 1; stage <= 3; ++stage) {
        board->ClearAllGameTiles();
        Frames(70);
        GameBoard::StepNumber = 0;
        buildScripted(stage);
        auto tiles = selectable();
        Selection path;
        ASSERT_TRUE(findChain(tiles, path)) << "stage " << stage << ": no chain takes every selectable tile";
        // The merge works on a LineSelection, so the path found is copied over in its own order:
        // the last tile added is the one that becomes the merged tile.
        LineSelection chain(nullptr);
        for (GameTile* t : path.Tiles()) chain.Add(t);
        // Taken before the merge, which empties the chain when it is done.
        GameTile* last = chain.GetLast();
        Operations::MergeSelection merge(*board, chain);
        RunToEnd(merge.Execute());
        int tens = 0;
        for (GameTile* t : board->GameTiles()) tens += dynamic_cast<ICanLevelUp*>(t)->CurrentLevel() == 10;
        EXPECT_EQ(tens, 1) << "stage " << stage;
        EXPECT_EQ(dynamic_cast<ICanLevelUp*>(last)->CurrentLevel(), 10);
    }
}

TEST_F(HexGameTest, OnTheFirstBoardOnlyTheFourEightsCanBeChained) {
    buildScripted(1);
    auto tiles = selectable();
    ASSERT_EQ(tiles.size(), 4u);
    // A tile of level n is worth 2 to the power n, so four 8s sum to 4 x 256 = 1024, exactly level
    // 10.
    for (GameTile* t : tiles) EXPECT_EQ(dynamic_cast<ICanLevelUp*>(t)->CurrentLevel(), 8);
    for (GameTile* t : board->GameTiles()) EXPECT_FALSE(t->bshowPpcIcon());
}

TEST_F(HexGameTest, StageFourHasNothingToSelectYetIsNotOver) {
    buildScripted(4);
    EXPECT_EQ(board->GameTiles().size(), 25u);
    EXPECT_TRUE(selectable().empty());
    // The check asks for equal neighbours and pays no regard to locks, so a board without one
    // selectable tile can still go on.
    HexGameOverCheck check(*board);
    EXPECT_FALSE(check.IsGameOver()) << "locked equal tiles keep the game alive";
}

TEST_F(HexGameTest, GameOverExactlyWhenNoTileHasAnEqualNeighbour) {
    HexGameOverCheck check(*board);
    EXPECT_TRUE(check.IsGameOver()) << "an empty board is over";
    std::vector<std::vector<int>> levels = {{0, 3, 6, 0, 3}, {6, 0, 3, 6, 0}, {0, 3, 6, 0, 3}, {6, 0, 3, 6, 0}, {0, 3, 6, 0, 3}};
    levels[4][4] = 4; // one level up from a neighbour: still no pair
    Build(levels);
    EXPECT_TRUE(check.IsGameOver());
    board->ClearAllGameTiles();
    Frames(70);
    levels[2][3] = 3; // now (2,3) and (2,4) are a pair
    Build(levels);
    EXPECT_FALSE(check.IsGameOver());
    // The level is changed in place, with no respawn, and the same check object must see it: its
    // answer has to be worked out from the tiles at each call.
    auto* pair = dynamic_cast<ICanLevelUp*>(At(2, 3));
    pair->SetCurrentLevel(9);
    EXPECT_TRUE(check.IsGameOver()) << "the pair is gone";
}

TEST_F(HexGameTest, ScoreStartsAtTheBalanceAndMergesAddToBoth) {
    WithCashHooks(); // the score's coins are the bridge's
    // The balance has to be there before Reset, which takes it over as the score. The merge of two
    // 3s then adds 8 + 8 = 16 to score and balance alike: 5000 becomes 5016.
    PpcManager::Instance().AddGems(5000, PPCCoinFrom::GM);
    int shown = -1;
    auto shownWhileHere = Score::OnScoreChanged.Subscribe([&](int v) { shown = v; });
    Score::Reset();
    EXPECT_EQ(shown, 5000);
    Build({{3, 3, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}});
    LineSelection chain(nullptr);
    chain.Add(At(0, 0));
    chain.Add(At(0, 1));
    Operations::MergeSelection merge(*board, chain);
    RunToEnd(merge.Execute());
    EXPECT_EQ(Score::Value, 5016);
    EXPECT_EQ(shown, 5016);
    EXPECT_EQ(PpcManager::Instance().GetTotalGems(), 5016);
}

TEST_F(HexGameTest, ScoreTweenEndsExactlyOnItsTarget) {
    auto* text = engine::GameObject::Create("Score")->AddComponent<engine::Text>();
    ScoreTween tween(text);
    tween.Fade(0, 100, 1.0f);
    Run(0.5);
    int halfway = std::stoi(text->text);
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 70);
    Run(0.6);
    EXPECT_EQ(text->text, "100");
    tween.Fade(100, 7, 1.0f);
    // Left running, the first tween would finish 0.8 s after this one and write 7 last; reading 50
    // after 1.2 s shows that it was dropped.
    tween.Fade(100, 50, 0.2f); // the new tween replaces the running one
    Run(1.2);
    EXPECT_EQ(text->text, "50");
}

class SaveSystemTest : public HexGameTest {
protected:
    HexSavesystem* saves = nullptr;
    // The base fixture has to run first, since the save system is handed its board here. The
    // component belongs to its game object, so the test does not free the pointer.
    void SetUp() override {
        HexGameTest::SetUp();
        saves = engine::GameObject::Create("Savesystem")->AddComponent<HexSavesystem>();
        saves->gameBoard = board;
    }
};

TEST_F(SaveSystemTest, TheBoardRoundTripsThroughItsJson) {
    saves->Save();
    EXPECT_EQ(PlayerPrefs::GetString("Savestate"), R"({"maxReachedLevel":3,"score":0,"tiles":[]})");
    board->ClearAllGameTiles();
    saves->Load();
    EXPECT_TRUE(board->GameTiles().empty()) << "an empty saved board spawns nothing";

    Build({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}});
    Score::Value = 77;
    GameBoard::MaxReachedLevel = 6;
    saves->Save();
    auto json = nlohmann::json::parse(PlayerPrefs::GetString("Savestate"));
    ASSERT_EQ(json["tiles"].size(), 25u);
    EXPECT_EQ(json["tiles"][1]["Value"], 2);
    EXPECT_TRUE(json["tiles"][0]["Position"]["x"].is_number_float());

    std::vector<int> before;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) before.push_back(LevelAt(x, y));
    board->ClearAllGameTiles();
    Frames(70);
    // Both statics are moved off the saved values, so that Load has to bring back 77 and 6 itself.
    Score::Value = 0;
    GameBoard::MaxReachedLevel = 3;
    ASSERT_TRUE(saves->HasSavestate());
    saves->Load();
    std::vector<int> after;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) after.push_back(LevelAt(x, y));
    EXPECT_EQ(after, before);
    EXPECT_EQ(Score::Value, 77);
    EXPECT_EQ(GameBoard::MaxReachedLevel, 6);
    saves->ClearSavestate();
    EXPECT_FALSE(saves->HasSavestate());
}

TEST_F(SaveSystemTest, ABrokenSaveIsReportedAndChangesNothing) {
    PlayerPrefs::SetString("Savestate", "{\"maxReachedLevel\":");
    GameBoard::MaxReachedLevel = 4;
    saves->Load();
    EXPECT_EQ(GameBoard::MaxReachedLevel, 4);
    EXPECT_TRUE(board->GameTiles().empty());
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](auto& l) { return l.find("HexSavesystem") != std::string::npos; }));
}

TEST_F(SaveSystemTest, GoldNumberKeepsTheEndOfPlayScore) {
    // GetGoldNoumber delivers its result by writing Score::Value. Starting from 123 makes the
    // write of 0 visible, and the later 4321, saved through one object and loaded through another,
    // shows that both use the same stored entry.
    Score::Value = 123;
    saves->GetGoldNoumber();
    EXPECT_EQ(Score::Value, 0) << "absent reads as 0";
    EXPECT_FALSE(saves->HasGoldNoumber());
    saves->SaveGoldNoumber(4321);
    EXPECT_TRUE(HexSingleSavesystem::Instance().HasGoldNoumber());
    HexSingleSavesystem::Instance().GetGoldNoumber();
    EXPECT_EQ(Score::Value, 4321);
}

TEST(SavestateJson, ReadsWhatItWritesAndRefusesOtherText) {
    Savestate s;
    s.maxReachedLevel = 5;
    s.score = 9;
    s.tiles = {{3, {0.1f, -2.5f, 0.5f}}, {10, {1, 2, 0}}};
    std::string error;
    auto back = Savestate::FromJson(s.ToJson(), error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tiles.size(), 2u);
    // Exact equality on floats: the text form must carry enough digits for 0.1f and -2.5f to come
    // back unchanged.
    EXPECT_EQ(back->tiles[0].Position, s.tiles[0].Position);
    EXPECT_EQ(back->tiles[1].Value, 10);
    // A find result of 0 means the text starts with this prefix, which fixes the key order and the
    // short form 0.1 instead of the longer decimal expansion of the float.
    EXPECT_EQ(s.ToJson().find("{\"maxReachedLevel\":5,\"score\":9,\"tiles\":[{\"Value\":3,\"Position\":{\"x\":0.1,"), 0u);
    for (const char* bad : {"", "[]", "{\"score\":1}", "{\"maxReachedLevel\":1,\"score\":1,\"tiles\":[{\"Value\":1}]}"}) {
        EXPECT_FALSE(Savestate::FromJson(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
