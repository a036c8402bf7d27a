#include "content/ListScreens.h"

#include "content/CurrencyArt.h"
#include "content/Palette.h"
#include "content/TopBar.h"
#include "content/Widgets.h"
#include "Ppc/MainControll.h"
#include "Ppc/listview/BannaceLoopList.h"
#include "Ppc/listview/LoopListBanance.h"
#include "Ppc/listview/LoopListExchang.h"
#include "Ppc/listview/ScrollRectCenterChild.h"
#include "Ppc/ui/ListPage.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"

#include <array>
#include <functional>

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
// Where the list stands on the screen, as on the other redemption screens.
constexpr float kListTop = 250, kListHeight = 990, kListWidth = 640;
constexpr float kRowHeight = 96; // a row takes a tap: a finger needs 96 px

// A page over the whole screen with its title and a button back to the screen under it.
ListPage* page(const std::string& name, GameObject* parent, const std::string& title, const std::string& closeName) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Stretch(o);
    o->AddComponent<Image>()->color = kDeep; // what lies under it takes no touch through it
    auto* listPage = o->AddComponent<ListPage>();
    BuildBalanceStrip(o, true);
    Label("Title", o, 360, 190, 400, 70, 42, kGold, title); // clear of the back button
    Ref<ListPage> to(listPage);
    MakeButton(closeName, o, 84, 190, 128, 96, "Back", kGrey)->onClick.Listen([to] {
        if (to) to->close();
    });
    o->SetActive(false);
    return listPage;
}

// The list's view (named "ScrollView") and its content ("Content"), which carries the renderer.
template <typename Renderer>
Renderer* listView(GameObject* parent, Vec2 cell, Vec2 spacing) {
    GameObject* view = GameObject::Create("ScrollView", parent);
    RectTransform::Place(view, 360, kListTop + kListHeight / 2, kListWidth, kListHeight);
    view->AddComponent<Image>()->color = Color(0, 0, 0, 0); // catches drags between the rows
    view->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", view);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = RectTransform::Of(content);
    auto* list = content->AddComponent<Renderer>();
    list->CellSize = cell;
    list->SpacingSize = spacing;
    return list;
}

// A ledger line's three texts on a tappable row; the texts are returned in ledger order.
std::array<Text*, 3> ledgerRow(GameObject* o, const std::function<void()>& onTap) {
    auto* bg = o->AddComponent<Image>();
    bg->sprite = RoundedSprite(int(kListWidth), int(kRowHeight), 14, kPanel);
    o->AddComponent<PointerClickRelay>()->onClick.Listen(onTap);
    // The source on top and its time under it: the longest source name takes most of the row.
    return {Label("Text_time", o, 250, 66, 460, 30, 22, kMuted), Label("Text_from", o, 250, 30, 460, 32, 22, kInk),
            Label("Text_value", o, 555, 48, 150, 64, 28, kMint)};
}

void coinHistoryRow(GameObject* o) {
    GameObject* cube = GameObject::Create("RawCube", o);
    RectTransform::Stretch(cube);
    auto* row = cube->AddComponent<BannaceItemRender>();
    row->creditColor = kMint;
    row->debitColor = kDanger;
    row->coinColor = kGold;
    Ref<BannaceItemRender> self(row);
    auto texts = ledgerRow(cube, [self] {
        if (self) self->Select();
    });
    row->mTxtTime = texts[0];
    row->mTxtFrom = texts[1];
    row->mTxtValue = texts[2];
}

void ledgerListRow(GameObject* o) {
    auto* row = o->AddComponent<listview::ItemRenderBanance>();
    row->creditColor = kMint;
    row->debitColor = kDanger;
    row->coinColor = kGold;
    Ref<listview::ItemRenderBanance> self(row);
    auto texts = ledgerRow(o, [self] {
        if (self) self->Select();
    });
    row->mTxtTime = texts[0];
    row->mTxtFrom = texts[1];
    row->mTxtPpcCoins = texts[2];
}

