/*
 * Builds the redemption side of the game's interface: catalogues for cash and for gift cards, a
 * list of requests, a balance history, the popups that go with them and the buttons that open the
 * four panels. The panels share one frame and start hidden; their cards and rows come from prefab
 * functions that fill one object per call. Clicks return to the controller or a catalogue through
 * Ref handles tested before use. BuildRedemptionPanels has to run before BuildRedemptionPopups,
 * which reaches the catalogues through the controller's fields and hands each its request popup;
 * in the other order they would be left without one.
 */
#include "content/RedemptionScreens.h"

#include "content/CurrencyArt.h"
#include "content/Palette.h"
#include "content/RedemptionEntry.h"
#include "content/TopBar.h"
#include "content/Widgets.h"
#include "Ppc/AdVideo.h"
#include "Ppc/MainControll.h"
#include "Ppc/listview/BannaceDynamicInfinityListRenderer.h"
#include "Ppc/listview/ExchangeScript.h"
#include "Ppc/listview/ExchangeScriptNew.h"
#include "Ppc/ui/Banance.h"
#include "Ppc/ui/ExchangeDownCountTimePop.h"
#include "Ppc/ui/ExchangeGift.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
// Short names for the palette's state colours, so that the badges and pictures of the cash cards
// match the pills in the request list.
constexpr Color kProcessing = kStateProcessing;
constexpr Color kPending = kStatePending;
constexpr Color kSucceed = kStateSucceed;

// The list area of every redemption panel, below its title.
constexpr float kListTop = 250, kListHeight = 990, kListWidth = 640;

// Makes the hidden full-screen frame that the four panels share. The close step comes in as a
// pointer to a controller method, so Back leaves the closing to the controller and hides nothing
// itself. The title spans x 160 to 560 and the button ends at 84 + 64 = 148, which keeps 12 units
// between them; the gift-card panel narrows its title afterwards.
GameObject* panelFrame(const std::string& name, GameObject* parent, const std::string& title, MainControll* main,
                       const std::string& closeName, void (MainControll::*close)()) {
    GameObject* panel = GameObject::Create(name, parent);
    RectTransform::Stretch(panel);
    panel->AddComponent<Image>()->color = kDeep;
    panel->SetActive(false);
    Label("Title", panel, 360, 190, 400, 70, 42, kGold, title); // clear of the back button
    Ref<MainControll> to(main);
    MakeButton(closeName, panel, 84, 190, 128, 96, "Back", kGrey)->onClick.Listen([to, close] {
        if (to) (to.get()->*close)();
    });
    return panel;
}

// A scroll view under `parent` (named "ScrollView"), clipping to its rect, with its content.
ScrollRect* scrollView(GameObject* parent, float top, float height, RectTransform*& content) {
    // The object's name matters: BuildRedemptionPopups finds each catalogue by looking up
    // "ScrollView" under its panel.
    GameObject* view = GameObject::Create("ScrollView", parent);
    // Place takes a centre, so the top edge is converted: 250 + 990 / 2 = 745, and the view runs
    // from y 250 to 1240.
    RectTransform::Place(view, 360, top + height / 2, kListWidth, height);
    view->AddComponent<Image>()->color = Color(0, 0, 0, 0); // catches drags between the rows
    view->AddComponent<RectMask2D>();
    GameObject* holder = GameObject::Create("Content", view);
    content = RectTransform::Of(holder);
    // Both anchors and the pivot sit on the view's top-left corner, so sizeDelta is the content's
    // plain size and added height extends downwards. It starts exactly as tall as the view, which
    // leaves nothing to scroll until something makes it taller.
    content->anchorMin = content->anchorMax = {0, 0};
    content->pivot = {0, 0};
    content->sizeDelta = {kListWidth, height};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    return scroll;
}


