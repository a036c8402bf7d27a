// The main controller: start-up, reward popups and their payouts, the popup counter behind the
// fader, the panel back-stack, the daily popup, the debug-panel taps and the small tools.
#include "support/ShellFixture.h"

#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/file/PpcProperties.h"
#include "services/GameEvents.h"
#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/NativeMessages.h"
#include "engine/Graphic.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"

#include <cstdio>
#include <functional>

using namespace engine;
using testing_support::Entries;
using testing_support::ReadLines;
using testing_support::RequesterListener;
using testing_support::ShellFixture;

namespace {

// Shared helpers for the tests of the controller. Several tests build the shell once per case;
// they destroy root and run a frame before the next build, so that two controllers do not overlap.
class MainControllTest : public ShellFixture {
public: // the case tables below reach in
    // The manager is a singleton and outlives each shell, so its switch, balance and counters
    // carry over from case to case unless a test resets them.
    PpcManager& ppc = PpcManager::Instance();
    // The object must exist and carry a Text, since neither pointer is checked.
    std::string text(GameObject* o) { return o->GetComponent<Text>()->text; }
    // Reads the file anew on each call, so a result taken earlier does not show later payouts.
    std::vector<std::string> ledger() { return ReadLines(FileManager::Instance().getFileLocalPath()); }
    // The tap tests call this after build(), so the flag has to be read when the taps come and not
    // just at start-up.
    void gmFlag(bool on) {
        PlayerPrefs::SetInt("K_IsShowGM", on ? 1 : 0);
        PlayerPrefs::Save();
    }
    bool gmShown() { return root->Find("GameGM")->activeSelf(); }
    // Another counted popup of the registry, hidden until a test shows it.
    GameObject* otherPopup() {
        // Created at the first call, under the controller of that moment. build() must therefore
        // have run, and the popup does not move to a shell built later in the same test.
        if (!other_) {
            other_ = GameObject::Create("OtherPopup", main->gameObject());
            // Hidden before it is registered, so that creating it leaves the popup count at 0.
            other_->SetActive(false);
            main->panels.Register({"otherPopup", other_, ScreenLayer::Popup, true});
        }
        return other_.get();
    }

private:
    Ref<GameObject> other_;
};

TEST_F(MainControllTest, StartUpRegistersStartsTheConfigurationAndThePlugin) {
    build();
    EXPECT_EQ(MainControll::MainControl(), main);
    EXPECT_TRUE(ppc.checkParseConfigFinish());
    EXPECT_EQ(Entries(record(), "call", "init").size(), 1u);
    EXPECT_TRUE(ppc.mIsOpen); // the plugin's switch reached the listeners registered at start-up

    GameObject::Destroy(root);
    // The frame lets the destruction finish before the static pointer is read.
    Frames(1);
    EXPECT_EQ(MainControll::MainControl(), nullptr);
    // A late invite code finds no controller and changes nothing.
    engine::NativeMessages::Send("VelarixCallbackManager", "onInviteCode", "LATE");
    Frames(1);
    // The code is kept by the manager, which does not depend on a controller being alive.
    EXPECT_EQ(ppc.getInviteCode(), "LATE");
}

TEST_F(MainControllTest, TheInviteCodeIsShownInTheDebugPanelAndTheWiredText) {
    // Set before build(), because the plugin delivers the code during the first frames.
    Settings::Set("plugin.inviteCode", "HX42");
    GameObject* line = GameObject::Create("InviteLine");
    auto* wired = line->AddComponent<Text>();
    // No frames are run here, which leaves time to wire the text before the code arrives in the
    // three frames below.
    build(0);
    main->invideCode = wired;
    Frames(3);
    EXPECT_EQ(text(root->Find("GameGM/Text_invideCode")), "HX42");
    EXPECT_EQ(wired->text, "HX42");
    // With the cash layer on, the plugin is asked once whether a video is ready.
    EXPECT_EQ(Entries(record(), "call", "hasRewardedVideoAd").size(), 1u);
}

// Follows one payout all the way: the popup is offered the amount, collecting tells the requester,
// then the balance and the ledger change, and closing the popup releases the count and the fader.
TEST_F(MainControllTest, ACollectedCashPayoutIsCreditedThroughTheCounterAndReported) {
    build();
    auto requester = std::make_shared<RequesterListener>();
    main->showPpc(PPCCoinFrom::RewardContinuousConsumption, 2.5f, requester);
    ASSERT_EQ(cashPopup->offered, std::vector<float>{2.5f});
    EXPECT_TRUE(shown(main->ppcPop));
    EXPECT_TRUE(shown(main->Fader));
    EXPECT_EQ(main->panels.Count(), 1);

    // The argument is the multiplier: 2.5 offered and collected twice over makes the 5 credited
    // below.
    cashPopup->collect(2);
    EXPECT_EQ(requester->heard, std::vector<std::string>{"collectFinish 2"});
    EXPECT_EQ(requester->balanceWhenTold, std::vector<float>{0}); // told before the credit
    EXPECT_FLOAT_EQ(ppc.getPPC(), 5);
    ASSERT_EQ(ledger().size(), 1u);
    EXPECT_NE(ledger()[0].find("|RewardContinuousConsumption|$5"), std::string::npos);
    bool reported = false;
    // Other events may be logged as well, so one match anywhere in the record is enough.
    for (auto& e : Entries(record(), "call", "logEvent")) reported |= e["arguments"][0] == "PayPal_reward_success";
    EXPECT_TRUE(reported);
    EXPECT_EQ(main->panels.Count(), 0);
    EXPECT_FALSE(shown(main->Fader));
}

TEST_F(MainControllTest, TheCashPopupsOwnAmountIsWhatGetsCredited) {
    build();
    cashPopup->extra = 15; // a popup that adds its video extra
    main->showPpc(PPCCoinFrom::TreasureBox, 1, nullptr);
    // The popup reports 1 x 1 + 15 = 16. The controller has to credit that figure and not the 1 it
    // was called with.
    cashPopup->collect(1);
    EXPECT_FLOAT_EQ(ppc.getPPC(), 16);
}

TEST_F(MainControllTest, AZeroCashAmountBecomesTheLadderRulesAmount) {
    build();
    // Working out the expected amount uses up random numbers, so the same seed is set again before
    // the popup opens. The two results agree as long as showPpc draws nothing else before it
    // applies the rule.
    Random::Seed(99);
    float expected = ppc.getPpcLadderRule().resultPpc;
    Random::Seed(99);
    main->showPpc(PPCCoinFrom::RewardContinuousConsumption, 0, nullptr);
    ASSERT_EQ(cashPopup->offered.size(), 1u);
    EXPECT_FLOAT_EQ(cashPopup->offered[0], expected);
    EXPECT_GT(cashPopup->offered[0], 0);
    cashPopup->collect(1);
    EXPECT_FLOAT_EQ(ppc.getPPC(), expected);
}

TEST_F(MainControllTest, OfflineOrSwitchedOffNoCashPopupOpensAndNothingIsCredited) {
    struct Case {
        const char* what;
        std::function<void(MainControllTest&)> setUp;
    };
    const std::vector<Case> cases{
        {"network unreachable", [](MainControllTest&) { Settings::Set("network", "off"); }},
        {"switch off", [](MainControllTest& t) { t.ppc.refreshIsOpen(false); }},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // A new shell per case, with the obstacle put in place afterwards, so the refusal must
        // come from the state at the moment of the call.
        build();
        tc.setUp(*this);
        auto requester = std::make_shared<RequesterListener>();
        main->showPpc(PPCCoinFrom::RewardContinuousConsumption, 0, requester);
        EXPECT_TRUE(cashPopup->offered.empty());
        EXPECT_FALSE(shown(main->ppcPop));
        EXPECT_FALSE(shown(main->Fader));
        EXPECT_EQ(main->panels.Count(), 0);
        // The requester gets no callback at all, so a caller must not wait for one after a refused
        // payout.
        EXPECT_TRUE(requester->heard.empty());
        EXPECT_FLOAT_EQ(ppc.getPPC(), 0);
        // Coins are checked too: a refused cash payout is not quietly turned into a coin payout.
        EXPECT_EQ(ppc.GetTotalGems(), 0);
        EXPECT_TRUE(ledger().empty());
        GameObject::Destroy(root);
        Frames(1);
        // Restored so that the next case is refused for its own reason and not for the missing
        // network.
        Settings::Set("network", "on");
    }
}

TEST_F(MainControllTest, CoinsAreTheFallbackAndOpenOfflineOrSwitchedOff) {
    build();
    // Both conditions that stop a cash popup are set together, and the coin popup must ignore
    // them.
    Settings::Set("network", "off");
    ppc.refreshIsOpen(false);
    main->showCoins(PPCCoinFrom::RewardContinuousConsumption, 640, nullptr);
    EXPECT_EQ(coinPopup->offered, std::vector<int>{640});
    EXPECT_TRUE(shown(main->coinsPop));
    coinPopup->collect(1);
    EXPECT_EQ(ppc.GetTotalGems(), 640);
    EXPECT_EQ(main->panels.Count(), 0);
}

TEST_F(MainControllTest, CoinPayoutsInstallTheListenerFirstAndCreditCoins) {
    build();
    main->showCoins(PPCCoinFrom::BonusSpin, 450, nullptr);
    // The popup has to know its listener before it receives the amount, or an answer given at once
    // would reach nobody.
    EXPECT_TRUE(coinPopup->listenerBeforeCoins);
    EXPECT_TRUE(shown(main->coinsPop));
    coinPopup->collect(2);
    EXPECT_EQ(ppc.GetTotalGems(), 900);
    // The doubled payout, 450 x 2 = 900, is written as a single line and not as two of 450.
    ASSERT_EQ(ledger().size(), 1u);
    EXPECT_NE(ledger()[0].find("|BonusSpin|900"), std::string::npos);
    EXPECT_FALSE(shown(main->Fader));
}

TEST_F(MainControllTest, TheFaderStaysUntilTheLastPopupCloses) {
    build();
    main->showPpc(PPCCoinFrom::RewardContinuousConsumption, 1, nullptr);
    main->showCoins(PPCCoinFrom::Daily, 100, nullptr);
    // Two different popups are open at once. The fader follows the shared count, so it may go only
    // at the step from 1 to 0.
    EXPECT_EQ(main->panels.Count(), 2);
    coinPopup->dismiss();
    EXPECT_EQ(main->panels.Count(), 1);
    EXPECT_TRUE(shown(main->Fader));
    cashPopup->dismiss();
    EXPECT_EQ(main->panels.Count(), 0);
    EXPECT_FALSE(shown(main->Fader));
    EXPECT_FLOAT_EQ(ppc.getPPC(), 0); // closing credits nothing
    EXPECT_EQ(ppc.GetTotalGems(), 0);
}

// A popup is counted while it is on screen, whatever it pays: one left counted would hold the
// dimmer over the board for good.
TEST_F(MainControllTest, AGoodRewardPopupIsCountedOnlyWhileItIsUp) {
    build();
    // This popup stays up throughout and holds the count at 1. A release that is missed then shows
    // as 2, and one made twice shows as 0.
    otherPopup()->SetActive(true);
    main->showCoins(PPCCoinFrom::GoodReward, 100, nullptr);
    EXPECT_EQ(main->panels.Count(), 2);
    coinPopup->dismiss();
    EXPECT_EQ(main->panels.Count(), 1);
    // The second round leaves through collect instead of dismiss, since both ways out must give
    // the count back. Only this round pays, hence 100 coins and not 200.
    main->showCoins(PPCCoinFrom::GoodReward, 100, nullptr);
    coinPopup->collect(1);
    EXPECT_EQ(main->panels.Count(), 1);
    EXPECT_TRUE(shown(main->Fader));
    EXPECT_EQ(ppc.GetTotalGems(), 100);
}

TEST_F(MainControllTest, APopupHiddenTwiceReleasesTheCountOnce) {
    build();
    // Hiding a popup that was not yet shown must not take the count below zero.
    otherPopup()->SetActive(false);
    EXPECT_EQ(main->panels.Count(), 0);
    EXPECT_FALSE(shown(main->Fader));
    otherPopup()->SetActive(true);
    EXPECT_EQ(main->panels.Count(), 1);
    EXPECT_TRUE(shown(main->Fader));
    // A second popup is needed for the next check: with one popup alone, a double release might
    // stop at 0 and go unnoticed.
    main->showCoins(PPCCoinFrom::GoodReward, 100, nullptr);
    EXPECT_EQ(main->panels.Count(), 2);
    otherPopup()->SetActive(false);
    otherPopup()->SetActive(false);
    EXPECT_EQ(main->panels.Count(), 1) << "the coin popup is still counted";
    EXPECT_TRUE(shown(main->Fader));
    coinPopup->dismiss();
    EXPECT_EQ(main->panels.Count(), 0);
    EXPECT_FALSE(shown(main->Fader));
}

// Each opener is tried twice, first with a counted popup up and then with none, which shows that
// the popup was the reason for the refusal.
TEST_F(MainControllTest, WithAPopupOpenTheCataloguesAndTheFirstRulesScreenStayShut) {
    struct Case {
        const char* what;
        std::function<void(MainControll&)> open;
        std::function<Ref<GameObject>(MainControll&)> screen;
    };
    const std::vector<Case> cases{
        {"gift-card catalogue", [](MainControll& m) { m.showExchangePanel(); }, [](MainControll& m) { return m.exchangePanel; }},
        {"cash catalogue", [](MainControll& m) { m.showExchangeNew1(); }, [](MainControll& m) { return m.exchangeNew1; }},
        {"first rules screen", [](MainControll& m) { m.showRule1(); }, [](MainControll& m) { return m.rule1; }},
    };
    build();
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        otherPopup()->SetActive(true);
        tc.open(*main);
        EXPECT_FALSE(shown(tc.screen(*main)));
        // A refused screen must not enter the back stack either, or a later goBack would act on a
        // panel that nobody sees.
        EXPECT_TRUE(main->panels.BackStack().empty());
        otherPopup()->SetActive(false);
        tc.open(*main); // and with none open, it does
        EXPECT_TRUE(shown(tc.screen(*main)));
        // Hidden directly, without the screen's own close. The count must still return to 0,
        // because the next case starts from there.
        tc.screen(*main)->SetActive(false);
        EXPECT_EQ(main->panels.Count(), 0);
    }
}

