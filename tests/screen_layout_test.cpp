// Every screen of the game, opened through the input queue, passes the layout check and looks
// as its picture in docs/screens/ does (scripts/screens --update draws them again).
#include "support/Golden.h"
#include "support/LayoutCheck.h"
#include "support/RewardScreenFixture.h"

#include "Ppc/MainControll.h"
#include "Ppc/PanelRegistry.h"
#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/listview/ExchangeScriptNew.h"
#include "Ppc/ui/BonusSpin/BonusSpin.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/PngFile.h"
#include "engine/Renderer.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace engine;
using testing_support::CheckLayout;
using testing_support::Describe;
using testing_support::RewardScreenFixture;

namespace {

// Drives one table of screen cases through several parameterized suites. A case stores its state,
// loads the game, opens its screen with queued input and names the object that must then be
// active; the suites check that object's layout at several canvas and text sizes, or compare the
// whole frame with a stored picture. Further tests hold the table against the panel registry and
// the picture folder, and record moving scenes as strips of frames. State has to be stored before
// the scene loads, and the renderer is shared between tests, so suites that open it at another
// size close it afterwards.
class ScreenLayoutTest;

// Both prefixes end in a slash so that an object's name can be appended. They are plain character
// pointers, so one side of each joining + has to be wrapped in std::string.
const char* const kHome = "ShellCanvas/MainControll/Out_Panel/";
const char* const kBonus = "ShellCanvas/MainControll/Out_Panel/BonusButtons/";

// A screen, how a player opens it, and what must be up for the check to mean anything.
struct ScreenCase {
    // Also the source of the test's name: caseName() turns it into letters, digits and
    // underscores, and two cases must still differ after that.
    const char* screen;
    const char* picture; // docs/screens/<picture>.png
    const char* entries; // the panel registry's entries it shows, by name, space-separated
    int stage;
    bool guide;       // a new player's guide runs
    bool calendarDue; // the calendar opens by itself
    // Runs once the scene is loaded and has had a second to settle. It gets the fixture itself, so
    // a step can use the fixture's public helpers.
    std::function<void(ScreenLayoutTest&)> open;
    // Asked after open has finished, because the object may not exist or be active earlier. It may
    // return null, which the callers report as a screen that did not open.
    std::function<engine::GameObject*(MainControll&)> shown;
    // Empty for most cases, so openScreen() tests it before the call: calling an empty
    // std::function throws.
    std::function<void()> before = {}; // settings and stored state, before the screen loads
};

// GoogleTest finds this overload by the argument's type and uses it when it prints a parameter.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.screen; }

class ScreenLayoutTest : public RewardScreenFixture, public ::testing::WithParamInterface<ScreenCase> {
public: // the table's steps play through these
    using RewardScreenFixture::load;
    using RewardScreenFixture::main;
    using RewardScreenFixture::Run;