// Describes a round 64 by 64 picture with a mark in the middle. The painter captures by copy
// because the sprite keeps it after this function has returned and its arguments are gone. The
// name is made from the mark alone, so pictures in different colours need different marks to be
// told apart by name.
SpritePtr statePicture(Color color, const std::string& mark) {
    return std::make_shared<Sprite>(64, 64, [=] {
        Bitmap b = Paint::Circle(64, color, kInk, 3);
        Paint::CenteredText(b, mark, 30, kInk);
        return b;
    }, "state " + mark);
}

// Makes a status pill that lets touches through to whatever lies behind it. The position given
// here is provisional, as cashItem moves its three badges once they exist.
GameObject* badge(const std::string& name, GameObject* parent, const std::string& text, Color color) {
    GameObject* b = Panel(name, parent, 250, 40, 180, 44, color, 22);
    b->GetComponent<Image>()->raycastTarget = false;
    Label("Text", b, 90, 22, 170, 40, 24, kInk, text);
    return b;
}

// ---- the cash catalogue ----

constexpr float kCashItemW = 600, kCashItemH = 184; // five fit the list without scrolling

// Fills one card of the cash catalogue with two alternative halves: the offer with its Redeem
// button, and the view of a request already made. Both are built up front and handed to the item
// component, and since they cover the same area right of the amount, they are readable only one at
// a time.
void cashItem(GameObject* o, ExchangeScriptNew* catalogue) {
    auto* item = o->AddComponent<ExchangeItemNew>();
    o->AddComponent<Image>()->sprite = RoundedSprite(int(kCashItemW), int(kCashItemH), 24, kPanel);
    item->mTxtPpc = Label("mTxtPpc", o, 110, 65, 190, 80, 52, kMint);
    Label("PayPal", o, 110, 125, 190, 40, 24, kInk, "PayPal cash");
    Ref<ExchangeScriptNew> to(catalogue);
    Ref<ExchangeItemNew> self(item);

    GameObject* offer = GameObject::Create("noRedeem", o);
    RectTransform::Stretch(offer);
    Label("Hint", offer, 330, 92, 210, 110, 22, kMuted, "Redeem once your balance covers it");
    Button* btn = MakeButton("mBtn", offer, 510, 92, 150, 96, "Redeem", kGreen, 28);
    // The card and the catalogue are held through separate handles and both are tested, because a
    // click needs the two of them: the catalogue does the work and the card says which tier was
    // chosen.
    btn->onClick.Listen([to, self] {
        if (to && self) to->doExchange(self.get());
    });
    item->noRedeem = offer;
    item->mBtn = btn->gameObject();
    // Both looks are prepared from the finished button, so changing between them needs no
    // rebuilding. The button itself starts out green.
    item->coveredLook = PillSprite(btn, kGreen);
    item->shortLook = PillSprite(btn, kGrey);

    // Once asked for: the status on the first line, the countdown on the second, the videos on
    // the third, all right of the amount; the status button beside the first two.
    GameObject* done = GameObject::Create("redeem", o);
    RectTransform::Stretch(done);
    GameObject* picture = GameObject::Create("redeemImg", done);
    RectTransform::Place(picture, 237, 50, 44, 44);
    item->redeemImg = picture->AddComponent<Image>();
    item->redeemImg->raycastTarget = false;
    item->StateProcessing = badge("StateProcessing", done, "Processing", kProcessing);
    item->StatePending = badge("StatePending", done, "Pending", kPending);
    item->StateSucceed = badge("StateSucceed", done, "Succeed", kSucceed);
    // The three badges share one spot, from x 265 to 445, between the picture that ends at 259 and
    // the Status button that begins at 470. They would cover one another if more than one were
    // shown. The loop goes over pointers to the item's own fields, so no handles are copied.
    for (auto* b : {&item->StateProcessing, &item->StatePending, &item->StateSucceed})
        RectTransform::Of(b->get())->anchoredPosition = {355, 50};
    // This message lies over the countdown line, y 92 to 152 against 106 to 138, and therefore
    // starts hidden; showing it calls for hiding the countdown.
    Text* unreadable = Label("unreadable", done, 340, 122, 230, 60, 22, kDanger, "Request record unreadable");
    unreadable->gameObject()->SetActive(false);
    item->unreadable = unreadable->gameObject();
    GameObject* time = GameObject::Create("sucTime", done);
    // The countdown line starts at y 106, just below the Status button, whose lower edge is 56 +
    // 48 = 104. The video block follows from 138 to 182, inside the card's height of 184, so a
    // taller line here pushes the last one out of the card.
    RectTransform::Place(time, 400, 122, 380, 32);
    Label("Next", time, 90, 16, 180, 32, 22, kMuted, "Next step in");
    item->mTxtDownCountTime = Label("mTxtDownCountTime", time, 280, 16, 200, 32, 26, kInk);
    item->sucTime = time;
    GameObject* videos = GameObject::Create("sucVideoProgress", done);
    item->sucVideoProgress = videos;
    RectTransform::Place(videos, 400, 160, 380, 44);
    Panel("Track", videos, 190, 6, 380, 12, kDeep, 6)->GetComponent<Image>()->raycastTarget = false;
    GameObject* bar = Panel("progressBar", videos, 190, 6, 380, 12, kGold, 6);
    item->progressBar = bar->GetComponent<Image>();
    item->progressBar->raycastTarget = false;
    item->txtProgress = Label("txtProgress", videos, 80, 30, 160, 28, 22, kInk);
    // The required number has a label of its own after the fixed words, so the progress text and
    // the requirement can be written separately.
    GameObject* need = GameObject::Create("VideoNeed", videos);
    RectTransform::Place(need, 280, 30, 200, 28);
    Label("Label", need, 70, 14, 140, 28, 22, kMuted, "videos of");
    item->mTxtVideoNum = Label("mTxtVideoNum", need, 170, 14, 60, 28, 22, kInk);
    MakeButton("redeemExchange", done, 530, 56, 120, 96, "Status", kViolet, 28)->onClick.Listen([to, self] {
        if (to && self) to->redeemExchange(self.get());
    });
    item->redeem = done;
}

