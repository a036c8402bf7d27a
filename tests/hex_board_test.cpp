// The board's geometry, the tile factory with its level range and icon rule, and tiles.
#include "support/HexBoard.h"

#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/HexGameTile.h"
#include "Tessaro/Hex/Operations/FillEmptyCells.h"
#include "Tessaro/Hex/Operations/MergeSelection.h"
#include "Tessaro/Hex/Operations/ProcessVerticalMovement.h"
#include "Tessaro/Hex/SelectableCounter.h"
#include "Tessaro/Hex/TileLevelBehaviour.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/TileMoveToBehaviour.h"
#include "engine/SpriteRenderer.h"
#include <set>
#include "engine/GameObject.h"
#include "engine/Random.h"

using namespace Tessaro::Hex;
using engine::Vec3;
using testing_support::HexBoardFixture;

namespace {

// Tests the hex board from its geometry up to whole rounds of merge, fall and refill. Many tests
// build a five by five board of known levels, act on tiles or run the board's operations to their
// end, and then look at cells, levels and the icon count. Cells are looked up in two ways, by the
// board's own filing and by a physics query at the cell's centre, and several tests require the
// two to agree after each change. The level range, step number and icon count are static members
// of GameBoard, so tests set them before they spawn.
class HexBoardTest : public HexBoardFixture {
protected:
    // The open flag and the hooks are global and would outlast this test, turning icons on for the
    // next one. They are reset before the base class takes its own things down.
    void TearDown() override {
        PpcManager::Instance().mIsOpen = false;
        PuzzleHooks::Install(nullptr);
        HexBoardFixture::TearDown();
    }
    std::vector<std::vector<int>> uniform(int level) { return std::vector<std::vector<int>>(5, std::vector<int>(5, level)); }
    // What a point query through the physics layer finds at the centre of cell (x, y).
    GameTile* queried(int x, int y) const {
        // Starts as null so that an empty cell compares equal to a null TileAt. With no direction
        // and no length, the ray below is a query at a single point.
        GameTile* hit = nullptr;
        GameTileRaycast{board->GetPosition(x, y).xy(), {0, 0}, 0}.Perform(hit);
        return hit;
    }
    // Every cell's tile as the board files it against the physics query; returns the empty cells.
    int expectCellsMatchQueries(const std::string& when) const {
        int empty = 0;
        for (int x = 0; x < board->Width(); ++x)
            for (int y = 0; y < board->Height(); ++y) {
                // The empty cells are counted from the board's filing; since both lookups must
                // match, the returned number holds for the physics side too.
                EXPECT_EQ(board->TileAt(x, y), queried(x, y)) << when << ", cell " << x << ", " << y;
                empty += board->TileAt(x, y) ? 0 : 1;
            }
        return empty;
    }
};

// The same board seen as a bare grid: the group counter then probes with physics rays.
struct PlainGrid : IGameGrid {
    // Keeps a reference, so the board must outlive this object. Being no GameGrid, it gives a
    // counter no filed tiles to read.
    explicit PlainGrid(const GameGrid& g) : grid(g) {}
    Vec3 BottomLeftCorner() const override { return grid.BottomLeftCorner(); }
    float CellSize() const override { return grid.CellSize(); }
    int Height() const override { return grid.Height(); }
    int Width() const override { return grid.Width(); }
    Vec3 GetPosition(int x, int y) const override { return grid.GetPosition(x, y); }
    const GameGrid& grid;
};

TEST_F(HexBoardTest, OddColumnsSitHalfACellHigher) {
    board->cellSize = 2;
    board->transform().localPosition = {10, 20, 3};
    // Five cells of size 2 are 10 units across, so the corner lies 5 left of and below the centre
    // at 10, 20. The first cell's centre is half a cell further in, at 6, 16.
    EXPECT_EQ(board->BottomLeftCorner(), Vec3(5, 15, 3));
    EXPECT_EQ(board->GetPosition(0, 0), Vec3(6, 16, 4));
    EXPECT_EQ(board->GetPosition(1, 0), Vec3(8, 17, 4));
    EXPECT_EQ(board->GetPosition(2, 0), Vec3(10, 16, 4));
    // Row 3 adds 6 to the first row's 16, and the odd column adds half a cell, which is 1: 23.
    EXPECT_EQ(board->GetPosition(1, 3), Vec3(8, 23, 4));
    EXPECT_EQ(board->GetPosition(-1, 0), Vec3(4, 16, 4)) << "a negative odd column is not shifted";
}

TEST_F(HexBoardTest, NewTilesTakeLevelsFromTheSpawnRange) {
    struct Case {
        int min, max;
        std::set<int> allowed;
    } cases[] = {{7, 9, {7, 8}}, {4, 5, {4}}, {0, 2, {0, 1}}};
    for (auto& c : cases) {
        // The upper bound is not itself spawned: 7 to 9 gives 7 and 8, and 4 to 5 only 4.
        GameBoard::MinReachedLevel = c.min;
        GameBoard::MaxReachedLevel = c.max;
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            GameTile* t = board->Spawn(Vec3(100, 100, 0));
            seen.insert(dynamic_cast<ICanLevelUp*>(t)->CurrentLevel());
            // Popped at once, so that sixty tiles do not pile up on the same spot.
            t->Pop();
        }
        EXPECT_EQ(seen, c.allowed) << c.min << ".." << c.max;
    }
}

