// One turn's merge, gravity and refill.
#include "support/HexBoard.h"

#include <limits>

#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/Operations/FillEmptyCells.h"
#include "Tessaro/Hex/Operations/MergeSelection.h"
#include "Tessaro/Hex/Operations/ProcessVerticalMovement.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/Score.h"
#include "Tessaro/Hex/SelectionLineRenderer.h"
#include "content/Sounds.h"
#include "services/MainAudio.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/SpriteRenderer.h"
#include "Tessaro/Hex/TileLevelBehaviour.h"
#include "Tessaro/Hex/TileRenderer.h"

#include <algorithm>
#include <cmath>

#include <limits>

using namespace Tessaro::Hex;
using namespace Tessaro::Hex::Operations;
using testing_support::EventLog;
using testing_support::HexBoardFixture;

namespace {

// The merge is built on the chain before any tile is chosen and still sees what mergeCells adds
// afterwards, so it refers to that chain and must not outlive it. The order of the members takes
// care of this: merge is declared last and destroyed first.
class HexMergeTest : public HexBoardFixture {
protected:
    void SetUp() override {
        HexBoardFixture::SetUp();
        auto* audioObject = engine::GameObject::Create("Audio");
        audio = audioObject->AddComponent<MainAudio>();
        audio->listInputAudio = content::NamedSounds();
        chain = std::make_unique<LineSelection>(nullptr);
        merge = std::make_unique<MergeSelection>(*board, *chain);
        Frames(1); // the audio player sets itself up
    }
    void TearDown() override {
        // A test may install a hook object that lives on its own stack; the pointer must be gone
        // before the next test.
        PuzzleHooks::Install(nullptr);
        HexBoardFixture::TearDown();
    }
    // Chains the cells and runs the merge to its end.
    void mergeCells(const std::vector<std::pair<int, int>>& cells) {
        for (auto [x, y] : cells) chain->Add(At(x, y));
        RunToEnd(merge->Execute());
    }
    MainAudio* audio = nullptr;
    std::unique_ptr<LineSelection> chain;
    std::unique_ptr<MergeSelection> merge;
};

std::vector<std::vector<int>> columnZero(std::vector<int> levels) {
    // Column 0 gets the given levels from the bottom up, at most five, and keeps 0 above them. The
    // filler in columns 1 to 4 works out as 4, 6, 5, 4, 6, since x * 3 drops out of the remainder,
    // so no two equal levels touch within one of these columns.
    std::vector<std::vector<int>> board(5, std::vector<int>(5, 0));
    for (size_t x = 1; x < 5; ++x)
        for (size_t y = 0; y < 5; ++y) board[x][y] = int((x * 3 + y * 2) % 3) + 4; // filler
    for (size_t y = 0; y < levels.size(); ++y) board[0][y] = levels[y];
    return board;
}

// Three 3s sum to 24, between 16 and 32, so the level is 4; 3, 3, 4 reaches 32 and gives 5. Four
// 9s sum to 2048, which would be level 11, and stop at 10.
TEST_F(HexMergeTest, NewLevelIsTheFloorOfLog2OfTheSumCappedAtTen) {
    WithCashHooks(); // the merged points are credited as coins
    struct Case {
        std::vector<int> levels;
        int expected;
    } cases[] = {
        {{3, 3}, 4}, {{3, 3, 3}, 4}, {{3, 3, 3, 3}, 5}, {{3, 3, 4}, 5}, {{0, 0}, 1},
        {{8, 8, 8, 8}, 10}, {{9, 9}, 10}, {{9, 9, 9, 9}, 10},
    };
    for (auto& c : cases) {
        board->ClearAllGameTiles();
        Frames(70); // the popped tiles go
        GameBoard::StepNumber = 5;
        GameBoard::MaxReachedLevel = 11; // no spawn-range change in this case
        Build(columnZero(c.levels));
        // The balance carries over from case to case, so each one measures its own gain. The gain
        // is the full sum even where the level is capped: four 9s pay 2048.
        int coins = PpcManager::Instance().GetTotalGems();
        int sum = 0;
        std::vector<std::pair<int, int>> cells;
        for (size_t y = 0; y < c.levels.size(); ++y) {
            cells.emplace_back(0, int(y));
            sum += 1 << c.levels[y];
        }
        int top = int(c.levels.size()) - 1;
        mergeCells(cells);
        EXPECT_EQ(LevelAt(0, top), c.expected) << "the merged tile stays where the chain ended";
        // No gravity runs here: the merge only empties the chained cells, and filling them is left
        // to the other operations.
        for (int y = 0; y < top; ++y) EXPECT_EQ(At(0, y), nullptr);
        EXPECT_EQ(PpcManager::Instance().GetTotalGems(), coins + sum);
        EXPECT_TRUE(chain->IsEmpty());
    }
}

TEST_F(HexMergeTest, AMergeRaisesItsSoundsAndPopsByChainLength) {
    Build(columnZero({2, 2, 2, 2, 0}));
    EventLog events;
    mergeCells({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    EXPECT_EQ(events.merge, 1);
    EXPECT_EQ(events.pop, 1);
    // The pop sound follows the chain's length: four tiles play pop4 and leave pop2 silent.
    EXPECT_EQ(audio->Source(TypeAudio::pop4)->playCount, 1);
    EXPECT_EQ(audio->Source(TypeAudio::pop2)->playCount, 0);
}

TEST_F(HexMergeTest, ATapMergesNothing) {
    Build(columnZero({2, 2, 2, 2, 2}));
    int coins = PpcManager::Instance().GetTotalGems();
    EventLog events;
    // A chain of one is dropped without counting as a turn: the tile, the balance and the step
    // number stay as they were, but the chain must still be emptied for the next try.
    mergeCells({{0, 0}});
    EXPECT_TRUE(chain->IsEmpty());
    EXPECT_EQ(LevelAt(0, 0), 2);
    EXPECT_EQ(PpcManager::Instance().GetTotalGems(), coins);
    EXPECT_EQ(events.merge, 0);
    EXPECT_EQ(GameBoard::StepNumber, 0);
}

TEST_F(HexMergeTest, SpawnRangeRisesWithTheStage) {
    // The maximum is exclusive, so 4 and 6 stand for levels 4 and 5. The change is triggered by a
    // merged level above the old maximum, and the maximum may also go down: in the last row it
    // drops from 4 to 1.
    struct Case {
        int stage, max, newLevelFrom;
        int expectMin, expectMax;
    } cases[] = {
        {12, 5, 5, 4, 6},  // two 5s make a 6 above a maximum of 5: levels 4 and 5
        {12, 1, 1, 0, 2},  // two 1s make a 2 above a maximum of 1: levels 0 and 1
        {12, 9, 9, 7, 9},  // a 10 ends the stage instead: the range stays
        {5, 4, 4, 4, 5},   // below stage 10 the range is one level wide
        {2, 4, 4, 0, 1},   // the teaching stages fall back to level 0
    };
    for (auto& c : cases) {
        board->ClearAllGameTiles();
        Frames(70);
        PpcManager::Instance().testTotelLevel(c.stage);
        GameBoard::MaxReachedLevel = c.max;
        // The row expected to keep its range has to start with its minimum of 7 already in place;
        // the others start at 0.
        GameBoard::MinReachedLevel = c.expectMin == 7 ? 7 : 0;
        GameBoard::StepNumber = 3;
        Build(columnZero({c.newLevelFrom, c.newLevelFrom}));
        mergeCells({{0, 0}, {0, 1}});
        EXPECT_EQ(GameBoard::MinReachedLevel, c.expectMin) << "stage " << c.stage << " max " << c.max;
        EXPECT_EQ(GameBoard::MaxReachedLevel, c.expectMax) << "stage " << c.stage << " max " << c.max;
    }
}

TEST_F(HexMergeTest, ALevelTenTileEndsTheStageAndAdvancesTheCounter) {
    PpcManager::Instance().testTotelLevel(7);
    Build(columnZero({9, 9}));
    EventLog events;
    mergeCells({{0, 0}, {0, 1}});
    EXPECT_EQ(events.win, 1);
    EXPECT_EQ(PpcManager::Instance().getTotelLevel(), 8);

    // Returning true claims the stage end, and the callback is left uncalled, so no win event
    // follows. The win count stays at the 1 from the first merge, while the stage counter still
    // goes from 8 to 9.
    struct Deferring : PuzzleHooks {
        bool DeferStageEnd(bool, std::function<void(int)>) override { return true; }
    } deferring;
    PuzzleHooks::Install(&deferring);
    board->ClearAllGameTiles();
    Frames(70);
    Build(columnZero({9, 9}));
    mergeCells({{0, 0}, {0, 1}});
    EXPECT_EQ(events.win, 1) << "the hook holds the end back";
    EXPECT_EQ(PpcManager::Instance().getTotelLevel(), 9) << "the counter advances anyway";
    // Reopening the store drops what it held in memory, so the 9 read next must come from the
    // file.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(dir->file("prefs.sqlite"));
    EXPECT_EQ(PpcManager::Instance().getTotelLevel(), 9) << "and it is flushed";
}

TEST_F(HexMergeTest, TheStageCounterStopsAtTheLargestInt) {
    const int last = std::numeric_limits<int>::max();
    PpcManager::Instance().testTotelLevel(last - 1);
    // The first pass steps from last - 1 to last; the second must stay there, because one more
    // would overflow a signed int.
    for (int stage : {last, last}) {
        Build(columnZero({9, 9}));
        mergeCells({{0, 0}, {0, 1}});
        EXPECT_EQ(PpcManager::Instance().getTotelLevel(), stage);
        board->ClearAllGameTiles();
        Frames(70);
    }
    PpcManager::Instance().saveTotelLevel(); // the shell's own step up
    EXPECT_EQ(PpcManager::Instance().getTotelLevel(), last);
}

TEST_F(HexMergeTest, TheFirstMergeUnlocksAGuideBoard) {
    // A locked tile is shown dimmed, an open one as it is.
    auto dimmed = [](GameTile* t) {
        auto* body = t->gameObject()->Find("Body")->GetComponent<engine::SpriteRenderer>();
        return body->color != engine::Color(1, 1, 1, 1);
    };
    // Two 8s make 2 x 256 = 512, level 9, so the merge unlocks the board without ending the stage.
    auto levels = columnZero({8, 8, 0, 0, 0});
    std::vector<std::vector<int>> locks(5, std::vector<int>(5, 0));
    locks[0][0] = locks[0][1] = 1;
    board->Spawn(levels, locks);
    Frames(1);
    EXPECT_FALSE(At(3, 3)->bClick);
    EXPECT_TRUE(dimmed(At(3, 3)));
    EXPECT_FALSE(dimmed(At(0, 0)));
    mergeCells({{0, 0}, {0, 1}});
    EXPECT_EQ(GameBoard::StepNumber, 1);
    for (GameTile* t : board->GameTiles()) {
        EXPECT_TRUE(t->bClick);
        EXPECT_FALSE(dimmed(t));
    }
    // Despite its name this call leaves every tile locked. The colours are read with no frame in
    // between, so the dimming has to happen inside the call.
    board->ClearAllGameLock();
    for (GameTile* t : board->GameTiles()) EXPECT_TRUE(dimmed(t)) << "locked again, dimmed again";
}

TEST_F(HexMergeTest, TilesFallIntoTheGapsAndTheRestIsRefilled) {
    Build(columnZero({1, 2, 3, 4, 5}));
    At(0, 0)->Pop();
    At(0, 2)->Pop();
    ProcessVerticalMovement gravity(*board);
    RunToEnd(gravity.Execute());
    // Survivors keep their order while they sink: 2 moves from cell 1 to 0, 4 from 3 to 1, 5 from
    // 4 to 2. A -1 marks an empty cell.
    EXPECT_EQ(Column(0), (std::vector<int>{2, 4, 5, -1, -1}));
    EXPECT_NEAR(At(0, 2)->transform().position().y, board->GetPosition(0, 2).y, 1e-5);
    // With the maximum exclusive, 7 to 8 leaves 7 as the only level, which makes the refill
    // predictable.
    GameBoard::MinReachedLevel = 7;
    GameBoard::MaxReachedLevel = 8;
    FillEmptyCells fill(*board);
    RunToEnd(fill.Execute());
    EXPECT_EQ(Column(0), (std::vector<int>{2, 4, 5, 7, 7}));
    EXPECT_EQ(board->GameTiles().size(), 25u);

    GameBoard::bFillEmptyCells = false;
    At(0, 4)->Pop();
    RunToEnd(fill.Execute());
    EXPECT_EQ(LevelAt(0, 4), -1) << "refill switched off";
}

// The board's motion, frame by frame at 1/60 s: it is all the tiles' bodies', so the tiles stand
// in their cells for the rules meanwhile.
struct BodyFrames {
    std::vector<float> y, scaleX, scaleY; // the body's local offset and scale
    void sample(engine::GameObject* tile) {
        // A tile that is gone or has no body yields no sample, so the three lists stay equally
        // long and back() still gives the last frame that was seen.
        engine::GameObject* body = tile ? tile->Find("Body") : nullptr;
        if (!body) return;
        y.push_back(body->transform.localPosition.y);
        scaleX.push_back(body->transform.localScale.x);
        scaleY.push_back(body->transform.localScale.y);
    }
};

float most(const std::vector<float>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

TEST_F(HexMergeTest, TheMergedTilePopsWithABurstInItsColourAndFallenTilesHop) {
    Build(columnZero({3, 3, 3, 6, 5}));
    engine::Ref<engine::GameObject> last = At(0, 2)->gameObject();
    for (int y : {0, 1, 2}) chain->Add(At(0, y));
    bool done = false;
    // The merge is awaited inside a second sequence whose only job is to raise the flag, so the
    // frame loop can stop when the merge ends. Sequence and pointer are passed as parameters
    // because those are kept in the coroutine's frame; the flag itself has to outlive it.
    struct Wrapper {
        static engine::Sequence run(engine::Sequence s, bool* flag) {
            co_await std::move(s);
            *flag = true;
        }
    };
    host->StartSequence(Wrapper::run(merge->Execute(), &done));
    BodyFrames pop;
    engine::ParticleSystem* burst = nullptr;
    for (int i = 0; i < 60 && !done; ++i) {
        Frames(1);
        pop.sample(last.get());
        if (engine::GameObject* b = last->parent()->Find("Burst"); b && !burst) burst = b->GetComponent<engine::ParticleSystem>();
    }
    ASSERT_TRUE(done);
    EXPECT_GT(most(pop.scaleX), 1.15f) << "it grows past its size";
    EXPECT_LT(most(pop.scaleX), 1.3f);
    EXPECT_NE(most(pop.scaleX), most(pop.scaleY)) << "squashed and stretched, not only grown";
    EXPECT_FLOAT_EQ(pop.scaleX.back(), 1);
    ASSERT_NE(burst, nullptr) << "a burst of particles";
    EXPECT_GE(burst->particleCount(), 8);
    auto* level = last->GetComponent<TileLevelBehaviour>();
    EXPECT_EQ(burst->startColor, level->Color()) << "in the merged level's colour";

    // The two tiles above the merged one fall, gathering speed, and hop 5-8 px as they land.
    ProcessVerticalMovement gravity(*board);
    // Taken before gravity moves it: the tile drops two cells, from 4 to 2, since the merge of
    // cells 0 to 2 left 0 and 1 empty. The fall is read from the tile's world height, the hop on
    // landing from its body's local offset.
    engine::Ref<engine::GameObject> falling = At(0, 4)->gameObject();
    std::vector<float> worldY;
    BodyFrames hop;
    host->StartSequence(gravity.Execute());
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        worldY.push_back(falling->transform.position().y);
        hop.sample(falling.get());
    }
    ASSERT_GE(worldY.size(), 4u);
    EXPECT_LT(worldY[0] - worldY[1], worldY[2] - worldY[3]) << "eased in";
    const float hopPixels = most(hop.y) * 100; // 100 design pixels to a unit, tile scale 1
    EXPECT_GE(hopPixels, 5);
    EXPECT_LE(hopPixels, 8);
    EXPECT_FLOAT_EQ(hop.y.back(), 0) << "and settles in its cell";
}

TEST_F(HexMergeTest, ASpentBurstIsTakenByTheNextOneWhichStandsLastAmongTheTiles) {
    Build(columnZero({3, 3, 3, 3, 5}));
    engine::GameObject* tiles = At(0, 0)->gameObject()->parent();
    auto bursts = [&] {
        std::vector<engine::GameObject*> found;
        for (auto& child : tiles->children())
            if (child->name == "Burst") found.push_back(child.get());
        return found;
    };
    mergeCells({{0, 0}, {0, 1}});
    ASSERT_EQ(bursts().size(), 1u);
    engine::Ref<engine::GameObject> first = bursts()[0];
    Frames(60); // its particles are gone: it goes dark, kept
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->GetComponent<engine::ParticleSystem>()->particleCount(), 0);

    Frames(70); // the popped tile's object goes
    // Cell 0 was emptied by the first merge. Filling it now puts a tile after the dark burst in
    // the child list, so the reused burst has to move to the end to be drawn on top.
    GameTile* made = board->Spawn(board->GetPosition(0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tiles->children().back().get(), made->gameObject()) << "the new tile stands last";
    mergeCells({{0, 2}, {0, 3}});
    ASSERT_EQ(bursts().size(), 1u) << "the spent burst plays again, no new one";
    EXPECT_EQ(bursts()[0], first.get());
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(tiles->children().back().get(), first.get()) << "drawn after the tiles, as a new one would be";
    auto* particles = first->GetComponent<engine::ParticleSystem>();
    EXPECT_GE(particles->particleCount(), 8);
    EXPECT_EQ(particles->startColor, At(0, 3)->gameObject()->GetComponent<TileLevelBehaviour>()->Color());
    Frames(1);
    EXPECT_GT(particles->particleCount(), 0) << "it plays its course";
}

TEST_F(HexMergeTest, RefilledTilesDropInFromAboveAndTheTopTileHasItsMomentBeforeTheEnd) {
    Build(columnZero({9, 9, 1, 2, 3}));
    GameBoard::StepNumber = 1; // a stage under way: what is made now is a refill
    At(0, 4)->Pop();
    Frames(70);
    FillEmptyCells fill(*board);
    host->StartSequence(fill.Execute());
    Frames(1);
    // The refill owns its cell from the first frame, while its body starts more than 1.5 units
    // higher and falls to an offset of 0.
    engine::Ref<engine::GameObject> refill = At(0, 4)->gameObject();
    BodyFrames drop;
    for (int i = 0; i < 30; ++i) {
        drop.sample(refill.get());
        Frames(1);
    }
    EXPECT_GT(drop.y.front() * 100, 150) << "starts well above its cell";
    EXPECT_LT(drop.y[1] - drop.y[2], drop.y[5] - drop.y[6]) << "falls gathering speed";
    EXPECT_FLOAT_EQ(drop.y.back(), 0);

    EventLog events;
    engine::GameObject* tiles = At(0, 0)->gameObject()->parent();
    const engine::Vec3 rest = tiles->transform.localPosition;
    for (int y : {0, 1}) chain->Add(At(0, y));
    host->StartSequence(merge->Execute());
    float shake = 0;
    bool flashed = false, waited = false;
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        // Largest sideways shift from the rest position, in pixels. Shake, flash and win moment
        // are gathered over the whole run, since each shows only for some of the frames.
        shake = std::max(shake, std::fabs(tiles->transform.localPosition.x - rest.x) * 100);
        flashed = flashed || (At(0, 1) && At(0, 1)->gameObject()->Find("Body/Flash"));
        waited = waited || TileRenderer::WinMomentPlaying();
    }
    EXPECT_EQ(events.win, 1);
    EXPECT_TRUE(flashed);
    EXPECT_TRUE(waited) << "the end screen waits for it";
    EXPECT_FALSE(TileRenderer::WinMomentPlaying()) << "for 0.7 s";
    EXPECT_GE(shake, 4);
    EXPECT_LE(shake, 10);
    // Exact equality: the shake must end on the starting position itself, with no leftover offset.
    EXPECT_EQ(tiles->transform.localPosition, rest) << "the board settles where it was";
}

TEST_F(HexMergeTest, WithMotionOffTheBoardShowsStillFrames) {
    engine::Settings::Set("motion", "off");
    Build(columnZero({9, 9, 3, 3, 3}));
    engine::GameObject* tiles = At(0, 0)->gameObject()->parent();
    GameBoard::StepNumber = 1;
    // Three 3s sum to 24 and give level 4, so this merge tests the pop and the burst without
    // ending the stage; the two 9s further down cover the win moment.
    mergeCells({{0, 2}, {0, 3}, {0, 4}});
    EXPECT_EQ(tiles->Find("Burst"), nullptr) << "no particles";
    for (GameTile* t : board->GameTiles()) {
        engine::GameObject* body = t->gameObject()->Find("Body");
        EXPECT_EQ(body->transform.localScale, engine::Vec3(1, 1, 1));
        EXPECT_EQ(body->transform.localPosition, engine::Vec3());
    }
    mergeCells({{0, 0}, {0, 1}});
    EXPECT_FALSE(TileRenderer::WinMomentPlaying()) << "the end screen does not wait";
}

TEST_F(HexMergeTest, OddColumnsFallToTheirOwnCentres) {
    auto levels = columnZero({});
    // The column is replaced after the filler is made, as columnZero only sets column 0. The
    // landing height is compared with GetPosition for column 1, because odd columns have centres
    // of their own.
    levels[1] = {1, 2, 3, 4, 5};
    Build(levels);
    At(1, 0)->Pop();
    ProcessVerticalMovement gravity(*board);
    RunToEnd(gravity.Execute());
    EXPECT_EQ(Column(1), (std::vector<int>{2, 3, 4, 5, -1}));
    EXPECT_NEAR(At(1, 0)->transform().position().y, board->GetPosition(1, 0).y, 1e-5);
}

} // namespace