GameObject* cashCatalogue(GameObject* parent, MainControll* main) {
    GameObject* panel = panelFrame("ExchangeNew1", parent, "Cash out", main, "closeExchangeNew1", &MainControll::closeExchangeNew1);
    BuildBalanceStrip(panel, false);
    RectTransform* content = nullptr;
    ScrollRect* scroll = scrollView(panel, kListTop, kListHeight, content);
    // The catalogue component sits on the scroll view and not on the panel; the popup wiring looks
    // for it there.
    auto* catalogue = scroll->gameObject()->AddComponent<ExchangeScriptNew>();
    GameObject* grid = GameObject::Create("Grid", content->gameObject());
    // The pivot is moved to the middle of the top edge, so that height added to the grid extends
    // downwards from the top of the content. With a starting height of 0 the move does not shift
    // it.
    RectTransform::Place(grid, 320, 0, 600, 0)->pivot = {0.5f, 0};
    auto* builder = grid->AddComponent<AddExchangeItemNew>();
    // Five cards of 184 with four gaps of 16 take 920 + 64 = 984 units, just inside the list's
    // 990. Another row, a taller card or a wider gap would make the list need scrolling.
    builder->row = 5;
    builder->col = 1;
    builder->cellSize = {kCashItemW, kCashItemH};
    builder->spacing = {0, 16};
    builder->rec = content;
    // The prefab carries the catalogue into each card it fills, which is how a card's buttons know
    // whom to call.
    builder->item = Prefab{"ExchangeItemNew", [catalogue](GameObject* o) { cashItem(o, catalogue); }};
    catalogue->addScript = builder;
    catalogue->rec = content;
    // The pictures stand in the order Processing, Pending, Succeed, numbered 1 to 3 to match; keep
    // that order when changing the list.
    catalogue->cards = {statePicture(kProcessing, "1"), statePicture(kPending, "2"), statePicture(kSucceed, "3")};
    // Added to the panel after the scroll view, so the message is drawn over the cards and does
    // not move when they scroll.
    catalogue->txtToast = HiddenToast(panel, 360, 1120);
    return panel;
}

