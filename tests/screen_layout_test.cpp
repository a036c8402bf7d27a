// Every screen of the game, opened through the input queue, passes the layout check.
#include "support/LayoutCheck.h"
#include "support/RewardScreenFixture.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/listview/ExchangeScriptNew.h"
#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <cctype>
#include <functional>

using namespace engine;
using testing_support::CheckLayout;
using testing_support::Describe;
using testing_support::RewardScreenFixture;

namespace {

class ScreenLayoutTest;

// A screen, how a player opens it, and what must be up for the check to mean anything.
struct ScreenCase {
    const char* screen;
    int stage;
    bool guide;       // a new player's guide runs
    bool calendarDue; // the calendar opens by itself
    std::function<void(ScreenLayoutTest&)> open;
    std::function<engine::GameObject*(MainControll&)> shown;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.screen; }

class ScreenLayoutTest : public RewardScreenFixture, public ::testing::WithParamInterface<ScreenCase> {
public: // the table's steps play through these
    using RewardScreenFixture::main;
    using RewardScreenFixture::Run;
    using RewardScreenFixture::setBalance;
    using RewardScreenFixture::setCoins;

    void SetUp() override {
        RewardScreenFixture::SetUp();
        Settings::Set("plugin.switch", "true");
        Settings::Set("resources", std::string(HEXMERGE_SOURCE_DIR) + "/resources");
        PlayerPrefs::SetInt("K_IsShowGM", 1); // the top bar's hidden spot opens the debug panel
        PlayerPrefs::Save();
    }
    // A tap on the object at `path` (from a scene root, or under the controller).
    void press(const std::string& path) {
        GameObject* o = GameObject::FindAnywhere(path);
        press(o ? o : main()->gameObject()->Find(path));
    }
    void press(GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name;
        tap(o);
        Run(0.5); // the screen it opens settles
    }
    void pressTimes(const std::string& path, int times) {
        for (int i = 0; i < times; ++i) tap(GameObject::FindAnywhere(path));
        Run(0.5);
    }
    GameObject* cashItem(int tier) const {
        auto* list = main()->exchangeNew1->Find("ScrollView")->GetComponent<ExchangeScriptNew>();
        return list->listUnit.at(size_t(tier))->gameObject();
    }
    // A stage won with no move left: the end screen and its reward.
    void winStage() {
        RebuildWinningBoard();
        DragCells({{0, 4}, {1, 4}});
        Run(3);
    }
};

const char* const kHome = "ShellCanvas/MainControll/Out_Panel/";
const char* const kBonus = "ShellCanvas/MainControll/Out_Panel/BonusButtons/";

const ScreenCase kScreens[] = {
    {"the board", 6, false, false, [](auto&) {}, [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameUI"); }},
    {"the first start", 1, true, true, [](auto&) {}, [](MainControll& m) { return m.Mask1.get(); }},
    {"the settings", 6, false, false, [](auto& t) { t.press(std::string(kHome) + "showSettingPanel"); },
     [](MainControll& m) { return m.settingPanel.get(); }},
    {"contact us", 6, false, false,
     [](auto& t) {
         t.press(std::string(kHome) + "showSettingPanel");
         t.press("ParentPanel/SettingPanel/Card/showContactUs");
     },
     [](MainControll& m) { return m.contactUs.get(); }},
    {"rate us", 6, false, false,
     [](auto& t) {
         t.press(std::string(kHome) + "showSettingPanel");
         t.press("ParentPanel/SettingPanel/Card/showRataUs");
     },
     [](MainControll& m) { return m.RataUs.get(); }},
    {"the redemption records", 6, false, false, [](auto& t) { t.press(std::string(kHome) + "showExchangeRecordPanel"); },
     [](MainControll& m) { return m.exchangeRecordPanel.get(); }},
    {"the balance history", 6, false, false, [](auto& t) { t.press(std::string(kHome) + "showBanaceRecordPanel"); },
     [](MainControll& m) { return m.banacePanel.get(); }},
    {"the cash catalogue", 6, false, false, [](auto& t) { t.press(std::string(kHome) + "showExchangeNew1"); },
     [](MainControll& m) { return m.exchangeNew1.get(); }},
    {"the cash e-mail popup", 6, false, false,
     [](auto& t) {
         t.setBalance(200);
         t.press(std::string(kHome) + "showExchangeNew1");
         t.press(t.cashItem(0)->Find("noRedeem/mBtn"));
     },
     [](MainControll& m) { return m.exchangePopNew.get(); }},
    {"the gift-card catalogue", 6, false, false, [](auto& t) { t.press(std::string(kHome) + "showExchangePanel"); },
     [](MainControll& m) { return m.exchangePanel.get(); }},
    {"the gift-card page", 6, false, false,
     [](auto& t) {
         t.press(std::string(kHome) + "showExchangePanel");
         t.press("showExchange");
     },
     [](MainControll& m) { return m.exchangePanel->Find("Exchange"); }},
    {"the gift-card e-mail popup", 6, false, false,
     [](auto& t) {
         t.setCoins(300000);
         t.press(std::string(kHome) + "showExchangePanel");
         t.press("showExchange");
         t.press(t.main()->exchangePanel->Find("Exchange/ExchangeItem1/doExchange"));
     },
     [](MainControll& m) { return m.exchangePop.get(); }},
    {"the rules", 6, false, false, [](auto& t) { t.press("TopCanvas/TopBar/CashCounter/showRule1"); },
     [](MainControll& m) { return m.rule1.get(); }},
    {"the rules' next step", 6, false, false,
     [](auto& t) {
         t.press("TopCanvas/TopBar/CashCounter/showRule1");
         t.press("showNextRule");
     },
     [](MainControll& m) { return m.rule2->activeInHierarchy() ? m.rule2.get() : m.rule3.get(); }},
    {"the calendar", 6, false, false, [](auto& t) { t.press(std::string(kBonus) + "ShowDailyReword"); },
     [](MainControll& m) { return m.dailyReward.get(); }},
    {"the calendar's cash popup", 6, false, true, [](auto& t) { t.press("ShellCanvas/MainControll/DailyReward/Panel/Ok"); },
     [](MainControll& m) { return m.ppcPop.get(); }},
    {"the wheel", 6, false, false, [](auto& t) { t.press(std::string(kBonus) + "BonusSpinButton"); },
     [](MainControll&) { return GameObject::FindAnywhere("ShellCanvas/MainControll/BonusSpin"); }},
    {"the wheel's payout", 6, false, false,
     [](auto& t) {
         t.press(std::string(kBonus) + "BonusSpinButton");
         t.press("ShellCanvas/MainControll/BonusSpin/Panel/btnOk");
         t.Run(8);
     },
     [](MainControll& m) { return m.ppcPop->activeInHierarchy() ? m.ppcPop.get() : m.coinsPop.get(); }},
    {"the treasure box's cash popup", 6, false, false, [](auto& t) { t.press(std::string(kBonus) + "TreasureBox"); },
     [](MainControll& m) { return m.ppcPop.get(); }},
    {"the gift box's coin popup", 6, false, false, [](auto& t) { t.press(std::string(kBonus) + "ExchangeBox"); },
     [](MainControll& m) { return m.coinsPop.get(); }},
    {"the debug panel", 6, false, false, [](auto& t) { t.pressTimes("TopCanvas/TopBar/GMTap", 5); },
     [](MainControll& m) { return m.gm.get(); }},
    {"the countdown popup", 6, false, false,
     [](auto& t) {
         // A cash request under way, its next step days off.
         PlayerPrefs::SetString("k_exc_nw_recrd0", "2026/03/06 12:00:00");
         PlayerPrefs::SetInt("k_exe_nw_recrd_tims_0", 2);
         PlayerPrefs::Save();
         t.press(std::string(kHome) + "showExchangeNew1");
         t.press(t.cashItem(0)->Find("redeem/redeemExchange"));
     },
     [](MainControll& m) { return m.exchangeDownCountTimePop.get(); }},
    {"the end screen", 6, false, false, [](auto& t) { t.winStage(); },
     [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameOverUI"); }},
};

TEST_P(ScreenLayoutTest, PassesTheLayoutCheck) {
    const ScreenCase& tc = GetParam();
    PpcManager::Instance().testTotelLevel(tc.stage);
    if (!tc.guide) PpcManager::Instance().saveNoviceGuide(3, false);
    if (tc.guide && tc.calendarDue) { // a fresh install: the calendar is due and waits for the lessons
        content::RegisterScenes();
        World::LoadScene("Game");
        Run(2);
    } else {
        load(tc.calendarDue);
    }
    Run(1);
    tc.open(*this);
    GameObject* up = tc.shown(*main());
    ASSERT_TRUE(up && up->activeInHierarchy()) << "the screen did not open";
    const auto failures = CheckLayout();
    EXPECT_TRUE(failures.empty()) << Describe(failures);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kScreens), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.screen)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

} // namespace