// Gift cards cost coins: the catalogue opens with the cash layer off, but not offline.
TEST_F(MainControllTest, TheGiftCardCatalogueNeedsTheNetworkNotTheCashLayer) {
    build();
    // The switch stays off to the end of the test, so the network is the one thing that changes
    // between the two attempts.
    ppc.refreshIsOpen(false);
    Settings::Set("network", "off");
    main->showExchangePanel();
    EXPECT_FALSE(shown(main->exchangePanel));
    EXPECT_TRUE(giftList->calls.empty());
    Settings::Set("network", "on");
    main->showExchangePanel();
    EXPECT_TRUE(shown(main->exchangePanel));
    // The list records true for an opening and false for a closing. The single entry shows that
    // the offline attempt did not reach it.
    EXPECT_EQ(giftList->calls, std::vector<bool>{true});
}

TEST_F(MainControllTest, GoBackClosesTheGiftCardCatalogueThroughItsOwnClose) {
    build();
    main->showExchangePanel();
    EXPECT_EQ(giftList->calls, std::vector<bool>{true});
    EXPECT_TRUE(shown(main->out_top_Image_top));
    EXPECT_TRUE(shown(main->parentPanel));
    main->goBack();
    // The false entry proves that goBack went through the catalogue's close. Hiding the panel
    // alone would leave the list open and the top image on screen.
    EXPECT_EQ(giftList->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(shown(main->exchangePanel));
    EXPECT_FALSE(shown(main->out_top_Image_top));
    EXPECT_FALSE(shown(main->parentPanel));
    EXPECT_TRUE(main->panels.BackStack().empty());
}

TEST_F(MainControllTest, GoBackClosesTheCashCatalogueWithItsPopupCount) {
    build();
    main->showExchangeNew1();
    // This catalogue is a panel in the back stack and a counted popup as well, so goBack has to
    // undo both or the fader would stay.
    EXPECT_EQ(main->panels.Count(), 1);
    main->goBack();
    EXPECT_EQ(cashList->calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(main->panels.Count(), 0);
    EXPECT_FALSE(shown(main->Fader));
}

TEST_F(MainControllTest, GoBackHidesAnyOtherPanelWithoutTouchingTheCounter) {
    build();
    main->showSettingPanel();
    main->showExchangeRecordPanel(); // closes the settings first
    // Opening the records replaces the settings instead of stacking on them, so one goBack is
    // enough to empty the screen.
    EXPECT_EQ(main->panels.BackStack().size(), 1u);
    otherPopup()->SetActive(true);
    main->goBack();
    EXPECT_FALSE(shown(main->exchangeRecordPanel));
    EXPECT_FALSE(shown(main->parentPanel));
    // The remaining 1 belongs to otherPopup; goBack must not release a count that its panel did
    // not take.
    EXPECT_EQ(main->panels.Count(), 1);
}

// The back stack is what is on screen: a panel hidden by another route leaves it, and one shown
// again by its container comes back on top.
TEST_F(MainControllTest, TheBackStackFollowsThePanelsOnScreenHoweverTheyGo) {
    build();
    main->showSettingPanel();
    main->showExchangePanel();
    // The stack lists the oldest panel first, and goBack takes from the end.
    ASSERT_EQ(main->panels.BackStack(), (std::vector<GameObject*>{main->settingPanel.get(), main->exchangePanel.get()}));
    main->exchangePanel->SetActive(false); // not through its close
    EXPECT_EQ(main->panels.BackStack(), std::vector<GameObject*>{main->settingPanel.get()});
    // Hiding the container leaves the settings panel's own active flag set. That is why the panel
    // drops out of the stack here and returns when the container is shown again, with no call to
    // open it.
    main->parentPanel->SetActive(false);
    EXPECT_TRUE(main->panels.BackStack().empty()) << "off the screen with their container";
    main->parentPanel->SetActive(true);
    EXPECT_EQ(main->panels.BackStack(), std::vector<GameObject*>{main->settingPanel.get()});
    main->goBack();
    EXPECT_FALSE(shown(main->settingPanel));
    EXPECT_FALSE(shown(main->parentPanel)) << "the container goes with the last panel";
}

TEST_F(MainControllTest, GoBackWithAnEmptyStackOnlyHidesTheParentPanel) {
    build();
    main->parentPanel->SetActive(true);
    main->out_top_Image_top->SetActive(true);
    main->goBack();
    EXPECT_FALSE(shown(main->parentPanel));
    // The top image is hidden by the catalogue's close, which does not run when the stack is
    // empty.
    EXPECT_TRUE(shown(main->out_top_Image_top));
    EXPECT_EQ(main->panels.Count(), 0);
    EXPECT_TRUE(giftList->calls.empty());
}

TEST_F(MainControllTest, FiveTapsWithinTwoSecondsOpenTheDebugPanelOnceWhenTheFlagIsOn) {
    build();
    gmFlag(true);
    // The taps fall at 0, 0.3, 0.6, 0.9 and 1.2 seconds, inside the window of two. The check
    // before each one shows that the panel waits for the fifth.
    for (int tap = 0; tap < 5; ++tap) {
        EXPECT_FALSE(gmShown()) << "before tap " << tap + 1;
        main->showGM();
        Run(0.3);
    }
    EXPECT_TRUE(gmShown());
    EXPECT_EQ(main->panels.Count(), 1);
    // These come at 1.5 seconds, still inside the window. Without the guard they would open the
    // panel again and could count it twice, and the one closeGM below would not clear that.
    main->showGM(); // more taps in the same window do nothing
    main->showGM();
    EXPECT_EQ(main->panels.Count(), 1);
    main->closeGM();
    EXPECT_FALSE(gmShown());
    EXPECT_EQ(main->panels.Count(), 0);
}

TEST_F(MainControllTest, TapsThatDoNotMakeABurstOpenNothing) {
    struct Case {
        const char* what;
        bool flag;
        std::vector<double> pauses; // before each tap
    };
    // In the first case the fifth tap comes at 3.4 seconds. In the second each gap is short, but
    // the fifth tap comes at 2.4 seconds, so the limit covers the whole burst and not the gap
    // between two taps. The third has seven quick taps and fails on the flag alone.
    const std::vector<Case> cases{
        {"four taps, a long pause, one tap", true, {0, 0.3, 0.3, 0.3, 2.5}},
        {"five slow taps", true, {0, 0.6, 0.6, 0.6, 0.6}},
        {"flag off", false, {0, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2}},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // A new controller per case, so that taps counted in one case do not add to the next.
        build();
        gmFlag(tc.flag);
        for (double pause : tc.pauses) {
            if (pause > 0) Run(pause);
            main->showGM();
        }
        EXPECT_FALSE(gmShown());
        EXPECT_EQ(main->panels.Count(), 0);
        GameObject::Destroy(root);
        Frames(1);
    }
}

TEST_F(MainControllTest, TheDailyPopupOpensOnTheParseOnlyPastTheFirstGuideStepOnANewDay) {
    struct Case {
        const char* what;
        int guide;           // 0: a fresh installation
        int lastDaysAgo;     // -1: never collected
        int stage;           // 1-4 are lessons, which the calendar waits out
        bool opens;
    };
    const std::vector<Case> cases{
        {"fresh installation", 0, -1, 5, false},
        {"guide at step 1", 1, -1, 5, false},
        {"past step 1, never collected", 2, -1, 5, true},
        {"past step 1, collected yesterday", 3, 1, 5, true},
        {"past step 1, collected today", 2, 0, 5, false},
        {"past step 1, on the first lesson", 2, -1, 1, false},
        {"past step 1, on the skip lesson", 2, -1, 4, false},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // Clears the guide step, the collection date and the stage left by the case before.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(PpcManager::KEY_TOTEL_LEVEL, tc.stage);
        if (tc.guide > 0) ppc.saveNoviceGuide(tc.guide, false);
        if (tc.lastDaysAgo >= 0) {
            // saveDailyCollectionDate stamps the current day, so the clock is moved back to make
            // an older stamp and then restored. With lastDaysAgo 1 the stamp is 28 February 2026
            // and the test runs on 1 March.
            Clock::Set(DateTime::FromCivil(2026, 3, 1, 12).AddDays(-tc.lastDaysAgo));
            ppc.saveDailyCollectionDate();
            Clock::Set(DateTime::FromCivil(2026, 3, 1, 12));
        }
        // Set before build(), because the popup is decided during the start, when the parse
        // finishes.
        ppc.refreshIsOpen(true);
        build(0);
        EXPECT_FALSE(dailyStandIn->activeSelf()); // not before the configuration is parsed
        Frames(3);
        EXPECT_EQ(dailyStandIn->activeSelf(), tc.opens);
        EXPECT_EQ(main->isShowDailying, tc.opens);
        EXPECT_EQ(main->panels.Count(), tc.opens ? 1 : 0);
        // A second check must not count an open popup again, nor open one that the conditions have
        // just refused.
        main->checkShowDailyReword(); // never twice
        EXPECT_EQ(main->panels.Count(), tc.opens ? 1 : 0);
        GameObject::Destroy(root);
        Frames(1);
    }
}

TEST_F(MainControllTest, TheDailyButtonSkipsTheGuideAndDateButNotTheSwitch) {
    // With today already collected and no guide step saved, the automatic check has two reasons to
    // stay shut, so what opens below is the button's doing.
    ppc.saveDailyCollectionDate();
    build();
    main->ShowDailyReword();
    EXPECT_TRUE(dailyStandIn->activeSelf());
    main->closeDailyReword();
    EXPECT_FALSE(dailyStandIn->activeSelf());
    EXPECT_EQ(main->panels.Count(), 0);
    ppc.refreshIsOpen(false);
    main->ShowDailyReword();
    EXPECT_FALSE(dailyStandIn->activeSelf());
}

TEST_F(MainControllTest, FestivalObjectsShowOnlyInsideTheFestivalWindow) {
    struct Case {
        DateTime now;
        bool shown;
    };
    // The lower end is exclusive: midnight of 8 February is still outside and one second later is
    // inside. The year counts too, so the same day in 2026 shows nothing.
    const std::vector<Case> cases{
        {DateTime::FromCivil(2021, 2, 15), true},
        {DateTime::FromCivil(2021, 2, 27, 0, 0, 1), false},
        {DateTime::FromCivil(2021, 2, 8), false},
        {DateTime::FromCivil(2021, 2, 8, 0, 0, 1), true},
        {DateTime::FromCivil(2021, 2, 26, 23, 59, 59), true},
        {DateTime::FromCivil(2026, 2, 15), false},
    };
    build();
    GameObject* lantern = GameObject::Create("Lantern");
    main->SpringFestivalObjList = {lantern, nullptr}; // an unwired entry is skipped
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.now.ToString());
        Clock::Set(tc.now);
        // Starts from the opposite state, so a method that did nothing would fail in each case.
        lantern->SetActive(!tc.shown);
        main->UpdateSpringFestivalObjList();
        EXPECT_EQ(lantern->activeSelf(), tc.shown);
    }
    // Re-activation of the screen runs the check again.
    Clock::Set(DateTime::FromCivil(2021, 2, 15));
    lantern->SetActive(false);
    // The lantern was created without a parent, so switching root off and on does not touch it. It
    // can come back only through the check that runs when the screen is activated.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(lantern->activeSelf());
}

