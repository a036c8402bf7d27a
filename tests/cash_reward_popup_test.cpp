// The cash reward popup on the real "Game" screen: its lines by balance and video count, the
// collect through the desktop plugin's rewarded video, the flight and the credit, the rate-us prompt.
#include "support/RewardScreenFixture.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/PpcPop.h"
#include "services/GameEvents.h"
#include "engine/Button.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"

#include <algorithm>

using namespace engine;
using testing_support::RewardScreenFixture;

namespace {

// Stands for a line that is missing or switched off, so the tables can tell "not shown" apart from
// a shown line with empty text.
const std::string kNoLine = "<hidden>";

// Balance, video count and flags live in the PpcManager singleton and PlayerPrefs, not in the
// popup, so a test sets them first and then calls open(). Tests that reopen the popup on one
// loaded screen must set again whatever the previous pass changed.
class CashRewardPopupTest : public RewardScreenFixture {
protected:
    PpcManager& ppc = PpcManager::Instance();

    // Runs one frame after the request, so a test reads the popup only once that frame has been
    // processed. The source defaults to the one whose name the ledger check looks for.
    void open(float amount, PPCCoinFrom from = PPCCoinFrom::RewardContinuousConsumption) {
        main()->showPpc(from, amount, nullptr);
        Frames(1);
    }
    // Call it only after open(): the popup pointer is used without a null check.
    std::string extraLine() const {
        PpcPop* p = cashPopup();
        return p->txtExtra && p->txtExtra->gameObject()->activeSelf() ? p->txtExtra->text : kNoLine;
    }
    // The length test has to come first: with a shorter s the unsigned subtraction would wrap, and
    // compare() would throw for a start position past the end.
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

// Each row fixes the balance and the count of videos already seen, then follows one popup from
// opening to payment. With $5.00 and no video yet, the $0.5 offer gains $15, so 15.5 is credited,
// the balance ends at 20.5 and the count at 1. With two videos behind it the extra is gone and
// only 0.5 is paid, though a video still plays.
TEST_F(CashRewardPopupTest, BalanceAndVideoCountDecideTheBadgeTheExtraAndTheCredit) {
    struct Case {
        float balance;
        int videosBefore;
        bool jumpAd;
        bool badge;
        std::string extra;
        bool video;
        // The whole payment, extra included: the offered 0.5 plus 15 or 25 where the extra line
        // shows.
        float credited;
        int videosAfter;
    } cases[] = {
        {4.99f, 0, false, false, kNoLine, false, 0.5f, 0},
        {5.00f, 0, false, true, "Extra <color=#EBFF00>+$15</color>", true, 15.5f, 1},
        {5.00f, 1, false, true, "Extra <color=#EBFF00>+$25</color>", true, 25.5f, 2},
        {5.00f, 2, false, true, kNoLine, true, 0.5f, 3},
        {80.00f, 9, false, true, kNoLine, true, 0.5f, 10},
        // The debug panel's ad skip collects at once, extra included, and counts no video.
        {5.00f, 0, true, true, "Extra <color=#EBFF00>+$15</color>", false, 15.5f, 0},
    };
    // The screen is loaded once for all rows, so the plugin calls and events of earlier rows are
    // still on record and each row has to measure from its own starting point.
    load();
    for (const Case& tc : cases) {
        SCOPED_TRACE("balance " + Format::Shortest(tc.balance) + ", videos " + std::to_string(tc.videosBefore) +
                     (tc.jumpAd ? ", ad skip" : ""));
        setBalance(tc.balance);
        setCashVideos(tc.videosBefore);
        ppc.setJumpAD(tc.jumpAd);
        size_t videosAsked = calls("showRewardedVideoAd");
        size_t eventsBefore = events().size();

        open(0.5f);
        PpcPop* popup = cashPopup();
        // An assertion, not an expectation: the rest of the row reads and taps this popup, so the
        // test stops if it did not open.
        ASSERT_TRUE(shown(main()->ppcPop));
        EXPECT_EQ(text(popup->txtCoins), "Get <color=#EBFF00>$0.5</color>");
        EXPECT_EQ(shown(popup->btnAd), tc.badge);
        EXPECT_EQ(extraLine(), tc.extra);
        // The extra is already counted in before any tap.
        EXPECT_FLOAT_EQ(popup->getPpC(), tc.credited);

        tap(popup->btnGetbonus.get());
        EXPECT_EQ(adShowing(), tc.video);
        // A collect without a video is accepted at the tap; a video's reward comes when it closes.
        EXPECT_FLOAT_EQ(ppc.getPPC(), tc.video ? tc.balance : Format::RoundToCents(tc.balance + tc.credited));
        settle();

        // The expected sum goes through the same cent rounding as at the tap, so 4.99 + 0.5 is
        // compared as 5.49 without float residue.
        EXPECT_FLOAT_EQ(ppc.getPPC(), Format::RoundToCents(tc.balance + tc.credited));
        EXPECT_EQ(calls("showRewardedVideoAd") - videosAsked, tc.video ? 1u : 0u);
        // The default of -1 makes a missing key fail even in the rows that expect 0.
        EXPECT_EQ(PlayerPrefs::GetInt("k_pc_vide_tims", -1), tc.videosAfter);
        EXPECT_FALSE(shown(main()->ppcPop));
        EXPECT_EQ(main()->panels.Count(), 0);
        // Checked for emptiness before back() is called, which is undefined on an empty vector.
        // Only the end of the line is compared, for example "|RewardContinuousConsumption|$15.5";
        // what stands before it is left open.
        auto lines = ledger();
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(endsWith(lines.back(), "|RewardContinuousConsumption|$" + Format::Shortest(tc.credited)))
            << lines.back();
        auto all = events();
        // Copies only the events logged since this row began. Both iterators must come from the
        // one local copy, hence the separate variable.
        std::vector<std::string> fresh(all.begin() + long(eventsBefore), all.end());
        // Gives the position of the first match, or end() if there is none. The two ASSERT_NE
        // checks come before the order check because a missing event would otherwise compare as
        // the latest one.
        auto at = [&](const std::string& name) { return std::find(fresh.begin(), fresh.end(), name); };
        ASSERT_NE(at("PayPal_impression"), fresh.end());
        ASSERT_NE(at("PayPal_reward_success"), fresh.end());
        EXPECT_LT(at("PayPal_impression"), at("PayPal_reward_success"));
        EXPECT_EQ(std::count(fresh.begin(), fresh.end(), "PayPal_reward_success"), 1);
        // The below-$5 collect asks nothing of the reward button; the others report its click.
        EXPECT_EQ(at("PayPal_click") != fresh.end(), tc.balance >= 5);
    }
}

// Half a second into the video the balance is still 12; after the close it is 12 + 2.25 + 15 =
// 29.25.
TEST_F(CashRewardPopupTest, TheVideoIsThePluginsAndTheCreditFollowsItsClose) {
    setBalance(12);
    load();
    open(2.25f);
    tap(cashPopup()->btnGetbonus.get());
    ASSERT_TRUE(adShowing());
    Run(0.5);
    EXPECT_FLOAT_EQ(ppc.getPPC(), 12);
    settle();
    EXPECT_FLOAT_EQ(ppc.getPPC(), 29.25f); // 2.25 and the first extra of $15
    // In the plugin's record: the request, its close, then the reward's success.
    std::vector<std::string> seq;
    // Flattens each record to "direction method" so that order can be checked with plain searches.
    // A logEvent line also gets its first argument, without which all logged events would look
    // alike.
    for (auto& e : record()) {
        std::string line = e["direction"].get<std::string>() + " " + e["method"].get<std::string>();
        if (e["method"] == "logEvent") line += " " + e["arguments"][0].get<std::string>();
        seq.push_back(line);
    }
    auto asked = std::find(seq.begin(), seq.end(), "call showRewardedVideoAd");
    // The search starts at the request, so a close is accepted only after it. If the request is
    // missing, asked is end() and so is closed, and one assertion covers both.
    auto closed = std::find(asked, seq.end(), "message onRewardedVideoAdClosed");
    ASSERT_NE(closed, seq.end());
    EXPECT_NE(std::find(closed, seq.end(), "call logEvent PayPal_reward_success"), seq.end());
    // The range stops just before the close, so getting closed back means that no success was
    // logged earlier.
    EXPECT_EQ(std::find(seq.begin(), closed, "call logEvent PayPal_reward_success"), closed);
}

// No video ready: neither the collect that needs one nor its VIDEO badge is offered until one
// has loaded; a video gone between the look and the tap leaves the popup with the toast.
TEST_F(CashRewardPopupTest, WithoutAVideoNeitherTheBadgeNorItsCollectIsOffered) {
    Settings::Set("plugin.video", "off");
    setBalance(5);
    ppc.saveNoviceGuide(100, false); // past the guide, whose popup step collects without a video
    load();
    open(1);
    PpcPop* popup = cashPopup();
    EXPECT_FALSE(shown(popup->btnAd));
    EXPECT_FALSE(shown(popup->btnGetbonus));
    EXPECT_TRUE(shown(popup->btnClose));
    Settings::Set("plugin.video", "on");
    // Runs slightly longer than one check interval, so the open popup notices the video without
    // being reopened.
    Run(PpcPop::kVideoCheckSeconds + 0.1);
    EXPECT_TRUE(shown(popup->btnAd));
    EXPECT_TRUE(shown(popup->btnGetbonus));
    // Switched off right before the tap, with no wait for another check, so the button is still
    // there to be pressed.
    Settings::Set("plugin.video", "off");
    tap(popup->btnGetbonus.get());
    settle();
    GameObject* tip = main()->GameTip.get();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Find("TipText")->GetComponent<Text>()->text, PpcGameTip::videoTip);
    EXPECT_FLOAT_EQ(ppc.getPPC(), 5);
    // Zero is also the default, so a count that was never written passes as well.
    EXPECT_EQ(PlayerPrefs::GetInt("k_pc_vide_tims", 0), 0) << "no video was asked for";
    EXPECT_TRUE(shown(main()->ppcPop)) << "the popup stays for another try";
    EXPECT_TRUE(ledger().empty());
    tap(popup->btnClose.get());
    Run(1);
    EXPECT_EQ(main()->panels.Count(), 0);
}

// A video closed about 0.13 s after it started is not rewarded by the network: nothing is paid,
// the popup says so and stays, and a video watched to its end then pays.
TEST_F(CashRewardPopupTest, AVideoClosedEarlyPaysNothingAndLeavesThePopup) {
    Settings::Set("plugin.videoClosedEarly", "on");
    setBalance(80);
    setCashVideos(9); // past the extras of the first videos
    load();
    open(0.5f);
    PpcPop* popup = cashPopup();
    tap(popup->btnGetbonus.get());
    settle();
    // The verdict that a video earned nothing waits out the grace time, so the unpaid state is
    // checked only just after it.
    Run(AdsSDKManager::kRewardGraceSeconds + 0.1);
    EXPECT_FLOAT_EQ(ppc.getPPC(), 80);
    EXPECT_TRUE(ledger().empty());
    EXPECT_TRUE(shown(main()->ppcPop));
    EXPECT_TRUE(shown(popup->btnGetbonus));
    EXPECT_EQ(main()->GameTip->Find("TipText")->GetComponent<Text>()->text, PpcGameTip::videoNotRewardedTip);

    Settings::Set("plugin.videoClosedEarly", "off");
    tap(popup->btnGetbonus.get());
    settle();
    EXPECT_FLOAT_EQ(ppc.getPPC(), 80.5f);
    EXPECT_FALSE(shown(main()->ppcPop));
    EXPECT_EQ(main()->panels.Count(), 0);
    // Counted over the whole test: the unrewarded video and the one that paid.
    EXPECT_EQ(calls("showRewardedVideoAd"), 2u);
}

// At a balance of 1 the collect needs no video, so the tap leads straight to the flight. The close
// pays nothing, then one collect of 3 brings the balance to 4.
TEST_F(CashRewardPopupTest, ClosingCreditsNothingAndASecondTapOrACloseDuringTheFlightChangeNothing) {
    setBalance(1);
    load();
    open(3);
    tap(cashPopup()->btnClose.get());
    Run(1);
    EXPECT_FALSE(shown(main()->ppcPop));
    EXPECT_FLOAT_EQ(ppc.getPPC(), 1);
    EXPECT_EQ(main()->panels.Count(), 0);

    open(3);
    PpcPop* popup = cashPopup();
    tap(popup->btnGetbonus.get());
    // Click() is called on the buttons directly, straight after the tap and before settle(). A
    // second payment would show as 7 and as a second ledger line.
    popup->btnGetbonus->GetComponent<Button>()->Click();
    popup->btnClose->GetComponent<Button>()->Click();
    settle();
    EXPECT_FLOAT_EQ(ppc.getPPC(), 4);
    EXPECT_EQ(ledger().size(), 1u);
    EXPECT_EQ(main()->panels.Count(), 0);
}

// The fill is balance / 200 held at 1: 100 gives 0.5, and 250 gives 1 rather than 1.25. Each pass
// closes without collecting, so the popup's own $1 never enters the balance.
TEST_F(CashRewardPopupTest, TheProgressBarIsTheBalanceOnItsWayToTwoHundred) {
    struct Case {
        float balance, fill;
    } cases[] = {{0, 0}, {4.99f, 4.99f / 200}, {100, 0.5f}, {200, 1}, {250, 1}};
    load();
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.balance);
        setBalance(tc.balance);
        open(1);
        EXPECT_FLOAT_EQ(cashPopup()->progressBar->fillAmount, tc.fill);
        tap(cashPopup()->btnClose.get());
    }
}

