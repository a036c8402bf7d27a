// The chain while the finger is down, on the real "Game" screen through the input queue: its
// tiles lift, the tile it would make shows over its end, a tile it cannot take says so.
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/TileRenderer.h"
#include "content/Scenes.h"
#include "content/TileArt.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Settings.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/World.h"

using namespace engine;
using Tessaro::Hex::GameBoard;
using Tessaro::Hex::GameTile;

namespace {

// Column 0 climbs 5 5 6 6 7, column 2 holds four nines, column 4 three threes.
const std::vector<std::vector<int>> kColumns = {
    {5, 5, 6, 6, 7}, {0, 1, 0, 1, 0}, {9, 9, 9, 9, 0}, {1, 0, 1, 0, 1}, {3, 3, 3, 1, 2}};

class ChainPreviewTest : public testing_support::RewardScreenFixture {
protected:
    void SetUp() override {
        RewardScreenFixture::SetUp();
        PpcManager::Instance().testTotelLevel(6);
        load();
        Run(1);
    }
    GameTile* tile(int column, int row) const {
        return Tessaro::Hex::GameTileRaycast::AtCell(*FindObjectOfType<GameBoard>(), column, row);
    }
    // The finger goes down on the first cell and over the rest, and stays down.
    void hold(int column, int rows) {
        PointerDown(*content::CellScreenPosition(column, 0));
        Frames(2);
        for (int r = 1; r < rows; ++r) {
            PointerMove(*content::CellScreenPosition(column, r));
            Frames(2);
        }
    }
    void release() {
        PointerUp(Input::mousePosition());
        Run(2.5); // the longest fall here, a whole column, has landed and the board refilled
    }
    SpriteRenderer* preview() const {
        GameObject* o = GameObject::FindAnywhere("SelectionLine/Preview");
        return o ? o->GetComponent<SpriteRenderer>() : nullptr;
    }
    bool previewShown() const { return preview() && preview()->gameObject()->activeInHierarchy(); }
    int previewLevel() const {
        const auto& sprites = content::TileSprites();
        for (size_t i = 0; i < sprites.size(); ++i)
            if (preview()->sprite == sprites[i]) return int(i);
        return -1;
    }
    static float bodyScale(GameTile* t) {
        return t->gameObject()->GetComponent<Tessaro::Hex::TileRenderer>()->spriteRenderer->transform().localScale.x;
    }
};

TEST_F(ChainPreviewTest, ThePreviewShowsTheLevelTheChainWouldMake) {
    struct Case {
        int column, rows, made;
    } cases[] = {
        {0, 2, 6},  // 32 + 32
        {0, 3, 7},  // + 64 = 128
        {0, 4, 7},  // + 64 = 192
        {0, 5, 8},  // + 128 = 320
        {4, 3, 4},  // 8 + 8 + 8 = 24
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "column " << c.column << ", " << c.rows << " tiles");
        RebuildBoard(kColumns);
        hold(c.column, 1);
        EXPECT_FALSE(previewShown()) << "one tile makes nothing";
        hold(c.column, c.rows);
        ASSERT_TRUE(previewShown());
        EXPECT_EQ(previewLevel(), c.made);
        release();
        EXPECT_FALSE(previewShown()) << "gone with the chain";
    }
    // The top tile, last: it ends the stage.
    RebuildBoard(kColumns);
    hold(2, 2);
    EXPECT_EQ(previewLevel(), 10) << "two nines";
    hold(2, 4);
    EXPECT_EQ(previewLevel(), 10) << "four nines make 2048, capped at the top tile";
    release();
}

TEST_F(ChainPreviewTest, ChainedTilesLiftAndTheMarkerTheChainCollectsShowsOnThePreview) {
    RebuildBoard(kColumns);
    hold(4, 2);
    ASSERT_TRUE(previewShown());
    GameObject* marker = preview()->gameObject()->Find("Icon");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->activeInHierarchy()) << "no marked tile in this chain";
    release();
    EXPECT_FLOAT_EQ(bodyScale(tile(4, 0)), 1) << "the merged tile stands as any other";

    RebuildBoard(kColumns);
    tile(0, 1)->SetIconVisible(true);
    ++GameBoard::showPpcIconNum;
    hold(0, 1);
    EXPECT_GT(bodyScale(tile(0, 0)), 1.05f) << "a chain of one is lifted too";
    hold(0, 2);
    EXPECT_TRUE(marker->activeInHierarchy()) << "the chain holds the marked tile";
    EXPECT_GT(bodyScale(tile(0, 1)), 1.05f);
    EXPECT_FLOAT_EQ(bodyScale(tile(0, 2)), 1) << "not in the chain";
    release(); // the marker pays: the cash popup opens over the board
}