TEST_F(MainControllTest, TheToastShowsTheVideoTipForAnEmptyTextAndHidesItself) {
    build();
    main->showGameTip("");
    GameObject* tip = root->Find("GameTip");
    EXPECT_EQ(main->GameTip.get(), tip); // found once, then kept
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(text(tip->Find("TipText")), PpcGameTip::videoTip);
    Run(0.8);
    main->showGameTip("Saved"); // changes the line, keeps the timer
    EXPECT_EQ(text(tip->Find("TipText")), "Saved");
    // This ends 1.4 seconds after the first text but only 0.6 after the second, so the hiding is
    // timed from the first.
    Run(0.6);
    EXPECT_FALSE(tip->activeSelf());
}

TEST_F(MainControllTest, MasksCloseOnlyWhenAllThreeAreWired) {
    build();
    // Drops the controller's reference while the object stays in the scene, which is why Find can
    // wire it again below.
    main->Mask3.reset();
    main->ClocseMask();
    // With one mask unwired the call does nothing at all; it does not close the two that it could
    // reach.
    EXPECT_TRUE(shown(main->Mask1));
    main->Mask3 = root->Find("Mask3");
    main->ClocseMask();
    EXPECT_FALSE(shown(main->Mask1));
    EXPECT_FALSE(shown(main->Mask2));
    EXPECT_FALSE(shown(main->Mask3));
}

