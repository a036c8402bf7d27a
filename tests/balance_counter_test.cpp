// The balance counters: where payouts are credited, the rolling number, the cash switch.
#include "support/BridgeFixture.h"

#include "Ppc/PpcManager.h"
#include "Ppc/anim/CounterPpcCoin.h"
#include "Ppc/file/FileManager.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"

#include <algorithm>


using namespace engine;
using testing_support::BridgeFixture;
using testing_support::ReadLines;

namespace {

// Builds a coin or cash counter, changes the balance through the shared PpcManager and checks the
// text and icon scale the counter then shows. The manager holds the money and the counter follows
// it, so a payout is credited at once while the number rolls there over the next frames. A balance
// set before make() stands in the first text, while one credited afterwards is followed with
// rollTexts(). Cash tests open the switch before they build the counter, because its box is hidden
// while the switch is off.
bool isWholeNumber(const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "$" digits "." two digits
bool isMoneyWithCents(const std::string& t) {
    size_t dot = t.find('.');
    // The dot must stand third from the end: "$5.50" has it at 2 and 2 + 3 is the size, 5. The
    // short form "$15.5" fails, since 3 + 3 is not 5.
    return t.size() >= 5 && t[0] == '$' && dot != std::string::npos && dot + 3 == t.size() &&
           isWholeNumber(t.substr(1, dot - 1)) && isWholeNumber(t.substr(dot + 1));
}

class BalanceCounterTest : public BridgeFixture {
protected:
    PpcManager& ppc = PpcManager::Instance();
    CounterPpcCoin* make(const std::string& name) {
        GameObject* box = GameObject::Create(name + "Box");
        // The box stays inactive until txt is set, so the counter is complete when it comes on.
        // The tests read the text straight after make(), so the one frame below must be enough to
        // show the balance.
        box->SetActive(false);
        GameObject* line = GameObject::Create(name, box);
        auto* text = line->AddComponent<Text>();
        auto* c = line->AddComponent<CounterPpcCoin>();
        c->txt = text;
        box->SetActive(true);
        Frames(1);
        return c;
    }
    std::vector<std::string> ledger() { return ReadLines(FileManager::Instance().getFileLocalPath()); }
    // The texts written frame by frame until the roll settles.
    std::vector<std::string> rollTexts(CounterPpcCoin* c, double dt) {
        std::vector<std::string> texts{c->txt->text};
        // Runs the full 60 frames and keeps a text when it differs from the one before. That is
        // 1.5 s at a dt of 0.025 and 1 s at 1/60; a longer roll would leave back() at a number
        // still on its way.
        for (int i = 0; i < 60; ++i) {
            Frames(1, dt);
            if (texts.back() != c->txt->text) texts.push_back(c->txt->text);
        }
        return texts;
    }
};

TEST_F(BalanceCounterTest, TheCountersShowTheBalancesWhenTheyAppear) {
    ppc.savePPC(12.5f, PPCCoinFrom::GM);
    ppc.AddGems(3400, PPCCoinFrom::GM);
    ppc.refreshIsOpen(true);
    EXPECT_EQ(make("Text_ppc")->txt->text, "$12.5");
    EXPECT_EQ(make("Text_coin")->txt->text, "3400");
}

TEST_F(BalanceCounterTest, CashTextsRoundToCentsInShortestForm) {
    ppc.refreshIsOpen(true);
    auto* c = make("Text_ppc");
    struct Case {
        float value;
        // 0.125 is exact in binary, so "$0.13" demands that a half cent goes up; rounding half to
        // even would give 0.12. 7.999 becomes 8.00 and then loses its zeros.
        const char* text;
    } cases[] = {{12.5f, "$12.5"}, {3.0f, "$3"}, {0.125f, "$0.13"}, {7.999f, "$8"}, {0, "$0"}};
    for (auto& tc : cases) {
        c->setTextPpc(tc.value);
        EXPECT_EQ(c->txt->text, tc.text);
    }
}

TEST_F(BalanceCounterTest, TheCashRollShowsTwoDecimalsOnTheWayAndTheShortFormAtTheEnd) {
    ppc.savePPC(10, PPCCoinFrom::GM);
    ppc.refreshIsOpen(true);
    auto* c = make("Text_ppc");
    Frames(1, 0.025);
    ppc.CreditPayout(true, 5.5f, PPCCoinFrom::Daily);
    EXPECT_FLOAT_EQ(ppc.getPPC(), 15.5f); // credited at once
    auto texts = rollTexts(c, 0.025);
    // Stops the test before texts[1] and texts[size - 2] are read, and proves at least one text
    // between the start and the end.
    ASSERT_GE(texts.size(), 3u);
    // This text was taken before a frame ran, so the credit itself must already have turned the
    // resting "$10" into the rolling form.
    EXPECT_EQ(texts.front(), "$10.00");
    EXPECT_EQ(texts.back(), "$15.5");
    const float firstStep = std::stof(texts[1].substr(1)) - 10;
    const float lastStep = 15.5f - std::stof(texts[texts.size() - 2].substr(1));
    EXPECT_GT(firstStep, lastStep) << "eased: fast away, settling on the amount";
    float last = 10;
    // The last text is left out because "$15.5" is the short form and would fail the two-decimal
    // check. The bounds below forbid stepping back and overshooting.
    for (size_t i = 0; i + 1 < texts.size(); ++i) {
        EXPECT_TRUE(isMoneyWithCents(texts[i])) << texts[i];
        float v = std::stof(texts[i].substr(1));
        EXPECT_GE(v, last);
        EXPECT_LE(v, 15.5f);
        last = v;
    }
    auto lines = ledger();
    // One line for the opening balance and one for the payout: the roll must not write to the
    // ledger.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("|Daily|$5.5"), std::string::npos);
}

// A payout landing pulses the counter's icon once, 1 -> 1.15 -> 1 over 0.3 s; a debit does not,
// and with motion off the number stands at its amount at once.
TEST_F(BalanceCounterTest, APayoutPulsesTheIconOnceAndStillFramesShowTheAmountAtOnce) {
    auto* c = make("Text_coin");
    GameObject* icon = GameObject::Create("Image_coin", c->gameObject()->parent());
    c->icon = icon;
    ppc.CreditPayout(false, 40, PPCCoinFrom::BonusSpin);
    std::vector<float> scales;
    // At 1/60 s a frame this covers 0.4 s, enough for the 0.3 s pulse to finish and rest at 1.
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        scales.push_back(icon->transform.localScale.x);
    }
    const float top = *std::max_element(scales.begin(), scales.end());
    EXPECT_NEAR(top, 1.15f, 0.01f);
    // max_element gives the first highest sample, so an index above 5 means at least six smaller
    // frames came before the peak. An icon that jumped straight to 1.15 would fail.
    EXPECT_GT(std::max_element(scales.begin(), scales.end()) - scales.begin(), 5) << "grows over frames";
    EXPECT_FLOAT_EQ(scales.back(), 1);

    ppc.AddGems(-10, PPCCoinFrom::BonusSpin);
    Frames(3);
    EXPECT_FLOAT_EQ(icon->transform.localScale.x, 1) << "a debit is no payout";

    Settings::Set("motion", "off");
    ppc.CreditPayout(false, 7, PPCCoinFrom::BonusSpin);
    Frames(1);
    // 40 - 10 + 7 = 37, reached in a single frame although the debit had just three frames to
    // roll.
    EXPECT_EQ(c->txt->text, "37");
    EXPECT_FLOAT_EQ(icon->transform.localScale.x, 1);
}

TEST_F(BalanceCounterTest, TheCoinRollCountsUpInWholeCoinsAndADebitRollsDown) {
    ppc.AddGems(100, PPCCoinFrom::GM);
    auto* c = make("Text_coin");
    ppc.CreditPayout(false, 50.7f, PPCCoinFrom::BonusSpin);
    // 50.7 is cut to 50, so 100 becomes 150; rounding would give 151.
    EXPECT_EQ(ppc.GetTotalGems(), 150); // the whole part
    auto texts = rollTexts(c, 1.0 / 60);
    EXPECT_EQ(texts.back(), "150");
    for (auto& t : texts) EXPECT_TRUE(isWholeNumber(t)) << t;

    ppc.AddGems(-30, PPCCoinFrom::Exchange);
    EXPECT_EQ(ppc.GetTotalGems(), 120);
    EXPECT_EQ(rollTexts(c, 1.0 / 60).back(), "120");
}

// The counter only shows: a coin payout collected while it is off the screen is credited all the
// same, and the number stands at it when the counter comes back.
TEST_F(BalanceCounterTest, ACoinPayoutWhileTheCounterIsHiddenIsCreditedAndShownWhenItReturns) {
    auto* c = make("Text_coin");
    c->gameObject()->parent()->SetActive(false);
    // The result tells whether the payout was credited, not whether a counter was there to show
    // it.
    EXPECT_TRUE(ppc.CreditPayout(false, 25.9f, PPCCoinFrom::Daily));
    EXPECT_EQ(ppc.GetTotalGems(), 25) << "the whole part";
    c->gameObject()->parent()->SetActive(true);
    Frames(1);
    EXPECT_EQ(c->txt->text, "25");
    // Coming back must not credit the payout a second time.
    EXPECT_EQ(ledger().size(), 1u);
}

TEST_F(BalanceCounterTest, ACashPayoutWithTheCashLayerOffCreditsNothingAndTheCounterKeepsItsText) {
    ppc.savePPC(10, PPCCoinFrom::GM);
    ppc.refreshIsOpen(true);
    auto* c = make("Text_ppc");
    ppc.refreshIsOpen(false); // the cash layer goes: its box hides
    EXPECT_FALSE(c->gameObject()->parent()->activeSelf());
    EXPECT_FALSE(ppc.CreditPayout(true, 5, PPCCoinFrom::Daily));
    // Gives a late credit or a started roll time to show up before the balance and the text are
    // checked.
    Frames(30);
    EXPECT_FLOAT_EQ(ppc.getPPC(), 10);
    EXPECT_EQ(c->txt->text, "$10");
    EXPECT_EQ(ledger().size(), 1u);
}

TEST_F(BalanceCounterTest, TheCashCounterFollowsTheSwitchAndTheNetwork) {
    struct Case {
        bool open;
        const char* network;
        bool shown;
    } cases[] = {{true, "on", true}, {false, "on", false}, {true, "off", false}};
    for (auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.open ? "open " : "closed ") + tc.network);
        engine::Settings::Set("network", tc.network);
        // Set directly, so no listener is called: the counter has to work out its visibility from
        // the switch and the network when it appears.
        ppc.mIsOpen = tc.open;
        auto* c = make("Text_ppc");
        EXPECT_EQ(c->gameObject()->parent()->activeSelf(), tc.shown);
        // The listener follows the value passed in. In the third case the switch is already open
        // and the network still off, yet the box must appear.
        ppc.refreshIsOpen(!tc.shown); // the listener flips it
        EXPECT_EQ(c->gameObject()->parent()->activeSelf(), !tc.shown);
        GameObject::Destroy(c->gameObject()->parent());
        // Lets the destruction take effect before the list is checked; a listener left behind
        // would outlive its counter and be called in the next case.
        Frames(1);
        EXPECT_TRUE(ppc.mOpenListeners.empty()); // removed with the counter
    }
}

TEST_F(BalanceCounterTest, TheCoinCounterIgnoresTheSwitch) {
    auto* c = make("Text_coin");
    EXPECT_TRUE(c->gameObject()->parent()->activeSelf());
    // The coin counter never registers, so a change of the switch cannot reach it.
    EXPECT_TRUE(ppc.mOpenListeners.empty());
}

} // namespace
