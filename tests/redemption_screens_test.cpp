// The redemption screens of the real "Game" screen, played through taps and drags.
#include "support/RewardScreenFixture.h"

#include "Ppc/ui/ExchangeGift.h"
#include "Ppc/ExchangeTimeline.h"
#include "Ppc/PpcManager.h"
#include "Ppc/listview/BannaceDynamicInfinityListRenderer.h"
#include "Ppc/listview/DynamicInfinityListRenderer.h"
#include "Ppc/listview/ExchangeItemNew.h"
#include "Ppc/listview/ExchangeScript.h"
#include "Ppc/listview/ExchangeScriptNew.h"
#include "Ppc/listview/ScrollRectCenterChild.h"
#include "Ppc/ui/Exchange.h"
#include "Ppc/ui/ExchangeDownCountTimePop.h"
#include "Ppc/ui/ExchangePop.h"
#include "content/Widgets.h"
#include "content/Palette.h"
#include "engine/DateTime.h"
#include "engine/Input.h"
#include "engine/NativeMessages.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Settings.h"

#include <fstream>
#include <map>
#include <set>
#include <filesystem>

using namespace engine;
using testing_support::RewardScreenFixture;

namespace {

// Shared ground for the tests below. SetUp pins the clock and the stored settings before a test
// calls load(), and the helpers then read the live scene through main(), so those that use it need
// load() first. Stored records go in through stamp() or PlayerPrefs, while the screens are worked
// by taps on named objects and judged by the texts, sprites and active flags they end up with.
class RedemptionScreens : public RewardScreenFixture {
protected:
    void SetUp() override {
        RewardScreenFixture::SetUp();
        // The base moment for the dates in these tests. Requests saved without moving the clock,
        // and most stamps written by hand, carry 2024/03/01 10:00:00, so a deadline three days on
        // falls at exactly 2024/03/04 10:00:00.
        Clock::Set(DateTime::FromCivil(2024, 3, 1, 10, 0, 0));
        // Points at the source tree's own resources, which is what lets the tests ask for non-null
        // card pictures later on.
        Settings::Set("resources", std::string(HEXMERGE_SOURCE_DIR) + "/resources");
        PlayerPrefs::SetInt("novice_guide", 10); // past the guide: nothing lifts over the screens
        PlayerPrefs::Save();
    }
    GameObject* find(const std::string& path) const { return main()->gameObject()->Find(path); }
    // Finds the catalogue row of a cash tier, counted from 0. The row is looked up anew at each
    // call, and at() throws on a tier the list does not have instead of reading past its end.
    GameObject* cashItem(int tier) const {
        auto* list = main()->exchangeNew1->Find("ScrollView")->GetComponent<ExchangeScriptNew>();
        return list->listUnit.at(size_t(tier))->gameObject();
    }
    std::string textOf(GameObject* under, const std::string& path) const {
        GameObject* o = under->Find(path);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<none>";
    }
    // Searches by name over the whole scene, then taps. The ASSERT leaves only this helper: when
    // the name is not found the failure is recorded, but the calling test runs on to its next
    // line.
    void pressNamed(const std::string& name) {
        GameObject* o = GameObject::FindAnywhere(name);
        ASSERT_NE(o, nullptr) << name;
        tap(o);
    }
    // Writes a cash request straight into storage: the time under one key and the status number
    // under another, each ending in the tier. The two prefixes are spelled differently, so copy
    // them as they stand; storedStatus() reads the second one.
    void stamp(int tier, const std::string& time, int status) {
        PlayerPrefs::SetString("k_exc_nw_recrd" + std::to_string(tier), time);
        PlayerPrefs::SetInt("k_exe_nw_recrd_tims_" + std::to_string(tier), status);
        PlayerPrefs::Save();
    }
    // A gift card asked for with too few coins: the toast on `page` for a second, no request popup.
    void expectTooFewCoins(GameObject* page) {
        // Call this straight after the tap, while the toast is still up. It runs 1.1 seconds of
        // frames itself, a little past the toast's one second, so the caller comes back to a page
        // without a toast.
        EXPECT_EQ(textOf(page, "Toast"), "Insufficient gold coins !");
        EXPECT_TRUE(page->Find("Toast")->activeInHierarchy());
        EXPECT_FALSE(shown(main()->exchangePop));
        Run(1.1);
        EXPECT_FALSE(page->Find("Toast")->activeInHierarchy()) << "the toast goes after a second";
    }
    // "green" or "grey": which of the two pills a button is drawn as now.
    static std::string lookOf(GameObject* button) {
        // Draws both candidate pills again at the button's own size, with half the height as the
        // corner radius (a height of 60 gives 30), and compares sprites. This relies on
        // RoundedSprite giving an equal sprite for equal arguments. A change to how the buttons
        // are rounded would turn the answer into "other".
        Vec2 size = RectTransform::Of(button)->sizeDelta;
        auto pill = [size](Color c) { return content::RoundedSprite(int(size.x), int(size.y), int(size.y) / 2, c); };
        const auto& sprite = button->GetComponent<Image>()->sprite;
        return sprite == pill(content::Palette::kGreen) ? "green" : sprite == pill(content::Palette::kGrey) ? "grey" : "other";
    }
    // A tier that was never requested has no such key and reads as 0.
    int storedStatus(int tier) const { return PlayerPrefs::GetInt("k_exe_nw_recrd_tims_" + std::to_string(tier), 0); }
    // The request list's rows on show, top first.
    std::vector<GameObject*> requestRows() const {
        std::vector<GameObject*> rows;
        // Rows are reused, so the content can also hold inactive ones that stand for no record.
        // Counting the children would count those too, which is why they are skipped here.
        for (auto& row : main()->exchangeRecordPanel->Find("ScrollView/Content")->children())
            if (row->activeSelf()) rows.push_back(row.get());
        // The order of the children says nothing about the order on screen once rows have been
        // rebound. Position decides instead: y grows downwards here, so the smallest y is the top
        // row.
        std::sort(rows.begin(), rows.end(), [](GameObject* a, GameObject* b) {
            return RectTransform::Of(a)->anchoredPosition.y < RectTransform::Of(b)->anchoredPosition.y;
        });
        return rows;
    }
};

// Tries the first tier one cent below its $200 price and then at exactly $200, so the comparison
// has to let an equal balance through. Both cases run on one loaded scene, which means the first
// must leave nothing open or the second starts from the wrong state.
TEST_F(RedemptionScreens, CashTierHandsOverOnlyWhenTheBalanceCoversIt) {
    struct Case {
        float balance;
        bool opens;
    } cases[] = {{199.99f, false}, {200.0f, true}};
    load();
    for (const Case& c : cases) {
        setBalance(c.balance);
        pressNamed("showExchangeNew1");
        ASSERT_TRUE(shown(main()->exchangeNew1));
        // The open catalogue is counted once. The check for 0 at the end of the loop then shows
        // that either way out, closing the catalogue or closing the popup, takes that count back.
        EXPECT_EQ(main()->panels.Count(), 1);
        // The catalogue's own balance line (the top bar stands under the panel), and a tier out of
        // reach drawn as such.
        EXPECT_EQ(textOf(main()->exchangeNew1.get(), "Balance/CashCounter/Text_ppc"), c.opens ? "$200" : "$199.99");
        for (int tier : {0, 1}) {
            auto* item = cashItem(tier)->GetComponent<ExchangeItemNew>();
            // Tier 1 stays out of reach in both cases, so at $200 the two looks must differ
            // between neighbouring rows. A look applied to the whole list at once would fail here.
            const bool covered = tier == 0 && c.opens;
            EXPECT_EQ(cashItem(tier)->Find("noRedeem/mBtn")->GetComponent<Image>()->sprite,
                      covered ? item->coveredLook : item->shortLook)
                << "tier " << tier << " at $" << c.balance;
        }
        tap(cashItem(0)->Find("noRedeem/mBtn"));
        if (!c.opens) {
            EXPECT_TRUE(shown(main()->exchangeNew1)) << c.balance;
            EXPECT_FALSE(shown(main()->exchangePopNew));
            EXPECT_EQ(textOf(main()->exchangeNew1.get(), "Toast"), "Insufficient amount");
            EXPECT_TRUE(main()->exchangeNew1->Find("Toast")->activeInHierarchy());
            // A little more than the toast's second, so that the check does not fall on the very
            // frame it goes.
            Run(1.1);
            EXPECT_FALSE(main()->exchangeNew1->Find("Toast")->activeInHierarchy()) << "the toast goes after a second";
            pressNamed("closeExchangeNew1");
        } else {
            EXPECT_TRUE(shown(main()->exchangePopNew)) << c.balance;
            EXPECT_EQ(textOf(main()->exchangePopNew.get(), "txtPpc"), "$200");
            // The popup takes the catalogue's place and does not lie on top of it, so a single
            // closePop is enough to bring the panel count to 0.
            EXPECT_FALSE(shown(main()->exchangeNew1));
            pressNamed("closePop");
            EXPECT_FALSE(shown(main()->exchangePopNew));
        }
        EXPECT_EQ(main()->panels.Count(), 0);
        EXPECT_FALSE(shown(main()->exchangeNew1));
    }
}

TEST_F(RedemptionScreens, TheGiftCardCatalogueShowsBothBalancesAndFollowsThem) {
    load();
    setCoins(1000);
    setBalance(12.5f);
    pressNamed("showExchangePanel");
    ASSERT_TRUE(shown(main()->exchangePanel));
    GameObject* panel = main()->exchangePanel.get();
    EXPECT_EQ(textOf(panel, "Balance/CoinCounter/Text_coin"), "1000");
    EXPECT_EQ(textOf(panel, "Balance/CashCounter/Text_ppc"), "$12.5");
    PpcManager::Instance().AddGems(500, PPCCoinFrom::GM);
    PpcManager::Instance().savePPC(2.25f, PPCCoinFrom::GM);
    Run(1); // the numbers roll
    EXPECT_EQ(textOf(panel, "Balance/CoinCounter/Text_coin"), "1500");
    EXPECT_EQ(textOf(panel, "Balance/CashCounter/Text_ppc"), "$14.75");
    EXPECT_EQ(textOf(main()->exchangeNew1.get(), "Balance/CoinCounter/Text_coin"), "<none>") << "cash out deals in cash only";
}

// Uses 295499 and 295500 coins, one short of the price and exactly the price, to pin the limit
// from both sides. The last part turns to the panel count: while a counted popup is open, neither
// catalogue may open over it.
TEST_F(RedemptionScreens, GiftCardsAskForTheCoinPriceAndNothingOpensOverACountedPopup) {
    load();
    for (int coins : {295499, 295500}) {
        setCoins(coins);
        pressNamed("showExchangePanel");
        ASSERT_TRUE(shown(main()->exchangePanel));
        auto* card = main()->exchangePanel->Find("ScrollView/Content/Grid")->children().at(0).get();
        EXPECT_EQ(textOf(card, "mTxtBalace"), "$100");
        EXPECT_EQ(textOf(card, "mTxtCoins"), "295500");
        ASSERT_NE(card->Find("mBg")->GetComponent<Image>()->sprite, nullptr) << "the channel picture loads";
        auto* item = card->GetComponent<listview::ExchangeItem>();
        // Each card keeps both of its looks, so the test compares with the item's own sprites and
        // need not know how they are drawn.
        EXPECT_EQ(card->Find("mBtn")->GetComponent<Image>()->sprite,
                  coins < 295500 ? item->shortLook : item->coveredLook)
            << "a card out of reach drawn as such, at " << coins;
        tap(card->Find("mBtn"));
        if (coins < 295500) {
            EXPECT_EQ(textOf(main()->exchangePanel.get(), "Toast"), "Insufficient gold coins !");
            EXPECT_FALSE(shown(main()->exchangePop));
            pressNamed("closeExchangePanel");
        } else {
            EXPECT_TRUE(shown(main()->exchangePop));
            EXPECT_EQ(textOf(main()->exchangePop.get(), "txtPpc"), "$100");
            EXPECT_FALSE(shown(main()->exchangePanel));
            pressNamed("closePop");
        }
    }
    // A counted popup (the countdown) is open: neither catalogue opens.
    stamp(0, "2024/03/01 10:00:00", 1);
    main()->showExchangeDownCountTimePop(PpcManager::Instance().getExchangeNews()[0]);
    ASSERT_EQ(main()->panels.Count(), 1);
    // Both methods are called directly and not through their buttons, so it is the methods
    // themselves that must refuse, whether or not the open popup would have stopped a tap.
    main()->showExchangeNew1();
    main()->showExchangePanel();
    EXPECT_FALSE(shown(main()->exchangeNew1));
    EXPECT_FALSE(shown(main()->exchangePanel));
    pressNamed("closeExchangeDownCountTimePop");
    EXPECT_EQ(main()->panels.Count(), 0);
    main()->closeExchangeDownCountTimePop(); // a second close uncounts nothing
    EXPECT_EQ(main()->panels.Count(), 0);
}

// The page is a child of the gift card catalogue, with its own open and close buttons. The test
// checks that it starts hidden, that each card matches its channel, and that the page is switched
// off on each way out: its own close button, the catalogue's close button, a successful choice and
// the back key.
TEST_F(RedemptionScreens, TheAllCardsPageShowsEveryChannelAndRedeemsForTheCoinPrice) {
    load();
    GameObject* page = main()->exchangePanel->Find("Exchange");
    ASSERT_NE(page, nullptr);
    // In the order of the objects ExchangeItem1 to ExchangeItem8. The objects count from 1 and the
    // array from 0, hence names[num - 1]: ExchangeItem7 is "Steam", the type the popup must carry
    // further down.
    const char* names[] = {"Amazon", "Visa", "GooglePlay", "MasterCard", "AppStore", "PlayStation", "Steam", "XBoxLive"};
    for (int coins : {295499, 295500}) {
        setCoins(coins);
        pressNamed("showExchangePanel");
        ASSERT_TRUE(shown(main()->exchangePanel));
        EXPECT_FALSE(page->activeInHierarchy()) << "the catalogue opens on its list";
        pressNamed("showExchange");
        ASSERT_TRUE(page->activeInHierarchy());
        for (int num = 1; num <= 8; ++num) {
            GameObject* card = page->Find("ExchangeItem" + std::to_string(num));
            ASSERT_NE(card, nullptr) << num;
            EXPECT_EQ(card->GetComponent<ui::ExchangeItem>()->type, names[num - 1]);
            EXPECT_EQ(textOf(card, "mTxtBalace"), "$100");
            EXPECT_EQ(textOf(card, "mTxtCoins"), "295500");
            const auto& art = card->Find("mBg")->GetComponent<Image>()->sprite;
            ASSERT_NE(art, nullptr) << num;
            EXPECT_TRUE(art->atAnySize()) << "painted at the size it shows, never a small bitmap scaled up";
        }
        // An action the coins cannot pay for is quiet grey, and still says why when tapped.
        EXPECT_EQ(lookOf(page->Find("ExchangeItem7/doExchange")), coins < 295500 ? "grey" : "green");
        // The seventh card, low on the page: the list beneath must not take the tap.
        tap(page->Find("ExchangeItem7/doExchange"));
        if (coins < 295500) {
            expectTooFewCoins(page);
            // Back to the list and out; the page is gone with its catalogue.
            pressNamed("closeExchange");
            EXPECT_FALSE(page->activeInHierarchy());
            EXPECT_TRUE(shown(main()->exchangePanel));
            pressNamed("showExchange");
            // Closes the catalogue while the page is still open on it, so the check after the
            // branches covers leaving without closeExchange.
            pressNamed("closeExchangePanel");
        } else {
            EXPECT_TRUE(shown(main()->exchangePop));
            EXPECT_EQ(textOf(main()->exchangePop.get(), "txtPpc"), "$100");
            EXPECT_EQ(main()->exchangePop->GetComponent<ExchangePop>()->type, "Steam");
            // The popup must show the picture of the card that was tapped. Comparing the sprites
            // catches a popup that has the right type but still carries an earlier card's art.
            EXPECT_EQ(main()->exchangePop->GetComponent<ExchangePop>()->imgBg->sprite,
                      page->Find("ExchangeItem7/mBg")->GetComponent<Image>()->sprite);
            EXPECT_FALSE(shown(main()->exchangePanel)) << "the catalogue closes behind the request";
            // Neither the page nor the catalogue may leave an entry for the back key once the
            // popup has taken over, or a later press would act on a panel that is already closed.
            EXPECT_TRUE(main()->panels.BackStack().empty());
            pressNamed("closePop");
        }
        // activeSelf and not activeInHierarchy: under a hidden catalogue the latter is false in
        // any case. The page's own flag must be off, or it would show up at once when the
        // catalogue is next opened.
        EXPECT_FALSE(page->activeSelf());
        EXPECT_EQ(PpcManager::Instance().GetTotalGems(), coins) << "choosing debits nothing yet";
    }
    // The back key leaves the page with its catalogue too.
    pressNamed("showExchangePanel");
    pressNamed("showExchange");
    // One step back closes the page and the catalogue together; it does not stop at the list.
    main()->goBack();
    EXPECT_FALSE(shown(main()->exchangePanel));
    EXPECT_FALSE(page->activeSelf());
}

// Where the cash layer is off: "Cash out" is not on the home row (the row closes up), and coins
// keep their use: a gift card is asked for and paid with them. Once the plugin turns the switch
// on, "Cash out" is back in its place.
TEST_F(RedemptionScreens, WithTheCashLayerOffCashOutIsAwayAndCoinsBuyAGiftCard) {
    // Set before load(), so the scene starts with the layer off. The message near the end of the
    // test then turns it on while the scene is running.
    Settings::Set("plugin.switch", "false");
    setCoins(300000);
    load();
    const char* row[] = {"showExchangeNew1", "showExchangePanel", "showExchangeRecordPanel", "showBanaceRecordPanel",
                         "showSettingPanel"};
    // Gives the x of each button in the order of `row`, with -1 for one that is switched off, so a
    // single comparison covers both who is shown and where. The four buttons at 150 to 570 and the
    // five at 80 to 640 are both 140 apart and centred on 360.
    auto rowAt = [&] {
        std::vector<float> xs;
        for (const char* name : row) {
            GameObject* b = find(std::string("Out_Panel/") + name);
            xs.push_back(b->activeSelf() ? RectTransform::Of(b)->anchoredPosition.x : -1);
        }
        return xs;
    };
    EXPECT_EQ(rowAt(), (std::vector<float>{-1, 150, 290, 430, 570})) << "four buttons, centred";

    pressNamed("showExchangePanel");
    ASSERT_TRUE(shown(main()->exchangePanel)) << "gift cards open without the cash layer";
    pressNamed("showExchange");
    tap(main()->exchangePanel->Find("Exchange/ExchangeItem1/doExchange"));
    GameObject* pop = main()->exchangePop.get();
    ASSERT_TRUE(shown(pop));
    // The same address goes into both fields, the second being the confirmation. A tap picks the
    // field, and the frame after QueueText lets the text arrive there before the next tap moves
    // on.
    for (const char* field : {"inputFieldEmail", "inputFieldConfirmEmail"}) {
        tap(pop->Find(field));
        Input::QueueText("player@example.com");
        Frames(1);
    }
    tap(pop->Find("submitRedeem"));
    Run(1);
    // Here the coins really go: 300000 - 295500 leaves 4500. Choosing a card takes nothing, as the
    // catalogue tests check; the debit comes with the submitted request.
    EXPECT_EQ(PpcManager::Instance().GetTotalGems(), 300000 - 295500);
    // An ASSERT, because back() on an empty container is undefined; the next line must not run
    // without an entry.
    ASSERT_FALSE(ledger().empty());
    EXPECT_NE(ledger().back().find("|Exchange|-295500"), std::string::npos) << ledger().back();

    // Stands in for the plugin's callback, sent by object and method name as a native message
    // would be. The row is read two frames later, once the message has had time to take effect.
    NativeMessages::Send("VelarixCallbackManager", "onStuffTurnChanged", "true");
    Frames(2);
    EXPECT_EQ(rowAt(), (std::vector<float>{80, 220, 360, 500, 640}));
}

// The cards one by one: a recycling list whose renderer takes the choice, and cards that snap to
// the middle of the view when let go.
TEST_F(RedemptionScreens, TheCardsOneByOneRedeemForTheCoinPriceAndSnapToTheMiddle) {
    load();
    GameObject* browser = main()->exchangePanel->Find("CardBrowser");
    ASSERT_NE(browser, nullptr);
    GameObject* content = browser->Find("ScrollView/Content");
    // Finds a card by the index of the data bound to it, since a recycled row's place among the
    // children does not tell which card it shows. Inactive and unbound rows are passed over, and
    // an index with no row at the moment gives null. The return type is spelled out because a
    // pointer and nullptr would not deduce to one type.
    auto cardAt = [&](int index) -> GameObject* {
        for (auto& row : content->children())
            if (auto* card = row->GetComponent<listview::ItemRender>();
                row->activeSelf() && card->DRect() && card->DRect()->Index == index)
                return row.get();
        return nullptr;
    };
    for (int coins : {295499, 295500}) {
        SCOPED_TRACE(coins);
        setCoins(coins);
        pressNamed("showExchangePanel");
        pressNamed("showCardBrowser");
        ASSERT_TRUE(browser->activeInHierarchy());
        GameObject* second = cardAt(1);
        // Stops the test if the second card has no row: the lines below dereference it, and
        // cardAt() may well return null.
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetComponent<listview::ItemRender>()->type, "Visa");
        EXPECT_EQ(textOf(second, "mTxtBalace"), "$100");
        EXPECT_EQ(textOf(second, "mTxtCoins"), "295500");
        ASSERT_NE(second->Find("mBg")->GetComponent<Image>()->sprite, nullptr);
        EXPECT_TRUE(second->Find("mBg")->GetComponent<Image>()->sprite->atAnySize());
        EXPECT_EQ(lookOf(second->Find("doExchange")), coins < 295500 ? "grey" : "green");
        tap(second->Find("doExchange"));
        if (coins < 295500) {
            expectTooFewCoins(browser);
            pressNamed("closeCardBrowser");
            EXPECT_FALSE(browser->activeSelf());
            EXPECT_TRUE(shown(main()->exchangePanel));
            pressNamed("closeExchangePanel");
        } else {
            EXPECT_TRUE(shown(main()->exchangePop));
            EXPECT_EQ(main()->exchangePop->GetComponent<ExchangePop>()->type, "Visa");
            EXPECT_EQ(textOf(main()->exchangePop.get(), "txtPpc"), "$100");
            EXPECT_FALSE(shown(main()->exchangePanel)) << "the catalogue closes behind the request";
            EXPECT_FALSE(browser->activeSelf());
            EXPECT_TRUE(main()->panels.BackStack().empty());
            pressNamed("closePop");
        }
        EXPECT_EQ(PpcManager::Instance().GetTotalGems(), coins) << "choosing debits nothing yet";
    }