TEST_F(HexBoardTest, IconRuleFollowsStepNumberCashAndTheLimitOfFive) {
    auto& ppc = PpcManager::Instance();
    GameBoard::StepNumber = 1;
    ppc.mIsOpen = true;
    EXPECT_FALSE(board->Spawn(Vec3(100, 100, 0))->bshowPpcIcon()) << "the puzzle on its own";
    WithCashHooks();
    // The icon count is not reset between calls, so every line below starts from the icons that
    // the earlier ones left on the board.
    auto iconsAfter = [&](int step, bool cashOn, int spawns) {
        GameBoard::StepNumber = step;
        ppc.mIsOpen = cashOn;
        int shown = 0;
        for (int i = 0; i < spawns; ++i) shown += board->Spawn(Vec3(100, 100, 0))->bshowPpcIcon() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(iconsAfter(1, false, 10), 0) << "cash layer off";
    EXPECT_EQ(GameBoard::showPpcIconNum, 0);
    EXPECT_EQ(iconsAfter(0, true, 10), 0) << "before the first merge";
    EXPECT_EQ(iconsAfter(1, true, 10), 5) << "after the first merge until five are on the board";
    EXPECT_EQ(GameBoard::showPpcIconNum, 5);
    // Fifty spawns give none because the count already stands at five, whatever the odds of a
    // single spawn.
    EXPECT_EQ(iconsAfter(2, true, 50), 0) << "five is the most";
    for (GameTile* t : board->GameTiles())
        if (t->bshowPpcIcon()) {
            t->Pop();
            // One pop only: the next check expects the count to go from 5 to 4, and popping also
            // shortens the board's list of tiles.
            break;
        }
    EXPECT_EQ(GameBoard::showPpcIconNum, 4);
    EXPECT_EQ(iconsAfter(1, true, 3), 1) << "a popped icon makes room again";
    // Only the counter is reset; the tiles keep their icons. At about one in nine, 900 spawns
    // would give around 100, so the limit of five is sure to be reached.
    GameBoard::showPpcIconNum = 0;
    int later = iconsAfter(2, true, 900);
    EXPECT_EQ(later, 5);
}

TEST_F(HexBoardTest, LaterMergesGiveAboutOneIconInNine) {
    WithCashHooks();
    auto& ppc = PpcManager::Instance();
    ppc.mIsOpen = true;
    GameBoard::StepNumber = 2;
    int shown = 0;
    const int n = 1800;
    for (int i = 0; i < n; ++i) {
        // Without this the limit of five would stop further icons and hide the rate that is
        // measured here.
        GameBoard::showPpcIconNum = 0;
        GameTile* t = board->Spawn(Vec3(100, 100, 0));
        shown += t->bshowPpcIcon();
        t->Pop();
    }
    // The expected number is 1800 / 9 = 200, and 141 to 259 passes. The spread of such a draw is
    // about 13, so the margin is over four times that.
    EXPECT_GT(shown, n / 9 - 60);
    EXPECT_LT(shown, n / 9 + 60);
}

TEST_F(HexBoardTest, PoppedTilesLeaveTheBoardAtOnceAndTheWorldLater) {
    Build(uniform(2));
    ASSERT_EQ(board->GameTiles().size(), 25u);
    GameTile* t = At(2, 2);
    // The Ref turns false once the object is gone, which the plain pointer t could not tell.
    engine::Ref<GameTile> ref(t);
    t->SetIconVisible(true);
    GameBoard::showPpcIconNum = 1;
    int destroyedCalls = 0;
    t->OnTileDestroyed.Listen([&](GameTile*) { ++destroyedCalls; });
    EXPECT_TRUE(t->Pop());
    EXPECT_EQ(destroyedCalls, 1);
    EXPECT_TRUE(t->IsDestroyed());
    EXPECT_FALSE(t->bshowPpcIcon());
    EXPECT_EQ(GameBoard::showPpcIconNum, 0);
    EXPECT_EQ(board->GameTiles().size(), 24u);
    EXPECT_EQ(At(2, 2), nullptr) << "its collider is off";
    // The object outlives its pop for a while: it is still there after 0.9 seconds and gone by
    // 1.1, while the board, the collider and the icon count let go of it at once.
    Run(0.9);
    EXPECT_TRUE(ref);
    Run(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(HexBoardTest, ClearingEmptiesTheBoardAndLowersTheIconCount) {
    board->ClearAllGameTiles(); // nothing to do
    Build(uniform(1));
    At(0, 0)->SetIconVisible(true);
    At(4, 4)->SetIconVisible(true);
    GameBoard::showPpcIconNum = 3;
    board->ClearAllGameTiles();
    EXPECT_TRUE(board->GameTiles().empty());
    // The count goes down by one for each icon removed, 3 - 2 = 1, and is not simply set to zero.
    EXPECT_EQ(GameBoard::showPpcIconNum, 1);
}

TEST_F(HexBoardTest, LocksAndIconsAcrossTheBoard) {
    Build(uniform(1));
    board->ClearAllGameLock();
    for (GameTile* t : board->GameTiles()) EXPECT_FALSE(t->bClick);
    At(1, 1)->SetIconVisible(true);
    GameBoard::showPpcIconNum = 1;
    GameBoard::showPpcIcon = true;
    board->ClearAllPpcIcon();
    EXPECT_FALSE(At(1, 1)->bshowPpcIcon());
    // Unlike a plain hide, this clears the tile's icon, the count and the board's showPpcIcon flag
    // together.
    EXPECT_EQ(GameBoard::showPpcIconNum, 0);
    EXPECT_FALSE(GameBoard::showPpcIcon);
}

TEST_F(HexBoardTest, LevelWritesAlwaysNotifyAndThePictureFollows) {
    Build(uniform(3));
    auto* hex = dynamic_cast<HexGameTile*>(At(0, 0));
    int changes = 0;
    hex->OnLevelChanged().Listen([&] { ++changes; });
    hex->SetCurrentLevel(4);
    hex->SetCurrentLevel(4);
    // The second write of 4 changes nothing and still notifies, so a listener must not take a call
    // to mean that the level is a new one.
    EXPECT_EQ(changes, 2);
    hex->LevelUp();
    EXPECT_EQ(hex->CurrentLevel(), 5);
    auto* level = hex->gameObject()->GetComponent<TileLevelBehaviour>();
    auto* body = hex->gameObject()->Find("Body")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(body->sprite, level->levelSprites[5]);
    hex->SetCurrentLevel(40);
    EXPECT_EQ(body->sprite, level->levelSprites.back()) << "beyond the list: the last picture";
}

TEST_F(HexBoardTest, TheMarkerShowsAndHidesWithTheIconAndIsMadeOnlyWhenFirstShown) {
    Build(uniform(3));
    GameTile* tile = At(1, 1);
    EXPECT_EQ(tile->gameObject()->Find("Body/Icon"), nullptr) << "a tile that never shows it has none";
    for (bool show : {true, false, true}) {
        tile->SetIconVisible(show);
        // Looked up again in each round, and found even while hidden, so hiding only deactivates
        // the marker and does not destroy it.
        engine::GameObject* icon = tile->gameObject()->Find("Body/Icon"); // it moves with the body
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->activeInHierarchy(), show);
        auto* picture = icon->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->sprite, nullptr);
        EXPECT_GT(picture->sortingOrder, tile->gameObject()->Find("Body")->GetComponent<engine::SpriteRenderer>()->sortingOrder)
            << "over the body";
    }
    EXPECT_EQ(tile->gameObject()->Find("Body")->children().size(), 1u) << "one marker, made once";
    tile->Pop();
    EXPECT_FALSE(tile->gameObject()->Find("Body/Icon")->activeInHierarchy()) << "a popped tile hides it";
}

TEST_F(HexBoardTest, MovesTakeTheirDurationOrGoAtTheirSpeed) {
    Build(uniform(0));
    auto* hex = dynamic_cast<HexGameTile*>(At(0, 0));
    Vec3 from = hex->transform().position();
    hex->MoveTo(from + Vec3(0, 2, 0)); // 2 units at 4 units a second
    EXPECT_TRUE(hex->IsMoving());
    // The move takes 2 / 4 = 0.5 seconds: still under way at 0.4, finished at 0.55.
    Run(0.4);
    EXPECT_TRUE(hex->IsMoving());
    Run(0.15);
    EXPECT_FALSE(hex->IsMoving());
    EXPECT_NEAR(hex->transform().position().y, from.y + 2, 1e-5);

    hex->MoveTo(from, 0.2f);
    Run(0.1);
    // The way back is 2 units in 0.2 seconds. At 0.1 seconds an even speed would leave 1 unit to
    // go; more than 1.05 left means a slow start.
    EXPECT_GT(hex->transform().position().y, from.y + 1.05f) << "gathering speed: under half the way in half the time";
    EXPECT_LT(hex->transform().position().y, from.y + 2);
    Run(0.15);
    EXPECT_FALSE(hex->IsMoving());
    EXPECT_EQ(hex->transform().position(), from);

    // Without a duration the time comes from distance and speed, and a speed of zero gives none.
    // The tile must stay put and log the reason rather than count as moving for good.
    hex->gameObject()->GetComponent<TileMoveToBehaviour>()->velocity = 0;
    hex->MoveTo(from + Vec3(1, 0, 0));
    EXPECT_FALSE(hex->IsMoving());
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](auto& l) {
        return l.find("Cannot move object, because velocity is set to zero") != std::string::npos;
    }));
}