TEST_F(MainControllTest, GameEndRaisesTheWinEvent) {
    using namespace Tessaro::Hex::Events;
    build();
    std::vector<UIEventType> raised;
    // The callback writes to raised by reference. The handle is declared after that list and so is
    // destroyed before it.
    auto raisedWhileHere = GameEvents<UIEventType>::OnTrigger.Subscribe([&](UIEventType e) { raised.push_back(e); });
    main->GameEnd(0);
    EXPECT_EQ(raised, std::vector<UIEventType>{UIEventType::GameWin});
}

TEST_F(MainControllTest, SkipLevelRequestsAVideoOnlyWithTheCashLayerAndAVideo) {
    struct Case {
        const char* what;
        bool switchOn;
        const char* video;
        size_t requests;
    };
    const std::vector<Case> cases{
        {"on, video ready", true, "on", 1},
        {"on, no video", true, "off", 0},
        {"switch off", false, "on", 0},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // The video setting is in place before the shell starts, while the switch is changed on
        // the running shell.
        Settings::Set("plugin.video", tc.video);
        build();
        ppc.refreshIsOpen(tc.switchOn);
        // The manager's video total carries over from case to case, so the test compares the
        // difference and not the value.
        int before = ppc.getVideoTimes();
        main->skipLevel();
        EXPECT_EQ(Entries(record(), "call", "showRewardedVideoAd").size(), tc.requests);
        EXPECT_EQ(ppc.getVideoTimes() - before, int(tc.requests));
        Run(4); // let a video play out
        GameObject::Destroy(root);
        Frames(1);
        // The plugin's record is a file that would outlive the shell. Left in place, the request
        // of the first case would be counted again in the other two.
        std::remove(dir->file("plugin.jsonl").c_str());
    }
}