    // Opened again after a choice, the same rows serve; a drag lets go between two cards.
    pressNamed("showExchangePanel");
    pressNamed("showCardBrowser");
    Run(0.3); // the page's scale-in over, so that its view stands where it rests
    // Counts the rows made so far, hidden ones included. After the drag the count must be the
    // same, which shows that scrolling rebinds the rows it has.
    const size_t made = content->children().size();
    auto* list = content->GetComponent<listview::DynamicInfinityListRenderer>();
    // The parent of the content is the window one looks through; the content itself moves. Both
    // the start of the drag and the expected middle are measured on this window.
    Rect view = RectTransform::Of(content->parent())->rect();
    Vec2 from{view.x + view.w / 2, view.y + view.h - 100};
    PointerDown(from);
    Frames(1);
    // Moves up 700 in ten steps of 70, one per frame, so the list sees a real drag and not a
    // single jump. The distance is not tied to the card size; bringing a card to the middle is
    // left to the snapping.
    for (int i = 1; i <= 10; ++i) {
        PointerMove({from.x, from.y - 700 * float(i) / 10});
        Frames(1);
    }
    PointerUp({from.x, from.y - 700});
    // Time for the glide and the snap to finish. Measured sooner, the card could still be on its
    // way to the middle.
    Run(2);
    auto* snap = content->parent()->GetComponent<ScrollRectCenterChild>();
    ASSERT_NE(snap->CurCenterChildItem(), nullptr);
    Rect card = RectTransform::Of(snap->CurCenterChildItem())->rect();
    EXPECT_NEAR(card.Center().y, view.Center().y, 0.5f) << "a whole card in the middle";
    EXPECT_EQ(content->children().size(), made);
    EXPECT_EQ(list->mRendererCount, int(made));
    pressNamed("closeExchangePanel");
}

