// The puzzle's hooks into the cash layer and the guide, on the real "Game" screen.
#include "support/GameScreen.h"
#include "support/HexBoard.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/NoviceGuideManage.h"
#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"
#include "Ppc/file/PpcProperties.h"
#include "services/GameEvents.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"
#include "engine/UITree.h"
#include "engine/World.h"

using namespace engine;
using namespace Tessaro::Hex;
using testing_support::GameScreenFixture;

namespace {

// The four level-8 tiles of the first board, ending on the bottom one.
const std::vector<std::pair<int, int>> kFourEights = {{2, 3}, {3, 2}, {3, 1}, {3, 0}};

// Marks a tile as carrying the icon and raises the board's shared count with it, so that the two
// agree as the switch-off test expects. A null tile fails the test but returns only from this
// helper; the caller goes on.
void giveIcon(GameTile* tile) {
    ASSERT_NE(tile, nullptr);
    tile->SetIconVisible(true);
    ++GameBoard::showPpcIconNum;
}

// Takes the fixture as it is: a test picks its stage with load(), and the guide stands where that
// leaves it unless the test saves another step. PayoutTest below ends the guide first.
class PuzzleHooksTest : public GameScreenFixture {};

TEST_F(PuzzleHooksTest, AFreshInstallShowsMaskOneAndThePlayHintAndMovesTheGuideToStepTwo) {
    load(1);
    auto& ppc = PpcManager::Instance();
    EXPECT_TRUE(ppc.mIsOpen);
    EXPECT_TRUE(main->Mask1->activeSelf());
    EXPECT_FALSE(main->Mask2->activeSelf());
    EXPECT_FALSE(main->Mask3->activeSelf());
    ASSERT_NE(NoviceGuideManage::MainControl(), nullptr);
    EXPECT_TRUE(NoviceGuideManage::MainControl()->GuidePlay->activeInHierarchy()) << "shown while the step was 1";
    // The step has moved on to 2 before any touch, while the hint put up during step 1 is still on
    // screen.
    EXPECT_EQ(ppc.getNoviceGuide(), 2);
    EXPECT_FALSE(ppc.getNoviceGuideState());
    DragCells(kFourEights);
    EXPECT_FALSE(main->Mask1->activeSelf()) << "the first merge closes the mask";
}

TEST_F(PuzzleHooksTest, TheFourEightsStageEndWaitsForTheGuideOrThePopupAndTheStageAdvancesAlways) {
    // Exactly one of the last three flags is true in each row: the win comes at once, hangs on the
    // guide's callback, or hangs on bShowGameEnd. Rows two and four differ only in the network,
    // which decides between waiting for the popup and ending now.
    struct Case {
        const char* name;
        int guideBefore; // 0: a fresh install
        bool icon;
        const char* network; // at the moment of the merge
        bool winAtOnce, waitsForGuide, waitsForPopup;
    } cases[] = {
        {"fresh install, icon: the guide shows the popup", 0, true, "on", false, true, false},
        {"guide over, icon: the popup ends the stage", 100, true, "on", false, false, true},
        {"no icon", 0, false, "on", true, false, false},
        {"icon, network gone: coins, and the end comes now", 100, true, "off", true, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Settings::Set("network", "on");
        // Saved after the wipe and before load(), so the screen starts with it; 0 saves nothing
        // and leaves the state of a fresh install.
        if (c.guideBefore) PpcManager::Instance().saveNoviceGuide(c.guideBefore, false);
        load(1);
        // Cell (3, 0) is where the drag ends, so the icon sits on the chain's last tile. It is
        // given after load(), which builds the board.
        if (c.icon) giveIcon(tile(3, 0));
        // Changed only now, so the screen loads with the network up and loses it just before the
        // merge.
        Settings::Set("network", c.network);
        testing_support::EventLog counter;
        DragCells(kFourEights);
        auto& ppc = PpcManager::Instance();
        // The stage number moves on with the merge in all four cases, even where the win event is
        // still held back.
        EXPECT_EQ(ppc.getTotelLevel(), 2);
        EXPECT_EQ(counter.win, c.winAtOnce ? 1 : 0);
        auto* guide = NoviceGuideManage::MainControl();
        EXPECT_EQ(bool(guide->callback), c.waitsForGuide);
        EXPECT_EQ(main->bShowGameEnd, c.waitsForPopup);
        if (c.waitsForGuide) {
            EXPECT_TRUE(ppc.getNoviceGuideState()) << "the guide points at the popup";
            EXPECT_NE(main->ppcPop->Find("Panel")->GetComponent<Canvas>(), nullptr)
                << "the popup's card is lifted above the mask, its collect with it";
            // Runs the held callback, so the win count goes from 0 to 1 and the guide moves to
            // step 3.
            guide->CloseNoviceGuide();
            EXPECT_EQ(counter.win, 1) << "closing the guide's last step ends the stage";
            EXPECT_EQ(ppc.getNoviceGuide(), 3);
        }
        if (c.waitsForPopup) {
            main->GameEnd(0); // what the cash popup does when it closes
            EXPECT_EQ(counter.win, 1);
        }
        Settings::Set("network", "on");
    }
}

// For tests of what an icon chain pays: the amounts are read from the offered lists of cashPopup
// and coinPopup, and dismiss() shuts a popup before the next chain.
class PayoutTest : public GameScreenFixture {
protected:
    // The guide is over: its mask would sit above the board while a stand-in popup is up.
    void SetUp() override {
        GameScreenFixture::SetUp();
        PpcManager::Instance().saveNoviceGuide(100, false);
    }
    // Pairs of equal tiles at the foot of each column, nothing that makes a 1024.
    void buildPairs() {
        // Each inner list is one column from the bottom up, so column 0 has level 1 at rows 0 and
        // 1. A merge in one column leaves the pairs in the others where they are, which lets one
        // test drag three chains in turn.
        RebuildBoard({{1, 1, 5, 6, 7}, {2, 2, 5, 6, 7}, {3, 3, 6, 7, 5}, {4, 4, 7, 5, 6}, {0, 0, 6, 7, 5}});
    }
};

TEST_F(PayoutTest, IconChainsPayTheLadderOnceOrDoubleAndALaterPlainChainPaysNothing) {
    load(5);
    buildPairs();
    // One ladder row with a fixed payout, so that single and double tell apart.
    auto& config = PpcProperties::Instance();
    // The rules are replaced only once parsing is done, so that it can't overwrite the fixed one.
    ASSERT_TRUE(config.isParseConfigFinish);
    // The properties object is shared by the whole process, so its rules and flag are copied here
    // and put back at the end.
    auto keptRules = config.rules;
    bool keptVideoNum = config.isUseVideoNum;
    LadderRule fixed;
    fixed.curPpcMin = 0;
    fixed.curPpcMax = 1000;
    // Equal bounds leave a draw just one result. One icon then pays 3.25 and two pay 6.5, both
    // exact as floats.
    fixed.outPpcMin = fixed.outPpcMax = 3.25f;
    config.rules = {fixed};
    config.isUseVideoNum = false;

    giveIcon(tile(0, 1));
    DragCells({{0, 0}, {0, 1}}); // the icon on the chain's last tile
    ASSERT_EQ(cashPopup->offered.size(), 1u);
    EXPECT_FLOAT_EQ(cashPopup->offered[0], 3.25f);
    cashPopup->dismiss();

    // Both tiles of this chain carry an icon, which doubles the payout: 2 x 3.25 = 6.5. Two icons
    // still make one offer, so the list grows by one.
    giveIcon(tile(1, 0));
    giveIcon(tile(1, 1));
    DragCells({{1, 0}, {1, 1}});
    ASSERT_EQ(cashPopup->offered.size(), 2u);
    EXPECT_FLOAT_EQ(cashPopup->offered[1], 6.5f);
    cashPopup->dismiss();

    // An icon on either tile would make a payout correct, so the test first makes sure there is
    // none.
    ASSERT_FALSE(tile(2, 0)->bshowPpcIcon());
    ASSERT_FALSE(tile(2, 1)->bshowPpcIcon());
    DragCells({{2, 0}, {2, 1}});
    EXPECT_EQ(cashPopup->offered.size(), 2u) << "a chain without icons pays nothing";
    // Shows that the third drag did merge, so the missing payout is not just a failed drag.
    EXPECT_EQ(GameBoard::StepNumber, 3) << "all three chains merged";
    EXPECT_TRUE(coinPopup->offered.empty());
    config.rules = keptRules;
    config.isUseVideoNum = keptVideoNum;
}

TEST_F(PayoutTest, WithTheSwitchOffAnIconChainOpensTheCoinPopupWithAHundredToNineHundredNinetyNine) {
    // Set before load(), so the screen comes up with the cash layer already off.
    Settings::Set("plugin.switch", "false");
    load(5);
    ASSERT_FALSE(PpcManager::Instance().mIsOpen);
    for (int column = 0; column < 3; ++column) {
        // Rebuilt on each pass, because the merge before it changed the board.
        buildPairs();
        giveIcon(tile(column, 1));
        DragCells({{column, 0}, {column, 1}});
        EXPECT_EQ(main->panels.Count(), 1) << "the payout counts as an open popup";
        // Shuts the popup so that the count is back at 0 and the next pass can again expect
        // exactly 1.
        coinPopup->dismiss();
    }
    EXPECT_TRUE(cashPopup->offered.empty());
    ASSERT_EQ(coinPopup->offered.size(), 3u);
    // The amounts are drawn at random, so only the range is checked, both ends included.
    for (int coins : coinPopup->offered) {
        EXPECT_GE(coins, 100);
        EXPECT_LE(coins, 999);
    }
    EXPECT_EQ(main->panels.Count(), 0);
}

TEST_F(PuzzleHooksTest, TurningTheSwitchOffClearsTheBoardsIcons) {
    load(5);
    giveIcon(tile(0, 0));
    giveIcon(tile(4, 4));
    // Switched off under a loaded board, without a reload: both icons must go and the count must
    // fall from 2 to 0.
    PpcManager::Instance().refreshIsOpen(false);
    for (GameTile* t : board->GameTiles()) EXPECT_FALSE(t->bshowPpcIcon());
    EXPECT_EQ(GameBoard::showPpcIconNum, 0);
}

TEST_F(PuzzleHooksTest, TheSkipButtonGlowsAfterTheEighthMergeOrTheFifthOnEveryTenthStage) {
    // The pairs sit on both sides of each limit: 7 and 8 merges on stage 5, 4 and 5 on stage 10.
    // Stage 21 shows that the lower limit does not carry over to the stage after a tenth one.
    struct Case {
        int stage, merges;
        bool glows;
    } cases[] = {{5, 7, false}, {5, 8, true}, {10, 4, false}, {10, 5, true}, {20, 5, true}, {21, 5, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << ", merges " << c.merges);
        load(c.stage);
        GameObject* glow = mode->ADButton->Find("effict");
        GameObject* hand = mode->ADButton->Find("hand");
        // Also shows that the merges set for the case before, such as the 8 on stage 5, do not
        // leak into a newly loaded stage.
        EXPECT_FALSE(glow->activeSelf()) << "off at the stage start";
        // The count is written directly instead of playing the merges; the two frames give the
        // button time to notice it.
        GameBoard::StepNumber = c.merges;
        Frames(2);
        EXPECT_EQ(glow->activeSelf(), c.glows);
        EXPECT_EQ(hand->activeSelf(), c.glows);
    }
}

TEST_F(PuzzleHooksTest, StageFourLocksTheBoardLiftsTheGlowingSkipButtonAndSkipsForFree) {
    load(4);
    for (GameTile* t : board->GameTiles()) EXPECT_FALSE(t->bClick);
    GameObject* skip = mode->ADButton.get();
    EXPECT_TRUE(skip->Find("effict")->activeSelf());
    EXPECT_TRUE(skip->Find("hand")->activeSelf());
    GameObject* mask = main->gameObject()->Find("NoviceGuideMask");
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->activeSelf());
    // The mask's own button is off, so the mask offers no way on and the skip button is the one to
    // tap.
    EXPECT_FALSE(mask->Find("NoviceGuideMaskBtn")->activeSelf());
    auto* lift = skip->GetComponent<Canvas>();
    ASSERT_NE(lift, nullptr);
    // Its own sorting lets the button be drawn and touched above the mask without moving it in the
    // tree.
    EXPECT_TRUE(lift->overrideSorting);
    EXPECT_EQ(EventSystem::RaycastUI(RectTransform::Of(skip)->rect().Center())->gameObject(), skip)
        << "the lifted button takes the touch through the mask";

    // This reference turns false once the old game mode is destroyed, which is how the test tells
    // a reloaded screen from the same one.
    Ref<HexGameMode> before(mode);
    size_t videosBefore = testing_support::Entries(record(), "call", "showRewardedVideoAd").size();
    tap(skip);
    // The stage number changes with the tap itself; the reload follows during the three seconds
    // run below.
    EXPECT_EQ(PpcManager::Instance().getTotelLevel(), 5);
    EXPECT_FALSE(mask->activeSelf()) << "the lift ends with the touch";
    Run(3);
    EXPECT_FALSE(before) << "the screen was loaded again";
    ASSERT_NE(FindObjectOfType<HexGameMode>(), nullptr);
    EXPECT_EQ(PpcManager::Instance().getNoviceGuide(), 2) << "the skip lift is no guide step";
    EXPECT_EQ(testing_support::Entries(record(), "call", "showRewardedVideoAd").size(), videosBefore)
        << "skipping stage 4 costs no video";
}

// The skip costs a video watched: one closed early skips nothing and says so; one watched to
// its end skips the stage.
TEST_F(PuzzleHooksTest, SkippingWaitsForTheVideosReward) {
    Settings::Set("plugin.adSeconds", "1");
    Settings::Set("plugin.videoClosedEarly", "on");
    load(6);
    Ref<HexGameMode> before(mode);
    tap(mode->ADButton.get());
    // One second for the video plus the whole grace time, so a late reward would have counted by
    // now.
    Run(1 + AdsSDKManager::kRewardGraceSeconds);
    EXPECT_TRUE(before) << "the stage was not skipped";
    EXPECT_EQ(PpcManager::Instance().getTotelLevel(), 6);
    EXPECT_EQ(main->gameObject()->Find("GameTip/TipText")->GetComponent<Text>()->text, PpcGameTip::videoNotRewardedTip);

    Settings::Set("plugin.videoClosedEarly", "off");
    tap(mode->ADButton.get());
    // Half a second falls inside the one-second video; the two seconds after it go past its end.
    Run(0.5);
    EXPECT_EQ(PpcManager::Instance().getTotelLevel(), 6) << "not while the video plays";
    Run(2);
    EXPECT_EQ(PpcManager::Instance().getTotelLevel(), 7);
    EXPECT_FALSE(before) << "the screen was loaded again";
    // One call for each tap: the video closed early was shown as well, though it earned nothing.
    EXPECT_EQ(testing_support::Entries(record(), "call", "showRewardedVideoAd").size(), 2u);
}

TEST_F(PuzzleHooksTest, SkippingWithTheCashLayerOnAndNoVideoOnlyShowsTheToast) {
    Settings::Set("plugin.video", "off");
    load(6);
    GameObject* skip = mode->ADButton.get();
    tap(skip);
    EXPECT_EQ(PpcManager::Instance().getTotelLevel(), 6);
    // The toast is read straight after the tap, before the three seconds below give it time to go.
    GameObject* tip = main->gameObject()->Find("GameTip");
    ASSERT_TRUE(tip->activeSelf());
    EXPECT_EQ(tip->Find("TipText")->GetComponent<Text>()->text, "The video has not been loaded successfully.");
    Ref<HexGameMode> before(mode);
    // Long enough for a reload to have happened if the tap had skipped the stage.
    Run(3);
    EXPECT_TRUE(before) << "the stage was not skipped";
}

TEST_F(PuzzleHooksTest, TheCashOnlyObjectsAndTheVideoBadgeFollowTheSwitch) {
    load(5);
    // The tip is a sibling of the skip button and the badge is its child, so both can go while the
    // button stays.
    GameObject* tip = mode->ADButton->parent()->Find("PpcTip");
    GameObject* badge = mode->ADButton->Find("AD");
    EXPECT_TRUE(tip->activeSelf());
    // The screen loads with the switch on, so off comes first and then on again, which tests both
    // directions. The checks run no frame, so the change must be immediate.
    for (bool on : {false, true}) {
        PpcManager::Instance().refreshIsOpen(on);
        EXPECT_EQ(tip->activeSelf(), on);
        EXPECT_EQ(badge->activeSelf(), on);
        EXPECT_TRUE(mode->ADButton->activeSelf()) << "the skip button itself stays";
    }
}

} // namespace
