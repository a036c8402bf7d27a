// The player bot plays the real "Game" scene through the input queue, as a new player would,
// stage after stage; the soak fails when play gets stuck or the balances leave their ledger.
#include "support/HexBoard.h"
#include "support/Ledger.h"

#include "app/PlayerBot.h"
#include "app/StallWatch.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/ui/CoinsPop.h"
#include "content/Scenes.h"
#include "engine/CanvasGroup.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/UITree.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <unistd.h>

using testing_support::EventLog;
using testing_support::LedgerTotals;
using testing_support::WorldFixture;

namespace {

long cents(float dollars) { return std::lround(double(dollars) * 100); }

// HEXMERGE_SOAK_STAGES raises a soak's stage count for a long run by hand; it never lowers it.
int soakStages(int stages) {
    const char* env = std::getenv("HEXMERGE_SOAK_STAGES");
    int wanted = env ? std::atoi(env) : 0;
    return std::max(stages, wanted);
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class SoakTest : public WorldFixture {
protected:
    static constexpr double kDt = 1.0 / 60;
    static constexpr double kStallSeconds = 60;
    static constexpr int kReportsPerKind = 3; // enough to see a pattern, not a flood

    void start(bool cashLayer) {
        engine::Settings::Set("plugin.switch", cashLayer ? "true" : "false");
        engine::Settings::Set("plugin.adSeconds", "0.2");
        // The game's own pictures: the bot walks through the gift cards too.
        engine::Settings::Set("resources", std::string(HEXMERGE_SOURCE_DIR) + "/resources");
        content::RegisterScenes();
        engine::World::LoadScene("Game");
    }

    // Plays until `stages` stages have been left (through the end screen or the skip button).
    // After each: the balances equal their ledger sums and no popup is still counted open.
    void playStages(int stages);

    PlayerBot bot{20261223};
    int left = 0; // stages played and left
    int ledgerReports = 0, popupReports = 0;
};

void SoakTest::playStages(int stages) {
    EventLog events; // after the fixture's reset, which empties the event channels
    stages = soakStages(stages);
    long residentAtTen = 0;
    StallWatch watch(kStallSeconds);
    engine::Ref<MainControll> screen;
    int popsOnScreen = 0;
    bool started = false;
    while (left < stages) {
        ASSERT_LT(engine::Time::time, stages * 600.0) << "ten minutes a stage: the soak is not getting anywhere";
        bot.Update(engine::Time::time);
        Frames(1, kDt);
        if (watch.Update(engine::Time::time)) {
            FAIL() << "nothing advanced for " << kStallSeconds << " s after " << left << " stages (" << watch.Describe()
                   << "); on top: " << bot.OnTop();
        }
        if (screen) {
            popsOnScreen = screen->panels.Count();
            continue;
        }
        // The last stage's screen is gone and the next one is up: a stage was left.
        if (!MainControll::mainControll) continue;
        screen = MainControll::mainControll;
        if (!started) {
            started = true;
            continue;
        }
        ++left;
        logLines.clear(); // a long soak would keep every line it logged; the error lines stay
        if (left == 10) residentAtTen = residentKb();
        auto& ppc = PpcManager::Instance();
        LedgerTotals ledger = testing_support::ReadLedger();
        int stage = ppc.getTotelLevel();
        if ((cents(ppc.getPPC()) != cents(ledger.cash) || ppc.GetTotalGems() != ledger.coins) &&
            ledgerReports++ < kReportsPerKind)
            ADD_FAILURE() << "after " << left << " stages (now stage " << stage << "): cash $"
                          << engine::Format::TwoDecimals(ppc.getPPC()) << " against $"
                          << engine::Format::TwoDecimals(ledger.cash) << " in " << ledger.lines
                          << " ledger lines; coins " << ppc.GetTotalGems() << " against " << ledger.coins;
        if (popsOnScreen != 0 && popupReports++ < kReportsPerKind)
            ADD_FAILURE() << "stage left with " << popsOnScreen << " popups counted open, after " << left
                          << " stages (now stage " << stage << ")";
        popsOnScreen = 0;
    }
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
    EXPECT_GE(events.win, 3) << "the teaching stages are won";
    EXPECT_EQ(bot.Taps("ADButton"), 1) << "only stage 4 has nothing to touch";
    EXPECT_GE(events.win + events.over, left - bot.Taps("ADButton"))
        << "every stage not skipped ends by a top tile or game over";
    // Memory that grows with the stages played shows here on a long run.
    std::cout << "soak: " << left << " stages, resident " << residentAtTen << " kB after 10, " << residentKb()
              << " kB at the end\n";
    RecordProperty("wins", events.win);
    RecordProperty("seconds", int(engine::Time::time));
}

TEST_F(SoakTest, FiftyStagesWithTheCashLayerOff) {
    start(false);
    playStages(50);
    if (HasFatalFailure()) return;
    EXPECT_EQ(PpcManager::Instance().getPPC(), 0.f) << "no cash without the cash layer";
    EXPECT_GT(bot.Taps("btnCollect") + bot.Taps("btnDouble") + bot.Taps("btnNoVideo"), 10)
        << "the end screens' coin rewards were collected";
    EXPECT_GT(bot.Taps("btnOk"), 0) << "the wheel was spun";
    EXPECT_GT(bot.Taps("ExchangeBox"), 0);
    EXPECT_EQ(bot.Taps("GameFlash") + bot.Taps("ChestBox") + bot.Taps("TreasureBox"), 0) << "cash-only bonuses are hidden";
}

// Hears how one coin popup was settled and what the store credited for it.
struct CoinPopupWatch : ICollectListener {
    CollectListenerPtr inner;
    const PlayerBot* bot = nullptr;
    int coins = 0;
    int closeTaps = 0;             // the bot's closing taps when the popup opened
    int collected = 0, closed = 0; // tells heard
    int wrong = 0; // a credit other than coins x multi, any after a close, or a close the bot did not ask for
    int closingTaps() const { return bot->Taps("btnClose") + bot->Taps("back"); }
    void collectFinish(int multi) override {
        int before = PpcManager::Instance().GetTotalGems();
        inner->collectFinish(multi);
        int credited = PpcManager::Instance().GetTotalGems() - before;
        ++collected;
        if (credited != coins * multi || closed) ++wrong;
    }
    void close() override {
        int before = PpcManager::Instance().GetTotalGems();
        inner->close();
        ++closed;
        if (PpcManager::Instance().GetTotalGems() != before || collected || closingTaps() == closeTaps) ++wrong;
    }
    void popupHidden() override { inner->popupHidden(); }
};

// A word or an amount of the cash layer in a text; the gift cards' own face value is theirs.
bool cashText(const std::string& text) {
    for (const char* word : {"$", "Cash", "cash", "PayPal", "Paypal"})
        if (text.find(word) != std::string::npos) return true;
    return false;
}

bool under(const engine::GameObject* o, const engine::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// Where the cash layer is off, as the bot plays 2,000 s: every coin popup it collects is credited
// its coins times the multiplier, every one it closes nothing; no cash word or amount is drawn on
// any frame looked at; the ledger holds coin lines only and adds up to the balance.
TEST_F(SoakTest, TwoThousandSecondsWithTheCashLayerOffPayEveryCoinPopupCollected) {
    constexpr double kPlaySeconds = 2000, kLookEvery = 2;
    start(false);
    std::vector<std::shared_ptr<CoinPopupWatch>> watches;
    std::set<std::string> cashTexts;
    int frames = 0, looks = 0;
    double nextLook = kLookEvery;
    while (engine::Time::time < kPlaySeconds) {
        bot.Update(engine::Time::time);
        Frames(1, kDt);
        ++frames;
        MainControll* main = MainControll::mainControll;
        if (!main) continue;
        // Each coin popup as it opens: the main screen's, and the end screen's.
        engine::GameObject* end = engine::GameObject::FindAnywhere("Canvas/GameOverUI/CoinOverUI");
        for (engine::GameObject* o : {main->coinsPop.get(), end}) {
            auto* popup = o ? o->GetComponent<CoinsPop>() : nullptr;
            if (!popup || !popup->mCollectListener || dynamic_cast<CoinPopupWatch*>(popup->mCollectListener.get())) continue;
            auto watch = std::make_shared<CoinPopupWatch>();
            watch->inner = popup->mCollectListener;
            watch->coins = popup->mCoins;
            watch->bot = &bot;
            watch->closeTaps = watch->closingTaps();
            popup->mCollectListener = watch;
            watches.push_back(watch);
        }
        // A scene loaded at the end of this frame has not started yet: it is first drawn after its
        // Start, under its own opaque cover.
        if (engine::Time::time < nextLook || !main->started()) continue;
        engine::GameObject* cover = engine::World::FindRoot("OverlayCanvas");
        auto* coverGroup = cover ? cover->GetComponent<engine::CanvasGroup>() : nullptr;
        if (coverGroup && coverGroup->alpha >= 1) continue;
        nextLook += kLookEvery;
        ++looks;
        engine::UITree::Walk([&](const engine::UIVisit& v) {
            auto* text = dynamic_cast<engine::Text*>(v.graphic);
            if (!text || v.alpha <= 0 || text->text.empty() || !cashText(text->text)) return;
            engine::GameObject* o = text->gameObject();
            if (under(o, main->exchangePanel.get()) || under(o, main->exchangePop.get())) return; // a card's face value
            cashTexts.insert(o->Path() + ": " + text->text);
        });
    }
    int opened = int(watches.size()), collected = 0, closed = 0, unsettled = 0, wrong = 0;
    for (auto& w : watches) {
        collected += w->collected > 0;
        closed += w->closed > 0;
        unsettled += w->collected + w->closed == 0;
        wrong += w->wrong;
    }
    std::cout << "cash off, " << int(engine::Time::time) << " s: " << opened << " coin popups opened, " << collected
              << " collected and credited in full, " << closed << " closed crediting nothing, " << unsettled
              << " still open; " << wrong << " wrong; " << bot.Taps("btnDouble") << " x2 taps, " << bot.Drags()
              << " drags, " << looks << " frames looked at of " << frames << "\n";
    RecordProperty("coinPopupsOpened", opened);
    RecordProperty("coinPopupsCredited", collected);
    EXPECT_GT(opened, 30) << "merges, the wheel, the gift box and the end screens opened coin popups";
    EXPECT_EQ(wrong, 0) << "a collect credited other than its coins times its multiplier, or a close credited";
    EXPECT_LE(unsettled, 1) << "only the popup open when the run stops may be unsettled";
    EXPECT_EQ(collected + closed + unsettled, opened);
    EXPECT_GT(closed, 0);
    EXPECT_GT(bot.Taps("btnDouble"), 0);
    EXPECT_TRUE(cashTexts.empty()) << *cashTexts.begin();
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();

    // The player puts the phone down: a video or a turn under way ends, and its save with it.
    Run(10);
    EXPECT_TRUE(engine::PlayerPrefs::PendingLines().empty());
    auto& ppc = PpcManager::Instance();
    LedgerTotals ledger = testing_support::ReadLedger();
    EXPECT_EQ(ppc.getPPC(), 0.f);
    EXPECT_EQ(ledger.cash, 0.f);
    EXPECT_EQ(ledger.coins, ppc.GetTotalGems());
    std::ifstream lines(FileManager::Instance().getFileLocalPath());
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.find('$'), std::string::npos) << line;
}

// The reward layer on: payouts, videos, the guide, the rate-us screen and the banner run along.
TEST_F(SoakTest, HundredFiftyStagesWithTheCashLayerOn) {
    start(true);
    playStages(150);
    if (HasFatalFailure()) return;
    EXPECT_GT(bot.Taps("btnGetbonus"), 10) << "merges with icons and end screens opened cash popups";
    for (const char* screen : {"showExchangeNew1", "showExchangePanel", "showExchangeRecordPanel", "showBanaceRecordPanel"})
        EXPECT_GT(bot.Taps(screen), 0) << screen << " was looked at";
    EXPECT_GT(PpcManager::Instance().getPPC(), 0.f) << "and collecting them paid cash";
    EXPECT_GT(bot.Taps("Ok") + bot.Taps("btn_1"), 0) << "the sign-in calendar was answered";
    EXPECT_GT(bot.Taps("GameFlash"), 0);
    EXPECT_GT(bot.Taps("btnOk"), 0) << "the wheel was spun";
    EXPECT_GT(bot.Taps("TreasureBox") + bot.Taps("ExchangeBox"), 0);
}

} // namespace