// ---- the gift-card catalogue ----

void giftItem(GameObject* o, ExchangeScript* catalogue) {
    // The gift-card item is a different type from the cash one and has no view of a past request;
    // its card only offers the redemption.
    auto* item = o->AddComponent<listview::ExchangeItem>();
    o->AddComponent<Image>()->sprite = RoundedSprite(300, 300, 24, kPanel);
    GameObject* picture = GameObject::Create("mBg", o);
    RectTransform::Place(picture, 150, 66, 176, 110);
    item->mBg = picture->AddComponent<Image>();
    item->mBg->raycastTarget = false;
    item->mTxtBalace = Label("mTxtBalace", o, 150, 142, 260, 40, 34, kMint);
    Icon("CoinIcon", o, 80, 180, 28, CoinIconSprite());
    item->mTxtCoins = Label("mTxtCoins", o, 160, 180, 140, 32, 24, kGold);
    Ref<ExchangeScript> to(catalogue);
    Ref<listview::ExchangeItem> self(item);
    // The button covers y 198 to 294 of the 300-unit card and the coin line above it ends at 196,
    // so there is almost no room to enlarge either.
    Button* btn = MakeButton("mBtn", o, 150, 246, 200, 96, "Redeem", kGreen, 28);
    btn->onClick.Listen([to, self] {
        if (to && self) to->doExchange(self.get());
    });
    item->mBtn = btn->gameObject();
    item->coveredLook = PillSprite(btn, kGreen);
    item->shortLook = PillSprite(btn, kGrey);
}

GameObject* giftCatalogue(GameObject* parent, MainControll* main) {
    GameObject* panel =
        panelFrame("ExchangePanel", parent, "Gift cards", main, "closeExchangePanel", &MainControll::closeExchangePanel);
    // The title gives way to the page buttons on its right ("One by one", "All cards").
    RectTransform::Place(panel->Find("Title"), 320, 190, 300, 70);
    BuildBalanceStrip(panel, true);
    RectTransform* content = nullptr;
    ScrollRect* scroll = scrollView(panel, kListTop, kListHeight, content);
    auto* catalogue = scroll->gameObject()->AddComponent<ExchangeScript>();
    GameObject* grid = GameObject::Create("Grid", content->gameObject());
    RectTransform::Place(grid, 320, 0, 620, 0)->pivot = {0.5f, 0};
    auto* builder = grid->AddComponent<AddExchangeItem>();
    // Two columns of 300 with a gap of 20 fill the grid's width of 620 exactly. Four rows need
    // 1200 + 60 = 1260 units against a view of 990, so this catalogue scrolls where the cash one
    // does not.
    builder->row = 4;
    builder->col = 2;
    builder->cellSize = {300, 300};
    builder->spacing = {20, 20};
    builder->rec = content;
    builder->item = Prefab{"ExchangeItem", [catalogue](GameObject* o) { giftItem(o, catalogue); }};
    catalogue->addScript = builder;
    catalogue->rec = content;
    catalogue->txtToast = HiddenToast(panel, 360, 1120);
    return panel;
}

// ---- request records and balance history ----

