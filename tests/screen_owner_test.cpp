// One owner of the screen, played on the real "Game" screen through the input queue: every
// registered panel and popup closes by the back key and leaves the board playable, a video takes
// the key, the end screen's buttons take only their own taps, and a first start reads in order.
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "Ppc/listview/ExchangeScriptNew.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "Tessaro/Hex/GameOverUI.h"
#include "app/PlayerBot.h"
#include "content/Scenes.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/DateTime.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/UITree.h"
#include "engine/World.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace engine;
using testing_support::RewardScreenFixture;

namespace {

class ScreenOwnerTest : public RewardScreenFixture {
protected:
    void SetUp() override {
        RewardScreenFixture::SetUp();
        Application::ClearQuit();
        Settings::Set("resources", std::string(HEXMERGE_SOURCE_DIR) + "/resources");
    }
    void TearDown() override {
        Application::ClearQuit();
        RewardScreenFixture::TearDown();
    }
    PanelRegistry& panels() const { return main()->panels; }
    GameObject* named(const std::string& path) const {
        GameObject* o = GameObject::FindAnywhere(path);
        if (!o) ADD_FAILURE() << "nothing at " << path;
        return o;
    }
    void tapAt(const std::string& path) {
        if (GameObject* o = named(path)) tap(o);
    }
    void back() {
        Input::Queue(Input::EventKind::Back);
        Frames(2);
    }
    bool open(const std::string& entry) const {
        const PanelEntry* e = panels().Named(entry);
        return e && panels().IsOpen(*e);
    }
    GameObject* cashTier(int tier) const {
        auto* list = main()->exchangeNew1->Find("ScrollView")->GetComponent<ExchangeScriptNew>();
        return list->listUnit.at(size_t(tier))->gameObject();
    }
    // A chain of three level-1 tiles down the first column: the board takes it or it does not.
    bool boardMerges() {
        RebuildBoard({{1, 1, 1, 4, 6}, {3, 5, 7, 2, 4}, {6, 2, 4, 7, 3}, {2, 7, 3, 5, 6}, {5, 3, 6, 2, 7}});
        int coins = PpcManager::Instance().GetTotalGems();
        DragCells({{0, 0}, {0, 1}, {0, 2}});
        Run(1.5);
        return PpcManager::Instance().GetTotalGems() > coins;
    }
    void winStageOne() {
        DragCells({{2, 3}, {3, 2}, {3, 1}, {3, 0}}); // the four eights of the first lesson
        Run(2.5);
    }
};

struct Opening {
    const char* entry;
    int stage = 5;        // 1: the first lesson, which the end screen cases win
    bool cash = true;     // the cash switch
    float balance = 0;
    int coins = 0;
    std::function<void()> steps;
    bool calendarDue = false; // today's sign-in not collected yet
};

// Registered, but nothing on this screen opens them: the rules never ask for the third screen,
// and the e-mail panel has no way in.
const std::set<std::string> kNoWayIn = {"rule3", "EmailUs"};

TEST_F(ScreenOwnerTest, TheBackKeyClosesEveryPanelAndPopupAndTheBoardPlaysAgain) {
    auto settings = [this] { tapAt("ShellCanvas/MainControll/Out_Panel/showSettingPanel"); };
    auto inSettings = [this, settings](const char* button) {
        return [this, settings, button] {
            settings();
            tap(main()->settingPanel->Find(std::string("Card/") + button));
        };
    };
    auto cashCatalogue = [this] { tapAt("ShellCanvas/MainControll/Out_Panel/showExchangeNew1"); };
    auto giftCatalogue = [this] { tapAt("ShellCanvas/MainControll/Out_Panel/showExchangePanel"); };
    auto calendar = [this] {
        tapAt("ShellCanvas/MainControll/Out_Panel/BonusButtons/ShowDailyReword");
    };
    const std::vector<Opening> openings = {
        {"settingPanel", 5, true, 0, 0, settings},
        {"exchangeRecordPanel", 5, true, 0, 0, inSettings("showExchangeRecordPanel")},
        {"banacePanel", 5, true, 0, 0, inSettings("showBanaceRecordPanel")},
        {"contactUs", 5, true, 0, 0, inSettings("showContactUs")},
        {"RataUs", 5, true, 0, 0, inSettings("showRataUs")},
        {"exchangePanel", 5, true, 0, 0, giftCatalogue},
        {"showExchange", 5, true, 0, 0,
         [this, giftCatalogue] {
             giftCatalogue();
             tap(main()->exchangePanel->Find("showExchange"));
         }},
        {"exchangePop", 5, true, 0, 295500,
         [this, giftCatalogue] {
             giftCatalogue();
             tap(main()->exchangePanel->Find("ScrollView/Content/Grid")->children().at(0)->Find("mBtn"));
         }},
        {"coinHistory", 5, true, 0, 0, inSettings("showCoinHistory")},
        {"cardBrowser", 5, true, 0, 0,
         [this, giftCatalogue] {
             giftCatalogue();
             tap(main()->exchangePanel->Find("showCardBrowser"));
         }},
        {"ledgerList", 5, true, 0, 0,
         [this] {
             PlayerPrefs::SetInt("K_IsShowGM", 1);
             for (int i = 0; i < 5; ++i) tapAt("TopCanvas/TopBar/GMTap");
             tap(main()->gm->Find("showLedgerList"));
         }},
        {"exchangeNew1", 5, true, 0, 0, cashCatalogue},
        {"exchangePopNew", 5, true, 200, 0,
         [this, cashCatalogue] {
             cashCatalogue();
             tap(cashTier(0)->Find("noRedeem/mBtn"));
         }},
        {"exchangeDownCountTimePop", 5, true, 0, 0,
         [this, cashCatalogue] {
             PlayerPrefs::SetString("k_exc_nw_recrd0", "2026/03/01 10:00:00"); // a $200 request this morning
             PlayerPrefs::SetInt("k_exe_nw_recrd_tims_0", 1);
             PlayerPrefs::Save();
             cashCatalogue();
             tap(cashTier(0)->Find("redeem/redeemExchange"));
         }},
        {"rule1", 5, true, 0, 0, [this] { tapAt("TopCanvas/TopBar/CashCounter/showRule1"); }},
        {"rule2", 5, true, 0, 0,
         [this] {
             tapAt("TopCanvas/TopBar/CashCounter/showRule1");
             tap(main()->rule1->Find("panel/showNextRule"));
         }},
        {"GameGM", 5, true, 0, 0,
         [this] {
             PlayerPrefs::SetInt("K_IsShowGM", 1);
             for (int i = 0; i < 5; ++i) tapAt("TopCanvas/TopBar/GMTap");
         }},
        {"dailyReward", 5, true, 0, 0, calendar},
        {"ppcPop", 5, true, 0, 0,
         [this, calendar] {
             calendar();
             tap(main()->dailyReward->Find("Panel/Ok")); // day one pays cash
         },
         true},
        {"coinsPop", 5, true, 0, 0,
         [this, calendar] {
             // Day one was yesterday: day two pays coins.
             PlayerPrefs::SetString("FirstDayily", "2026/02/28");
             PlayerPrefs::SetInt("SiginDay0", 1);
             PlayerPrefs::SetString("lastDailyDate", "2026/02/28");
             PlayerPrefs::Save();
             calendar();
             tap(main()->dailyReward->Find("Panel/Ok"));
         }},
        {"BonusSpin", 5, true, 0, 0,
         [this] { tapAt("ShellCanvas/MainControll/Out_Panel/BonusButtons/BonusSpinButton"); }},
        {"PpcOverUI", 1, true, 0, 0, [this] { winStageOne(); }},
        {"CoinOverUI", 1, false, 0, 0, [this] { winStageOne(); }},
        {"GameOverUI", 1, true, 0, 0,
         [this] {
             winStageOne();
             tap(main()->panels.Named("PpcOverUI")->object->Find("Panel/btnClose"));
             Frames(2);
         }},
    };

    std::set<std::string> covered;
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.entry);
        covered.insert(o.entry);
        TearDown();
        SetUp();
        Settings::Set("plugin.switch", o.cash ? "true" : "false");
        PpcManager::Instance().saveNoviceGuide(100, false); // past the guide: nothing lifted
        if (o.stage > 1) PpcManager::Instance().testTotelLevel(o.stage);
        load(o.calendarDue);
        setBalance(o.balance);
        setCoins(o.coins);
        o.steps();
        Frames(2);
        const PanelEntry* entry = panels().Named(o.entry);
        ASSERT_NE(entry, nullptr) << "registered";
        ASSERT_TRUE(open(o.entry));
        ASSERT_EQ(panels().TopModal(), entry) << "opened on top";