// Follows one request through its stages. Stamped 03/01 10:00:00 with status 1, it is Processing
// until 03/04 10:00:00, three days on, then Pending for five more days until 03/09 10:00:00, then
// Succeed. The first step happens while the catalogue is open, the second is found when it is
// opened again.
TEST_F(RedemptionScreens, StatusFollowsTheElapsedDaysOnTheCatalogueAndInTheCountdown) {
    stamp(0, "2024/03/01 10:00:00", 1);
    Clock::Set(DateTime::FromCivil(2024, 3, 4, 9, 59, 58));
    load();
    // Set again after load(), so that two seconds are left whatever loading did to the clock.
    Clock::Set(DateTime::FromCivil(2024, 3, 4, 9, 59, 58));
    pressNamed("showExchangeNew1"); // the clock reads 09:59:58 and a tap's two frames
    GameObject* item = cashItem(0);
    EXPECT_TRUE(item->Find("redeem/StateProcessing")->activeSelf());
    EXPECT_FALSE(item->Find("redeem/StatePending")->activeSelf());
    EXPECT_EQ(item->GetComponent<ExchangeItemNew>()->mRecordTime, "2024/03/04 10:00:00");
    // The tap's frames have already used a little of the two seconds, so slightly less than 2 is
    // left, and the text cuts it down to whole seconds: 1.
    EXPECT_EQ(textOf(item, "redeem/sucTime/mTxtDownCountTime"), "00:00:01");
    auto* list = main()->exchangeNew1->Find("ScrollView")->GetComponent<ExchangeScriptNew>();
    EXPECT_EQ(item->Find("redeem/redeemImg")->GetComponent<Image>()->sprite, list->cards[0]);

    // At 10:00:00 the countdown is over: the status steps up once and Pending follows.
    Run(2.05);
    EXPECT_TRUE(item->Find("redeem/StatePending")->activeSelf());
    // The row now holds the next deadline, 03/04 plus five days, and no longer the one just met.
    EXPECT_EQ(item->GetComponent<ExchangeItemNew>()->mRecordTime, "2024/03/09 10:00:00");
    EXPECT_EQ(item->Find("redeem/redeemImg")->GetComponent<Image>()->sprite, list->cards[1]);
    EXPECT_EQ(storedStatus(0), 2);
    EXPECT_EQ(PpcManager::Instance().getExchangeNewOrderIndex(), "0");
    Run(3);
    EXPECT_EQ(PpcManager::Instance().getExchangeNewOrderIndex(), "0") << "a deadline is met once";

    // The status button opens the countdown: five days to go.
    tap(item->Find("redeem/redeemExchange"));
    GameObject* pop = main()->exchangeDownCountTimePop.get();
    ASSERT_TRUE(shown(main()->exchangeDownCountTimePop));
    // By now a few seconds of the five days are gone and less than 4 days 24 hours remain, yet 5
    // is expected. Cutting the remainder down to whole days would show 4 and fail here.
    EXPECT_EQ(textOf(pop, "sucCloseDay/day"), "5");
    // Still one and not two: the catalogue left the count when the countdown took its place. That
    // is also why the catalogue has to be opened again below.
    EXPECT_EQ(main()->panels.Count(), 1);
    pressNamed("closeExchangeDownCountTimePop");

    // One second past the second deadline, with the catalogue closed. No tick sees this moment, so
    // the step to status 3 must come from opening the catalogue.
    Clock::Set(DateTime::FromCivil(2024, 3, 9, 10, 0, 1));
    pressNamed("showExchangeNew1");
    item = cashItem(0);
    EXPECT_TRUE(item->Find("redeem/StateSucceed")->activeSelf());
    EXPECT_FALSE(item->Find("redeem/sucTime")->activeSelf());
    EXPECT_EQ(item->Find("redeem/redeemImg")->GetComponent<Image>()->sprite, list->cards[2]);
    EXPECT_EQ(storedStatus(0), 3);
    tap(item->Find("redeem/redeemExchange"));
    EXPECT_FALSE(shown(main()->exchangeDownCountTimePop)) << "a request that succeeded has no countdown";
    pressNamed("closeExchangeNew1");
    // The row's button no longer leads here, so the popup is opened directly. Given a finished
    // request it must show its success text in place of a day count.
    main()->showExchangeDownCountTimePop(PpcManager::Instance().getExchangeNews()[0]);
    EXPECT_TRUE(pop->Find("successTxt")->activeSelf());
    EXPECT_FALSE(pop->Find("sucCloseDay")->activeSelf());
    pressNamed("closeExchangeDownCountTimePop");
}