// A row of two lines: the time over the second column on the left, the third on the right.
Text* recordRow(GameObject* o, const char* first, const char* second, const char* third) {
    // Fixes the size of the object it is given, replacing whatever size that had; a caller that
    // wants the row to follow its parent has to stretch it again afterwards.
    RectTransform::Of(o)->sizeDelta = {kListWidth, 80};
    auto* bg = o->AddComponent<Image>();
    bg->sprite = RoundedSprite(int(kListWidth), 72, 14, kPanel);
    bg->raycastTarget = false;
    Label(first, o, 170, 20, 310, 32, 22, kMuted)->alignment = TextAnchor::MiddleLeft;
    Label(second, o, 237, 52, 445, 32, 22, kInk)->alignment = TextAnchor::MiddleLeft;
    Text* value = Label(third, o, 540, 36, 170, 64, 26, kMint);
    value->alignment = TextAnchor::MiddleRight;
    // Only the third label is returned, as the callers restyle or store it directly. They fetch
    // the other two by the names they passed in, so a name changed in the call must be changed in
    // the lookup as well.
    return value;
}

// A request row: its status in a pill, and under it, while the service has not taken it, a
// pill for its delivery. Pills of the same state look the same on every list.
void requestRow(GameObject* o) {
    // Builds on recordRow and then reshapes its right-hand column, since a request shows a state
    // there and not a value. The row's background image belongs to the row object itself, so it
    // stays behind the pills although it is added after them.
    auto* row = o->AddComponent<ExchangeRecordRender>();
    constexpr float kPillX = 540, kPillW = 176, kPillH = 32;
    // The pills first, so that their words stand over them.
    auto pill = [o](const char* name, float cy) {
        GameObject* p = Panel(name, o, kPillX, cy, kPillW, kPillH, kStateProcessing, int(kPillH / 2));
        p->GetComponent<Image>()->raycastTarget = false;
        return p->GetComponent<Image>();
    };
    // The status pill takes y 4 to 36 and the delivery pill 38 to 70, which lets both fit one
    // above the other in a row 80 units high.
    row->mStatusPill = pill("StatusPill", 20);
    row->mDeliveryPill = pill("DeliveryPill", 54);
    row->mTxtStatus = recordRow(o, "Text_time", "Text_bonus", "Text_status");
    row->mTxtTime = o->Find("Text_time")->GetComponent<Text>();
    row->mTxtBonus = o->Find("Text_bonus")->GetComponent<Text>();
    row->mTxtBonus->color = kMint; // a cash amount
    row->mTxtStatus->fontSize = 22;
    row->mTxtStatus->alignment = TextAnchor::MiddleCenter;
    // recordRow centres this label on the whole row at y 36. It is moved up onto the status pill
    // and made 8 units narrower, so that the words keep clear of the rounded ends.
    RectTransform::Place(row->mTxtStatus->gameObject(), kPillX, 20, kPillW - 8, kPillH);
    row->mTxtDelivery = Label("Text_delivery", o, kPillX, 54, kPillW - 8, kPillH, 22, kInk);
    // Pairs a fill with the ink that can be read on it. The corner radius is half the height, 32 /
    // 2 = 16, which gives fully round ends.
    auto look = [](Color fill, Color ink) {
        return ExchangeRecordRender::PillLook{RoundedSprite(int(kPillW), int(kPillH), int(kPillH / 2), fill), ink};
    };
    // Looks are keyed by the state's wording, so a reworded state needs its key changed too. The
    // refused fill is pale and takes dark ink; the other four take white.
    row->pillLooks = {{"Processing", look(kStateProcessing, kInk)}, {"Pending", look(kStatePending, kInk)},
                      {"Succeed", look(kStateSucceed, kInk)},       {"Not sent yet", look(kStateNotSent, kInk)},
                      {"Refused", look(kStateRefused, kDeep)}};
    row->otherLook = look(kStateRefused, kDeep); // an unreadable record
    // The delivery pill and its words are separate objects and have to be shown and hidden
    // together.
    row->mDeliveryPill->gameObject()->SetActive(false);
    row->mTxtDelivery->gameObject()->SetActive(false);
}

