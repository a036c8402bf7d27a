// The progress tips and the rules screens of the real "Game" screen, opened by taps.
#include "content/Palette.h"
#include "content/Widgets.h"
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "Ppc/ui/CoinsProgressTips.h"
#include "Ppc/ui/PpcControl.h"
#include "Ppc/ui/PpcProgressTip.h"
#include "Ppc/ui/Progress.h"
#include "Ppc/ui/ProgressBarToPpc.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"

#include "support/PluginRecord.h"

#include <algorithm>

using namespace engine;
using testing_support::RewardScreenFixture;

namespace {

// Opens the game screen's progress strips and rules screens by tap or direct call and compares
// their texts, fills and visibility with the balance of the moment. SetUp puts the resource path
// and a stored guide step in place, a test then calls load(), and setBalance or setCoins changes
// the amount before a panel is opened. The helpers look the live objects up again at each call
// instead of keeping pointers. The cases of a test share one loaded screen, so a case must shut
// what it opened before the next begins.
class ProgressTips : public RewardScreenFixture {
protected:
    void SetUp() override {
        RewardScreenFixture::SetUp();
        Settings::Set("resources", std::string(HEXMERGE_SOURCE_DIR) + "/resources");
        PlayerPrefs::SetInt("novice_guide", 10);
        PlayerPrefs::Save();
    }
    static std::string tipText(GameObject* strip) { return strip->Find("Tip")->GetComponent<Text>()->text; }
    static float fill(GameObject* strip) { return strip->Find("progressBar")->GetComponent<Image>()->fillAmount; }
    GameObject* find(const std::string& path) const { return main()->gameObject()->Find(path); }
    // Starts from the cash counter's parent, because the catalogue holds a second strip that is
    // also called PpcProgressTip.
    GameObject* topTip() const {
        return main()->ppcCount->gameObject()->parent()->Find("showRule1/PpcProgressTip");
    }
};

TEST_F(ProgressTips, TheCashTipsSayHowFarTheFirstTierIs) {
    // The fill is balance / 200 capped at 1: 12.5 gives 0.0625 with $187.50 still missing, and 250
    // stays at 1. Exactly 200 already counts as enough. The balance is printed in its shortest
    // form and the tier with two decimals. The amounts go down and up, so a strip that kept an old
    // value would be caught.
    struct Case {
        float balance;
        const char* sentence;
        const char* ratio;
        float fill;
    } cases[] = {
        {200.0f, "You have $200 to exchange it and earn more", "$200/$200.00", 1.0f},
        {12.5f, "Collect more $187.50 to redeem gift card", "$12.5/$200.00", 0.0625f},
        {250.0f, "You have $250 to exchange it and earn more", "$250/$200.00", 1.0f},
        {0.0f, "Collect more $200.00 to redeem gift card", "$0/$200.00", 0.0f},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        setBalance(c.balance);
        // The extra 0.1 s takes the wait past one whole refresh period, so a refresh has run with
        // the new balance wherever the timer stood.
        Run(PpcProgressTip::kRefreshSeconds + 0.1); // the top bar's tip refreshes on its own
        ASSERT_TRUE(topTip()->activeInHierarchy());
        EXPECT_EQ(tipText(topTip()), c.ratio);
        EXPECT_FLOAT_EQ(fill(topTip()), c.fill);
        tap(find("Out_Panel/showExchangeNew1"));
        // This strip has the same fill but shows a sentence where the top one shows the ratio, and
        // it is read without waiting for a refresh period.
        GameObject* inCatalogue = main()->exchangeNew1->Find("PpcProgressTip");
        ASSERT_TRUE(inCatalogue->activeInHierarchy());
        EXPECT_EQ(tipText(inCatalogue), c.sentence);
        EXPECT_FLOAT_EQ(fill(inCatalogue), c.fill);
        tap(main()->exchangeNew1->Find("closeExchangeNew1"));
    }
}

TEST_F(ProgressTips, TheCoinTipSaysHowFarAGiftCardIsAndFollowsTheBalance) {
    // Coins are whole numbers with a target of 295500: at 147750 the missing part is again 147750
    // and the bar is half full, while 300000 is capped at 1.
    struct Case {
        int coins;
        const char* sentence;
        float fill;
    } cases[] = {
        {295500, "You have 295500 to exchange it and earn more", 1.0f},
        {0, "Collect more 295500 to redeem gift card", 0.0f},
        {300000, "You have 300000 to exchange it and earn more", 1.0f},
        {147750, "Collect more 147750 to redeem gift card", 0.5f},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The amount changes while the panel is shut, so these cases check what the strip shows on
        // opening; the step after the loop covers a change while it is open.
        setCoins(c.coins);
        tap(find("Out_Panel/showExchangePanel"));
        GameObject* strip = main()->exchangePanel->Find("CoinsProgressTips");
        ASSERT_TRUE(strip->activeInHierarchy());
        EXPECT_EQ(tipText(strip), c.sentence);
        EXPECT_FLOAT_EQ(fill(strip), c.fill);
        tap(main()->exchangePanel->Find("closeExchangePanel"));
    }
    tap(find("Out_Panel/showExchangePanel"));
    // The last case left 147750 coins, so this brings the balance to 0 under an open panel. No
    // frame is run before the check, so the strip has to follow the change itself.
    PpcManager::Instance().AddGems(-147750, PPCCoinFrom::GM);
    EXPECT_EQ(tipText(main()->exchangePanel->Find("CoinsProgressTips")), "Collect more 295500 to redeem gift card");
}

TEST_F(ProgressTips, TheRulesLeadToTheQuotaOrToTheRedemptionPopup) {
    // Here the balance must be above 200, not equal to it: 200 leads to the quota screen and
    // 200.01 to redemption, although the tips call 200 enough.
    struct Case {
        float balance;
        bool redeem;
    } cases[] = {{200.0f, false}, {200.01f, true}, {35.5f, false}};
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        setBalance(c.balance);
        tap(topTip()); // the tip under the cash counter
        ASSERT_TRUE(shown(main()->rule1));
        std::string dollars = "$" + Format::Shortest(PpcManager::Instance().getPPC());
        for (const char* path : {"panel/panel_dollor/Text_dollor", "panel/panel_need200/panel_dollor/Text_dollor"})
            EXPECT_EQ(main()->rule1->Find(path)->GetComponent<Text>()->text, dollars) << path;
        GameObject* next = main()->rule1->Find("panel/showNextRule");
        // The expected sprite is asked for with the button's own size and a corner radius of half
        // its height, which leaves the colour as the one difference between the cases.
        Vec2 size = RectTransform::Of(next)->sizeDelta;
        EXPECT_EQ(next->GetComponent<Image>()->sprite,
                  content::RoundedSprite(int(size.x), int(size.y), int(size.y) / 2,
                                         c.redeem ? content::Palette::kGreen : content::Palette::kGrey))
            << "Redeem is green only where the balance reaches a redemption";
        tap(next);
        EXPECT_FALSE(shown(main()->rule1));
        EXPECT_EQ(shown(main()->exchangePop), c.redeem);
        EXPECT_EQ(shown(main()->rule2), !c.redeem);
        // In the redeem case rule2 never opened, so there is no memo to read; the popup is shut
        // and the loop goes on.
        if (c.redeem) {
            EXPECT_EQ(text(main()->exchangePop->Find("txtPpc")->GetComponent<Text>()), "$100");
            tap(main()->exchangePop->Find("closePop"));
            continue;
        }
        GameObject* memo = main()->rule2->Find("Card/txtMemo");
        ASSERT_NE(memo, nullptr);
        // Matched character for character, with colour tags, spaces and line breaks.
        EXPECT_EQ(memo->GetComponent<Text>()->text,
                  "You have got <color=#FF0000>" + Format::Shortest(c.balance) +
                      "</color>\nYou can ony enter the\nredemption store after\nreaching at<color=#FF0000> $200.00 </color> quota.");
        tap(main()->rule2->Find("Card/close"));
        EXPECT_FALSE(shown(main()->rule2));
    }
    // Each step on reports the balance it was taken with.
    std::vector<std::string> reported;
    // The first argument picks these reports out of other logEventStatus calls; the second is the
    // balance as text, so 200.01 must arrive without stray float digits.
    for (auto& e : testing_support::Entries(record(), "call", "logEventStatus"))
        if (e["arguments"][0] == "eventExchangeRule") reported.push_back(e["arguments"][1]);
    EXPECT_EQ(reported, (std::vector<std::string>{"200", "200.01", "35.5"}));

