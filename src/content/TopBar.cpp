/*
 * Builds the coin and cash boxes, either as a bar on its own canvas or as a strip inside one
 * panel. Both go through BuildBalanceBox, which ties an icon and a label to a CounterPpcCoin; the
 * callers add only the background and the positions. BuildTopBar also returns pointers to the
 * pieces that are used later.
 */
#include "content/TopBar.h"

#include "content/CurrencyArt.h"
#include "content/Palette.h"
#include "content/Widgets.h"
#include "Ppc/anim/CounterPpcCoin.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
constexpr int kSortingOrder = 30; // above the shell's panels and popups, below the collect flights
} // namespace

CounterPpcCoin* BuildBalanceBox(GameObject* parent, bool cash, float cx, float cy) {
    GameObject* box = Panel(cash ? "CashCounter" : "CoinCounter", parent, cx, cy, 300, 76, kDeep, 38);
    GameObject* icon = GameObject::Create(cash ? "Image_ppc" : "Image_coin", box);
    RectTransform::Place(icon, 38, 38, 56, 56);
    auto* image = icon->AddComponent<Image>();
    image->sprite = cash ? PpcIconSprite() : CoinIconSprite();
    image->raycastTarget = false;
    Text* text = Label(cash ? CounterPpcCoin::kPpcName : CounterPpcCoin::kCoinName, box, 170, 38, 220, 70, 34,
                       cash ? kMint : kGold);
    // The counter sits on the label's own object, which carries the name the counter class gives
    // for that balance.
    auto* counter = text->gameObject()->AddComponent<CounterPpcCoin>();
    counter->icon = icon;
    counter->txt = text;
    return counter;
}

void BuildBalanceStrip(GameObject* panel, bool coins) {
    GameObject* strip = Panel("Balance", panel, 360, 60, 720, 120, kPanel, 0);
    strip->GetComponent<Image>()->raycastTarget = false;
    // Alone, the cash box stands in the middle; with coins the two take the same places as in the
    // top bar.
    BuildBalanceBox(strip, true, coins ? 540 : 360, 60);
    if (coins) BuildBalanceBox(strip, false, 180, 60);
}

TopBar BuildTopBar(SceneRoots& scene) {
    TopBar bar;
    GameObject* canvas = scene.Add("TopCanvas");
    RectTransform::Stretch(canvas);
    canvas->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    bar.root = Panel("TopBar", canvas, 360, 60, 720, 120, kPanel, 0);

    for (bool cash : {false, true}) {
        CounterPpcCoin* counter = BuildBalanceBox(bar.root, cash, cash ? 540 : 180, 60);
        (cash ? bar.ppcCount : bar.coinCount) = counter;
        (cash ? bar.ppcIcon : bar.coinIcon) = counter->icon.get();
    }

    // A plain strip between the counters: taps here count towards the debug panel.
    bar.gmTap = GameObject::Create("GMTap", bar.root);
    // Fills the gap between the boxes: the coin box spans 30 to 330, the cash box 390 to 690.
    RectTransform::Place(bar.gmTap, 360, 60, 60, 120);
    auto* spot = bar.gmTap->AddComponent<Image>();
    // Fully clear, but still an Image, so there is something for a tap to hit.
    spot->color = Color(0, 0, 0, 0);
    // Adds (96 - 60) / 2 = 18 on the left and right; the height of 120 is already enough.
    spot->hitPadding = {(kMinTouch - 60) / 2, 0};
    return bar;
}

} // namespace content
