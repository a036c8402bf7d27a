#include "content/RedemptionEntry.h"

#include "content/Palette.h"
#include "content/TopBar.h"
#include "content/Widgets.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/CoinsProgressTips.h"
#include "Ppc/ui/ExchangePop.h"
#include "Ppc/ui/ExchangeRule2.h"
#include "Ppc/ui/PpcControl.h"
#include "Ppc/ui/PpcProgressTip.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/InputField.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {

// A full-screen shade that takes every touch, with a card in the middle.
GameObject* shadedCard(const std::string& name, GameObject* parent, float h, GameObject*& card) {
    // The root is returned and the card comes back through the reference, because callers show and
    // hide the root but place their pieces on the card. The root starts hidden.
    GameObject* root = GameObject::Create(name, parent);
    RectTransform::Stretch(root);
    root->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    card = Panel("Card", root, 360, 640, 620, h, kPanel, 28);
    root->SetActive(false);
    return root;
}

InputField* addressField(const std::string& name, GameObject* parent, float cx, float cy, const std::string& hint) {
    GameObject* o = Panel(name, parent, cx, cy, 470, 68, kDeep, 14);
    // Widens the touch area without changing the look: the box is 68 high, and half the shortfall
    // is added above and below, which brings the height to kMinTouch.
    o->GetComponent<Image>()->hitPadding = {0, (kMinTouch - 68) / 2};
    // Clips the text to the box, since an address may hold many more characters than 450 pixels
    // can show.
    o->AddComponent<RectMask2D>();
    auto* field = o->AddComponent<InputField>();
    // Room past the longest address, so that a longer one is refused whole rather than cut to fit.
    field->characterLimit = 1024;
    // Text, hint and caret all give up their touches, so that a tap anywhere in the box reaches
    // the field's own picture.
    Text* text = Label("Text", o, 235, 34, 450, 68, 28, kInk);
    text->raycastTarget = false;
    field->textComponent = text;
    Text* placeholder = Label("Placeholder", o, 235, 34, 450, 68, 26, kMuted, hint);
    placeholder->raycastTarget = false;
    placeholder->alignment = TextAnchor::MiddleLeft;
    // Moves the hint 4 pixels right of the typed text, whose centre is 235. That is a little more
    // than the caret's width of 3, so the caret at the start of an empty field doesn't cover the
    // first letter.
    RectTransform::Of(placeholder->gameObject())->anchoredPosition.x = 239;
    field->placeholder = placeholder;
    GameObject* caret = GameObject::Create("Caret", o);
    RectTransform::Place(caret, 0, 0, 3, 40);
    auto* bar = caret->AddComponent<Image>();
    bar->color = kGold;
    bar->raycastTarget = false;
    field->caret = bar;
    return field;
}

void clearButton(const std::string& name, GameObject* parent, float cx, float cy, Ref<ExchangePop> to,
                 void (ExchangePop::*clear)()) {
    MakeCrossButton(name, parent, cx, cy, 56)->onClick.Listen([to, clear] {
        if (to) (to.get()->*clear)();
    });
}

// A tip line with its bar, as a component of `Tip` type fills it.
template <class Tip>
Tip* tipStrip(const std::string& name, GameObject* parent, float cx, float cy, float w, int size) {
    // The box is 40 high and holds two lines: the text takes 0 to 28 and the bar 30 to 38. The bar
    // is stored here because both tip components call it progressBar. Their text fields have
    // different names, so the caller finds the "Tip" child and assigns it.
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Place(o, cx, cy, w, 40);
    Panel("Track", o, w / 2, 34, w, 8, kDeep, 4)->GetComponent<Image>()->raycastTarget = false;
    GameObject* fill = Panel("progressBar", o, w / 2, 34, w, 8, kGold, 4);
    auto* bar = fill->GetComponent<Image>();
    bar->raycastTarget = false;
    Text* text = Label("Tip", o, w / 2, 14, w, 28, size, kInk);
    text->raycastTarget = false;
    auto* tip = o->AddComponent<Tip>();
    tip->progressBar = bar;
    return tip;
}

Button* ruleButton(const std::string& name, GameObject* parent, float cx, float cy, const std::string& caption, Color c,
                   MainControll* main, void (MainControll::*step)()) {
    Ref<MainControll> to(main);
    Button* b = MakeButton(name, parent, cx, cy, 240, kMinTouch, caption, c);
    b->onClick.Listen([to, step] {
        if (to) (to.get()->*step)();
    });
    return b;
}
} // namespace