TEST_F(HexBoardTest, PointQueriesAndRaysSkipDisabledColliders) {
    Build(uniform(0));
    GameTile* centre = At(2, 2);
    GameTile* above = At(2, 3);
    Vec3 p = board->GetPosition(2, 2);
    GameTile* hit = nullptr;
    // The extra brackets are needed: the macro would otherwise split its argument at the commas
    // inside the braces.
    EXPECT_TRUE((GameTileRaycast{p.xy(), {0, 1}, 1.5f}.Perform(hit)));
    EXPECT_EQ(hit, centre) << "a ray starting inside a tile hits that tile";
    centre->DisableCollider();
    EXPECT_EQ(At(2, 2), nullptr);
    EXPECT_TRUE((GameTileRaycast{p.xy(), {0, 1}, 1.5f}.Perform(hit)));
    EXPECT_EQ(hit, above);
    EXPECT_FALSE((GameTileRaycast{p.xy(), {0, 1}, 0.4f}.Perform(hit))) << "too short to reach the next tile";
    // The variable still held the tile above from the last query, so a miss must set it to null
    // and not leave the old hit in place.
    EXPECT_EQ(hit, nullptr);
    centre->EnableCollider();
    EXPECT_EQ(At(2, 2), centre);
}

TEST_F(HexBoardTest, CellsFollowMergeGravityAndRefillAsPointQueriesSeeThem) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> chain; // the merged tile stays on the last cell
    } cases[] = {
        {"a pair one above the other", {{0, 1}, {0, 2}}},
        {"across three columns", {{0, 0}, {1, 0}, {2, 0}}},
        {"a whole column ending at the top", {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {"two gaps below the merged tile", {{4, 0}, {4, 2}, {4, 3}}},
    };
    LineSelection chain(nullptr);
    Operations::MergeSelection merge(*board, chain);
    Operations::ProcessVerticalMovement gravity(*board);
    Operations::FillEmptyCells fill(*board);
    // Set before the build, because the top level reached also decides what the refills spawn.
    GameBoard::MaxReachedLevel = 9; // no spawn-range change, no stage end
    Build(uniform(1));
    for (auto& c : cases) {
        // The same selection serves all four cases and is not cleared here. Tiles left over from
        // an earlier merge would spoil the count of gaps checked next.
        for (auto [x, y] : c.chain) chain.Add(At(x, y));
        RunToEnd(merge.Execute());
        // A chain of n tiles leaves one merged tile and n - 1 gaps: a pair leaves 1, the whole
        // column 4. Falling only moves the gaps upwards, so the same number is expected after it.
        EXPECT_EQ(expectCellsMatchQueries(std::string(c.name) + ", merged"), int(c.chain.size()) - 1);
        RunToEnd(gravity.Execute());
        EXPECT_EQ(expectCellsMatchQueries(std::string(c.name) + ", fallen"), int(c.chain.size()) - 1);
        RunToEnd(fill.Execute());
        EXPECT_EQ(expectCellsMatchQueries(std::string(c.name) + ", refilled"), 0);
    }
    // The merged tiles fell to the bottom of their columns.
    EXPECT_EQ(dynamic_cast<ICanLevelUp*>(At(3, 0))->CurrentLevel(), 3) << "five level-1 tiles make level 3";
    // No earlier case touches column 4, so three level-1 tiles merge here on row 3. The tile left
    // on row 1 falls to row 0 and the merged one lands on top of it, at row 1, with level 2.
    EXPECT_EQ(dynamic_cast<ICanLevelUp*>(At(4, 1))->CurrentLevel(), 2);
}

TEST_F(HexBoardTest, CellsSkipDisabledCollidersAndPoppedTiles) {
    Build(uniform(0));
    GameTile* tile = At(2, 2);
    ASSERT_NE(tile, nullptr);
    tile->DisableCollider();
    EXPECT_EQ(board->TileAt(2, 2), nullptr);
    EXPECT_EQ(queried(2, 2), nullptr);
    tile->EnableCollider();
    EXPECT_EQ(board->TileAt(2, 2), tile);
    // Switching off the whole object must empty the cell just as a disabled collider does, and
    // switching it on must bring back the same tile.
    tile->gameObject()->SetActive(false);
    EXPECT_EQ(board->TileAt(2, 2), nullptr) << "an inactive tile has no active collider";
    tile->gameObject()->SetActive(true);
    EXPECT_EQ(board->TileAt(2, 2), tile);

    GameTile* popped = At(1, 3);
    popped->Pop();
    EXPECT_EQ(board->TileAt(1, 3), nullptr);
    Operations::FillEmptyCells fill(*board);
    RunToEnd(fill.Execute());
    EXPECT_NE(board->TileAt(1, 3), nullptr);
    // The popped tile's object is still in the world at this point, so the cell must hold the new
    // tile and not the old one that lingers there.
    EXPECT_NE(board->TileAt(1, 3), popped);
    expectCellsMatchQueries("refilled after a pop");
    Run(1.1); // the popped tile's object goes
    expectCellsMatchQueries("after the popped tile went");
    // Cells outside the board give null. The two below are the first ones past the last column and
    // past the top row.
    EXPECT_EQ(board->TileAt(-1, 0), nullptr);
    EXPECT_EQ(board->TileAt(5, 0), nullptr);
    EXPECT_EQ(board->TileAt(0, 5), nullptr);
}

TEST_F(HexBoardTest, ABoardThatMovesFilesItsTilesAfresh) {
    Build(uniform(0));
    // The board is moved through its transform alone, with no call that tells it to file its tiles
    // again, so the lookup itself has to cope with the new place.
    board->transform().localPosition = {3.5f, -2, 0}; // the tiles move with it
    expectCellsMatchQueries("moved by half a cell across");
    EXPECT_EQ(board->TileAt(4, 4), queried(4, 4));
    // The check above would also pass if both lookups found nothing, so this one makes sure that a
    // tile is there.
    EXPECT_NE(board->TileAt(4, 4), nullptr);
}

TEST_F(HexBoardTest, NeighbourCellsAreTheSixAroundInEvenAndOddColumns) {
    struct Case {
        int x, y;
        std::vector<std::pair<int, int>> expected; // in the counter's direction order
    } cases[] = {
        {2, 2, {{2, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 2}, {1, 1}}},
        {1, 2, {{1, 3}, {2, 3}, {2, 2}, {1, 1}, {0, 3}, {0, 2}}},
    };
    for (auto& c : cases)
        for (size_t i = 0; i < SelectableCounter::directions.size(); ++i) {
            engine::Vec2 d = SelectableCounter::directions[i];
            // Values that no expected neighbour has, so a result left unwritten fails the
            // comparison.
            int nx = -9, ny = -9;
            ASSERT_TRUE(GameGrid::NeighbourCell(c.x, c.y, d, nx, ny));
            // The columns beside an even column lie half a cell higher, so from 2, 2 the side
            // neighbours are rows 2 and 1; from the odd column 1 they are rows 3 and 2.
            EXPECT_EQ(std::make_pair(nx, ny), c.expected[i]) << "from " << c.x << ", " << c.y << " direction " << i;
            // The cell step must also match the direction in world units, since the ray probes go
            // by the direction and the filed lookup by the cell numbers.
            Vec3 step = board->GetPosition(nx, ny) - board->GetPosition(c.x, c.y);
            EXPECT_NEAR(step.x, d.x, 1e-5);
            EXPECT_NEAR(step.y, d.y, 1e-5);
        }
}

TEST_F(HexBoardTest, GroupCountsByCellMatchTheRayProbes) {
    PlainGrid plain(*board);
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        // A fixed seed for each round makes a failing board come up again on the next run.
        engine::Random::Seed(seed);
        GameBoard::MinReachedLevel = 0;
        GameBoard::MaxReachedLevel = 3; // few levels, so groups of all sizes form
        board->ClearAllGameTiles();
        board->Spawn();
        SelectableCounter byCell(*board), byRay(plain);
        int grouped = 0;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) {
                int n = byCell.Count(At(x, y));
                EXPECT_EQ(n, byRay.Count(At(x, y))) << "seed " << seed << ", cell " << x << ", " << y;
                grouped += n >= 2 ? 1 : 0;
            }
        // These two bounds guard the comparison itself: a board of only lone tiles, or of only
        // grouped ones, would let the two counters agree without testing much.
        EXPECT_GT(grouped, 0) << "seed " << seed << " gave no group to compare";
        EXPECT_LT(grouped, 25) << "seed " << seed << " gave no lone tile to compare";
    }
}

} // namespace