TEST_F(CashRewardPopupTest, AUsedTreasureBoxLevelLeavesOnlyTheCloseButton) {
    load();
    TreasureBox box = ppc.GetTreasureBox(ppc.getTotelLevel());
    // The unused pass must come first, because the mark set in the second pass stays on the level.
    for (bool used : {false, true}) {
        SCOPED_TRACE(used);
        if (used) ppc.saveLevelTreasureBox(box.num);
        // The amount passed is 0, yet the text below must show the box's own sum: for this source
        // the popup does not take it from the caller.
        open(0, PPCCoinFrom::TreasureBox);
        PpcPop* popup = cashPopup();
        EXPECT_EQ(text(popup->grade), " Level <color=#EBFF00>" + std::to_string(box.num) + "</color> open");
        // A null grade becomes an empty Ref here instead of being dereferenced.
        EXPECT_TRUE(shown(popup->grade.get() ? Ref<GameObject>(popup->grade->gameObject()) : Ref<GameObject>()));
        EXPECT_EQ(text(popup->txtCoins), "Get <color=#EBFF00>$" + Format::Shortest(box.dollor) + "</color>");
        EXPECT_EQ(shown(popup->btnGetbonus), !used);
        EXPECT_TRUE(shown(popup->btnClose));
        tap(popup->btnClose.get());
        EXPECT_EQ(ppc.checkUsedTreasureBoxLevel(box.num), used) << "closing marks nothing";
    }
    EXPECT_FLOAT_EQ(ppc.getPPC(), 0);
}