        back();
        Run(1); // a popup's close plays out
        EXPECT_FALSE(open(o.entry));
        EXPECT_FALSE(Application::QuitRequested()) << "the back key closed something";
        // Whatever it opened from closes the same way, one at a time.
        for (int more = 0; panels().TopModal() && more < 3; ++more) {
            back();
            Run(1);
        }
        EXPECT_EQ(panels().TopModal(), nullptr);
        EXPECT_EQ(main()->panels.Count(), 0);
        EXPECT_FALSE(shown(main()->Fader));
        EXPECT_FALSE(Application::QuitRequested());
        Run(3); // the end screen's way on loads the next stage, whose board fills
        EXPECT_TRUE(boardMerges()) << "the board takes a touch again";
    }

    for (const PanelEntry& e : panels().Entries()) {
        if (e.layer == ScreenLayer::Toast || kNoWayIn.count(e.name)) continue;
        EXPECT_TRUE(covered.count(e.name)) << e.name << " is registered but not opened here";
    }
}

// A full-screen panel on a backdrop of its own keeps the backdrop whole while what is on it comes
// in from smaller: the board never shows round a shrinking page.
TEST_F(ScreenOwnerTest, AFullScreenPanelsBackdropStandsStillWhileItsContentEntersIn) {
    PpcManager::Instance().saveNoviceGuide(100, false);
    PpcManager::Instance().testTotelLevel(5);
    load();
    GameObject* records = main()->exchangeRecordPanel.get();
    tapAt("ShellCanvas/MainControll/Out_Panel/showExchangeRecordPanel");
    ASSERT_TRUE(open("exchangeRecordPanel"));
    GameObject* title = records->Find("Title");
    std::vector<float> backdrop, content;
    for (int i = 0; i < 14; ++i) {
        backdrop.push_back(records->transform.localScale.x);
        content.push_back(title->transform.localScale.x);
        Frames(1);
    }
    EXPECT_EQ(std::set<float>(backdrop.begin(), backdrop.end()), std::set<float>{1}) << "the backdrop stays whole";
    EXPECT_LT(content.front(), 0.95f) << "what is on it comes in from smaller";
    EXPECT_FLOAT_EQ(content.back(), 1);
}