    // These are the defaults for each case. A case's before step runs later, from openScreen(), so
    // it can still override them, as cashOff() does with plugin.switch.
    void SetUp() override {
        RewardScreenFixture::SetUp();
        Settings::Set("plugin.switch", "true");
        Settings::Set("resources", std::string(HEXMERGE_SOURCE_DIR) + "/resources");
        PlayerPrefs::SetInt("K_IsShowGM", 1); // the top bar's hidden spot opens the debug panel
        PlayerPrefs::Save();
    }
    // A tap on the object at `path` (from a scene root, or under the controller).
    void press(const std::string& path) {
        // A match from a scene root wins. Only when there is none is the path looked up under the
        // controller's object, which lets the table write short names such as "showNextRule". If
        // both lookups fail, the null goes on to the other overload, which reports it.
        GameObject* o = GameObject::FindAnywhere(path);
        press(o ? o : main()->gameObject()->Find(path));
    }
    // The assertions end this helper, not the test that called it: after a failed press the case's
    // remaining steps still run, and the failure stays recorded.
    void press(GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name;
        tap(o);
        Run(0.5); // the screen it opens settles
    }
    // The taps follow each other without the half second that press() waits after each one; the
    // wait comes once, after the last. The debug panel's cases use it for five taps in a row on
    // the same spot.
    void pressTimes(const std::string& path, int times) {
        for (int i = 0; i < times; ++i) tap(GameObject::FindAnywhere(path));
        Run(0.5);
    }
    // Callers open the cash catalogue first and then ask for a row. Tiers count from 0, and at()
    // throws for a tier the list does not hold instead of reading past its end.
    GameObject* cashItem(int tier) const {
        auto* list = main()->exchangeNew1->Find("ScrollView")->GetComponent<ExchangeScriptNew>();
        return list->listUnit.at(size_t(tier))->gameObject();
    }
    // A cash tier asked for through its popup, an address typed twice, Submit.
    void requestCash(int tier) {
        press(std::string(kHome) + "showExchangeNew1");
        press(cashItem(tier)->Find("noRedeem/mBtn"));
        GameObject* pop = main()->exchangePopNew.get();
        // The tap chooses the field that the queued text is meant for. One frame passes before the
        // next field is tapped, so that the first text is taken while its own field is still the
        // chosen one. Both fields get the same text.
        for (const char* field : {"inputFieldEmail", "inputFieldConfirmEmail"}) {
            tap(pop->Find(field));
            Input::QueueText("player@example.com");
            Frames(1);
        }
        press(pop->Find("submitRedeem"));
    }
    // The first stage's four bright tiles chained: its end screen, where the guide points at the payout.
    void playFirstStage() {
        // No board is laid out here, unlike in holdChain() and winStage(): the four cells belong
        // to the board that the first stage itself deals, so the chain fits a case with stage 1
        // and no other.
        DragCells({{2, 3}, {3, 2}, {3, 1}, {3, 0}});
        Run(3);
    }
    // A stage won with no move left: the end screen and its reward.
    // A finger still down on a chain of two fives and a six, the middle five carrying the marker.
    void holdChain() {
        // Each inner list is a column, read by row: the second list is column 1, so its cells (1,
        // 0), (1, 1) and (1, 2) hold 5, 5 and 6, the chain drawn below.
        RebuildBoard({{1, 2, 3, 4, 0}, {5, 5, 6, 2, 3}, {2, 3, 4, 0, 1}, {3, 4, 0, 1, 2}, {4, 0, 1, 2, 3}});
        auto* board = engine::FindObjectOfType<Tessaro::Hex::GameBoard>();
        Tessaro::Hex::GameTileRaycast::AtCell(*board, 1, 1)->SetIconVisible(true);
        // The marker above was put on a tile directly, so the board's static count of markers is
        // raised by hand to agree with it.
        ++Tessaro::Hex::GameBoard::showPpcIconNum;
        // No PointerUp follows: the finger has to be still down when the frame is drawn, or the
        // chain would be let go before its picture is taken.
        PointerDown(*content::CellScreenPosition(1, 0));
        Frames(2);
        // The pointer enters the cells one after the other, with frames in between, so that row 1
        // joins the chain before row 2 does.
        for (int row : {1, 2}) {
            PointerMove(*content::CellScreenPosition(1, row));
            Frames(2);
        }
    }
    void winStage() {
        // The board is replaced by one that a single chain of (0, 4) and (1, 4) finishes, so the
        // case does not depend on what the stage dealt. The three seconds let the end screen come
        // up with its reward.
        RebuildWinningBoard();
        DragCells({{0, 4}, {1, 4}});
        Run(3);
    }
};


// A coin ledger of a few sources, written before the screen loads.
std::function<void()> ledger() {
    // Returns the work instead of doing it. The table calls ledger() while it is being built,
    // before any test has set up its storage; the lambda writes the file when openScreen() runs
    // it.
    return [] {
        // Asks for the path at the moment of writing and replaces what the file held. The stream
        // closes when the lambda ends, so the lines are on disk before the scene loads.
        std::ofstream out(FileManager::Instance().getFileLocalPath(), std::ios::binary);
        // A line is time, source and amount, split by bars. The samples cover a plain gain, a loss
        // with a minus sign and a cash amount with a dollar sign, so that the lists show each
        // form.
        const char* lines[] = {"2026/03/01 11:40:12|Daily|5000",        "2026/03/01 11:42:30|MenuComplete|465",
                               "2026/03/01 11:45:03|BonusSpin|2000",    "2026/03/01 11:47:51|TreasureBox|$1.5",
                               "2026/03/01 11:50:19|Exchange|-295500", "2026/03/01 11:55:40|ChestBox|800"};
        for (const char* line : lines) out << line << '\n';
    };
}

// The stored balances a screen starts from.
std::function<void()> balances(float cash, int coins = 0) {
    // Captured by value, because the arguments are long gone when the function runs. A case that
    // names no coins also writes a 0, so both balances are fixed.
    return [=] {
        PlayerPrefs::SetFloat("bm_PPC", cash);
        PlayerPrefs::SetInt("totCore", coins);
        PlayerPrefs::Save();
    };
}

// The cash layer off, as where it is not offered, with `coins` stored.
std::function<void()> cashOff(int coins) {
    return [=] {
        Settings::Set("plugin.switch", "false");
        // The second pair of parentheses runs the returned function at once; without it nothing
        // would be stored.
        balances(0, coins)();
    };
}

// A cash request under way for each of the first three tiers: Processing, Pending, Succeed.
void threeRequests() {
    // Tier 0 has the newest date and step 1, tier 2 the oldest date and step 3, so the three rows
    // show the three states at once.
    const char* times[] = {"2026/02/28 12:00:00", "2026/02/24 12:00:00", "2026/02/20 12:00:00"};
    for (int tier = 0; tier < 3; ++tier) {
        PlayerPrefs::SetString("k_exc_nw_recrd" + std::to_string(tier), times[tier]);
        PlayerPrefs::SetInt("k_exe_nw_recrd_tims_" + std::to_string(tier), tier + 1);
    }
    PlayerPrefs::SetInt(PpcManager::Instance().KEY_VIDEO_TIMES, 180);
    PlayerPrefs::Save();
}

// Seven suites run through this table, so one new row adds a test to each of them and needs two
// pictures, at the design size and at 1080 x 1920. The order of the rows is the order of the
// contact sheet. The table is built before any test runs, so its lambdas get what they need as
// arguments and must not rely on a loaded scene.
const ScreenCase kScreens[] = {
    {"the board", "board", "", 6, false, false, [](auto&) {},
     [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameUI"); }},
    {"the first start", "first-lesson", "", 1, true, true, [](auto&) {}, [](MainControll& m) { return m.Mask1.get(); }},
    {"the settings", "settings", "settingPanel", 6, false, false,
     [](auto& t) { t.press(std::string(kHome) + "showSettingPanel"); }, [](MainControll& m) { return m.settingPanel.get(); }},
    {"contact us", "contact-us", "contactUs", 6, false, false,
     [](auto& t) {
         // The contact page is reached through the settings, as a player would go; the second path
         // is found only once the settings panel is up.
         t.press(std::string(kHome) + "showSettingPanel");
         t.press("ParentPanel/SettingPanel/Card/showContactUs");
     },
     [](MainControll& m) { return m.contactUs.get(); }},
    {"rate us", "rate-us", "RataUs", 6, false, false,
     [](auto& t) {
         t.press(std::string(kHome) + "showSettingPanel");
         t.press("ParentPanel/SettingPanel/Card/showRataUs");
     },
     [](MainControll& m) { return m.RataUs.get(); }},
    {"the redemption records", "requests", "exchangeRecordPanel", 6, false, false,
     [](auto& t) {
         // A request is made first so that the records have a line to show. The case further down
         // that opens the same panel without one shows its EmptyLine instead.
         t.requestCash(0);
         t.press(std::string(kHome) + "showExchangeRecordPanel");
     },
     [](MainControll& m) { return m.exchangeRecordPanel.get(); }, balances(250, 300000)},
    {"the balance history", "balance-history", "banacePanel", 6, false, false,
     [](auto& t) {
         // As with the records, the request comes first: it gives the history an entry, where the
         // empty case has none.
         t.requestCash(0);
         t.press(std::string(kHome) + "showBanaceRecordPanel");
     },
     [](MainControll& m) { return m.banacePanel.get(); }, balances(250)},
    {"the cash catalogue", "cash-catalogue", "exchangeNew1", 6, false, false,
     [](auto& t) { t.press(std::string(kHome) + "showExchangeNew1"); }, [](MainControll& m) { return m.exchangeNew1.get(); },
     balances(250.5f)},
    {"the cash catalogue with requests", "cash-out-requests", "exchangeNew1", 6, false, false,
     [](auto& t) { t.press(std::string(kHome) + "showExchangeNew1"); }, [](MainControll& m) { return m.exchangeNew1.get(); },
     [] {
         // A case has room for one before function, so two preparations are called in turn inside
         // a lambda.
         balances(250.5f)();
         threeRequests();
     }},
    {"the cash e-mail popup", "cash-request", "exchangePopNew", 6, false, false,
     [](auto& t) {
         t.press(std::string(kHome) + "showExchangeNew1");
         // Stops at the open popup, with nothing typed; requestCash() is the one that goes on to
         // fill it in and submit.
         t.press(t.cashItem(0)->Find("noRedeem/mBtn"));
     },
     [](MainControll& m) { return m.exchangePopNew.get(); }, balances(200)},
    {"a request saved", "request-saved", "GameTip", 6, false, false,
     [](auto& t) { t.requestCash(0); }, [](MainControll& m) { return m.GameTip.get(); }, balances(200)},
    {"the gift-card catalogue", "gift-cards", "exchangePanel", 6, false, false,
     [](auto& t) { t.press(std::string(kHome) + "showExchangePanel"); }, [](MainControll& m) { return m.exchangePanel.get(); }},
    {"the gift-card page", "gift-card-page", "showExchange", 6, false, false,
     [](auto& t) {
         t.press(std::string(kHome) + "showExchangePanel");
         t.press("showExchange");
     },
     [](MainControll& m) { return m.exchangePanel->Find("Exchange"); }},
    {"the gift-card e-mail popup", "gift-card-request", "exchangePop", 6, false, false,
     [](auto& t) {
         t.press(std::string(kHome) + "showExchangePanel");
         t.press("showExchange");
         // Goes straight to the card's button through the panel object, which uses the overload
         // that takes an object instead of a path.
         t.press(t.main()->exchangePanel->Find("Exchange/ExchangeItem1/doExchange"));
     },
     [](MainControll& m) { return m.exchangePop.get(); }, balances(0, 300000)},
    {"the rules", "rules", "rule1", 6, false, false, [](auto& t) { t.press("TopCanvas/TopBar/CashCounter/showRule1"); },
     [](MainControll& m) { return m.rule1.get(); }},
    {"the rules' next step", "rules-quota", "rule2", 6, false, false,
     [](auto& t) {
         t.press("TopCanvas/TopBar/CashCounter/showRule1");
         t.press("showNextRule");
     },
     [](MainControll& m) { return m.rule2->activeInHierarchy() ? m.rule2.get() : m.rule3.get(); }},
    {"the calendar", "calendar", "dailyReward", 6, false, false, [](auto& t) { t.press(std::string(kBonus) + "ShowDailyReword"); },
     [](MainControll& m) { return m.dailyReward.get(); }},
    {"the calendar's cash popup", "calendar-cash", "ppcPop", 6, false, true,
     [](auto& t) { t.press("ShellCanvas/MainControll/DailyReward/Panel/Ok"); }, [](MainControll& m) { return m.ppcPop.get(); }},
    {"the wheel", "wheel", "BonusSpin", 6, false, false, [](auto& t) { t.press(std::string(kBonus) + "BonusSpinButton"); },
     [](MainControll&) { return GameObject::FindAnywhere("ShellCanvas/MainControll/BonusSpin"); }},
    {"the wheel's payout", "wheel-payout", "ppcPop coinsPop", 6, false, false,
     [](auto& t) {
         t.press(std::string(kBonus) + "BonusSpinButton");
         t.press("ShellCanvas/MainControll/BonusSpin/Panel/btnOk");
         // Long enough for the wheel to stop and pay out. The prize may be cash or coins, so the
         // case accepts whichever of the two popups is up and lists both as its entries.
         t.Run(8);
     },
     [](MainControll& m) { return m.ppcPop->activeInHierarchy() ? m.ppcPop.get() : m.coinsPop.get(); }},
    {"the treasure box's cash popup", "treasure-box", "ppcPop", 6, false, false,
     [](auto& t) { t.press(std::string(kBonus) + "TreasureBox"); }, [](MainControll& m) { return m.ppcPop.get(); }},
    {"the gift box's coin popup", "gift-box-coins", "coinsPop", 6, false, false,
     [](auto& t) { t.press(std::string(kBonus) + "ExchangeBox"); }, [](MainControll& m) { return m.coinsPop.get(); }},
    {"the debug panel", "debug-panel", "GameGM", 6, false, false, [](auto& t) { t.pressTimes("TopCanvas/TopBar/GMTap", 5); },
     [](MainControll& m) { return m.gm.get(); }},
    {"the countdown popup", "countdown", "exchangeDownCountTimePop", 6, false, false,
     [](auto& t) {
         // A cash request under way, its next step days off.
         PlayerPrefs::SetString("k_exc_nw_recrd0", "2026/03/06 12:00:00");
         // Stored after the scene has loaded but before the catalogue is opened. With a request
         // under way the row offers redeem/redeemExchange, pressed below, in place of the
         // noRedeem/mBtn that the other cash cases press.
         PlayerPrefs::SetInt("k_exe_nw_recrd_tims_0", 2);
         PlayerPrefs::Save();
         t.press(std::string(kHome) + "showExchangeNew1");
         t.press(t.cashItem(0)->Find("redeem/redeemExchange"));
     },
     [](MainControll& m) { return m.exchangeDownCountTimePop.get(); }},
    {"the coin history", "coin-history", "coinHistory", 6, false, false,
     [](auto& t) {
         t.press(std::string(kHome) + "showSettingPanel");
         t.press("showCoinHistory");
     },
     [](MainControll& m) { return m.settingPanel->Find("CoinHistory"); }, ledger()},
    {"the ledger on the debug panel", "ledger-list", "ledgerList", 6, false, false,
     [](auto& t) {
         // The panel behind the hidden spot has to be open first, since the button for the list
         // sits on it and press() refuses an inactive object.
         t.pressTimes("TopCanvas/TopBar/GMTap", 5);
         t.press("showLedgerList");
     },
     [](MainControll& m) { return m.gm->Find("LedgerList"); }, ledger()},
    {"the gift cards one by one", "cards-one-by-one", "cardBrowser", 6, false, false,
     [](auto& t) {
         t.press(std::string(kHome) + "showExchangePanel");
         t.press("showCardBrowser");
     },
     [](MainControll& m) { return m.exchangePanel->Find("CardBrowser"); }, balances(0, 300000)},
    {"a chain being drawn", "chain", "", 6, false, false, [](auto& t) { t.holdChain(); },
     [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameUI"); }},
    {"the idle hint", "idle-hint", "", 6, false, false, [](auto& t) { t.Run(5.3); },
     [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameUI"); }},
    {"the end screen", "end-screen", "GameOverUI PpcOverUI", 6, false, false, [](auto& t) { t.winStage(); },
     [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameOverUI"); }},
    {"the end screen without the cash layer", "end-screen-coins", "GameOverUI CoinOverUI", 6, false, false,
     [](auto& t) { t.winStage(); }, [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameOverUI"); },
     [] { Settings::Set("plugin.switch", "false"); }},
    {"the first stage's payout under the guide", "first-payout", "GameOverUI PpcOverUI", 1, true, false,
     [](auto& t) {
         t.playFirstStage();
     },
     [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameOverUI"); }},
    {"the end card once its reward is answered", "end-screen-answered", "GameOverUI", 6, false, false,
     [](auto& t) {
         t.winStage();
         // Closing the reward is the answer this case is about. What must be up afterwards is the
         // card's continue button, not just the end screen around it.
         t.press("Canvas/GameOverUI/PpcOverUI/Panel/btnClose");
     },
     [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameOverUI/Card/btnContinue"); }},
    {"no request yet", "requests-empty", "exchangeRecordPanel", 6, false, false,
     [](auto& t) { t.press(std::string(kHome) + "showExchangeRecordPanel"); },
     [](MainControll& m) { return m.exchangeRecordPanel->Find("EmptyLine"); }},
    {"an empty balance history", "balance-history-empty", "banacePanel", 6, false, false,
     [](auto& t) { t.press(std::string(kHome) + "showBanaceRecordPanel"); },
     [](MainControll& m) { return m.banacePanel->Find("EmptyLine"); }},
    {"an empty coin history", "coin-history-empty", "coinHistory", 6, false, false,
     [](auto& t) {
         t.press(std::string(kHome) + "showSettingPanel");
         t.press("showCoinHistory");
     },
     [](MainControll& m) { return m.settingPanel->Find("CoinHistory/EmptyLine"); }},
    {"the skip lesson", "skip-lesson", "", 4, false, false, [](auto&) {},
     [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameUI/ADButton/hand"); }},
    {"the back key's question", "quit-question", "GameTip", 6, false, false,
     [](auto& t) {
         Input::Queue(Input::EventKind::Back);
         // Queue() only leaves the event for the game to read; the frames run here let it be
         // handled and the question settle.
         t.Run(0.5);
     },
     [](MainControll& m) { return m.GameTip.get(); }},
    // What a player where the cash layer is off sees: coins only, no cash word anywhere.
    {"the board without the cash layer", "board-coins", "", 6, false, false, [](auto&) {},
     [](MainControll&) { return GameObject::FindAnywhere("Canvas/GameUI"); }, cashOff(0)},
    {"the wheel without the cash layer", "wheel-coins", "BonusSpin", 6, false, false,
     [](auto& t) { t.press(std::string(kBonus) + "BonusSpinButton"); },
     [](MainControll&) { return GameObject::FindAnywhere("ShellCanvas/MainControll/BonusSpin"); }, cashOff(0)},
    {"the wheel's coin popup without the cash layer", "wheel-payout-coins", "coinsPop", 6, false, false,
     [](auto& t) {
         t.press(std::string(kBonus) + "BonusSpinButton");
         t.press("ShellCanvas/MainControll/BonusSpin/Panel/btnOk");
         // The same spin as in the wheel's payout case, but with the cash layer off the coin popup
         // alone is accepted.
         t.Run(8);
     },
     [](MainControll& m) { return m.coinsPop.get(); }, cashOff(5000)},
    {"the settings without the cash layer", "settings-coins", "settingPanel", 6, false, false,
     [](auto& t) { t.press(std::string(kHome) + "showSettingPanel"); }, [](MainControll& m) { return m.settingPanel.get(); },
     cashOff(0)},
    {"the gift cards without the cash layer", "gift-cards-coins", "exchangePanel", 6, false, false,
     [](auto& t) { t.press(std::string(kHome) + "showExchangePanel"); }, [](MainControll& m) { return m.exchangePanel.get(); },
     cashOff(300000)},
};

// Entries no input reaches, and why they have no picture.
const std::pair<const char*, const char*> kUnreached[] = {
    {"EmailUs", "an empty panel that nothing opens"},
    {"rule3", "the rules' third step, which no balance asks for"},
};

// Opens the case's screen as a player would, on the stored state it names.
void openScreen(ScreenLayoutTest& t, const ScreenCase& tc) {
    // The order matters: stored state, stage and guide come before the scene loads, so that the
    // screen is built from them. The fixture's SetUp() has already run, so a case's own settings
    // win here.
    if (tc.before) tc.before();
    PpcManager::Instance().testTotelLevel(tc.stage);
    // Cases that are not about the guide store it as already past, otherwise the lessons would
    // stand over the screen being opened.
    if (!tc.guide) PpcManager::Instance().saveNoviceGuide(3, false);
    if (tc.guide && tc.calendarDue) { // a fresh install: the calendar is due and waits for the lessons
        content::RegisterScenes();
        World::LoadScene("Game");
        t.Run(2);
    } else {
        // Takes what the branch above leaves. The first payout has the guide but no calendar and
        // loads with false; the calendar's cash popup has no guide and loads with true, so the
        // calendar is up when its button is pressed.
        t.load(tc.calendarDue);
    }
    t.Run(1);
    tc.open(t);
}

// Shared by the suites for canvas size and text size, which differ only in what their SetUp()
// prepares. The object is checked for being active first, because a layout check on a screen that
// never opened would say nothing about it.
void expectLayoutPasses(ScreenLayoutTest& t, const ScreenCase& tc) {
    openScreen(t, tc);
    GameObject* up = tc.shown(*t.main());
    ASSERT_TRUE(up && up->activeInHierarchy()) << "the screen did not open";
    // Starts at the object the case names, not at the whole scene.
    const auto failures = CheckLayout(up); // and its own texts at a size that reads
    EXPECT_TRUE(failures.empty()) << Describe(failures);
}

// GoogleTest ties a parameterized test to one fixture class, so each variant below repeats this
// line with its own fixture and the shared body.
TEST_P(ScreenLayoutTest, PassesTheLayoutCheck) { expectLayoutPasses(*this, GetParam()); }

// GoogleTest accepts only letters, digits and underscores here, and the names within a suite must
// be unique. "the rules' next step" becomes "the_rules__next_step": the apostrophe and the space
// each give an underscore.
std::string caseName(const ::testing::TestParamInfo<ScreenCase>& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char c : std::string(info.param.screen)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Makes one test for each row, named like Screens/ScreenLayoutTest.PassesTheLayoutCheck/the_board,
// so that a single screen can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kScreens), caseName);

// The same screens drawn on larger phones: text is made at their pixels, where a line may end
// wider than it does at the design size.
template <int Width, int Height>
class ScreenLayoutOn : public ScreenLayoutTest {
protected:
    // An earlier test may have left the renderer open at another size, so it is closed before it
    // is opened at this one. The scene loads later, from the test body, and its text is therefore
    // laid out for the large canvas from the start.
    void SetUp() override {
        ScreenLayoutTest::SetUp();
        if (Renderer::IsOpen()) Renderer::Close();
        ASSERT_TRUE(Renderer::Open({.headless = true, .surfaceWidth = Width, .surfaceHeight = Height}));
    }
    void TearDown() override {
        Renderer::Close(); // the next test draws at the design size again
        ScreenLayoutTest::TearDown();
    }
};
using ScreenLayout1080 = ScreenLayoutOn<1080, 1920>;
using ScreenLayout1440 = ScreenLayoutOn<1440, 2560>;

// The aliases above are needed because TEST_P builds class names out of its first argument, which
// has to be a plain identifier; a template with its arguments would not do.
TEST_P(ScreenLayout1080, PassesTheLayoutCheck) { expectLayoutPasses(*this, GetParam()); }
TEST_P(ScreenLayout1440, PassesTheLayoutCheck) { expectLayoutPasses(*this, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout1080, ::testing::ValuesIn(kScreens), caseName);
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout1440, ::testing::ValuesIn(kScreens), caseName);

// The same screens with the player's text size up.
template <int Percent>
class ScreenLayoutText : public ScreenLayoutTest {
protected:
    // The text size is set before the test body loads the scene, so the screens are built with it
    // instead of being changed afterwards.
    void SetUp() override {
        ScreenLayoutTest::SetUp();
        Settings::Set(Text::kSizeSetting, std::to_string(Percent));
    }
};
using ScreenLayoutText115 = ScreenLayoutText<115>;
using ScreenLayoutText130 = ScreenLayoutText<130>;

// The canvas keeps its usual size in these two suites; the text alone grows, so a failure here
// points to a box with too little room for larger type.
TEST_P(ScreenLayoutText115, PassesTheLayoutCheck) { expectLayoutPasses(*this, GetParam()); }
TEST_P(ScreenLayoutText130, PassesTheLayoutCheck) { expectLayoutPasses(*this, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutText115, ::testing::ValuesIn(kScreens), caseName);
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutText130, ::testing::ValuesIn(kScreens), caseName);

const std::string kGallery = std::string(HEXMERGE_SOURCE_DIR) + "/docs/screens";

std::string picturePath(const std::string& folder, const std::string& name) { return folder + "/" + name + ".png"; }

// The whole frame as the player sees it.
Bitmap drawFrame() {
    // Opens the renderer at its default size when none is open, for instance after a large-canvas
    // suite has closed its own.
    if (!Renderer::IsOpen()) Renderer::Open({.headless = true});
    // Render() skips a frame equal to the one shown and redraws just the changed parts of others.
    // Invalidating first forces a whole drawing, so the picture does not depend on what was drawn
    // before.
    Renderer::Invalidate();
    Renderer::Render();
    return Renderer::Capture();
}

// Draws it into the folder that HEXMERGE_SCREENS_UPDATE names, or compares it with its picture.
void matchPicture(const Bitmap& frame, const std::string& name) {
    const std::string update = testing_support::GoldenUpdateFolder();
    // Updating comes before the host check and returns early, so a run that draws pictures never
    // compares them.
    if (!update.empty()) {
        std::filesystem::create_directories(update);
        ASSERT_TRUE(PngFile::Save(frame, picturePath(update, name)));
        return;
    }
    // The skip leaves this helper only, which is why the call to it stands last in the tests that
    // use it.
    if (!HEXMERGE_GALLERY_HOST) GTEST_SKIP() << "the pictures are drawn on the host: a cross build does not compare them";
    const auto result = testing_support::CompareWithGolden(frame, picturePath(kGallery, name),
                                                           std::string(HEXMERGE_BINARY_DIR) + "/screens-failed");
    EXPECT_TRUE(result.same) << result.message << "\nIf the change is meant, draw the pictures again: scripts/screens --update";
}

// Adds nothing to its base but a name: with a suite of its own, the picture comparison can be run
// or filtered apart from the layout check.
class ScreenGallery : public ScreenLayoutTest {};

TEST_P(ScreenGallery, LooksAsItsPicture) {
    const ScreenCase& tc = GetParam();
    openScreen(*this, tc);
    Run(0.5); // motion finished
    GameObject* up = tc.shown(*main());
    ASSERT_TRUE(up && up->activeInHierarchy()) << "the screen did not open";
    const Bitmap frame = drawFrame();
    // The size is checked before the comparison, so a renderer left open at another size shows up
    // as that and not as a picture full of differences.
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);
    matchPicture(frame, tc.picture);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGallery, ::testing::ValuesIn(kScreens), caseName);

// The same screens on a 1080 x 1920 phone: drawn at that size, not scaled up.
constexpr int kLargeWidth = 1080, kLargeHeight = 1920;
// The suffix keeps both sizes in one folder: "board" is the design-size picture, "board-1080" the
// large one.
std::string largePicture(const std::string& picture) { return picture + "-1080"; }

class ScreenGalleryLarge : public ScreenLayoutTest {
protected:
    // Works like the large layout suites: the renderer is opened again at the new size before the
    // test body loads the scene.
    void SetUp() override {
        ScreenLayoutTest::SetUp();
        if (Renderer::IsOpen()) Renderer::Close();
        ASSERT_TRUE(Renderer::Open({.headless = true, .surfaceWidth = kLargeWidth, .surfaceHeight = kLargeHeight}));
    }
    void TearDown() override {
        Renderer::Close(); // the next test draws at the design size again
        ScreenLayoutTest::TearDown();
    }
};

TEST_P(ScreenGalleryLarge, LooksAsItsPicture) {
    const ScreenCase& tc = GetParam();
    openScreen(*this, tc);
    Run(0.5);
    GameObject* up = tc.shown(*main());
    ASSERT_TRUE(up && up->activeInHierarchy()) << "the screen did not open";
    // Forces a whole drawing for the same reason as drawFrame(). The renderer is already open
    // here, at the size chosen in SetUp().
    Renderer::Invalidate();
    Renderer::Render();
    const Bitmap frame = Renderer::Capture();
    ASSERT_EQ(frame.width, kLargeWidth);
    ASSERT_EQ(frame.height, kLargeHeight);
    matchPicture(frame, largePicture(tc.picture));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGalleryLarge, ::testing::ValuesIn(kScreens), caseName);

// Checks the table and the folder as a whole, once, so it builds on the plain fixture without a
// parameter.
class ScreenGalleryIndex : public RewardScreenFixture {};

// Splits at white space. An empty string gives no words, so a case such as the board claims no
// panel, while "ppcPop coinsPop" claims two.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST_F(ScreenGalleryIndex, ShowsEveryRegisteredScreenOnce) {
    // The scene is loaded because the panel registry is read from the live controller.
    Settings::Set("plugin.switch", "true");
    load();
    std::set<std::string> shown, pictures;
    for (const ScreenCase& tc : kScreens) {
        for (const std::string& e : words(tc.entries)) shown.insert(e);
        // insert() reports false for a name already in the set. Two cases with one picture name
        // would overwrite each other's file when the pictures are drawn again.
        EXPECT_TRUE(pictures.insert(tc.picture).second) << "two screens draw " << tc.picture << ".png";
    }
    // The unreached panels count as shown, so they pass the check below. A new panel has to be
    // given a case or be listed there with its reason.
    for (auto& [name, why] : kUnreached) shown.insert(name);
    for (const PanelEntry& entry : main()->panels.Entries())
        EXPECT_TRUE(shown.count(entry.name)) << "the panel registry's \"" << entry.name
                                            << "\" has no screen in the gallery: add a case for it to kScreens";
    // Registered only once the end screen is built: the stage's end.
    for (const char* name : {"GameOverUI", "PpcOverUI", "CoinOverUI"}) EXPECT_TRUE(shown.count(name)) << name;
}

// The contact sheet of the README: every picture of the gallery, in the order of the table.
TEST_F(ScreenGalleryIndex, ContactSheetShowsEveryPicture) {
    const std::string update = testing_support::GoldenUpdateFolder();
    // During an update the sheet is put together from the pictures just drawn, not from the stored
    // ones. The gallery suites therefore have to fill that folder before this test runs.
    const std::string folder = update.empty() ? kGallery : update;
    std::vector<std::pair<std::string, Bitmap>> pictures;
    std::set<std::string> expected;
    for (const ScreenCase& tc : kScreens) {
        auto picture = PngFile::Load(picturePath(folder, tc.picture));
        ASSERT_TRUE(picture) << "no picture " << picturePath(folder, tc.picture) << ": scripts/screens --update draws it";
        pictures.emplace_back(tc.picture, std::move(*picture));
        // Both sizes are expected in the folder, but only the design-size picture is loaded and
        // goes on the sheet.
        expected.insert(std::string(tc.picture) + ".png");
        expected.insert(largePicture(tc.picture) + ".png");
    }
    expected.insert("contact-sheet.png");
    // The reverse check: a picture whose case was renamed or removed fails here instead of staying
    // behind unnoticed. Files of other types are passed over.
    for (auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".png") continue;
        EXPECT_TRUE(expected.count(file.path().filename().string())) << file.path() << " is no screen of the gallery any more";
    }
    // Six pictures to a row. The sheet is itself stored or compared like any other picture, so a
    // changed screen shows up here as well.
    matchPicture(testing_support::ContactSheet(pictures, 6), "contact-sheet");
}

} // namespace

namespace {

// Moments in motion, as strips of frames: docs/strips/<name>.png, drawn again into the folder
// that HEXMERGE_STRIPS_UPDATE names, compared with the checked-in strip otherwise.
class FrameStrips : public ScreenLayoutTest {
protected:
    // The part of the frame at (x, y, w, h), doubled, so that the sheet's quarter thumbnails
    // show it at half its size.
    static Bitmap part(const Bitmap& frame, int x, int y, int w, int h) {
        // A part 540 wide becomes 1080 wide, and a quarter of that is 270, half of the original.
        Bitmap out(2 * w, 2 * h);
        for (int j = 0; j < 2 * h; ++j)
            for (int i = 0; i < 2 * w; ++i) out.at(i, j) = frame.at(x + i / 2, y + j / 2);
        return out;
    }
    // Draws the scene as it stands at the call. Passing time between two frames is up to the test.
    void frame(const std::string& label, int x, int y, int w, int h) {
        strip.emplace_back(label, part(drawFrame(), x, y, w, h));
    }
    void matchStrip(const std::string& name, int columns) {
        const Bitmap sheet = testing_support::ContactSheet(strip, columns);
        const char* update = std::getenv("HEXMERGE_STRIPS_UPDATE");
        // A variable that is unset and one that is set but empty both mean compare; the pointer is
        // tested first because getenv returns null for an unset one.
        if (update && *update) {
            std::filesystem::create_directories(update);
            ASSERT_TRUE(PngFile::Save(sheet, std::string(update) + "/" + name + ".png"));
            return;
        }
        if (!HEXMERGE_GALLERY_HOST) GTEST_SKIP() << "the pictures are drawn on the host: a cross build does not compare them";
        const auto result = testing_support::CompareWithGolden(sheet, std::string(HEXMERGE_SOURCE_DIR) + "/docs/strips/" + name + ".png",
                                                               std::string(HEXMERGE_BINARY_DIR) + "/screens-failed");
        EXPECT_TRUE(result.same) << result.message
                                 << "\nIf the change is meant: HEXMERGE_STRIPS_UPDATE=docs/strips build/tests/screen_layout_test --gtest_filter='FrameStrips.*'";
    }
    // Frames appear on the sheet in the order they were added. GoogleTest makes a new fixture
    // object for each test, so each strip starts empty.
    std::vector<std::pair<std::string, Bitmap>> strip;
};

// Rounds instead of cutting off, so a time stored just below 0.35 s is still labelled 350 ms.
std::string ms(double seconds) { return std::to_string(int(std::lround(seconds * 1000))) + " ms"; }

// Two drags 0.35 s apart: the second, drawn while the first merge settles, is played after it.
TEST_F(FrameStrips, AQuickDoubleDrag) {
    PpcManager::Instance().testTotelLevel(6);
    PpcManager::Instance().saveNoviceGuide(3, false);
    load();
    Run(1);
    // Column 0 begins with a pair of sevens and column 3 ends with one, so the two drags use
    // separate tiles and the second pair is still there while the first one merges.
    RebuildBoard({{7, 7, 5, 5, 2}, {1, 2, 3, 4, 6}, {3, 4, 1, 2, 3}, {2, 1, 4, 7, 7}, {4, 3, 2, 1, 4}});
    // Taken after the board has settled, so the labels count from the first touch.
    const double start = Time::time;
    auto at = [](int c, int r) { return *content::CellScreenPosition(c, r); };
    auto shot = [&] { frame(ms(Time::time - start), 90, 360, 540, 600); };
    PointerDown(at(0, 0));
    Frames(1);
    PointerMove(at(0, 1));
    Frames(1);
    // The first picture is taken with the finger still down on both tiles, before the release that
    // starts the merge.
    shot();
    PointerUp(at(0, 1));
    while (Time::time - start < 0.35) Frames(1);
    // Down, move and up are a frame apart, so that each is seen in its own frame. No picture is
    // taken until this second drag is complete.
    PointerDown(at(3, 3));
    Frames(1);
    PointerMove(at(3, 4));
    Frames(1);
    PointerUp(at(3, 4));
    // Seventeen pictures four frames apart, the last 64 frames after the first of them, a little
    // over a second at sixty frames a second. With the one taken earlier they make 18, three full
    // rows of six.
    for (int i = 0; i < 17; ++i) {
        shot();
        Frames(4);
    }
    matchStrip("double-drag", 6);
}

// The wheel at full drive and as it coasts: every frame of the sixty a second moves it.
TEST_F(FrameStrips, TheWheelsDriveAndCoast) {
    PpcManager::Instance().saveNoviceGuide(3, false);
    load();
    Run(1);
    press(std::string(kBonus) + "BonusSpinButton");
    auto* spin = GameObject::FindAnywhere("ShellCanvas/MainControll/BonusSpin")->GetComponent<Ppc::ui::BonusSpin>();
    ASSERT_NE(spin, nullptr);
    // Tapped directly, because press() would add its own half second; the one second run next is
    // meant to be the time the wheel has to reach full drive.
    tap(spin->btnOk.get());
    Run(1);
    // Six neighbouring frames, one step apart, so that a frame in which the wheel stood still
    // would show as two equal pictures.
    for (int i = 0; i < 6; ++i) {
        frame("drive +" + std::to_string(i), 60, 230, 600, 600);
        Frames(1);
    }
    while (spin->spin) Frames(1);
    // Counted from the moment the spin flag drops, not from the tap, so the second set shows the
    // coasting however long the drive took.
    Run(1.5);
    for (int i = 0; i < 6; ++i) {
        frame("coast +" + std::to_string(i), 60, 230, 600, 600);
        Frames(1);
    }
    // Six columns put the six drive frames in the first row and the six coasting frames right
    // below them.
    matchStrip("wheel-coast", 6);
}

} // namespace