// Saves two requests a day apart and expects the later one on top. A third, saved between two
// showings, checks that the list is read again each time and not kept from the first showing.
TEST_F(RedemptionScreens, RequestRecordsListNewestFirst) {
    PpcManager::Instance().saveExchangeRecord("PayPal", "$200");
    Clock::Set(DateTime::FromCivil(2024, 3, 2, 12, 0, 0));
    PpcManager::Instance().saveExchangeRecord("Amazon", "$100");
    load();
    pressNamed("showExchangeRecordPanel");
    auto rows = requestRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(textOf(rows[0], "Text_bonus"), "Amazon $100");
    EXPECT_EQ(textOf(rows[0], "Text_status"), "Processing");
    EXPECT_EQ(textOf(rows[1], "Text_time"), "2024/03/01 10:00") << "the one date form of every list";
    EXPECT_EQ(textOf(rows[1], "Text_status"), "Processing") << "as its tier shows it";
    // Includes hidden spare rows. The third request must find room in one of them, so this number
    // may not grow even though one more row is shown.
    size_t made = main()->exchangeRecordPanel->Find("ScrollView/Content")->children().size();
    pressNamed("closeExchangeRecordPanel");

    // Read again at the next showing, into the same rows.
    PpcManager::Instance().saveExchangeRecord("Steam", "$100");
    pressNamed("showExchangeRecordPanel");
    rows = requestRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(textOf(rows[0], "Text_bonus"), "Steam $100");
    EXPECT_EQ(main()->exchangeRecordPanel->Find("ScrollView/Content")->children().size(), made);
    pressNamed("closeExchangeRecordPanel");
}