constexpr float kCardW = 600, kCardH = 460;

void cardRow(GameObject* o, listview::DynamicInfinityListRenderer* list) {
    auto* bg = o->AddComponent<Image>();
    bg->sprite = RoundedSprite(int(kCardW), int(kCardH), 24, kPanel);
    bg->raycastTarget = false;
    auto* card = o->AddComponent<listview::ItemRender>();
    Ref<listview::ItemRender> self(card);
    GameObject* picture = GameObject::Create("mBg", o);
    RectTransform::Place(picture, kCardW / 2, 140, 400, 250);
    card->mBg = picture->AddComponent<Image>();
    picture->AddComponent<PointerClickRelay>()->onClick.Listen([self] {
        if (self) self->Select();
    });
    card->mTxtBalace = Label("mTxtBalace", o, 190, 300, 200, 56, 44, kMint);
    Icon("CoinIcon", o, 330, 300, 32, CoinIconSprite());
    card->mTxtCoins = Label("mTxtCoins", o, 430, 300, 160, 40, 30, kGold);
    Ref<listview::DynamicInfinityListRenderer> to(list);
    Button* redeem = MakeButton("doExchange", o, kCardW / 2, 400, 220, 96, "Redeem", kGreen);
    redeem->onClick.Listen([to, self] {
        if (to && self) to->doExchange(self.get());
    });
    GreyWhileUnaffordable(redeem, CoinsCoverACard);
}
} // namespace

GameObject* BuildCoinHistoryPage(GameObject* settingPanel) {
    ListPage* screen = page("CoinHistory", settingPanel, "Coin history", "closeCoinHistory");
    auto* list = listView<BannaceDynamicInfinityListRenderer>(screen->gameObject(), {kListWidth, kRowHeight}, {0, 6});
    list->RenderGO = Prefab{"Line", coinHistoryRow};
    auto* adapter = screen->gameObject()->AddComponent<BannaceLoopList>();
    adapter->mDl = list;
    adapter->emptyLine = EmptyListLine(screen->gameObject(), "Coins you win will be listed here.");
    return screen->gameObject();
}

GameObject* BuildLedgerListPage(GameObject* debugPanel) {
    ListPage* screen = page("LedgerList", debugPanel, "Ledger", "closeLedgerList");
    auto* list = listView<listview::DynamicInfinityListRenderer>(screen->gameObject(), {kListWidth, kRowHeight}, {0, 6});
    list->RenderGO = Prefab{"Line", ledgerListRow};
    screen->gameObject()->AddComponent<LoopListBanance>()->mDl = list;
    return screen->gameObject();
}

void BuildCardBrowser(MainControll* main) {
    GameObject* catalogue = main->exchangePanel.get();
    if (!catalogue) return;
    Button* open = MakeButton("showCardBrowser", catalogue, 524, 190, 104, kMinTouch, "One by one", kViolet, 22);
    ListPage* screen = page("CardBrowser", catalogue, "Gift cards", "closeCardBrowser");
    auto* list = listView<listview::DynamicInfinityListRenderer>(screen->gameObject(), {kCardW, kCardH}, {0, 24});
    list->offx = -(kListWidth - kCardW) / 2; // the cards stand in the middle of the view
    list->RenderGO = Prefab{"Card", [list](GameObject* o) { cardRow(o, list); }};
    list->txtToast = HiddenToast(screen->gameObject(), 360, 1120);
    list->exchangePop = main->exchangePop;
    screen->gameObject()->AddComponent<LoopListExchang>()->mDl = list;
    // Let go, the card nearest the middle glides there: one whole card to look at, never two halves.
    GameObject* view = list->gameObject()->parent();
    view->AddComponent<ScrollRectCenterChild>()->snapToChildren = true;

    Ref<ListPage> to(screen);
    open->onClick.Listen([to] {
        if (to) to->show();
    });
}

} // namespace content