TEST_F(MainControllTest, TheRulesScreensShowTheBalanceAndFollowTheExchangeRule) {
    struct Case {
        float balance;
        bool redeem; // over $200: the redemption popup instead of the second screen
    };
    for (auto tc : {Case{12.5f, false}, Case{200.01f, true}}) {
        SCOPED_TRACE(tc.balance);
        // Wipes the balance of the case before, so that each case stands on its own side of the
        // limit.
        PlayerPrefs::DeleteAll();
        ppc.savePPC(tc.balance, PPCCoinFrom::GM);
        build();
        main->showRule1();
        EXPECT_TRUE(shown(main->rule1));
        // Built from the balance as stored and not from tc.balance, so any rounding done in saving
        // it is the same on both sides.
        std::string dollars = "$" + engine::Format::Shortest(ppc.getPPC());
        EXPECT_EQ(text(main->rule1->Find("panel/panel_dollor/Text_dollor")), dollars);
        EXPECT_EQ(text(main->rule1->Find("panel/panel_need200/panel_dollor/Text_dollor")), dollars);
        // The first screen closes either way and exactly one of the two follow-ups opens: 12.5
        // leads to the second rules screen, 200.01 to the redemption popup.
        main->showNextRule();
        EXPECT_FALSE(shown(main->rule1));
        EXPECT_EQ(shown(main->exchangePop), tc.redeem);
        EXPECT_EQ(shown(main->rule2), !tc.redeem);
        GameObject::Destroy(root);
        Frames(1);
    }
}