    // With a popup counted open the rules stay shut.
    setBalance(20);
    tap(find("Out_Panel/showExchangeNew1"));
    // Makes sure the count really is 1, since it is what must keep the rules shut in the next tap.
    ASSERT_EQ(main()->panels.Count(), 1);
    tap(topTip());
    EXPECT_FALSE(shown(main()->rule1));
}

TEST_F(ProgressTips, TheRulesOnTheirOwnAndTheLoadingAndTreasureBars) {
    load();
    auto* control = main()->rule1->GetComponent<PpcControl>();
    ASSERT_NE(control, nullptr);
    for (float balance : {200.0f, 200.01f}) {
        setBalance(balance);
        control->showRule1();
        EXPECT_TRUE(shown(main()->rule1));
        control->showNextRule();
        EXPECT_FALSE(shown(main()->rule1));
        EXPECT_EQ(shown(main()->exchangePop), balance > 200);
        EXPECT_EQ(shown(main()->rule2), balance <= 200);
        // Hidden directly, not through the close buttons. The count of 1 at the end of the test
        // relies on neither of them being left counted as open.
        main()->exchangePop->SetActive(false);
        main()->rule2->SetActive(false);
    }

    // A loading bar starts full and still; lowered, it creeps up 0.1 a frame.
    GameObject* holder = GameObject::Create("Loading", main()->gameObject());
    GameObject* bar = GameObject::Create("Bar", holder);
    // The width of 200 is what originalSize has to pick up by itself; the test never sets that
    // field.
    RectTransform::Place(bar, 100, 10, 200, 20);
    auto* loading = holder->AddComponent<Progress>();
    loading->progressBar = bar->AddComponent<Image>();
    loading->txtLoad = holder->AddComponent<Text>();
    Frames(3);
    EXPECT_FLOAT_EQ(loading->originalSize, 200);
    EXPECT_FLOAT_EQ(RectTransform::Of(bar)->sizeDelta.x, 200) << "at 100 nothing moves";
    // Ten frames of 0.1 take 50 to 51, compared with a tolerance because the float steps add up
    // inexactly. The width follows the progress number itself, 51, not 51 percent of the original
    // 200, which would be 102.
    loading->progress = 50;
    Frames(10);
    EXPECT_NEAR(loading->progress, 51, 1e-3);
    EXPECT_NEAR(RectTransform::Of(bar)->sizeDelta.x, 51, 1e-3);
    // The expected text is built from the live value, about 0.51 followed by a percent sign, as
    // the sum may not be exactly 51.
    EXPECT_EQ(loading->txtLoad->text, Format::Shortest(loading->progress / 100) + "%");

    // The treasure bar opens the cash popup.
    holder->AddComponent<ProgressBarToPpc>()->showPpc();
    EXPECT_TRUE(shown(main()->ppcPop));
    EXPECT_EQ(main()->panels.Count(), 1);
}

} // namespace