GameObject* BuildRequestPopup(const std::string& name, GameObject* parent) {
    // The pieces sit on the shade itself, placed over its card, so that each is a child of the popup.
    GameObject* shadeCard = nullptr;
    constexpr float kHeight = 940;
    GameObject* root = shadedCard(name, parent, kHeight, shadeCard);
    GameObject* card = root;
    constexpr float X = 50, Y = 640 - kHeight / 2; // the card's top-left corner
    auto* pop = root->AddComponent<ExchangePop>();
    Label("Title", card, X + 310, Y + 60, 520, 60, 38, kGold, "Redeem");
    GameObject* paypal = GameObject::Create("imgPaypalBg", card);
    RectTransform::Place(paypal, X + 310, Y + 170, 256, 120);
    pop->imgPaypalBg = paypal->AddComponent<Image>();
    pop->imgPaypalBg->sprite = RoundedSprite(256, 120, 18, Color::Rgb(0x1565C0));
    Label("PayPal", paypal, 128, 60, 240, 60, 34, kInk, "PayPal");
    GameObject* picture = GameObject::Create("imgBg", card);
    RectTransform::Place(picture, X + 310, Y + 170, 256, 160);
    pop->imgBg = picture->AddComponent<Image>();
    pop->txtPpc = Label("txtPpc", card, X + 310, Y + 290, 400, 70, 56, kMint);
    pop->txtCoins = Label("txtCoins", card, X + 310, Y + 345, 400, 40, 28, kGold);

    Label("EmailLabel", card, X + 310, Y + 396, 560, 36, 24, kMuted, "Payout e-mail address");
    pop->inputFieldEmail = addressField("inputFieldEmail", card, X + 275, Y + 450, "name@example.com");
    Label("ConfirmLabel", card, X + 310, Y + 516, 560, 36, 24, kMuted, "The same address again");
    pop->inputFieldConfirmEmail = addressField("inputFieldConfirmEmail", card, X + 275, Y + 570, "name@example.com");
    Ref<ExchangePop> to(pop);
    clearButton("delFirstEmail", card, X + 555, Y + 450, to, &ExchangePop::delFirstEmail);
    clearButton("delConfirmEmail", card, X + 555, Y + 570, to, &ExchangePop::delConfirmEmail);
    pop->txtChEmailTips = Label("txtChEmailTips", card, X + 310, Y + 640, 580, 40, 26, kDanger);
    pop->txtChEmailTips->gameObject()->SetActive(false);
    pop->txtExchangeTips = Label("txtExchangeTips", card, X + 310, Y + 690, 580, 40, 26, kGold, "Sending your request...");
    pop->txtExchangeTips->gameObject()->SetActive(false);
    pop->txtNoServiceTips = Label("txtNoServiceTips", card, X + 310, Y + 695, 580, 56, 22, kMuted);
    pop->txtNoServiceTips->gameObject()->SetActive(false);
    MakeButton("submitRedeem", card, X + 310, Y + 774, 300, kMinTouch, "Submit", kGreen)->onClick.Listen([to] {
        if (to) to->submitRedeem();
    });
    MakeButton("closePop", card, X + 310, Y + 880, 220, kMinTouch, "Close", kGrey)->onClick.Listen([to] {
        if (to) to->closePop();
    });
    return root;
}

