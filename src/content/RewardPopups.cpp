/*
 * Builds the cash and the coin reward popup as object trees, hands the pieces to the popup
 * component through its fields, and routes button taps to that component's methods. Each builder
 * makes a hidden root, lays the card under it, adds the component to the root, fills the fields
 * and binds the buttons last. Nothing here shows a popup: the root is still inactive when the
 * component is returned. The collect button's handler is the one binding a caller can take over,
 * through the options.
 */
#include "content/RewardPopups.h"

#include "content/CurrencyArt.h"
#include "content/Palette.h"
#include "content/Widgets.h"
#include "Ppc/GuideLiftFrame.h"
#include "Ppc/anim/Particle.h"
#include "Ppc/anim/UIMove.h"
#include "Ppc/anim/activeShow.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
constexpr float kCardW = 600;
constexpr float kCardH = 660;

// The handler keeps a Ref and tests it at every tap, so a tap that comes after the popup is gone
// does nothing. The object passed in must carry a Button, because the result of GetComponent is
// used unchecked.
template <typename Popup>
void bindTo(GameObject* button, Popup* popup, void (Popup::*handler)()) {
    Ref<Popup> to(popup);
    button->GetComponent<Button>()->onClick.Listen([to, handler] {
        if (to) (to.get()->*handler)();
    });
}

// Switched off before the caller adds any component, so the popup component does not wake until
// its fields are filled.
GameObject* root(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Stretch(o);
    o->SetActive(false);
    return o;
}

// Positions are centres measured from the card's top left corner, so the cross sits 44 in from the
// right and top edges, at (556, 44) on a 600 wide card.
GameObject* closeButton(GameObject* card) {
    return MakeCrossButton("btnClose", card, kCardW - 44, 44)->gameObject();
}

} // namespace

PpcPop* BuildPpcPop(const std::string& name, GameObject* parent, RewardPopupOptions options) {
    GameObject* popupRoot = root(name, parent);
    GameObject* card = Panel("Panel", popupRoot, options.cx, options.cy, kCardW, kCardH, kPanel, 28);
    card->AddComponent<GuideLiftFrame>(); // the guide's lift of the collect raises the whole card
    auto* popup = popupRoot->AddComponent<PpcPop>();

    Label("Title", card, kCardW / 2, 60, 480, 60, 40, kGold, "Cash reward");
    Icon("PpcIcon", card, kCardW / 2, 170, 110, PpcIconSprite());
    // A glint by the dollar that comes and goes.
    Text* glint = Label("Glint", card, kCardW / 2 + 62, 122, 40, 40, 30, kInk, "\u2726");
    glint->gameObject()->AddComponent<CanvasGroup>();
    glint->gameObject()->AddComponent<Particle>();
    Text* grade = Label("grade", card, kCardW / 2, 250, 540, 44, 28, kInk);
    // Hidden and without text, as is txtExtra below; the card reads complete without either, and
    // the popup reaches both through its fields.
    grade->gameObject()->SetActive(false);
    popup->grade = grade;
    popup->txtCoins = Label("txtCoins", card, kCardW / 2, 310, 540, 70, 52, kInk);
    Text* extra = Label("txtExtra", card, kCardW / 2, 380, 540, 50, 34, kInk);
    extra->gameObject()->SetActive(false);
    popup->txtExtra = extra;

    // The balance on its way to the first redemption.
    GameObject* track = Panel("progressBg", card, kCardW / 2, 450, 460, 26, Color::Rgb(0x161B2C), 13);
    GameObject* fill = GameObject::Create("progressBar", track);
    // Stretched over the track, so the fill at full size covers the whole 460 by 26 strip.
    RectTransform::Stretch(fill);
    auto* bar = fill->AddComponent<Image>();
    bar->color = kMint;
    bar->raycastTarget = false;
    popup->progressBar = bar;
    Label("progressGoal", card, kCardW / 2, 490, 460, 34, 22, Color::Rgb(0x9FA8DA), "$200 to cash out");

    GameObject* holder = GameObject::Create("GameObject", card); // the guide points here
    // The button is placed inside this 400 by 110 holder, so its (200, 55) is the holder's centre
    // and lands at (300, 580) on the card.
    RectTransform::Place(holder, kCardW / 2, 580, 400, 110);
    GameObject* collect = MakeButton("btnGetbonus", holder, 200, 55, 380, 100, "Collect", kGreen)->gameObject();
    // Centred at (350, 18) on a 380 wide button, the badge spans 308 to 392 and so juts 12 past
    // the right edge. It takes no touches itself, which leaves the whole button tappable beneath
    // it.
    GameObject* badge = Panel("btnAd", collect, 350, 18, 84, 44, kViolet, 22);
    badge->GetComponent<Image>()->raycastTarget = false;
    Label("Text", badge, 42, 22, 80, 40, 22, kInk, "VIDEO");
    popup->btnGetbonus = collect;
    popup->btnAd = badge;
    popup->btnClose = closeButton(card);

    // With bindCollect off the caller must listen to btnGetbonus itself, or a tap on it reaches no
    // handler.
    if (options.bindCollect) bindTo(collect, popup, &PpcPop::doubleVideo);
    bindTo(popup->btnClose.get(), popup, &PpcPop::close);
    return popup;
}

CoinsPop* BuildCoinsPop(const std::string& name, GameObject* parent, RewardPopupOptions options) {
    GameObject* popupRoot = root(name, parent);
    GameObject* card = Panel("Panel", popupRoot, options.cx, options.cy, kCardW, kCardH, kPanel, 28);
    card->AddComponent<GuideLiftFrame>();
    auto* popup = popupRoot->AddComponent<CoinsPop>();

    Label("Title", card, kCardW / 2, 60, 480, 60, 40, kGold, "Coins");
    GameObject* coin = Icon("CoinIcon", card, kCardW / 2, 180, 120, CoinIconSprite());
    auto* bob = coin->AddComponent<UIMove>(); // a gentle spring: about 5 px each way, once a second
    bob->speed = 30;
    bob->F = 40;
    popup->toRect = coin;
    popup->txtCoins = Label("txtCoins", card, kCardW / 2, 290, 540, 70, 56, kGold);

    GameObject* doubled = MakeButton("btnDouble", card, kCardW / 2, 392, 400, kMinTouch, "Collect x2", kViolet)->gameObject();
    popup->btnDouble = doubled;
    popup->btnNoVideo = MakeButton("btnNoVideo", card, kCardW / 2, 500, 400, kMinTouch, "Collect", kGreen)->gameObject();
    popup->btnCollect = MakeButton("btnCollect", card, kCardW / 2, 604, 300, kMinTouch, "Just take it", kGrey)->gameObject();
    popup->btnClose = closeButton(card);

    auto* delayed = popupRoot->AddComponent<activeShow>(); // the plain collect appears after a moment
    delayed->cubes = {popup->btnCollect};
    popup->activeshow = delayed;

    bindTo(doubled, popup, &CoinsPop::doubleVideo);
    // Bound whatever the options say: of the ways to take the coins, only btnCollect is left to
    // the caller when bindCollect is off.
    bindTo(popup->btnNoVideo.get(), popup, &CoinsPop::showChaping);
    if (options.bindCollect) bindTo(popup->btnCollect.get(), popup, &CoinsPop::collectionAnim);
    bindTo(popup->btnClose.get(), popup, &CoinsPop::close);
    return popup;
}

} // namespace content