// A popup comes in from smaller with an overshoot over a dimmer fading in, and once closed it is
// gone at once: the count, the dimmer's touch block and the back key are released the frame the
// close is tapped, a tap right after reaches what is under its leaving picture, and with motion
// off both are still frames.
TEST_F(ScreenOwnerTest, APopupEasesInAndItsCloseReleasesTheScreenAtOnce) {
    for (bool motion : {true, false}) {
        SCOPED_TRACE(motion ? "motion on" : "motion off");
        TearDown();
        SetUp();
        Settings::Set("motion", motion ? "on" : "off");
        PpcManager::Instance().saveNoviceGuide(100, false);
        PpcManager::Instance().testTotelLevel(5);
        load();
        GameObject* calendar = main()->dailyReward.get();
        tapAt("ShellCanvas/MainControll/Out_Panel/BonusButtons/ShowDailyReword");
        ASSERT_TRUE(open("dailyReward"));
        std::vector<float> scales, dims;
        for (int i = 0; i < 14; ++i) {
            scales.push_back(calendar->transform.localScale.x);
            auto* group = main()->Fader->GetComponent<CanvasGroup>();
            dims.push_back(group ? group->alpha : 1);
            Frames(1);
        }
        if (motion) {
            EXPECT_LT(scales.front(), 0.95f) << "starts small";
            EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.005f) << "overshoots";
            EXPECT_LT(dims.front(), 0.6f) << "the dimmer fades in";
        } else {
            EXPECT_EQ(std::set<float>(scales.begin(), scales.end()), std::set<float>{1}) << "still";
            EXPECT_EQ(std::set<float>(dims.begin(), dims.end()), std::set<float>{1});
        }
        EXPECT_FLOAT_EQ(scales.back(), 1);
        EXPECT_FLOAT_EQ(dims.back(), 1);

        tap(calendar->Find("Panel/close"));
        EXPECT_FALSE(open("dailyReward"));
        EXPECT_EQ(main()->panels.Count(), 0) << "released when the close starts";
        EXPECT_FALSE(shown(main()->Fader));
        EXPECT_EQ(panels().TopModal(), nullptr) << "the back key has nothing to close";
        GameObject* leaving = World::FindRoot("Afterimage of " + calendar->name);
        EXPECT_EQ(leaving != nullptr, motion) << "its picture leaves";
        tapAt("ShellCanvas/MainControll/Out_Panel/BonusButtons/BonusSpinButton");
        EXPECT_TRUE(open("BonusSpin")) << "a tap during the leave reaches what is under it";
        Run(0.3);
        EXPECT_EQ(World::FindRoot("Afterimage of " + calendar->name), nullptr) << "and its picture is gone";
    }
}