TEST_F(MainControllTest, AnInGameCoinFlightCreditsOnceAndCountsNoPopup) {
    build();
    GameObject* tile = GameObject::Create("Tile");
    auto requester = std::make_shared<RequesterListener>();
    main->showCoinsForGamePlaying(tile, PPCCoinFrom::RewardContinuousConsumption, 40, requester);
    EXPECT_EQ(ppc.GetTotalGems(), 0); // credited when the coin lands
    // Long enough for the coin to land. The requester then hears a multiplier of 1, and the 40
    // coins are written as one ledger line.
    Run(1.5);
    EXPECT_EQ(requester->heard, std::vector<std::string>{"collectFinish 1"});
    EXPECT_EQ(ppc.GetTotalGems(), 40);
    EXPECT_EQ(ledger().size(), 1u);
    EXPECT_EQ(main->panels.Count(), 0);
}

TEST_F(MainControllTest, TheTestCountdownShowsTheSpanAndStopsAtZero) {
    build();
    GameObject* line = GameObject::Create("Countdown");
    main->testDownCountTime = line->AddComponent<Text>();
    main->testDownCountTimeMethod();
    // A first run with nothing recorded takes the start time as the record, so the two fields
    // agree.
    EXPECT_EQ(main->mRecordTime, main->oldTime);
    EXPECT_FALSE(main->testDownCountTime->text.empty());

    Clock::Set(DateTime::FromCivil(2026, 3, 1, 13));
    // The end time is kept as text. With the clock at 13:00:00 it reads 13:00:03, and the restart
    // must show the difference, 00:00:03.
    main->mRecordTime = Clock::Now().AddSeconds(3).ToString();
    main->reStartTime();
    EXPECT_EQ(main->testDownCountTime->text, "00:00:03");
    EXPECT_TRUE(main->isRunCountTime);
    Run(1.5); // a tick later, less is left
    EXPECT_NE(main->testDownCountTime->text, "00:00:03");
    // How many whole seconds are left depends on when the tick falls, so the last digit is not
    // compared.
    EXPECT_EQ(main->testDownCountTime->text.substr(0, 7), "00:00:0");
    // With the 1.5 seconds above, 4.5 have now passed against a span of 3, so the countdown must
    // have ended by itself.
    Run(3);
    EXPECT_FALSE(main->isRunCountTime);
}

} // namespace