GameObject* requestRecords(GameObject* parent, MainControll* main) {
    GameObject* panel = panelFrame("ExchangeRecordPanel", parent, "Requests", main, "closeExchangeRecordPanel",
                                   &MainControll::closeExchangeRecordPanel);
    BuildBalanceStrip(panel, true);
    RectTransform* content = nullptr;
    scrollView(panel, kListTop, kListHeight, content);
    // The list component goes on the content object and the component that feeds it on the panel.
    // Rows of 80 with gaps of 4 advance by 84, so a view of 990 shows a little under twelve.
    auto* list = content->gameObject()->AddComponent<listview::DynamicInfinityListRenderer>();
    list->CellSize = {kListWidth, 80};
    list->SpacingSize = {0, 4};
    list->RenderGO = Prefab{"Record", requestRow};
    auto* records = panel->AddComponent<ExchangeGift>();
    records->VerticalScroll = list;
    records->emptyLine = EmptyListLine(panel, "Your redemption requests will be listed here.");
    return panel;
}

GameObject* balanceHistory(GameObject* parent, MainControll* main) {
    GameObject* panel = panelFrame("BanacePanel", parent, "Balance history", main, "closeBanacePanelRecordPanel",
                                   &MainControll::closeBanacePanelRecordPanel);
    BuildBalanceStrip(panel, true);
    RectTransform* content = nullptr;
    scrollView(panel, kListTop, kListHeight, content);
    auto* list = content->gameObject()->AddComponent<BannaceDynamicInfinityListRenderer>();
    list->CellSize = {kListWidth, 80};
    list->SpacingSize = {0, 6};
    list->RenderGO = Prefab{"Line", [](GameObject* o) {
                                RectTransform::Of(o);
                                // The row's parts go on a stretched child and not on the line
                                // object, so the component that fills them is found on "RawCube".
                                GameObject* cube = GameObject::Create("RawCube", o);
                                RectTransform::Stretch(cube);
                                auto* row = cube->AddComponent<BannaceItemRender>();
                                row->creditColor = kMint;
                                row->debitColor = kDanger;
                                row->coinColor = kGold;
                                row->mTxtValue = recordRow(cube, "Text_time", "Text_from", "Text_value");
                                row->mTxtTime = cube->Find("Text_time")->GetComponent<Text>();
                                row->mTxtFrom = cube->Find("Text_from")->GetComponent<Text>();
                                // Stretched a second time because recordRow has set a size of 640
                                // by 80. On a rect stretched to its parent that size counts as an
                                // addition, so a 640-wide line would end up 1280 wide without this
                                // call.
                                RectTransform::Stretch(cube);
                            }};
    auto* history = panel->AddComponent<Banance>();
    history->VerticalScroll = list;
    history->emptyLine = EmptyListLine(panel, "Every coin and dollar you win or spend will be listed here.");
    return panel;
}

// ---- popups ----

GameObject* countdownPopup(GameObject* parent, MainControll* main) {
    GameObject* o = Panel("ExchangeDownCountTimePop", parent, 360, 640, 600, 640, kPanel, 28);
    auto* pop = o->AddComponent<ExchangeDownCountTimePop>();
    // The amount once, large; where the code also writes it, a title stands instead.
    pop->ppc = Label("ppc", o, 300, 70, 520, 60, 40, kGold);
    // This label occupies the same place as the title below, so activating it would print one over
    // the other.
    pop->ppc->gameObject()->SetActive(false);
    Label("Title", o, 300, 70, 520, 60, 40, kGold, "PayPal cash out");
    pop->dollor = Label("dollor", o, 300, 150, 520, 70, 60, kMint);
    GameObject* days = GameObject::Create("sucCloseDay", o);
    RectTransform::Place(days, 300, 260, 520, 80);
    pop->sucCloseDay = days;
    pop->day = Label("day", days, 130, 40, 120, 80, 64, kInk);
    Label("DaysLeft", days, 340, 40, 340, 60, 28, kMuted, "days to the next step");
    GameObject* content = GameObject::Create("sucCloseContent", o);
    RectTransform::Place(content, 300, 370, 520, 120);
    pop->sucCloseContent = content;
    pop->countTime = Label("countTime", content, 260, 30, 400, 60, 44, kInk);
    Label("Note", content, 260, 95, 520, 60, 22, kMuted, "Your request is being handled. Thank you for waiting.");
    // The success message spans y 260 to 380 and runs into both the day count, which ends at 300,
    // and the countdown block, which begins at 310. It starts hidden and needs those two out of
    // the way when it appears.
    pop->successTxt = Label("successTxt", o, 300, 320, 520, 120, 34, kSucceed, "Your request has succeeded.");
    pop->successTxt->gameObject()->SetActive(false);
    Ref<MainControll> to(main);
    MakeButton("closeExchangeDownCountTimePop", o, 300, 560, 260, kMinTouch, "OK", kGreen)->onClick.Listen([to] {
        if (to) to->closeExchangeDownCountTimePop();
    });
    o->SetActive(false);
    return o;
}
} // namespace