// The first row meets every condition; each other row breaks one: stage 4 is too early, a stored
// count of 1 means already asked, and a balance of 4.99 collects without a video.
TEST_F(CashRewardPopupTest, RateUsAfterAVideoCollectFromStageFiveOncePerInstallation) {
    struct Case {
        int stage;
        int rataUsBefore;
        float balance;
        bool prompt;
    } cases[] = {{5, 0, 5, true}, {4, 0, 5, false}, {9, 1, 5, false}, {5, 0, 4.99f, false}};
    for (auto& tc : cases) {
        SCOPED_TRACE("stage " + std::to_string(tc.stage) + ", asked " + std::to_string(tc.rataUsBefore) +
                     ", balance " + Format::Shortest(tc.balance));
        PlayerPrefs::SetInt("TotelLevel", tc.stage);
        PlayerPrefs::SetInt("RataUs", tc.rataUsBefore);
        PlayerPrefs::Save();
        setBalance(tc.balance);
        // This flag sits in the singleton and outlasts a row, so without the reset the prompt
        // shown in the first row could hide the result of the later ones.
        ppc.bshowRataUs = false;
        load();
        open(1);
        tap(cashPopup()->btnGetbonus.get());
        settle();
        EXPECT_EQ(shown(main()->RataUs), tc.prompt);
        EXPECT_EQ(ppc.GetRataUs(), tc.rataUsBefore + (tc.prompt ? 1 : 0));
        if (!tc.prompt) continue;
        // Once shown, not again in this run.
        main()->closeRataUs();
        // Clears the stored count but leaves bshowRataUs alone, so only the memory of this run can
        // hold the second prompt back.
        PlayerPrefs::SetInt("RataUs", 0);
        PlayerPrefs::Save();
        open(1);
        tap(cashPopup()->btnGetbonus.get());
        settle();
        EXPECT_FALSE(shown(main()->RataUs));
    }
}

TEST_F(CashRewardPopupTest, AStageEndWaitingForThePopupIsRaisedWhenItCloses) {
    using namespace Tessaro::Hex::Events;
    PpcManager::Instance().saveNoviceGuide(100, false); // past the guide: its end-screen step would lift another popup
    load();
    std::vector<UIEventType> heard;
    // The handler writes to heard by reference, so heard is declared first and outlives this
    // object.
    auto heardWhileHere = GameEvents<UIEventType>::OnTrigger.Subscribe([&heard](UIEventType t) { heard.push_back(t); });
    for (bool collect : {false, true}) {
        SCOPED_TRACE(collect);
        heard.clear();
        open(1);
        // Set while the popup is open, so the stage end has to wait for it. Both ways out, close
        // and collect, must then raise it.
        main()->bShowGameEnd = true;
        tap(collect ? cashPopup()->btnGetbonus.get() : cashPopup()->btnClose.get());
        if (collect) {
            EXPECT_TRUE(heard.empty()) << "not before the flight lands";
        }
        settle();
        // Comparing the whole list also rules out a second GameWin or any other event.
        EXPECT_EQ(heard, std::vector<UIEventType>{UIEventType::GameWin});
        main()->bShowGameEnd = false;
    }
}

} // namespace