TEST_F(ChainPreviewTest, ATileTheChainCannotTakeSaysSoOnceWhenTheFingerReachesIt) {
    RebuildBoard(kColumns);
    int refused = 0;
    Subscription heard = tile(1, 0)->OnTouchRefused.Subscribe([&] { ++refused; });
    int otherRefusals = 0;
    Subscription other = tile(0, 1)->OnTouchRefused.Subscribe([&] { ++otherRefusals; });
    hold(0, 2); // the two fives
    PointerMove(*content::CellScreenPosition(1, 0)); // a 0 beside them: the chain cannot take it
    Frames(10);
    EXPECT_EQ(refused, 1) << "once, however long the finger rests there";
    EXPECT_TRUE(Tween::Running(tile(1, 0)->gameObject()->GetComponent<Tessaro::Hex::TileRenderer>(), "refused"));
    PointerMove(*content::CellScreenPosition(0, 1)); // back onto the chain's last tile: no refusal
    Frames(4);
    EXPECT_EQ(otherRefusals, 0);
    EXPECT_EQ(previewLevel(), 6) << "the chain is as it was";
    release();
}

TEST_F(ChainPreviewTest, TheChainsToneRisesAsItGrowsAndAMergeIsHeardAndFeltByWhatItMade) {
    GameObject* sfx = GameObject::FindAnywhere("Audio/SFX");
    ASSERT_NE(sfx, nullptr);
    auto* source = sfx->GetComponent<AudioSource>();
    auto heard = [&] { return source->lastOneShot ? source->lastOneShot->name : std::string("none"); };
    struct Case {
        bool vibration;
        int felt; // vibrations asked of the device by the merge
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vibration ? "vibration on" : "vibration off");
        Settings::Set("vibration", c.vibration ? "on" : "off");
        RebuildBoard(kColumns);
        std::vector<std::string> notes;
        for (int rows = 2; rows <= 5; ++rows) {
            hold(0, rows);
            notes.push_back(heard());
        }
        EXPECT_EQ(notes, (std::vector<std::string>{"chain523", "chain587", "chain659", "chain784"}))
            << "a note higher for each tile that joins (the finger goes back down the chain between steps)";
        const int before = Haptics::Requests();
        PointerUp(Input::mousePosition());
        Frames(30); // the tiles slide together and the merged one levels up
        EXPECT_EQ(heard(), "made8") << "the merge's sound follows the level made";
        EXPECT_EQ(Haptics::Requests() - before, c.felt);
        Run(2.5);
    }
}

// Counts the tiles the idle hint pulses.
int hinted() {
    int n = 0;
    for (GameTile* t : FindObjectOfType<GameBoard>()->GameTiles())
        if (auto* r = t->gameObject()->GetComponent<Tessaro::Hex::TileRenderer>(); r && r->Hinted()) ++n;
    return n;
}

TEST_F(ChainPreviewTest, AnIdleHintPulsesAfterFiveStillSecondsStopsAtATouchAndNeverUnderAPopup) {
    RebuildBoard(kColumns);
    auto touch = [&] {
        PointerDown(*content::CellScreenPosition(1, 2)); // a tap, which chains nothing
        Frames(1);
        EXPECT_EQ(hinted(), 0) << "a touch stops it";
        PointerUp(*content::CellScreenPosition(1, 2));
        Frames(1);
    };
    touch();
    Run(4.5);
    EXPECT_EQ(hinted(), 0) << "not yet";
    bool pulsed = false;
    for (int i = 0; i < 90; ++i, Frames(1)) pulsed = pulsed || hinted() >= 2;
    EXPECT_TRUE(pulsed) << "a group that can chain pulses";

    touch();
    Run(4);
    EXPECT_EQ(hinted(), 0) << "the wait starts again after the touch";

    main()->showCoins(PPCCoinFrom::Daily, 100, nullptr);
    Run(8);
    EXPECT_EQ(hinted(), 0) << "never under a popup";
}

} // namespace