void BuildRulesScreens(GameObject* controller, MainControll* main) {
    // Rule 1: the balance, what redeeming needs, and the way on.
    GameObject* rule1 = GameObject::Create("Rule1", controller);
    RectTransform::Stretch(rule1);
    rule1->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    rule1->SetActive(false);
    GameObject* panel = GameObject::Create("panel", rule1);
    RectTransform::Stretch(panel);
    GameObject* box = Panel("Box", panel, 360, 640, 620, 620, kPanel, 28);
    Label("Title", box, 310, 60, 560, 60, 38, kGold, "Cash out");
    GameObject* dollars = GameObject::Create("panel_dollor", panel);
    RectTransform::Place(dollars, 360, 470, 560, 90);
    Label("Label", dollars, 280, 10, 560, 30, 24, kMuted, "Your cash balance");
    Label("Text_dollor", dollars, 280, 55, 560, 60, 48, kMint);
    GameObject* need = GameObject::Create("panel_need200", panel);
    RectTransform::Place(need, 360, 600, 560, 110);
    Label("Label", need, 280, 20, 560, 40, 24, kMuted, "Cash-out opens at $200.00; you have");
    GameObject* needDollars = GameObject::Create("panel_dollor", need);
    RectTransform::Place(needDollars, 280, 70, 560, 50);
    Label("Text_dollor", needDollars, 280, 25, 560, 50, 32, kInk);
    Button* next = ruleButton("showNextRule", panel, 360, 760, "Redeem", kGreen, main, &MainControll::showNextRule);
    // Green only when the balance reaches a redemption; grey, the next screen says what is missing.
    GreyWhileUnaffordable(next, [] { return PpcManager::Instance().ExchangeRuleReached(); });
    ruleButton("closeRule1", panel, 360, 860, "Close", kGrey, main, &MainControll::closeRule1);
    main->rule1 = rule1;

    // Rule 2: the quota still to reach.
    GameObject* card = nullptr;
    GameObject* rule2 = shadedCard("Rule2", controller, 520, card);
    auto* quota = rule2->AddComponent<ExchangeRule2>();
    Label("Title", card, 310, 60, 560, 60, 38, kGold, "Redemption store");
    quota->txtMemo = Label("txtMemo", card, 310, 250, 560, 260, 32, kInk);
    Ref<ExchangeRule2> self(quota);
    MakeButton("close", card, 310, 440, 240, kMinTouch, "OK", kGreen)->onClick.Listen([self] {
        if (self) self->close();
    });
    main->rule2 = rule2;

    // Rule 3: a further step a future configuration may ask for.
    GameObject* rule3 = shadedCard("Rule3", controller, 420, card);
    Label("Title", card, 310, 60, 560, 60, 38, kGold, "Almost there");
    Label("Text", card, 310, 200, 560, 160, 30, kInk, "Keep playing to unlock the redemption store.");
    ruleButton("closeRule3", card, 310, 350, "OK", kGreen, main, &MainControll::closeRule3);
    main->rule3 = rule3;

    // The rules' own steps ride on the first screen (an object always shown would be one the
    // back key closes).
    auto* control = rule1->AddComponent<PpcControl>();
    control->rule1 = rule1;
    control->rule2 = rule2;
    control->rule3 = rule3;
    control->exchangePop = main->exchangePop;

    // Reached from the rules, the gift-card popup offers the first channel as its layout holds it
    // (without a picture until a catalogue hands one over).
    if (auto* pop = main->exchangePop ? main->exchangePop->GetComponent<ExchangePop>() : nullptr) {
        auto& ppc = PpcManager::Instance();
        pop->setExchangeItem({ppc.exchaneType[0], nullptr, "$100",
                              std::to_string(ppc.exchangePpcBaseCoins)});
    }
}

void BuildProgressTips(const TopBar& topBar, MainControll* main) {
    // Under the cash counter, inside its box so that it goes with the cash switch; a tap opens
    // the rules.
    if (topBar.ppcCount)
        if (GameObject* box = topBar.ppcCount->gameObject()->parent()) {
            // A finger-sized spot over the counter and its tip, reaching no lower than the tip.
            GameObject* hit = GameObject::Create("showRule1", box);
            RectTransform::Place(hit, 150, 62, 300, kMinTouch);
            hit->AddComponent<Image>()->color = Color(0, 0, 0, 0);
            Ref<MainControll> to(main);
            hit->AddComponent<Button>()->onClick.Listen([to] {
                if (to) to->showRule1();
            });
            auto* tip = tipStrip<PpcProgressTip>("PpcProgressTip", hit, 150, 86, 260, 22);
            tip->ppcTip = tip->gameObject()->Find("Tip")->GetComponent<Text>();
            tip->isPer = true;
        }
    if (GameObject* cash = main->exchangeNew1.get()) {
        auto* tip = tipStrip<PpcProgressTip>("PpcProgressTip", cash, 360, 1262, 680, 22); // one line for any balance
        tip->ppcTip = tip->gameObject()->Find("Tip")->GetComponent<Text>();
    }
    if (GameObject* gifts = main->exchangePanel.get()) {
        auto* tip = tipStrip<CoinsProgressTips>("CoinsProgressTips", gifts, 360, 1262, 680, 22);
        tip->coinTip = tip->gameObject()->Find("Tip")->GetComponent<Text>();
    }
}

} // namespace content