// Two thousand requests: only the rows in view are made and read, and a drag binds the next ones.
TEST_F(RedemptionScreens, ALongRequestListKeepsOnlyTheRowsInView) {
    std::string list;
    // Builds the stored form by hand: entries run oldest first, joined by "-", each a time, a "|"
    // and the channel with its amount. The dates use slashes, so "-" is free to part the entries.
    // The number in the amount is the entry's index, which makes the last and newest one $1999.
    for (int i = 0; i < 2000; ++i) list += (i ? "-" : "") + std::string("2024/03/01 10:00:00|Amazon $") + std::to_string(i);
    PlayerPrefs::SetString("k_exchange_record", list);
    PlayerPrefs::Save();
    load();
    pressNamed("showExchangeRecordPanel");
    GameObject* content = main()->exchangeRecordPanel->Find("ScrollView/Content");
    auto* renderer = content->GetComponent<listview::DynamicInfinityListRenderer>();
    const size_t made = content->children().size();
    EXPECT_EQ(int(made), renderer->mRendererCount);
    EXPECT_LT(made, 20u);
    // The content is as tall as 2000 rows although fewer than 20 exist, so the scroll range fits
    // the whole list.
    EXPECT_FLOAT_EQ(RectTransform::Of(content)->sizeDelta.y, renderer->GetBlockSizeY() * 2000);
    EXPECT_EQ(textOf(requestRows().front(), "Text_bonus"), "Amazon $1999") << "newest first";

    Rect r = RectTransform::Of(content->parent())->rect();
    Vec2 from{r.x + r.w / 2, r.y + r.h - 100};
    // Exactly three rows. With the newest on top, the first row shown must go from $1999 to $1996.
    float by = 3 * renderer->GetBlockSizeY();
    PointerDown(from);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        PointerMove({from.x, from.y - by * float(i) / 10});
        Frames(1);
    }
    Frames(20); // held still
    // The finger has rested for 20 frames, so the list is let go without speed. Released straight
    // after the moves, it could glide past the third row.
    PointerUp({from.x, from.y - by});
    Run(1);
    EXPECT_EQ(textOf(requestRows().front(), "Text_bonus"), "Amazon $1996");
    EXPECT_EQ(content->children().size(), made) << "rows are rebound, not made";
    pressNamed("closeExchangeRecordPanel");
}

