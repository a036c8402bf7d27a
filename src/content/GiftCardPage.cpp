#include "content/GiftCardPage.h"

#include "content/CurrencyArt.h"
#include "content/Palette.h"
#include "content/Widgets.h"
#include "Ppc/MainControll.h"
#include "Ppc/listview/ExchangeChannels.h"
#include "Ppc/ui/Exchange.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

#include <string>

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
// The catalogue's list area, which the page covers.
constexpr float kTop = 250, kHeight = 990, kWidth = 640;
// Two columns and four rows fill the page exactly: 10 + 300 + 20 + 300 + 10 = 640 across, and 15 +
// 4 * 225 + 3 * 20 + 15 = 990 down.
constexpr float kCardW = 300, kCardH = 225, kGap = 20;

void card(GameObject* page, ui::Exchange* screen, int num) {
    int slot = num - 1;
    float cx = 10 + kCardW / 2 + float(slot % 2) * (kCardW + kGap);
    float cy = 15 + kCardH / 2 + float(slot / 2) * (kCardH + kGap);
    GameObject* o = GameObject::Create("ExchangeItem" + std::to_string(num), page);
    RectTransform::Place(o, cx, cy, kCardW, kCardH);
    auto* bg = o->AddComponent<Image>();
    bg->sprite = RoundedSprite(int(kCardW), int(kCardH), 22, kPanel);
    bg->raycastTarget = false;
    auto* item = o->AddComponent<ui::ExchangeItem>();
    item->index = num;
    if (auto channel = ExchangeChannels::ForNum(num)) item->type = channel->name;

    GameObject* picture = GameObject::Create("mBg", o);
    RectTransform::Place(picture, kCardW / 2, 60, 160, 100);
    item->mBg = picture->AddComponent<Image>();
    item->mBg->raycastTarget = false;
    // The price left, one above the other, and the button right of it.
    item->mTxtBalace = Label("mTxtBalace", o, 75, 142, 130, 36, 28, kMint, ExchangeChannels::kBalanceText);
    Icon("CoinIcon", o, 28, 184, 24, CoinIconSprite());
    item->mTxtCoins = Label("mTxtCoins", o, 92, 184, 100, 32, 22, kGold, ExchangeChannels::kCoinsText);

    Ref<ui::Exchange> to(screen);
    Ref<ui::ExchangeItem> self(item);
    Button* redeem = MakeButton("doExchange", o, 222, 164, 150, 96, "Redeem", kGreen, 28);
    redeem->onClick.Listen([to, self] {
        if (to && self) to->doExchange(self.get());
    });
    GreyWhileUnaffordable(redeem, CoinsCoverACard);
}

} // namespace

void BuildGiftCardPage(MainControll* main) {
    GameObject* catalogue = main->exchangePanel.get();
    if (!catalogue) return;
    // The opening button first: the page's own button, drawn later, covers it.
    Button* open = MakeButton("showExchange", catalogue, 640, 190, 120, 96, "All cards", kViolet, 28);
    GameObject* page = GameObject::Create("Exchange", catalogue);
    RectTransform::Place(page, 360, kTop + kHeight / 2, kWidth, kHeight);
    page->AddComponent<Image>()->color = kDeep; // the list below takes no touch through it
    auto* screen = page->AddComponent<ui::Exchange>();
    for (int num = 1; num <= 8; ++num) card(page, screen, num);
    screen->txtToast = HiddenToast(page, kWidth / 2, kHeight - 120);
    screen->exchangePop = main->exchangePop;
    page->SetActive(false);

    Ref<ui::Exchange> to(screen);
    open->onClick.Listen([to] {
        if (to) to->showExchange();
    });
    // Over the opening button while the page shows: the same place turns back to the list.
    MakeButton("closeExchange", page, 600, -60, 120, 96, "List", kGrey, 28)->onClick.Listen([to] {
        if (to) to->closeExchange();
    });
}

} // namespace content
