// The chain: who may join it, stepping back, the line, the sound, the group counter, touch input.
#include "support/HexBoard.h"

#include "Tessaro/Hex/ProcessInput.h"
#include "Tessaro/Hex/SelectableCounter.h"
#include "Tessaro/Hex/SelectionHandler.h"
#include "Tessaro/Hex/SelectionLineRenderer.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

#include <set>

using namespace Tessaro::Hex;
using testing_support::EventLog;
using testing_support::HexBoardFixture;

namespace {

// Build must run before a test touches cells, because At(x, y) looks the tiles up on the board.
// Touches then pass through the handler into the chain, and the chain drives the line.
class HexSelectionTest : public HexBoardFixture {
protected:
    // The base set-up comes first, since the handler is built from the board. The line is handed
    // to its renderer before the chain gets that renderer.
    void SetUp() override {
        HexBoardFixture::SetUp();
        auto* o = engine::GameObject::Create("Line");
        line = o->AddComponent<engine::LineRenderer>();
        lineRenderer = o->AddComponent<SelectionLineRenderer>();
        lineRenderer->lineRenderer = line;
        chain = std::make_unique<LineSelection>(lineRenderer);
        handler = std::make_unique<SelectionHandler>(*board, *chain);
    }
    // Touches the cells in order, as the finger would.
    void touch(std::initializer_list<std::pair<int, int>> cells) {
        for (auto [x, y] : cells) handler->HandleSelection(At(x, y));
    }
    // Turns tile pointers back into coordinates by comparing each with every cell of the 5 by 5
    // board. A tile that is no longer on the board is left out, so the list may be shorter than
    // the chain.
    std::vector<std::pair<int, int>> chainCells() {
        std::vector<std::pair<int, int>> out;
        for (GameTile* t : chain->Tiles())
            for (int x = 0; x < 5; ++x)
                for (int y = 0; y < 5; ++y)
                    if (At(x, y) == t) out.emplace_back(x, y);
        return out;
    }
    engine::LineRenderer* line = nullptr;
    SelectionLineRenderer* lineRenderer = nullptr;
    // Declared before the handler, which is built on it and is therefore destroyed first.
    std::unique_ptr<LineSelection> chain;
    std::unique_ptr<SelectionHandler> handler;
};

using Cells = std::vector<std::pair<int, int>>;
// Read as [x][y]: the first inner list is column x = 0 from y = 0 upwards.
const std::vector<std::vector<int>> kRising = {{2, 2, 3, 3, 4}, {5, 5, 6, 6, 7}, {0, 1, 0, 1, 0}, {3, 2, 3, 2, 3}, {9, 9, 9, 9, 9}};

TEST_F(HexSelectionTest, EqualThenEqualOrOneHigherNeverLower) {
    Build(kRising);
    touch({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
    EXPECT_EQ(chainCells(), (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}})) << "2 2 3 3 4 is one chain";
    chain->Clear();
    // Levels 2 then 3. A step up by one is allowed only once two equal tiles have opened the
    // chain.
    touch({{0, 1}, {0, 2}});
    EXPECT_EQ(chainCells(), (Cells{{0, 1}})) << "the first two must match";
    chain->Clear();
    touch({{0, 2}, {0, 3}, {1, 3}}); // 3 3 then the 6 next door: too high
    EXPECT_EQ(chainCells(), (Cells{{0, 2}, {0, 3}}));
    chain->Clear();
    touch({{3, 0}, {3, 2}}); // 3 then 3 two rows up: too far
    EXPECT_EQ(chainCells(), (Cells{{3, 0}}));
}

TEST_F(HexSelectionTest, AStepDownIsRefusedAtAnyPoint) {
    // Only column 0 matters: 3 3 opens a chain, and the 2 after it is lower, so it is refused
    // although it is next door.
    Build({{3, 3, 2, 4, 3}, {0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}});
    touch({{0, 0}, {0, 1}, {0, 2}});
    EXPECT_EQ(chainCells(), (Cells{{0, 0}, {0, 1}}));
}

TEST_F(HexSelectionTest, NeighboursAreTheSixCellsAround) {
    Build(std::vector<std::vector<int>>(5, std::vector<int>(5, 1)));
    GridDistanceValidator distance(*board);
    // Collects each cell the validator accepts from a centre. The centre itself is skipped, so
    // nothing is stated about a tile measured against itself.
    auto around = [&](int cx, int cy) {
        std::set<std::pair<int, int>> out;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                if ((x != cx || y != cy) && distance.IsValid(At(cx, cy), At(x, y))) out.insert({x, y});
        return out;
    };
    // Odd columns sit half a cell higher than even ones. From even x = 2 the side neighbours are
    // at y and y - 1, from odd x = 1 at y and y + 1. In the corner (0, 0) the cells with y = -1
    // drop out, which leaves two.
    EXPECT_EQ(around(2, 2), (std::set<std::pair<int, int>>{{2, 3}, {2, 1}, {1, 2}, {1, 1}, {3, 2}, {3, 1}}));
    EXPECT_EQ(around(1, 2), (std::set<std::pair<int, int>>{{1, 3}, {1, 1}, {0, 2}, {0, 3}, {2, 2}, {2, 3}}));
    EXPECT_EQ(around(0, 0), (std::set<std::pair<int, int>>{{0, 1}, {1, 0}}));
}

TEST_F(HexSelectionTest, SlidingBackOntoTheSecondToLastUndoesOneStep) {
    Build(std::vector<std::vector<int>>(5, std::vector<int>(5, 2)));
    touch({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    // The chain ends in (0, 2), (0, 3), so touching (0, 2) removes (0, 3).
    touch({{0, 2}});
    EXPECT_EQ(chainCells(), (Cells{{0, 0}, {0, 1}, {0, 2}}));
    touch({{0, 0}}); // an earlier tile, not the second-to-last
    EXPECT_EQ(chainCells(), (Cells{{0, 0}, {0, 1}, {0, 2}}));
    touch({{0, 2}, {0, 2}}); // resting on the last tile changes nothing
    EXPECT_EQ(chain->Count(), 3);
}

TEST_F(HexSelectionTest, TheLineHasSixPointsPerLink) {
    Build(std::vector<std::vector<int>>(5, std::vector<int>(5, 2)));
    touch({{1, 1}});
    EXPECT_EQ(line->positionCount(), 0);
    touch({{1, 2}, {2, 2}, {2, 3}});
    // Four tiles make three links, and 3 * 6 = 18 points. Stepping back one tile below leaves two
    // links and 12 points, while a single tile has no link and draws nothing.
    ASSERT_EQ(line->positionCount(), 18);
    EXPECT_EQ(line->GetPosition(0), engine::Vec3(board->GetPosition(1, 1).xy()));
    EXPECT_EQ(line->GetPosition(5), line->GetPosition(6)) << "links repeat their shared point";
    EXPECT_EQ(line->GetPosition(17).z, 0.f);
    touch({{2, 2}});
    EXPECT_EQ(line->positionCount(), 12);
    chain->ClearLine();
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_EQ(chain->Count(), 3) << "clearing the line keeps the chain";
}

TEST_F(HexSelectionTest, SelectSoundFromTheSecondTileOn) {
    Build(std::vector<std::vector<int>>(5, std::vector<int>(5, 2)));
    EventLog events;
    touch({{0, 0}});
    EXPECT_EQ(events.select, 0);
    // The repeated (0, 1) is already the last tile and stays silent, so three touches give two
    // sounds.
    touch({{0, 1}, {0, 1}, {0, 2}});
    EXPECT_EQ(events.select, 2);
}

// Levels 0, 3 and 6 laid out so that no two neighbours match or step up by one.
std::vector<std::vector<int>> background() {
    // All levels are multiples of three, so a link can only start where a test writes other values
    // in.
    return {{0, 3, 6, 0, 3}, {6, 0, 3, 6, 0}, {0, 3, 6, 0, 3}, {6, 0, 3, 6, 0}, {0, 3, 6, 0, 3}};
}

TEST_F(HexSelectionTest, GroupCounterFollowsTheChainRules) {
    auto levels = background();
    levels[2][2] = 9;
    levels[0][0] = levels[0][1] = 1; // 1 1, then a 2 and, from it, two 3s
    levels[1][1] = 2;
    Build(levels);
    SelectableCounter counter(*board);
    EXPECT_EQ(counter.Count(At(2, 2)), 1) << "no equal neighbour";
    EXPECT_EQ(counter.Count(At(3, 3)), 1);
    // The count takes in branches: 1 and 1, the 2 at (1, 1), then the 3s at (1, 2) and (2, 1).
    // Those 3s do not touch each other, so one chain through this group could hold only four of
    // the five.
    EXPECT_EQ(counter.Count(At(0, 0)), 5);
    EXPECT_EQ(counter.Count(At(1, 1)), 1) << "the first link needs equal levels";
    GameTile* popped = At(0, 0);
    popped->Pop();
    EXPECT_EQ(counter.Count(popped), 0) << "a destroyed tile counts nothing";
    EXPECT_EQ(counter.Count(nullptr), 0);
    EXPECT_NE(At(0, 1), nullptr) << "colliders are back on after counting";
}

TEST_F(HexSelectionTest, ValidatorNeedsAChainAndTwoTiles) {
    try {
        SelectionValidator bad(nullptr);
        FAIL() << "no error without a chain";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Parameter cannot be null"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("selection"), std::string::npos);
    }
    Build(std::vector<std::vector<int>>(5, std::vector<int>(5, 2)));
    // Built while the chain is empty and asked again as it grows, so it must read the chain live
    // rather than remember its length.
    SelectionValidator valid(chain.get());
    touch({{0, 0}});
    EXPECT_FALSE(valid.IsValid());
    touch({{0, 1}});
    EXPECT_TRUE(valid.IsValid());
}

TEST_F(HexSelectionTest, TouchInputBuildsTheChainWhileThePointerIsHeld) {
    Build({{2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    At(0, 2)->bClick = false; // a locked tile is passed over
    ProcessInput input(*board, *chain, engine::Camera::main);
    auto screen = [&](int x, int y) { return engine::Camera::main->WorldToScreenPoint(board->GetPosition(x, y)); };
    bool ended = false;
    // The coroutine reaches its captures through the lambda object, so the lambda has to be a
    // named local that outlives the sequence.
    auto turn = [&]() -> engine::Sequence {
        co_await WaitForInput();
        co_await input.Execute();
        ended = true;
    };
    // Started before the pointer goes down, so the press is what ends WaitForInput.
    host->StartSequence(turn());
    PointerDown(screen(0, 0));
    Frames(1);
    PointerMove(screen(0, 1));
    Frames(2);
    PointerMove(screen(0, 2));
    Frames(2);
    // (1, 1) borders (0, 1), so the chain goes on from there even though the pointer crossed the
    // locked tile.
    PointerMove(screen(1, 1));
    Frames(2);
    EXPECT_EQ(chainCells(), (Cells{{0, 0}, {0, 1}, {1, 1}}));
    GameBoard::bGameBoardLock = true;
    // (1, 2) has the right level and borders (1, 1), so only the board lock keeps it out.
    PointerMove(screen(1, 2));
    Frames(2);
    EXPECT_EQ(chain->Count(), 3) << "a locked board selects nothing";
    EXPECT_FALSE(ended);
    PointerUp(screen(1, 3));
    Frames(2);
    EXPECT_TRUE(ended) << "releasing the pointer ends the input step";
}

} // namespace