// The cash request exists twice in storage, as a line of the request list and as tier 0's stamp,
// both with the same time. The two screens must still agree on its status at each moment of the
// table.
TEST_F(RedemptionScreens, OneCashRequestShowsOneStatusOnEveryScreen) {
    // The same $200 request in the catalogue and in the list; a gift card keeps the list's timeline.
    PpcManager::Instance().saveExchangeRecord("PayPal", "$200");
    stamp(0, "2024/03/01 10:00:00", 1);
    PpcManager::Instance().saveExchangeRecord("Amazon", "$100");
    load();
    // The cases move forward in time, as the stored status does. Counted from the stamp they are 2
    // days (Processing), 4 days (past the third, so Pending) and 8 days and an hour (past the
    // eighth, so Succeed). The gift card has already succeeded after 2 days.
    struct Case {
        DateTime now;
        const char* cash;
        const char* badge;
        const char* gift;
    } cases[] = {
        {DateTime::FromCivil(2024, 3, 3, 10, 0, 0), "Processing", "redeem/StateProcessing", "Succeed"},
        {DateTime::FromCivil(2024, 3, 5, 10, 0, 0), "Pending", "redeem/StatePending", "Succeed"},
        {DateTime::FromCivil(2024, 3, 9, 11, 0, 0), "Succeed", "redeem/StateSucceed", "Succeed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        Clock::Set(c.now);
        pressNamed("showExchangeNew1");
        EXPECT_TRUE(cashItem(0)->Find(c.badge)->activeSelf());
        pressNamed("closeExchangeNew1");
        pressNamed("showExchangeRecordPanel");
        auto rows = requestRows();
        // Both requests were saved at the same clock time, so the order of saving decides: the
        // gift card, saved last, is rows[0] and the cash request rows[1].
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(textOf(rows[1], "Text_status"), c.cash) << "the catalogue's word";
        EXPECT_EQ(textOf(rows[0], "Text_status"), c.gift);
        pressNamed("closeExchangeRecordPanel");
    }
}

// One bad time must spoil only its own row. Tier 0 and the $200 record get a five-digit year, tier
// 1 and the $300 record a good time, so each screen has a sound row beside the bad one to compare
// with.
TEST_F(RedemptionScreens, AStoredTimeThatIsNoStampShowsItsRowUnreadableAndTheRestAsBefore) {
    // A clock at year 10000 wrote five-digit years once; any other text does as well.
    stamp(0, "10000/03/01 10:00:00", 1);
    stamp(1, "2024/03/01 10:00:00", 1);
    PlayerPrefs::SetString("k_exchange_record", "10000/03/01 10:00:00|PayPal $200-2024/03/01 10:00:00|PayPal $300");
    PlayerPrefs::Save();
    load();
    for (int round = 0; round < 2; ++round) { // opened twice: nothing breaks the second time either
        pressNamed("showExchangeNew1");
        GameObject* bad = cashItem(0);
        EXPECT_TRUE(bad->Find("redeem")->activeSelf()) << "requested: it is not offered again";
        EXPECT_FALSE(bad->Find("noRedeem")->activeSelf());
        EXPECT_TRUE(bad->Find("redeem/unreadable")->activeSelf());
        for (const char* b : {"redeem/StateProcessing", "redeem/StatePending", "redeem/StateSucceed", "redeem/sucTime",
                              "redeem/redeemImg"}) // no blank picture beside the words
            EXPECT_FALSE(bad->Find(b)->activeSelf()) << b;
        EXPECT_TRUE(cashItem(1)->Find("redeem/StateProcessing")->activeSelf()) << "the next tier reads as before";
        EXPECT_FALSE(cashItem(1)->Find("redeem/unreadable")->activeSelf());
        tap(bad->Find("redeem/redeemExchange"));
        EXPECT_FALSE(shown(main()->exchangeDownCountTimePop)) << "no countdown to an unknown time";
        // The test does not settle whether the tap leaves the catalogue open, so it is closed only
        // if it is still there; pressing its button blindly would fail if it were not.
        if (shown(main()->exchangeNew1)) pressNamed("closeExchangeNew1");
        pressNamed("showExchangeRecordPanel");
        auto rows = requestRows();
        ASSERT_EQ(rows.size(), 2u);
        // The bad entry was written first, so it is the lower of the two rows.
        EXPECT_EQ(textOf(rows[1], "Text_status"), "Unreadable");
        EXPECT_EQ(textOf(rows[0], "Text_status"), "Processing");
        auto pill = [](GameObject* row) { return row->Find("StatusPill")->GetComponent<Image>()->sprite; };
        auto* render = rows[1]->GetComponent<ExchangeRecordRender>();
        ASSERT_NE(render, nullptr);
        EXPECT_EQ(pill(rows[1]), render->pillLooks.at("Refused").sprite) << "a fault, not a step of the timeline";
        EXPECT_EQ(pill(rows[0]), render->pillLooks.at("Processing").sprite);
        pressNamed("closeExchangeRecordPanel");
    }
    // The bad text itself must turn up in at least one error line, so that whoever reads the log
    // can see which stored value was refused.
    EXPECT_TRUE(std::any_of(errorLines.begin(), errorLines.end(),
                            [](auto& l) { return l.find("10000/03/01 10:00:00") != std::string::npos; }));
}

TEST_F(RedemptionScreens, ACountdownOfMoreThanNinetyNineDaysStaysOnItsCard) {
    // A clock set far back before a request reads its record time far ahead.
    stamp(0, "2024/03/01 10:00:00", 1);
    // The request still ends its first stage on 2024/03/04 10:00:00. Seen from 2023/06/01 that is
    // 277 days ahead, far more than two digits can show.
    Clock::Set(DateTime::FromCivil(2023, 6, 1, 10, 0, 0));
    load();
    pressNamed("showExchangeNew1");
    GameObject* item = cashItem(0);
    EXPECT_TRUE(item->Find("redeem/StateProcessing")->activeSelf());
    EXPECT_EQ(textOf(item, "redeem/sucTime/mTxtDownCountTime"), "99+ days");
    // Long enough for the countdown to tick at least once, since the text set at opening and the
    // text set by a tick must both be capped.
    Run(1.1);
    EXPECT_EQ(textOf(item, "redeem/sucTime/mTxtDownCountTime"), "99+ days") << "and as it ticks";
    tap(item->Find("redeem/redeemExchange"));
    GameObject* pop = main()->exchangeDownCountTimePop.get();
    ASSERT_TRUE(shown(main()->exchangeDownCountTimePop));
    // The cap shows in two forms: this field has the bare number, while the line below it carries
    // the word "days" as well.
    EXPECT_EQ(textOf(pop, "sucCloseDay/day"), "99+");
    EXPECT_EQ(textOf(pop, "sucCloseContent/countTime"), "99+ days");
}

// Adds a ledger file to the screens above. The tests write it before load(), and the helpers read
// back the rows that the balance history has bound.
class BalanceHistory : public RedemptionScreens {
protected:
    // Writes plain coin amounts equal to the line's own index, from 0 up, so a value read on
    // screen tells at once which line the row is bound to.
    void writeLedger(int lines) {
        std::filesystem::create_directories(dir->file("SaveFiles"));
        std::ofstream out(dir->file("SaveFiles/ppcRecord.txt"));
        for (int i = 0; i < lines; ++i) out << "2024/03/01 10:00:00|Daily|" << i << "\n";
    }
    BannaceDynamicInfinityListRenderer* list() const {
        return main()->banacePanel->Find("ScrollView/Content")->GetComponent<BannaceDynamicInfinityListRenderer>();
    }
    // Collects the values of the rows whose cube is active, smallest first. With a ledger from
    // writeLedger() the first is therefore the topmost line in view.
    std::vector<std::string> shownValues() const {
        std::vector<std::string> values;
        for (auto& row : list()->gameObject()->children())
            if (GameObject* cube = row->Find("RawCube"); cube && cube->activeSelf())
                values.push_back(cube->Find("Text_value")->GetComponent<Text>()->text);
        // Compared as numbers, since as text "+10" would come before "+2". stoi takes a leading
        // plus sign but throws on a value such as "$15", so this helper suits coin amounts only.
        std::sort(values.begin(), values.end(), [](auto& a, auto& b) { return std::stoi(a) < std::stoi(b); });
        return values;
    }
};

// What went out reads apart from what came in, cash apart from coins, row by row as the rows
// are bound, on each page that lists the ledger; the histories speak the player's words, the
// debug panel's ledger shows the lines as written.
TEST_F(BalanceHistory, DebitsShowInTheDangerColourCashInItsOwnAndCoinsInTheirs) {
    using content::Palette::kDanger, content::Palette::kGold, content::Palette::kMint;
    // One row per page that lists the ledger. The same stored debit "$-200" is expected with a
    // true minus sign and two decimals in the history, but unchanged in the debug ledger. `values`
    // pairs each text with its colour, `sources` holds the origin labels.
    struct Case {
        const char* page;
        std::vector<std::string> taps; // from the main screen
        int gmTaps;                    // on the top bar's hidden spot first: the debug panel
        // A function and not a pointer, because the table is built before load(), when the pages
        // do not exist yet. It is called only after the taps have opened the page.
        std::function<GameObject*()> shown;
        int backs; // the back key's presses to the main screen again
        std::map<std::string, Color> values;
        std::set<std::string> sources;
    } cases[] = {
        {"balance history", {"showBanaceRecordPanel"}, 0, [this] { return main()->banacePanel.get(); }, 1,
         {{"\u2212$200.00", kDanger}, {"+$15.00", kMint}, {"+100000", kGold}},
         {"Daily reward", "Redeemed", "Test credit"}},
        {"coin history (coins alone)", {"showSettingPanel", "showCoinHistory"}, 0,
         [this] { return main()->settingPanel->Find("CoinHistory"); }, 2, {{"+100000", kGold}}, {"Test credit"}},
        {"ledger", {"showLedgerList"}, 5, [this] { return main()->gm->Find("LedgerList"); }, 2,
         {{"$-200", kDanger}, {"$15", kMint}, {"100000", kGold}}, {"Daily", "Exchange", "GM"}},
    };
    std::filesystem::create_directories(dir->file("SaveFiles"));
    std::ofstream(dir->file("SaveFiles/ppcRecord.txt")) << "2024/03/01 10:00:00|Daily|$15\n"
                                                         << "2024/03/01 10:05:00|Exchange|$-200\n"
                                                         << "2024/03/01 10:06:00|GM|100000\n";
    PlayerPrefs::SetInt("K_IsShowGM", 1);
    PlayerPrefs::Save();
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        for (int i = 0; i < c.gmTaps; ++i) pressNamed("TopCanvas/TopBar/GMTap");
        for (const std::string& name : c.taps) {
            Frames(2);
            pressNamed(name);
        }
        Frames(2);
        GameObject* page = c.shown();
        ASSERT_TRUE(page && page->activeInHierarchy());
        std::map<std::string, Color> colours;
        std::set<std::string> sources;
        // A std::function, so that the lambda can call itself. It turns back at an inactive object
        // and so skips everything below it: a hidden spare row may still hold old text, which must
        // not count as shown.
        std::function<void(GameObject*)> collect = [&](GameObject* o) {
            if (!o->activeSelf()) return;
            if (o->name == "Text_value") colours[o->GetComponent<Text>()->text] = o->GetComponent<Text>()->color;
            if (o->name == "Text_from") sources.insert(o->GetComponent<Text>()->text);
            for (auto& child : o->children()) collect(child.get());
        };
        collect(page);
        // Whole maps are compared, so an extra row fails as surely as a missing one. That is how
        // the coin history is shown to leave the cash lines out.
        EXPECT_EQ(colours, c.values);
        EXPECT_EQ(sources, c.sources);
        for (int i = 0; i < c.backs; ++i) {
            Input::Queue(Input::EventKind::Back);
            // Gives each closing time to finish before the next back press; a page reached through
            // another panel takes two presses.
            Frames(30);
        }
        EXPECT_FALSE(page->activeInHierarchy());
    }
}

