// The cash layer of the real "Game" screen: counters in the top bar, the controller and its taps.
#include "support/BridgeFixture.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/RedemptionRecord.h"
#include "Ppc/anim/CounterPpcCoin.h"
#include "Ppc/anim/UICurrencyCollect.h"
#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"
#include "engine/World.h"

using namespace engine;
using testing_support::BridgeFixture;

namespace {

// Loads the real "Game" scene and drives its cash layer as a player would, with pointer presses
// and frames that pass. Each test first sets what the scene reads while it starts, such as
// settings, prefs and the sign-in day, then loads it, finds objects by path and compares them with
// what MainControll and PpcManager report. The tests with two passes load the scene anew in each,
// while saved values carry over, so the order of the passes matters.
class GameScreenShellTest : public BridgeFixture {
protected:
    // A player who signed in today unless `calendarDue`: the calendar opens by itself otherwise.
    void load(bool calendarDue = false) {
        if (!calendarDue) SignedInToday();
        content::RegisterScenes();
        World::LoadScene("Game");
        Frames(5);
    }
    GameObject* find(const std::string& path) { return GameObject::FindAnywhere(path); }
    void tap(GameObject* o) {
        // The press and the release each get a frame of their own, so that the input is handled as
        // two separate events.
        Vec2 p = RectTransform::Of(o)->rect().Center();
        PointerDown(p);
        Frames(1);
        PointerUp(p);
        Frames(1);
    }
};

TEST_F(GameScreenShellTest, TheTopBarCountersAreTheControllersAndTheCashOneFollowsTheSwitch) {
    struct Case {
        const char* plugin;
        bool cashShown;
    } cases[] = {{"true", true}, {"false", false}};
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.plugin);
        Settings::Set("plugin.switch", tc.plugin);
        load();
        MainControll* main = MainControll::MainControl();
        ASSERT_NE(main, nullptr);
        GameObject* coins = find("TopCanvas/TopBar/CoinCounter/Text_coin");
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(main->coinCount.get(), coins->GetComponent<CounterPpcCoin>());
        // Looked up from the canvas down, because the counter is inactive in the second case and
        // has to be found all the same.
        GameObject* cash = GameObject::FindAnywhere("TopCanvas")->Find("TopBar/CashCounter/Text_ppc");
        ASSERT_NE(cash, nullptr);
        EXPECT_EQ(main->ppcCount.get(), cash->GetComponent<CounterPpcCoin>());
        EXPECT_EQ(cash->activeInHierarchy(), tc.cashShown);
        EXPECT_EQ(coins->GetComponent<Text>()->text, "0");
        ASSERT_NE(UICurrencyCollect::Instance, nullptr);
        // Collected cash flies to a target under the same parent as the cash text, so that it
        // lands at the counter.
        EXPECT_EQ(UICurrencyCollect::Instance->toPpcTarget->parent(), cash->parent());
    }
}

TEST_F(GameScreenShellTest, ACollectedCoinPayoutRollsTheTopBarCounter) {
    load();
    MainControll* main = MainControll::MainControl();
    PpcManager::Instance().CreditPayout(false, 250, PPCCoinFrom::Daily);
    Frames(30);
    // The balance and the rolled text are checked apart: the first is the stored total, the second
    // what the counter shows once the frames have run.
    EXPECT_EQ(PpcManager::Instance().GetTotalGems(), 250);
    EXPECT_EQ(main->coinCount->txt->text, "250");
}

TEST_F(GameScreenShellTest, TheDebugPanelOpensFromTheTopBarOnlyWithTheRemoteFlag) {
    // The pass without the flag has to come first: opening the panel stores the opened key in
    // PlayerPrefs, where it would still read 1 in a later pass.
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        PlayerPrefs::SetInt("K_IsShowGM", flag ? 1 : 0);
        PlayerPrefs::Save();
        load();
        Run(3);
        GameObject* spot = find("TopCanvas/TopBar/GMTap");
        ASSERT_NE(spot, nullptr);
        for (int i = 0; i < 5; ++i) tap(spot);
        // GameGM stays inactive without the flag, so it is reached through its parent canvas.
        GameObject* gm = GameObject::FindAnywhere("ShellCanvas")->Find("MainControll/GameGM");
        EXPECT_EQ(gm->activeSelf(), flag);
        EXPECT_EQ(find("ShellCanvas/MainControll/Fader") != nullptr, flag);
        // Once shown, every later request says the panel was there.
        EXPECT_EQ(PlayerPrefs::GetInt(RedemptionRecord::kDebugPanelOpenedKey, 0), flag ? 1 : 0);
        if (flag) {
            tap(gm->Find("btnCloseGM"));
            EXPECT_FALSE(gm->activeSelf());
            EXPECT_EQ(MainControll::MainControl()->panels.Count(), 0);
        }
    }
}

TEST_F(GameScreenShellTest, OnlyTheSignInCalendarOpensByItselfAndOnlyUntilTodaysRewardIsCollected) {
    PpcManager::Instance().saveNoviceGuide(3, false); // past the guide: the daily check runs
    PpcManager::Instance().testTotelLevel(MainControll::kLastScriptedStage + 1); // and past the lessons
    for (bool collectedToday : {false, true}) {
        SCOPED_TRACE(collectedToday);
        // The first pass leaves the sign-in due; the second signs in before loading, so nothing
        // may open by itself.
        load(!collectedToday);
        Run(2);
        MainControll* main = MainControll::MainControl();
        EXPECT_TRUE(PpcManager::Instance().checkParseConfigFinish());
        GameObject* daily = find("ShellCanvas/MainControll/DailyReward");
        ASSERT_EQ(daily != nullptr, !collectedToday);
        EXPECT_EQ(main->panels.Count(), collectedToday ? 0 : 1);
        // There is no calendar to close in this pass, and daily is null.
        if (collectedToday) continue;
        // It can always be closed again, and then nothing is left counted open.
        tap(daily->Find("Panel/close"));
        EXPECT_FALSE(main->dailyReward->activeSelf());
        // The count has to return to zero along with the hidden panel, or the controller would
        // still take a panel to be open.
        EXPECT_EQ(main->panels.Count(), 0);
        EXPECT_EQ(find("ShellCanvas/MainControll/Fader"), nullptr);
    }
}

} // namespace