// The back key belongs to the video while it shows: the payout under it stays, and is paid
// when the video ends.
TEST_F(ScreenOwnerTest, TheBackKeyDoesNothingWhileAVideoShowsAndTheRewardIsPaidAfterIt) {
    PpcManager::Instance().saveNoviceGuide(100, false);
    load(true); // today's sign-in is due
    setBalance(12); // past $5 a collect asks for a video
    tapAt("ShellCanvas/MainControll/Out_Panel/BonusButtons/ShowDailyReword");
    tap(main()->dailyReward->Find("Panel/Ok"));
    ASSERT_TRUE(shown(main()->ppcPop));
    float amount = cashPopup()->getPpC();
    tap(cashPopup()->btnGetbonus.get());
    ASSERT_TRUE(adShowing());
    int countBefore = main()->panels.Count();
    for (int i = 0; i < 3; ++i) back();
    EXPECT_TRUE(adShowing());
    EXPECT_TRUE(shown(main()->ppcPop));
    EXPECT_EQ(main()->panels.Count(), countBefore);
    EXPECT_FALSE(Application::QuitRequested());
    settle();
    EXPECT_FLOAT_EQ(PpcManager::Instance().getPPC(), 12 + amount);
    EXPECT_FALSE(shown(main()->ppcPop));
}

// While the wheel turns its close button rests, and so does the back key: the spin's prize
// still comes, and then the back key closes the payout and the wheel.
TEST_F(ScreenOwnerTest, TheBackKeyWaitsOutASpinAndThenClosesThePayoutAndTheWheel) {
    PpcManager::Instance().saveNoviceGuide(100, false);
    PpcManager::Instance().testTotelLevel(5);
    load();
    tapAt("ShellCanvas/MainControll/Out_Panel/BonusButtons/BonusSpinButton");
    ASSERT_TRUE(open("BonusSpin"));
    tap(panels().Named("BonusSpin")->object->Find("Panel/btnOk"));
    Run(1);
    back();
    EXPECT_TRUE(open("BonusSpin")) << "mid-spin";
    Run(12);
    bool cash = open("ppcPop"), coins = open("coinsPop");
    ASSERT_TRUE(cash || coins) << "the prize is offered";
    // The wheel's own buttons are under the payout's dimmer.
    GameObject* closeButton = panels().Named("BonusSpin")->object->Find("Panel/closeButton");
    Vec2 p = RectTransform::Of(closeButton)->rect().Center();
    EXPECT_NE(EventSystem::HandlerFor(EventSystem::RaycastUI(p)), closeButton->GetComponent<Button>());
    back();
    Run(1);
    EXPECT_FALSE(open("ppcPop") || open("coinsPop"));
    EXPECT_TRUE(open("BonusSpin"));
    back();
    Run(1);
    EXPECT_FALSE(open("BonusSpin"));
    EXPECT_EQ(main()->panels.Count(), 0);
    EXPECT_TRUE(boardMerges());
}

// Every point of the end screen's reward buttons reaches that button and nothing of the shell;
// the way on shows only once the reward is answered.
TEST_F(ScreenOwnerTest, TheEndScreensRewardButtonsTakeEveryTapOnThemAndTheShellNone) {
    for (bool cash : {true, false}) {
        SCOPED_TRACE(cash ? "cash" : "coins");
        TearDown();
        SetUp();
        Settings::Set("plugin.switch", cash ? "true" : "false");
        PpcManager::Instance().saveNoviceGuide(100, false);
        load();
        winStageOne();
        GameObject* reward = panels().Named(cash ? "PpcOverUI" : "CoinOverUI")->object.get();
        ASSERT_TRUE(reward->activeInHierarchy());
        EXPECT_FALSE(panels().Named("GameOverUI")->object->Find("Card/btnContinue")->activeInHierarchy());
        std::vector<GameObject*> buttons;
        for (const char* name : {"btnGetbonus", "btnCollect", "btnDouble", "btnNoVideo", "btnClose"})
            for (GameObject* o : {reward->Find(std::string("Panel/") + name), reward->Find(std::string("Panel/GameObject/") + name)})
                if (o && o->activeInHierarchy()) buttons.push_back(o);
        ASSERT_GE(buttons.size(), 2u);
        for (GameObject* b : buttons) {
            Rect r = RectTransform::Of(b)->rect();
            auto* handler = EventSystem::HandlerFor(b->GetComponent<Graphic>());
            for (int i = 0; i <= 8; ++i)
                for (int j = 0; j <= 4; ++j) {
                    Vec2 p{r.x + 1 + (r.w - 2) * float(i) / 8, r.y + 1 + (r.h - 2) * float(j) / 4};
                    Graphic* hit = EventSystem::RaycastUI(p);
                    ASSERT_EQ(EventSystem::HandlerFor(hit), handler)
                        << b->Path() << " at " << p.x << "," << p.y << " reaches "
                        << (hit ? hit->gameObject()->Path() : std::string("nothing"));
                }
        }
        // The left end of the collect, where the wheel's button sat above it, collects.
        GameObject* collect = buttons.front();
        Rect r = RectTransform::Of(collect)->rect();
        PointerDown({r.x + 4, r.y + r.h / 2});
        Frames(1);
        PointerUp({r.x + 4, r.y + r.h / 2});
        Frames(1);
        EXPECT_FALSE(open("BonusSpin"));
        EXPECT_FALSE(open("ppcPop") || open("coinsPop")) << "no second payout stacked";
        settle();
        Run(2);
        EXPECT_FALSE(reward->activeInHierarchy());
        EXPECT_TRUE(panels().Named("GameOverUI")->object->Find("Card/btnContinue")->activeInHierarchy());
    }
}

