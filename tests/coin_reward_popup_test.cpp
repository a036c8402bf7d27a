// The coin reward popup on the real "Game" screen: which buttons show by the coin total and the
// source, doubling through the desktop plugin's video, the interstitial after a single collect.
#include "support/RewardScreenFixture.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/CoinsPop.h"
#include "engine/Button.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"

using namespace engine;
using testing_support::RewardScreenFixture;

namespace {

class CoinRewardPopupTest : public RewardScreenFixture {
protected:
    PpcManager& ppc = PpcManager::Instance();
    void open(int coins, PPCCoinFrom from = PPCCoinFrom::RewardContinuousConsumption) {
        main()->showCoins(from, coins, nullptr);
        Frames(1);
    }
    // Clicks the Button component directly instead of going through tap(), so a test can press a
    // button that is hidden or that comes too late.
    static void press(const Ref<GameObject>& button) { button->GetComponent<Button>()->Click(); }
};

TEST_F(CoinRewardPopupTest, TheCoinTotalDecidesTheVideoButtonsAndWhetherDoublingNeedsAVideo) {
    struct Case {
        int total;
        bool videoButtons;
    } cases[] = {{0, false}, {2000, false}, {2001, true}};
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.total);
        setCoins(tc.total);
        load();
        size_t videos = calls("showRewardedVideoAd");
        open(300);
        CoinsPop* popup = coinPopup();
        EXPECT_EQ(text(popup->txtCoins), "+300");
        EXPECT_TRUE(shown(popup->btnDouble));
        EXPECT_EQ(shown(popup->btnNoVideo), tc.videoButtons);
        EXPECT_FALSE(shown(popup->btnCollect)) << "the plain collect is held back for a moment";
        Run(2.1);
        EXPECT_TRUE(shown(popup->btnCollect));

        tap(popup->btnDouble.get());
        EXPECT_EQ(adShowing(), tc.videoButtons);
        settle();
        EXPECT_EQ(calls("showRewardedVideoAd") - videos, tc.videoButtons ? 1u : 0u);
        EXPECT_EQ(ppc.GetTotalGems(), tc.total + 600);
        EXPECT_FALSE(shown(main()->coinsPop));
        EXPECT_EQ(main()->panels.Count(), 0);
        EXPECT_EQ(calls("showInterstitialAd"), 0u);
        auto lines = ledger();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("|RewardContinuousConsumption|600"), std::string::npos) << lines.back();
    }
}

TEST_F(CoinRewardPopupTest, ASecondChoiceAfterTheFirstIsIgnored) {
    setCoins(5000);
    load();
    struct Case {
        const char* first;
        int credited;
    } cases[] = {{"double", 2 * 40}, {"single", 40}};
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.first);
        int before = ppc.GetTotalGems();
        size_t videos = calls("showRewardedVideoAd");
        open(40);
        CoinsPop* popup = coinPopup();
        bool doubled = std::string(tc.first) == "double";
        press(doubled ? popup->btnDouble : popup->btnNoVideo);
        press(popup->btnDouble);
        press(popup->btnNoVideo);
        press(popup->btnCollect); // the plain collect, during the flight or the video
        settle();
        EXPECT_EQ(ppc.GetTotalGems(), before + tc.credited);
        EXPECT_EQ(calls("showRewardedVideoAd") - videos, doubled ? 1u : 0u);
        EXPECT_EQ(main()->panels.Count(), 0);
    }
}

TEST_F(CoinRewardPopupTest, ASingleCollectIsFollowedByTheInterstitialAndFinishesOnce) {
    struct Case {
        const char* interstitial;
        int total;
        bool jumpAd;
        bool clickAd;
        bool shown;
    } cases[] = {
        {"on", 2001, false, false, true},  // finishes on its close
        {"on", 2001, false, true, true},   // finishes on its click, not again on its close
        {"off", 2001, false, false, false}, // none ready: at once
        {"on", 2000, false, false, false},  // no video buttons, no interstitial
        {"on", 2001, true, false, false},   // the debug panel's ad skip
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(std::string("interstitial ") + tc.interstitial + ", coins " + std::to_string(tc.total) +
                     (tc.jumpAd ? ", ad skip" : "") + (tc.clickAd ? ", clicked" : ""));
        Settings::Set("plugin.interstitial", tc.interstitial);
        setCoins(tc.total);
        ppc.setJumpAD(tc.jumpAd);
        load();
        size_t interstitials = calls("showInterstitialAd");
        size_t lines = ledger().size();
        open(70);
        CoinsPop* popup = coinPopup();
        tap(popup->btnNoVideo.get());
        if (tc.total <= 2000) popup->showChaping(); // its button is hidden: the end screen's route
        Run(1.5); // the flight lands
        EXPECT_EQ(adShowing(), tc.shown);
        EXPECT_EQ(ppc.GetTotalGems(), tc.total + 70) << "credited at the collect, before any interstitial";
        if (tc.shown) {
            EXPECT_TRUE(shown(main()->coinsPop)) << "the popup waits for the interstitial";
        }
        if (tc.clickAd) tapAd();
        settle();
        EXPECT_EQ(calls("showInterstitialAd") - interstitials, tc.shown ? 1u : 0u);
        EXPECT_EQ(ppc.GetTotalGems(), tc.total + 70);
        EXPECT_EQ(ledger().size(), lines + 1);
        EXPECT_FALSE(shown(main()->coinsPop));
        EXPECT_EQ(main()->panels.Count(), 0);
        EXPECT_EQ(calls("showRewardedVideoAd"), 0u);
    }
}

