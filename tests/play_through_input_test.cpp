// The real "Game" screen played only through the input queue: taps and drags where a finger
// would land. Each case here once locked the game, lost a payout or paid one twice.
#include "support/HexBoard.h"
#include "support/Ledger.h"
#include "support/RewardScreenFixture.h"
#include "support/StoreOnDisk.h"

#include "Ppc/PpcManager.h"
#include "Ppc/ui/GameFlash.h"
#include "Ppc/ui/PpcPop.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/Score.h"
#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/Graphic.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/World.h"


#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using Tessaro::Hex::GameBoard;
using Tessaro::Hex::GameTile;
using testing_support::EventLog;
using testing_support::ReadLedger;
using testing_support::RewardScreenFixture;

namespace {

// Pairs of equal tiles at the foot of each column, nothing that makes a 1024.
const std::vector<std::vector<int>> kPairs = {
    {1, 1, 5, 6, 7}, {2, 2, 5, 6, 7}, {3, 3, 6, 7, 5}, {4, 4, 7, 5, 6}, {0, 0, 6, 7, 5}};

class PlayThroughInputTest : public RewardScreenFixture {
protected:
    PpcManager& ppc = PpcManager::Instance();

    void loadStage(int stage) {
        ppc.bshowRataUs = false; // a new run
        ppc.testTotelLevel(stage);
        load();
        Run(1); // the board fills and unlocks
    }
    GameTile* tile(int column, int row) const {
        return Tessaro::Hex::GameTileRaycast::AtCell(*FindObjectOfType<GameBoard>(), column, row);
    }
    void giveIcon(int column, int row) {
        GameTile* t = tile(column, row);
        ASSERT_NE(t, nullptr);
        t->SetIconVisible(true);
        ++GameBoard::showPpcIconNum;
    }
    // A merge that collects an icon: the cash popup opens over the board.
    void payoutMerge(int column) {
        RebuildBoard(kPairs);
        giveIcon(column, 1);
        DragCells({{column, 0}, {column, 1}});
    }
    GameObject* at(const std::string& path) const { return GameObject::FindAnywhere(path); }
    bool shownAt(const std::string& path) const {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    int popups() const { return main()->panels.Count(); }
    // What a restart after a kill would read: the file through a connection of its own.
    int onDisk(const std::string& key) const { return testing_support::StoredIntOnDisk(PlayerPrefs::Path(), key); }
    bool logged(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(PlayThroughInputTest, TheRateUsPanelOpensAfterAVideoCollectAndEachButtonLeadsBackToPlay) {
    struct Case {
        const char* button;
        int rataUs;     // the stored count afterwards
        bool storePage; // the store page was opened
    } cases[] = {{"closeRataUs", 1, false}, {"OpenComments", 2, true}};
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.button);
        PlayerPrefs::DeleteAll();
        logLines.clear();
        setBalance(10); // a collect needs a video from $5 on
        loadStage(5);
        payoutMerge(0);
        ASSERT_TRUE(shown(main()->ppcPop));
        tap(cashPopup()->btnGetbonus.get());
        ASSERT_TRUE(adShowing());
        settle();
        ASSERT_TRUE(shown(main()->RataUs)) << "the first video collect from stage 5 on asks for a rating";
        EXPECT_EQ(ppc.GetRataUs(), 1);

        GameObject* button = main()->RataUs->Find("Panel/" + std::string(tc.button));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(main()->RataUs->Find("Panel/Title")->activeInHierarchy());
        tap(button);
        EXPECT_FALSE(shown(main()->RataUs));
        EXPECT_FALSE(shown(main()->parentPanel));
        EXPECT_TRUE(main()->panels.BackStack().empty());
        EXPECT_EQ(ppc.GetRataUs(), tc.rataUs);
        EXPECT_EQ(logged("Application OpenURL https://play.google.com/store/apps/details?id=com.brimble.merge"),
                  tc.storePage);

        // Play goes on: the next chain merges.
        int steps = GameBoard::StepNumber;
        RebuildBoard(kPairs);
        DragCells({{1, 0}, {1, 1}});
        EXPECT_EQ(GameBoard::StepNumber, steps + 1);
    }
}

TEST_F(PlayThroughInputTest, AnOpenPopupKeepsTheBoardStillAndTheNextPayoutWaitsItsTurn) {
    loadStage(5);
    payoutMerge(0);
    ASSERT_TRUE(shown(main()->ppcPop));
    ASSERT_EQ(popups(), 1);
    float first = cashPopup()->getPpC();
    ASSERT_GT(first, 0);
    std::string shownLine = text(cashPopup()->txtCoins);

    // A slide over the tiles under the popup: no merge, no second payout, the popup as it was.
    int steps = GameBoard::StepNumber;
    giveIcon(2, 1);
    DragCells({{2, 0}, {2, 1}});
    EXPECT_EQ(GameBoard::StepNumber, steps) << "the board took a touch through the popup";
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(text(cashPopup()->txtCoins), shownLine);

    // Another payer asks while the popup is up: it neither replaces nor double-counts it.
    main()->showPpc(PPCCoinFrom::Daily, 2, nullptr);
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(text(cashPopup()->txtCoins), shownLine);

    tap(cashPopup()->btnGetbonus.get());
    settle();
    EXPECT_FLOAT_EQ(ppc.getPPC(), first);
    ASSERT_TRUE(shown(main()->ppcPop)) << "the waiting payout follows";
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(text(cashPopup()->txtCoins), "Get <color=#EBFF00>$2</color>");
    float second = cashPopup()->getPpC(); // with the video extra, now that the balance allows one
    tap(cashPopup()->btnGetbonus.get());
    settle();
    EXPECT_FLOAT_EQ(ppc.getPPC(), Format::RoundToCents(first + second));
    EXPECT_EQ(popups(), 0);
    EXPECT_FALSE(shown(main()->Fader));
    EXPECT_FLOAT_EQ(ReadLedger().cash, ppc.getPPC());
    ASSERT_TRUE(shown(main()->RataUs)) << "that collect took a video";
    tap(main()->RataUs->Find("Panel/closeRataUs"));

    DragCells({{2, 0}, {2, 1}});
    EXPECT_EQ(GameBoard::StepNumber, steps + 1) << "with the popups answered the board plays again";
}

TEST_F(PlayThroughInputTest, AMergeAndTheCollectOfItsPayoutEachVibrateOnce) {
    loadStage(5);
    const int before = Haptics::Requests();
    payoutMerge(0);
    ASSERT_TRUE(shown(main()->ppcPop));
    EXPECT_EQ(Haptics::Requests() - before, 1) << "the merge";
    tap(cashPopup()->btnGetbonus.get());
    settle();
    EXPECT_EQ(Haptics::Requests() - before, 2) << "and the payout collected";
    EXPECT_TRUE(logged("Haptics vibrate 60 ms (no haptic device)")) << "a desktop without one says what it would do";
}

TEST_F(PlayThroughInputTest, ACollectIsKeptWhenTheBackKeyAndAQuitComeDuringItsFlight) {
    loadStage(5);
    payoutMerge(3);
    float amount = cashPopup()->getPpC();
    tap(cashPopup()->btnGetbonus.get()); // below $5: collected at once, no video
    Input::Queue(Input::EventKind::Back);
    Frames(1);
    // The back key closes the open popup first; one whose payout is on its way closes itself.
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_TRUE(cashPopup()->gameObject()->activeSelf());
    EXPECT_EQ(main()->panels.Count(), 1);
    Application::Quit(); // the window closed mid-flight
    EXPECT_FLOAT_EQ(ppc.getPPC(), amount);
    EXPECT_FLOAT_EQ(ReadLedger().cash, amount);
    Run(3);
    EXPECT_FALSE(cashPopup()->gameObject()->activeSelf());
    EXPECT_EQ(main()->panels.Count(), 0);
    EXPECT_FLOAT_EQ(ppc.getPPC(), amount);
}

// One thing at a time: the way on shows once the stage's reward is answered, and the payout
// collected just before it is kept.
TEST_F(PlayThroughInputTest, TheEndScreensWayOnWaitsForItsRewardAndTheCollectIsKept) {
    loadStage(1);
    DragCells({{2, 3}, {3, 2}, {3, 1}, {3, 0}}); // the four eights make the 1024
    Run(2.5);
    GameObject* reward = at("Canvas/GameOverUI/PpcOverUI");
    ASSERT_TRUE(reward && reward->activeInHierarchy());
    GameObject* next = at("Canvas/GameOverUI")->Find("Card/btnContinue");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->activeInHierarchy()) << "the reward is answered first";
    float amount = reward->GetComponent<PpcPop>()->getPpC();
    ASSERT_GT(amount, 0);
    tap(reward->Find("Panel/GameObject/btnGetbonus"));
    Run(0.2);
    EXPECT_FALSE(next->activeInHierarchy()) << "not while the payout flies";
    Run(2);
    ASSERT_FALSE(reward->activeInHierarchy());
    ASSERT_TRUE(next->activeInHierarchy());
    tap(next);
    Run(2);
    EXPECT_EQ(ppc.getTotelLevel(), 2);
    ASSERT_TRUE(logged("HexGameMode ResetBoard stage:2")) << "Continue loaded the next stage";
    EXPECT_FLOAT_EQ(ppc.getPPC(), amount);
    EXPECT_FLOAT_EQ(ReadLedger().cash, amount);
}

TEST_F(PlayThroughInputTest, AWinThatLeavesNoMoveEndsTheStageOnceWithOneReward) {
    loadStage(5);
    RebuildWinningBoard();
    size_t before = events().size();
    EventLog stageEvents;
    DragCells({{0, 4}, {1, 4}});
    Run(4);
    EXPECT_EQ(stageEvents.win, 1);
    EXPECT_EQ(stageEvents.over, 0) << "a won stage is not also lost";
    EXPECT_TRUE(shownAt("Canvas/GameOverUI/Card/WinPanel"));
    EXPECT_FALSE(shownAt("Canvas/GameOverUI/Card/LosePanel"));
    auto all = events();
    EXPECT_EQ(std::count(all.begin() + long(before), all.end(), "PayPal_impression"), 1) << "one end reward";
    EXPECT_EQ(ppc.getTotelLevel(), 6);
}

// One wait on the disk per turn: the coins, their ledger line and, on a win, the stage and the
// end of play's save reach the file together.
TEST_F(PlayThroughInputTest, ATurnAndAWinEachReachTheFileInOneCommit) {
    loadStage(5);
    RebuildBoard(kPairs);
    int coins = ppc.GetTotalGems();
    size_t lines = ledger().size();
    PlayerPrefs::SetString(Ppc::ui::GameFlash::Key_Stretch_CountDownTime, Clock::Now().ToString());
    PlayerPrefs::Save();
    auto before = PlayerPrefs::Commits();
    DragCells({{1, 0}, {1, 1}}); // the two twos
    EXPECT_EQ(PlayerPrefs::Commits() - before, 1u) << "one commit for the turn";
    EXPECT_EQ(ppc.GetTotalGems(), coins + 8);
    EXPECT_EQ(onDisk("totCore"), coins + 8);
    EXPECT_EQ(ledger().size(), lines + 1) << "its line follows the commit";
    EXPECT_TRUE(PlayerPrefs::PendingLines().empty());

    // The win: the same board as a stage that ends with its top tile and no move left.
    RebuildWinningBoard();
    coins = ppc.GetTotalGems();
    // The game flash's period starts again now: its own write, on its clock, stays out of the turn.
    PlayerPrefs::SetString(Ppc::ui::GameFlash::Key_Stretch_CountDownTime, Clock::Now().ToString());
    PlayerPrefs::Save();
    before = PlayerPrefs::Commits();
    DragCells({{0, 4}, {1, 4}});
    Run(4);
    ASSERT_TRUE(shownAt("Canvas/GameOverUI/Card/WinPanel"));
    EXPECT_EQ(PlayerPrefs::Commits() - before, 1u) << "one commit for the winning turn and the end of play";
    EXPECT_EQ(onDisk(PpcManager::KEY_TOTEL_LEVEL), 6);
    EXPECT_EQ(onDisk("totCore"), coins + 1024);
    EXPECT_EQ(onDisk("goldnumber"), Tessaro::Hex::Score::Value);
    EXPECT_EQ(ReadLedger().coins, ppc.GetTotalGems());
}

// A merge that pays cash through a video: the turn is on disk when it ends, as the popup may
// wait long for its tap; from the tap on, the video counters and the credit go in one commit.
TEST_F(PlayThroughInputTest, ACashPayoutThroughAVideoCommitsOnceAfterItsTurn) {
    setBalance(10); // a collect needs a video from $5 on
    setCoins(100);
    loadStage(5);
    RebuildBoard(kPairs);
    giveIcon(0, 1);
    PlayerPrefs::SetString(Ppc::ui::GameFlash::Key_Stretch_CountDownTime, Clock::Now().ToString());
    PlayerPrefs::Save();
    const int videos = ppc.getVideoTimes();
    const size_t lines = ledger().size();
    auto before = PlayerPrefs::Commits();
    DragCells({{0, 0}, {0, 1}}); // the two ones
    ASSERT_TRUE(shown(main()->ppcPop));
    EXPECT_EQ(PlayerPrefs::Commits() - before, 1u) << "the turn";
    EXPECT_EQ(onDisk("totCore"), 104);
    before = PlayerPrefs::Commits();
    tap(cashPopup()->btnGetbonus.get());
    ASSERT_TRUE(adShowing());
    EXPECT_EQ(ppc.getVideoTimes(), videos + 1) << "counted before the request";
    for (int i = 0; i < 3000 && adShowing(); ++i) Frames(1);
    Frames(1); // the close reaches the popup: the credit
    EXPECT_EQ(PlayerPrefs::Commits() - before, 1u) << "the video counters and the credit together";
    settle(); // the flight, then the rating prompt (a save of its own)
    EXPECT_FALSE(shown(main()->ppcPop));
    EXPECT_EQ(onDisk(ppc.KEY_VIDEO_TIMES), videos + 1);
    EXPECT_EQ(ledger().size(), lines + 2) << "the merge's coins, then the cash";
    EXPECT_TRUE(PlayerPrefs::PendingLines().empty());
    EXPECT_FLOAT_EQ(ReadLedger().cash + 10, ppc.getPPC());
}

TEST_F(PlayThroughInputTest, StageFourIsSkippedWithoutAVideo) {
    Settings::Set("plugin.video", "off");
    loadStage(4);
    ASSERT_TRUE(ppc.mIsOpen);
    tap(at("Canvas/GameUI/ADButton"));
    Run(2);
    EXPECT_EQ(ppc.getTotelLevel(), 5);
    EXPECT_TRUE(logged("HexGameMode ResetBoard stage:5"));
    EXPECT_EQ(calls("showRewardedVideoAd"), 0u);
}

TEST_F(PlayThroughInputTest, TheSkipButtonsVideoBadgeFollowsTheSwitchWhereTheSkipCostsAVideo) {
    for (bool cash : {false, true}) {
        SCOPED_TRACE(cash ? "cash layer on" : "cash layer off");
        PlayerPrefs::DeleteAll();
        Settings::Set("plugin.switch", cash ? "true" : "false");
        loadStage(4);
        EXPECT_FALSE(shownAt("Canvas/GameUI/ADButton/AD")) << "stage 4 skips for free: no video to promise";
        tap(at("Canvas/GameUI/ADButton"));
        Run(2);
        ASSERT_EQ(ppc.getTotelLevel(), 5);
        EXPECT_EQ(shownAt("Canvas/GameUI/ADButton/AD"), cash) << "the next stage's skip costs a video";
    }
}

TEST_F(PlayThroughInputTest, TheTopBarShowsTheStoredCoinsAfterEveryMerge) {
    loadStage(5);
    for (int column = 0; column < 3; ++column) {
        RebuildBoard(kPairs);
        DragCells({{column, 0}, {column, 1}});
    }
    ASSERT_GT(ppc.GetTotalGems(), 0);
    EXPECT_EQ(text(main()->coinCount->txt), std::to_string(ppc.GetTotalGems()));
    EXPECT_EQ(ReadLedger().coins, ppc.GetTotalGems());
}

} // namespace