// What of the guide a player sees drawn over the topmost modal: nothing, unless the step's
// element is on that modal.
std::vector<std::string> guideOverModal(const MainControll& main) {
    std::vector<std::string> out;
    const PanelEntry* top = main.panels.TopModal();
    if (!top) return out;
    GameObject* lifted = main.curNoviceGuideGo.get();
    auto within = [](const GameObject* o, const GameObject* root) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    };
    if (lifted && within(lifted, top->object.get())) return out;
    GameObject* hints = main.NoviceGuide.get();
    GameObject* mask = main.gameObject()->Find("NoviceGuideMask");
    UITree::Walk([&](const UIVisit& v) {
        GameObject* o = v.graphic->gameObject();
        if (v.alpha > 0.01f && (within(o, hints) || within(o, mask))) out.push_back(o->Path());
    });
    return out;
}

// A new player: the lessons come first, with no popup over them, and the calendar opens at the
// start of the first random board, with nothing of the guide over it.
TEST_F(ScreenOwnerTest, AFirstStartTeachesFirstAndTheCalendarOpensAfterTheLessons) {
    // A first launch: the calendar is due, the stage is the first.
    content::RegisterScenes();
    World::LoadScene("Game");
    Run(0.5);
    EXPECT_FALSE(shown(main()->dailyReward)) << "not over the first lesson";
    EXPECT_TRUE(shown(main()->NoviceGuide->Find("GuidePlay")) || shown(main()->Mask1)) << "the lesson shows";
    Run(1.5);
    EXPECT_FALSE(shown(main()->dailyReward));

    PlayerBot bot(3, 0.2);
    int openedAt = 0;
    for (int frame = 0; frame < 60 * 600 && !openedAt; ++frame) {
        // The calendar's own button stays out of this: the opening watched is the automatic one.
        if (GameObject* button = GameObject::FindAnywhere("ShellCanvas/MainControll/Out_Panel/BonusButtons/ShowDailyReword"))
            button->SetActive(false);
        bot.Update(Time::time);
        Frames(1);
        MainControll* m = main();
        if (!m) continue;
        int stage = PpcManager::Instance().getTotelLevel();
        if (shown(m->dailyReward)) openedAt = stage;
        auto over = guideOverModal(*m);
        ASSERT_TRUE(over.empty()) << "at stage " << stage << " the guide draws over "
                                  << m->panels.TopModal()->object->Path() << ": " << over.front();
    }
    EXPECT_EQ(openedAt, MainControll::kLastScriptedStage + 1) << "the calendar opens on the first random board";
}

// Nothing a player can open stays out of the registry: the back key would quit under it.
TEST_F(ScreenOwnerTest, EveryChildOfTheControllerThatCanShowIsRegisteredOrPartOfTheScreen) {
    load();
    std::set<std::string> screen = {"Out_Panel", "SpringLantern", "Fader", "ParentPanel", "NoviceGuide",
                                    "NoviceGuideMask", "Mask1", "Mask2", "Mask3"};
    for (auto& child : main()->gameObject()->children()) {
        if (screen.count(child->name)) continue;
        EXPECT_NE(panels().Find(child.get()), nullptr) << child->Path() << " is not registered";
    }
    for (auto& child : main()->parentPanel->children()) {
        if (child->name == "out_top_Image_top") continue;
        EXPECT_NE(panels().Find(child.get()), nullptr) << child->Path() << " is not registered";
    }
}

} // namespace