TEST_F(CoinRewardPopupTest, TheExchangeBoxNeverShowsThePlainCollect) {
    for (int total : {2000, 2001}) {
        SCOPED_TRACE(total);
        setCoins(total);
        load();
        open(25, PPCCoinFrom::ExchangbeBox);
        CoinsPop* popup = coinPopup();
        EXPECT_FALSE(shown(popup->btnCollect));
        // Asks for the button outright and then waits longer than the usual delay: for this source
        // neither the request nor the timer may bring it up.
        popup->setCoinsBtnCollect(true);
        Run(3);
        EXPECT_FALSE(shown(popup->btnCollect));
        EXPECT_EQ(shown(popup->btnNoVideo), total > 2000);
        // Another source then shows it again.
        tap(popup->btnClose.get());
        open(25, PPCCoinFrom::Daily);
        Run(2.1);
        EXPECT_TRUE(shown(popup->btnCollect));
        tap(popup->btnClose.get());
        EXPECT_EQ(ppc.GetTotalGems(), total) << "closing credits nothing";
    }
}

// No video ready: the doubling button is not offered (the single collect is), and it comes
// back once a video has loaded.
TEST_F(CoinRewardPopupTest, WithoutAVideoTheDoublingButtonIsNotOffered) {
    Settings::Set("plugin.video", "off");
    setCoins(3000);
    load();
    open(90);
    CoinsPop* popup = coinPopup();
    EXPECT_FALSE(shown(popup->btnDouble));
    EXPECT_TRUE(shown(popup->btnNoVideo));
    Settings::Set("plugin.video", "on");
    Run(CoinsPop::kVideoCheckSeconds + 0.1);
    EXPECT_TRUE(shown(popup->btnDouble));
    // The video goes again between the look and the tap: the toast says so and the popup stays.
    Settings::Set("plugin.video", "off");
    tap(popup->btnDouble.get());
    settle();
    EXPECT_EQ(ppc.GetTotalGems(), 3000);
    EXPECT_TRUE(shown(main()->coinsPop));
    EXPECT_FALSE(shown(popup->btnDouble));
    EXPECT_TRUE(ledger().empty());
    EXPECT_EQ(main()->GameTip->Find("TipText")->GetComponent<Text>()->text, "The video has not been loaded successfully.");
    tap(popup->btnNoVideo.get());
    settle();
    EXPECT_EQ(ppc.GetTotalGems(), 3090) << "the single collect still pays";
    EXPECT_EQ(main()->panels.Count(), 0);
}

// A video closed before its end pays nothing: the popup says so and stays, and the next video,
// watched, doubles.
TEST_F(CoinRewardPopupTest, AVideoClosedEarlyPaysNothingAndLeavesThePopup) {
    Settings::Set("plugin.videoClosedEarly", "on");
    setCoins(3000);
    load();
    open(90);
    CoinsPop* popup = coinPopup();
    tap(popup->btnDouble.get());
    settle();
    Run(AdsSDKManager::kRewardGraceSeconds + 0.1);
    EXPECT_EQ(ppc.GetTotalGems(), 3000);
    EXPECT_TRUE(ledger().empty());
    EXPECT_TRUE(shown(main()->coinsPop));
    EXPECT_TRUE(shown(popup->btnDouble));
    EXPECT_EQ(main()->GameTip->Find("TipText")->GetComponent<Text>()->text, PpcGameTip::videoNotRewardedTip);

    Settings::Set("plugin.videoClosedEarly", "off");
    tap(popup->btnDouble.get());
    settle();
    EXPECT_EQ(ppc.GetTotalGems(), 3180);
    EXPECT_FALSE(shown(main()->coinsPop));
    EXPECT_EQ(main()->panels.Count(), 0);
    EXPECT_EQ(calls("showRewardedVideoAd"), 2u);
}

// Without the cash layer coins are what the game pays: doubling plays its video and pays twice.
TEST_F(CoinRewardPopupTest, CollectX2DoublesThroughTheVideoWithTheCashLayerOff) {
    Settings::Set("plugin.switch", "false");
    setCoins(3000);
    load();
    ASSERT_FALSE(ppc.cashLayerOn());
    open(120);
    tap(coinPopup()->btnDouble.get());
    EXPECT_TRUE(adShowing());
    settle();
    EXPECT_EQ(ppc.GetTotalGems(), 3240);
    EXPECT_EQ(calls("showRewardedVideoAd"), 1u);
    EXPECT_FALSE(shown(main()->coinsPop));
    auto lines = ledger();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.back().find("|RewardContinuousConsumption|240"), std::string::npos) << lines.back();
}

} // namespace
