// The chest, treasure and exchange boxes and the game flash on the real "Game" screen, tapped
// where a player would, with their countdowns walked through on game time and the fake clock.
#include "support/RewardScreenFixture.h"
#include "support/ShellFixture.h"

#include "Ppc/PpcManager.h"
#include "Ppc/file/PpcProperties.h"
#include "Ppc/ui/ChestBox.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/ExchangeBox.h"
#include "Ppc/ui/GameFlash.h"
#include "Ppc/ui/PpcPop.h"
#include "engine/DateTime.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;
using Ppc::ui::ChestBox;
using Ppc::ui::ExchangeBox;
using Ppc::ui::GameFlash;
using testing_support::RewardScreenFixture;

namespace {

// Plays the bonus buttons as a player does: load() brings up the screen, Run() walks the
// countdowns, a tap opens a popup, and collecting it must leave a line in the ledger. Preferences,
// the configuration document and settings are prepared before load(), so that the screen starts
// from them. The ledger and balances carry over between the cases of a loop, which is why those
// tests compare with a value taken before. Popups are collected and settled so that the next case
// starts with no panel open.
class BonusBoxesTest : public RewardScreenFixture {
protected:
    void SetUp() override {
        RewardScreenFixture::SetUp();
        PpcManager::Instance().saveNoviceGuide(100, false); // no guide mask over the buttons
    }
    static GameObject* button(const std::string& name) {
        // Gives null when the button is not on the screen. The last test relies on that, while the
        // others use the result unchecked.
        return GameObject::FindAnywhere("ShellCanvas/MainControll/Out_Panel/BonusButtons/" + name);
    }
    size_t lines(const std::string& source) const {
        auto all = ledger();
        // The bars on both sides make the source match as a whole field, not as part of a longer
        // name.
        return size_t(std::count_if(all.begin(), all.end(), [&](auto& l) { return l.find("|" + source + "|") != std::string::npos; }));
    }
    // The cash switch off and on again: the cash-only buttons leave the screen and come back.
    void showAgain() {
        PpcManager::Instance().refreshIsOpen(false);
        Frames(1);
        PpcManager::Instance().refreshIsOpen(true);
        Frames(1);
    }
    // Looks at the panel count as well as the two payout popups, so another panel opened by
    // mistake is caught too.
    bool nothingOpened() const { return !shown(main()->ppcPop) && !shown(main()->coinsPop) && main()->panels.Count() == 0; }
};

TEST_F(BonusBoxesTest, TheChestOpensAfterTheConfiguredGapOrTwoMinutesAndOnlyAnOpenChestPays) {
    struct Case {
        const char* name;
        const char* document; // none: the built-in one, which sets 60 s
        int gap;
    } cases[] = {
        {"built-in 60 s", nullptr, 60},
        {"gap 0: two minutes", "<?xml version=\"1.0\"?>\n<config version=\"3\"><chestBoxGapTime>0</chestBoxGapTime></config>", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string cached = PpcProperties::Instance().getConfigPath();
        // The order matters: the old cached document goes, the new one is written and closed at
        // the end of its statement, and only then is the shared object reset in place. load() then
        // works from the new document and not from values kept from the previous case.
        std::filesystem::remove(cached);
        if (c.document) std::ofstream(cached) << c.document;
        PpcProperties::Instance() = PpcProperties();
        load();
        // A zero balance stays below the line where collecting cash brings in a video, so one tap
        // on the collect button is enough.
        setBalance(0);
        showAgain();
        auto* chest = button("ChestBox")->GetComponent<ChestBox>();
        size_t paidBefore = lines("ChestBox");
        EXPECT_EQ(chest->countdownTime, c.gap);
        // Leaves about 1.5 s, which reads "0:01" because the started second is not rounded up.
        Run(c.gap - 1.5);
        EXPECT_FALSE(chest->mIsOpen);
        EXPECT_EQ(chest->minutorTxt->text + chest->secTxt->text, "0:01");
        tap(chest->gameObject());
        Run(0.5);
        EXPECT_TRUE(nothingOpened()) << "the closed chest pays nothing";

        // Together with the two runs above this makes gap + 0.5 s, just past the opening: 58.5 +
        // 0.5 + 1.5 = 60.5 for the 60 s gap.
        Run(1.5);
        ASSERT_TRUE(chest->mIsOpen);
        EXPECT_TRUE(shown(chest->box.get()->gameObject()));
        EXPECT_FALSE(shown(chest->secTxt.get()->gameObject()));
        Run(0.2);
        EXPECT_NE(chest->box->transform().localScale.x, chest->baseScale.x) << "it wobbles";
        tap(chest->gameObject());
        ASSERT_TRUE(shown(main()->ppcPop));
        EXPECT_EQ(cashPopup()->mFrom, PPCCoinFrom::ChestBox);
        // The tap itself closes the chest and restarts its countdown, before the popup is
        // collected, so a second tap cannot pay again.
        EXPECT_FALSE(chest->mIsOpen);
        EXPECT_EQ(chest->countTime, c.gap);
        tap(cashPopup()->btnGetbonus.get());
        settle();
        EXPECT_EQ(lines("ChestBox"), paidBefore + 1);
        EXPECT_EQ(main()->panels.Count(), 0);
    }
}

TEST_F(BonusBoxesTest, TheExchangeBoxPaysCoinsAndMovesOnToItsNextLook) {
    struct Case {
        int stored;
        int shownLook; // the look on screen, paid by the tap
        // The next look is (shownLook + 1) % 3: look 2 wraps to 0 and look 0 leads to 1. A stored
        // 7 is shown as look 0 and therefore also leaves 1.
        int storedAfter;
    } cases[] = {{2, 2, 0}, {0, 0, 1}, {7, 0, 1}}; // a stored look beyond the three starts again
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before load(), since the box takes its look from the preference when the screen
        // comes up.
        PlayerPrefs::SetInt("k_exchange_box_index", c.stored);
        PlayerPrefs::Save();
        load();
        auto* box = button("ExchangeBox")->GetComponent<ExchangeBox>();
        ASSERT_EQ(box->box.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(box->box[size_t(i)]->gameObject()), i == c.shownLook) << i;
        int coinsBefore = PpcManager::Instance().GetTotalGems();
        tap(box->gameObject());
        // The index moves on with the tap, while the payout is still waiting to be collected.
        EXPECT_EQ(PlayerPrefs::GetInt("k_exchange_box_index"), c.storedAfter);
        ASSERT_TRUE(shown(main()->coinsPop));
        EXPECT_EQ(coinPopup()->mFrom, PPCCoinFrom::ExchangbeBox);
        // Read while the popup is open, because the amount varies within the range below and the
        // credit is checked against it.
        int offered = coinPopup()->mCoins;
        EXPECT_GE(offered, 10);
        EXPECT_LE(offered, 999);
        EXPECT_FALSE(box->isRunAnim) << "still while its payout is open";
        ASSERT_TRUE(shown(coinPopup()->btnDouble)); // a new player's only way: the video doubles it
        tap(coinPopup()->btnDouble.get());
        settle();
        EXPECT_TRUE(box->isRunAnim);
        // The video pays the doubled amount in total, not the doubled amount on top of the single
        // one.
        EXPECT_EQ(PpcManager::Instance().GetTotalGems() - coinsBefore, 2 * offered);
        EXPECT_EQ(main()->panels.Count(), 0);
    }
}

TEST_F(BonusBoxesTest, TheTreasureBoxPaysItsStageOnceAndThenLeadsToTheCashCatalogue) {
    load();
    setBalance(0);
    GameObject* treasure = button("TreasureBox");
    tap(treasure);
    ASSERT_TRUE(shown(main()->ppcPop));
    EXPECT_EQ(cashPopup()->mFrom, PPCCoinFrom::TreasureBox);
    float offered = cashPopup()->mPpc;
    EXPECT_GT(offered, 0.f);
    tap(cashPopup()->btnGetbonus.get());
    settle();
    EXPECT_EQ(lines("TreasureBox"), 1u);
    // The balance started at 0, so it must now equal the offer exactly, with no extra added.
    EXPECT_FLOAT_EQ(PpcManager::Instance().getPPC(), offered);

    // Collected: the cash catalogue instead, and no second payout.
    tap(treasure);
    Run(0.5);
    EXPECT_TRUE(shown(main()->exchangeNew1));
    EXPECT_FALSE(shown(main()->ppcPop));
    EXPECT_EQ(main()->panels.Count(), 1);
    EXPECT_EQ(lines("TreasureBox"), 1u);
}

// Seconds and hundredths, always five characters.
TEST_F(BonusBoxesTest, TheGameFlashCountsDownInSecondsAndHundredths) {
    load();
    auto* flash = button("GameFlash")->GetComponent<GameFlash>();
    // The start of the current period is kept as text under this key; the tests measure elapsed
    // time from it, not from load().
    auto began = DateTime::Parse(PlayerPrefs::GetString("key_cdt"));
    ASSERT_TRUE(began);
    // 10 s less 125 ms is 9875 ms, shown as 09:87: the thousandths are cut, not rounded. At 9999
    // ms the last millisecond already reads 00:00.
    const std::pair<int, const char*> cases[] = {{125, "09:87"}, {940, "09:06"}, {995, "09:00"}, {9999, "00:00"}, {0, "10:00"}};
    for (const auto& [elapsedMs, shown] : cases) {
        // The clock is set and the text refreshed directly, without a frame, so the last case can
        // go back to 0 without the flash starting a new period.
        Clock::Set(began->AddSeconds(elapsedMs / 1000.0));
        flash->CountDownTime();
        EXPECT_EQ(flash->secTxt->text, shown) << elapsedMs << " ms in";
    }
}

TEST_F(BonusBoxesTest, TheGameFlashBlinksInItsLastSixSecondsHidesThenShowsAgain) {
    load();
    setBalance(0);
    auto* flash = button("GameFlash")->GetComponent<GameFlash>();
    auto began = DateTime::Parse(PlayerPrefs::GetString("key_cdt"));
    ASSERT_TRUE(began);
    // Runs up to a point counted from began, not for a length of time: at 2.5 s in, runTo(4.5)
    // runs 2 s. began is captured by reference, so assigning it later moves the starting point.
    auto runTo = [&](double elapsed) { Run(elapsed - double(Clock::Now().Milliseconds() - began->Milliseconds()) / 1000); };
    auto face = [&] { return flash->gameObject()->Find("Image"); };

    // 0.6 is neither of the two blink values, 0.25 and 1, so finding it unchanged proves that
    // blinking has not begun.
    flash->UI_Alpha_in = 0.6f; // whatever it was
    runTo(2.5); // 7.5 s left
    EXPECT_EQ(flash->UI_Alpha_in, 0.6f) << "no blinking before the last six seconds";
    EXPECT_EQ(flash->secTxt->text.substr(0, 3), "07:");
    runTo(4.5); // 5.5 s left
    EXPECT_EQ(flash->UI_Alpha_in, 0.25f);
    runTo(5.5); // 4.5 s left
    EXPECT_EQ(flash->UI_Alpha_in, 1.f);
    ASSERT_NE(face(), nullptr);

    runTo(10.5);
    EXPECT_FALSE(flash->isShow);
    // Kept as a pointer so the same face can be checked again after it returns and after it is
    // taken.
    GameObject* hiddenFace = flash->gameObject()->Find("Image");
    EXPECT_FALSE(hiddenFace->activeSelf());
    tap(flash->gameObject());
    Run(0.5);
    EXPECT_TRUE(nothingOpened()) << "a hidden flash takes no tap";

    began = DateTime::Parse(PlayerPrefs::GetString("key_cdt")); // the hidden period began
    runTo(20.5);
    EXPECT_TRUE(flash->isShow);
    EXPECT_TRUE(hiddenFace->activeSelf());
    tap(flash->gameObject());
    ASSERT_TRUE(shown(main()->ppcPop));
    EXPECT_EQ(cashPopup()->mFrom, PPCCoinFrom::GameFlash);
    EXPECT_FALSE(hiddenFace->activeSelf()) << "taken: hidden until its next show";
    tap(cashPopup()->btnGetbonus.get());
    settle();
    // A single line also confirms that the tap on the hidden flash paid nothing.
    EXPECT_EQ(lines("GameFlash"), 1u);
}

// A device clock moved back must not hold the flash in a period for as long as it was moved.
TEST_F(BonusBoxesTest, AClockMovedBackStartsTheFlashPeriodAgain) {
    load();
    auto* flash = button("GameFlash")->GetComponent<GameFlash>();
    // The stored start now lies an hour ahead. Measured from it, the 10 s period would need some
    // 3610 s to end.
    Clock::Set(Clock::Now().AddSeconds(-3600));
    Frames(1);
    // One frame is enough to notice the start in the future and date the period from the present
    // clock.
    EXPECT_EQ(PlayerPrefs::GetString("key_cdt"), Clock::Now().ToString());
    EXPECT_TRUE(flash->isShow);
    // One second more than the 10 s shown period, counted from the new start.
    Run(11);
    EXPECT_FALSE(flash->isShow) << "the shown period ends on time";
}

TEST_F(BonusBoxesTest, WithTheCashLayerOffOnlyTheWheelAndTheExchangeBoxStay) {
    // Set before load(), so the screen comes up with the cash layer already off and the cash
    // buttons cannot be found at all.
    Settings::Set("plugin.switch", "false");
    load();
    for (const char* name : {"ShowDailyReword", "ChestBox", "TreasureBox", "GameFlash"})
        EXPECT_EQ(button(name), nullptr) << name;
    for (const char* name : {"BonusSpinButton", "ExchangeBox"}) EXPECT_NE(button(name), nullptr) << name;
}

} // namespace