// Builds the four panels and stores them in the controller. The request popups and the progress
// tips in the catalogues both rely on these fields being set first.
void BuildRedemptionPanels(GameObject* panels, MainControll* main) {
    main->exchangeNew1 = cashCatalogue(panels, main);
    main->exchangePanel = giftCatalogue(panels, main);
    main->exchangeRecordPanel = requestRecords(panels, main);
    main->banacePanel = balanceHistory(panels, main);
}

void BuildRedemptionPopups(GameObject* popups, MainControll* main) {
    // Gift cards and cash get separate popups from the same builder, so an entry typed into one
    // does not appear in the other. BuildRulesScreens copies the gift-card popup from the
    // controller, so it has to run after this.
    main->exchangePop = BuildRequestPopup("ExchangePop", popups);
    main->exchangePopNew = BuildRequestPopup("ExchangePopNew", popups);
    main->exchangeDownCountTimePop = countdownPopup(popups, main);
    // Both component types are looked up on either list, and the one that is absent is passed
    // over. A catalogue that has not been built is skipped in the same way, without any message.
    for (auto* catalogue : {main->exchangePanel.get(), main->exchangeNew1.get()}) {
        GameObject* list = catalogue ? catalogue->Find("ScrollView") : nullptr;
        if (auto* gifts = list ? list->GetComponent<ExchangeScript>() : nullptr) gifts->exchangePop = main->exchangePop;
        if (auto* cash = list ? list->GetComponent<ExchangeScriptNew>() : nullptr) cash->exchangePop = main->exchangePopNew;
    }
}

// Lays out the four opening buttons from a table, so a new panel needs one more entry and no
// further click code.
void BuildRedemptionButtons(GameObject* buttons, MainControll* main) {
    struct Entry {
        const char* name;
        const char* caption;
        Color color;
        void (MainControll::*open)();
    };
    const Entry entries[] = {{"showExchangeNew1", "Cash out", kGreen, &MainControll::showExchangeNew1},
                             {"showExchangePanel", "Gift cards", kViolet, &MainControll::showExchangePanel},
                             {"showExchangeRecordPanel", "Requests", kGrey, &MainControll::showExchangeRecordPanel},
                             {"showBanaceRecordPanel", "History", kGrey, &MainControll::showBanaceRecordPanel}};
    Ref<MainControll> to(main);
    // Centres fall at 80, 220, 360 and 500: a step of 140 for buttons 132 wide leaves gaps of 8,
    // and the last one ends at 566.
    float x = 80;
    for (const Entry& e : entries) {
        // The method pointer is copied out because the table is local to this function, while the
        // click handler lives on with the button.
        auto open = e.open;
        Button* button = MakeButton(e.name, buttons, x, 1225, 132, kMinTouch, e.caption, e.color, 22);
        button->onClick.Listen([to, open] {
            if (to) (to.get()->*open)();
        });
        // The cash tiers are there exactly while the cash layer is; gift cards take coins either way.
        if (e.open == &MainControll::showExchangeNew1) button->gameObject()->AddComponent<AdVideo>();
        x += 140;
    }
}

} // namespace content