TEST_F(BalanceHistory, NoLedgerShowsNoRows) {
    load();
    pressNamed("showBanaceRecordPanel");
    Frames(2);
    // No children at all, not merely hidden ones: without a ledger file the page opens and makes
    // no rows.
    EXPECT_TRUE(list()->gameObject()->children().empty());
}

TEST_F(BalanceHistory, ALongLedgerKeepsOnlyTheVisibleRowsAndScrollsByDrag) {
    writeLedger(100000);
    load();
    pressNamed("showBanaceRecordPanel");
    Frames(2);
    auto* renderer = list();
    float view = RectTransform::Of(renderer->gameObject()->parent())->size().y;
    // Enough rows to cover the view, plus one for when the list stands part way through a row and
    // cuts one at both ends. A view of 1000 with rows of 120, for example, takes 9 + 1 = 10.
    int lineRows = int(std::ceil(view / renderer->GetBlockSizeY())) + 1;
    EXPECT_EQ(int(renderer->gameObject()->children().size()), lineRows);
    EXPECT_FLOAT_EQ(RectTransform::Of(renderer->gameObject())->sizeDelta.y, renderer->GetBlockSizeY() * 100000);
    auto first = shownValues();
    ASSERT_FALSE(first.empty());
    // Zero carries no sign, while amounts above it get a plus, as the next line shows.
    EXPECT_EQ(first.front(), "0") << "oldest first";
    EXPECT_EQ(first.at(1), "+1");

    // A finger drags the list up by four lines and lets go at rest.
    Rect r = RectTransform::Of(renderer->gameObject()->parent())->rect();
    Vec2 from{r.x + r.w / 2, r.y + r.h - 100};
    // Four whole rows, so the topmost value must go from 0 to +4.
    float lines = 4 * renderer->GetBlockSizeY();
    PointerDown(from);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        PointerMove({from.x, from.y - lines * float(i) / 10});
        Frames(1);
    }
    for (int i = 0; i < 20; ++i) Frames(1); // held still: the speed dies away
    PointerUp({from.x, from.y - lines});
    Run(1);
    auto after = shownValues();
    EXPECT_EQ(after.front(), "+4");
    EXPECT_EQ(int(renderer->gameObject()->children().size()), lineRows) << "rows are reused, not made";
    EXPECT_FALSE(shown(main()->exchangeNew1));

    // The wheel scrolls too, and a fling glides on after the finger leaves.
    Input::QueueWheel(r.Center(), -3);
    Frames(2);
    EXPECT_GT(std::stoi(shownValues().front()), 4);
    float before = RectTransform::Of(renderer->gameObject())->anchoredPosition.y;
    PointerDown(from);
    Frames(1);
    // The whole 200 in a single frame and then straight off, with no rest in between, so the list
    // still has speed when the finger leaves.
    PointerMove({from.x, from.y - 200});
    Frames(1);
    PointerUp({from.x, from.y - 200});
    Frames(1);
    // Read one frame after the release. Scrolling on makes y smaller, so a still lower y half a
    // second later can only come from the glide and not from the drag.
    float released = RectTransform::Of(renderer->gameObject())->anchoredPosition.y;
    Run(0.5);
    EXPECT_LT(RectTransform::Of(renderer->gameObject())->anchoredPosition.y, released) << "inertia";
    EXPECT_LT(released, before);
}

} // namespace
