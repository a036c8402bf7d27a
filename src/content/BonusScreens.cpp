#include "content/BonusScreens.h"

#include "content/CurrencyArt.h"
#include "content/Palette.h"
#include "content/TileArt.h"
#include "content/Widgets.h"
#include "Ppc/Listeners.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/system/ServerTime.h"
#include "Ppc/ui/BonusSpin/BonusSpin.h"
#include "Ppc/ui/BonusSpin/BonusSpinButton.h"
#include "Ppc/ui/BonusSpin/RewardWheel.h"
#include "Ppc/ui/ChestBox.h"
#include "Ppc/ui/DailyReward.h"
#include "Ppc/ui/DayReward.h"
#include "Ppc/ui/ExchangeBox.h"
#include "Ppc/ui/GameFlash.h"
#include "Ppc/ui/TreasureBox.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"

#include <memory>
#include <utility>

using namespace engine;
using namespace content::Palette;
using namespace Ppc::ui;

namespace content {
namespace {
constexpr Color kChest = Color::Rgb(0x8D5524);
constexpr Color kChestOpen = Color::Rgb(0xFFB300);
constexpr Color kTreasure = Color::Rgb(0xC62828);
constexpr Color kCash = Color::Rgb(0x2E7D32);
constexpr float kRowY = 1110; // beside the score, clear of a bottom banner

// Shows its objects only while the cash layer is on.
class CashLayerGroup : public Component, public IIsOpenListener {
public:
    std::vector<Ref<GameObject>> objects;
    void Start() override {
        auto& ppc = PpcManager::Instance();
        switch_ = ppc.subscribeIsOpen(this);
        refreshIsOpen(ppc.cashLayerOn());
    }
    void refreshIsOpen(bool isOpen) override {
        for (auto& o : objects)
            if (o) o->SetActive(isOpen);
    }

private:
    Subscription switch_;
};

template <typename Target>
void onTap(GameObject* button, Target* target, void (Target::*handler)()) {
    Ref<Target> to(target);
    button->GetComponent<Button>()->onClick.Listen([to, handler] {
        if (to) (to.get()->*handler)();
    });
}

Image* picture(const std::string& name, GameObject* parent, float cx, float cy, float w, float h, Color color,
               const std::string& caption, int radius = 18) {
    GameObject* o = Panel(name, parent, cx, cy, w, h, color, radius);
    o->GetComponent<Image>()->raycastTarget = false;
    if (!caption.empty()) Label("Caption", o, w / 2, h / 2, w - 8, h, int(h * 0.26f), kInk, caption);
    return o->GetComponent<Image>();
}

SpritePtr tickSprite() {
    static SpritePtr sprite = std::make_shared<Sprite>(44, 44, [] {
        Bitmap b = Paint::Circle(44, kGreen);
        Paint::CenteredText(b, "\u2713", 32, kInk);
        return b;
    });
    return sprite;
}

GameObject* chest(GameObject* parent) {
    Button* button = MakeButton("ChestBox", parent, 655, kRowY, 110, 100, "", kDeep);
    GameObject* o = button->gameObject();
    auto* box = o->AddComponent<ChestBox>();
    box->boxClose = picture("boxClose", o, 55, 38, 96, 60, kChest, "Chest");
    box->box = picture("box", o, 55, 50, 100, 84, kChestOpen, "OPEN!");
    box->minutorTxt = Label("minutorTxt", o, 37, 84, 44, 26, 20, kInk);
    box->minutorTxt->alignment = TextAnchor::MiddleRight;
    box->secTxt = Label("secTxt", o, 75, 84, 36, 26, 20, kInk);
    box->secTxt->alignment = TextAnchor::MiddleLeft;
    box->positionJigAmount = {0, 4, 0};
    box->rotationJigAmount = {0, 0, 8};
    box->box->gameObject()->SetActive(false);
    onTap(o, box, &ChestBox::doClick);
    return o;
}

GameObject* treasure(GameObject* parent) {
    Button* button = MakeButton("TreasureBox", parent, 70, 215, 110, 100, "", kDeep);
    GameObject* o = button->gameObject();
    auto* box = o->AddComponent<Ppc::ui::TreasureBox>();
    box->box = picture("box", o, 55, 50, 90, 80, kTreasure, "$ Box");
    onTap(o, box, &Ppc::ui::TreasureBox::doClick);
    return o;
}

GameObject* exchange(GameObject* parent) {
    Button* button = MakeButton("ExchangeBox", parent, 535, kRowY, 110, 100, "", kDeep);
    GameObject* o = button->gameObject();
    auto* box = o->AddComponent<ExchangeBox>();
    const Color looks[] = {Color::Rgb(0x7E57C2), Color::Rgb(0x1E88E5), Color::Rgb(0xD81B60)};
    for (int i = 0; i < 3; ++i)
        box->box.emplace_back(picture("box" + std::to_string(i), o, 55, 50, 92, 84, looks[i], "Gift"));
    onTap(o, box, &ExchangeBox::doClick);
    return o;
}

GameObject* gameFlash(GameObject* parent) {
    GameObject* o = GameObject::Create("GameFlash", parent);
    RectTransform::Place(o, 190, 215, 110, 100);
    o->AddComponent<CanvasGroup>();
    auto* flash = o->AddComponent<GameFlash>();
    GameObject* face = Panel("Image", o, 55, 50, 110, 100, kGold, 24); // takes the taps while shown
    Label("Caption", face, 55, 30, 104, 36, 22, kDeep, "FLASH $");
    flash->secTxt = Label("secTxt", o, 55, 72, 100, 36, 26, kDeep);
    flash->flash = picture("flash", o, 55, 50, 122, 112, Color::Rgb(0xFFF59D, 0.0f), "")->gameObject();
    o->AddComponent<Button>();
    onTap(o, flash, &GameFlash::doClick);
    return o;
}

// One tile of the calendar.
DayReward* dayTile(GameObject* parent, int day, float cx, float cy, float w, float h, DailyReward* daily) {
    GameObject* tile = GameObject::Create("Day" + std::to_string(day), parent);
    RectTransform::Place(tile, cx, cy, w, h);
    auto* d = tile->AddComponent<DayReward>();
    d->day = day;
    GameObject* glow = Panel("Image_bg_guang", tile, w / 2, h / 2, w + 16, h + 16, Color::Rgb(0xFFD34D, 0.45f), 26);
    glow->GetComponent<Image>()->raycastTarget = false;
    d->Image_bg_guang = glow;
    d->imageBg = picture("imageBg", tile, w / 2, h / 2, w, h, kDeep, "", 20);
    d->imageBgToday = picture("imageBgToday", tile, w / 2, h / 2, w, h, Color::Rgb(0x3949AB), "", 20);
    d->imageBgToday->SetEnabled(false);
    Label("DayCaption", tile, w / 2, 22, w, 30, 22, kInk, "Day " + std::to_string(day));
    d->textCount = Label("textCount", tile, w / 2, h / 2 - 4, w - 12, h / 2, day == 7 ? 22 : 30, kGold);
    GameObject* check = GameObject::Create("check", tile);
    RectTransform::Place(check, w - 18, 18, 40, 40);
    auto* tick = check->AddComponent<Image>();
    tick->sprite = tickSprite();
    tick->raycastTarget = false;
    d->check = tick;
    GameObject* repair = GameObject::Create("repair", tile); // an artwork slot, drawn clear
    RectTransform::Place(repair, 18, 18, 8, 8);
    d->repair = repair->AddComponent<Image>();
    d->repair->color = Color(0, 0, 0, 0);
    d->repair->raycastTarget = false;
    float by = h - 26;
    Button* today = MakeButton("btn_1", tile, w / 2, by, w - 16, 40, "Today", kGreen, 22);
    onTap(today->gameObject(), daily, &DailyReward::Ok);
    d->btn_1 = today->gameObject();
    Button* makeUp = MakeButton("btn_2", tile, w / 2, by, w - 16, 40, "Make up", kViolet, 22);
    onTap(makeUp->gameObject(), d, &DayReward::doClick);
    d->btn_2 = makeUp->gameObject();
    d->btn_3 = Label("btn_3", tile, w / 2, by, w - 16, 40, 22, kMint, "Collected")->gameObject();
    d->btn_4 = Label("btn_4", tile, w / 2, by, w - 16, 40, 22, kMuted, "Soon")->gameObject();
    return d;
}
} // namespace

BonusButtons BuildBonusButtons(GameObject* parent, MainControll* main) {
    BonusButtons out;
    GameObject* root = GameObject::Create("BonusButtons", parent);
    RectTransform::Stretch(root);
    out.root = root;
    GameObject::Create("ServerTime", root)->AddComponent<ServerTime>();

    Button* daily = MakeButton("ShowDailyReword", root, 65, kRowY, 110, 100, "", Color::Rgb(0x00897B));
    Label("Caption", daily->gameObject(), 55, 50, 104, 96, 26, kInk, "Daily");
    Ref<MainControll> to(main);
    daily->onClick.Listen([to] {
        if (to) to->ShowDailyReword();
    });
    Button* spin = MakeButton("BonusSpinButton", root, 185, kRowY, 110, 100, "", Color::Rgb(0xF4511E));
    Label("Caption", spin->gameObject(), 55, 50, 104, 96, 26, kInk, "Spin");
    out.spinButton = spin->gameObject()->AddComponent<BonusSpinButton>();
    onTap(spin->gameObject(), out.spinButton, &BonusSpinButton::OnClick);

    GameObject* exchangeBox = exchange(root);
    (void)exchangeBox;
    auto* cashOnly = root->AddComponent<CashLayerGroup>();
    cashOnly->objects = {daily->gameObject(), chest(root), treasure(root)};
    gameFlash(root);
    return out;
}

GameObject* BuildDailyReward(GameObject* parent) {
    GameObject* popup = GameObject::Create("DailyReward", parent);
    RectTransform::Stretch(popup);
    popup->SetActive(false);
    auto* daily = popup->AddComponent<DailyReward>();
    constexpr float kW = 660, kH = 760;
    GameObject* card = Panel("Panel", popup, 360, 640, kW, kH, kPanel, 28);
    Label("Title", card, kW / 2, 60, 500, 60, 40, kGold, "Daily sign-in");
    Label("Hint", card, kW / 2, 110, 600, 56, 22, Color::Rgb(0x9FA8DA), "Come back every day: seven days, seven rewards");
    constexpr float tw = 140, th = 200;
    for (int i = 0; i < 4; ++i) daily->days.emplace_back(dayTile(card, i + 1, 90 + i * 160, 260, tw, th, daily));
    for (int i = 0; i < 2; ++i) daily->days.emplace_back(dayTile(card, i + 5, 90 + i * 160, 490, tw, th, daily));
    daily->days.emplace_back(dayTile(card, 7, 490, 490, 300, th, daily));
    onTap(MakeButton("Ok", card, kW / 2, 670, 360, 90, "Collect", kGreen)->gameObject(), daily, &DailyReward::Ok);
    onTap(MakeButton("close", card, kW - 44, 44, 64, 64, "X", kGrey)->gameObject(), daily, &DailyReward::close);
    return popup;
}

GameObject* BuildBonusSpin(GameObject* parent, BonusSpinButton* opener) {
    GameObject* popup = GameObject::Create("BonusSpin", parent);
    RectTransform::Stretch(popup);
    popup->SetActive(false);
    auto* spin = popup->AddComponent<Ppc::ui::BonusSpin>();
    constexpr float kW = 660, kH = 900;
    GameObject* card = Panel("Panel", popup, 360, 640, kW, kH, kPanel, 28);
    Label("Title", card, kW / 2, 56, 500, 60, 40, kGold, "Bonus spin");

    constexpr float kWheel = 540;
    GameObject* wheel = GameObject::Create("wheel", card);
    RectTransform::Place(wheel, kW / 2, 390, kWheel, kWheel);
    auto* disc = wheel->AddComponent<Image>();
    disc->sprite = std::make_shared<Sprite>(int(kWheel), int(kWheel), [] { return Paint::Circle(int(kWheel), kDeep, kGold, 8); });
    disc->raycastTarget = false;
    // Drag that brings the wheel nearly to rest 3.5 s after the drive stops.
    wheel->AddComponent<Rigidbody2D>()->angularDrag = 2;
    spin->wheel = wheel;
    for (int i = 0; i < 8; ++i) {
        int index = i + 1;
        bool coins = index == 1 || index == 4 || index == 7;
        GameObject* cell = Panel("Cell" + std::to_string(index), wheel, 0, 0, 132, 70, coins ? kGold : kCash, 22);
        cell->GetComponent<Image>()->raycastTarget = false;
        Label("Text", cell, 66, 35, 124, 66, 28, coins ? kDeep : kInk);
        auto* boost = cell->AddComponent<RewardWheel>();
        boost->index = index;
        boost->angle = float(i) * 45;
        spin->boosts.emplace_back(boost);
    }
    GameObject* hub = Panel("Hub", wheel, kWheel / 2, kWheel / 2, 90, 90, kGold, 45);
    hub->GetComponent<Image>()->raycastTarget = false;
    // The winner is the cell under this marker.
    picture("Pointer", card, kW / 2, 390 - kWheel / 2 - 6, 28, 44, Color::Rgb(0xE53935), "", 8);

    Button* go = MakeButton("btnOk", card, kW / 2, 760, 320, 96, "SPIN", Color::Rgb(0xF4511E));
    spin->btnOk = go->gameObject();
    onTap(go->gameObject(), spin, &Ppc::ui::BonusSpin::BuyStartSpin);
    // A rewarded video starts the day's spins afresh.
    Button* video = MakeButton("showVideo", card, kW / 2, 850, 300, 60, "Watch a video: spins anew", kViolet);
    onTap(video->gameObject(), spin, &Ppc::ui::BonusSpin::showVideo);
    Button* closeButton = MakeButton("closeButton", card, kW - 44, 44, 64, 64, "X", kGrey);
    spin->closeButton = closeButton->gameObject();
    onTap(closeButton->gameObject(), spin, &Ppc::ui::BonusSpin::close);
    if (opener) opener->spin = popup;
    return popup;
}

} // namespace content
