/*
 * Builds the main screen's bonus buttons and the sign-in and wheel popups out of engine objects.
 * The builders create the objects, attach the game's components and fill their public fields with
 * the pictures and labels those components work on; onTap joins a button to a component's method.
 * Three small components here keep halos, the "Ready" badge and the cash-only buttons in step with
 * the game's state. BuildBonusButtons comes before BuildBonusSpin when the wheel is to open from
 * its button, because it returns the opener that the popup is handed to.
 */
#include "content/BonusScreens.h"

#include "content/BonusIcons.h"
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
#include "Ppc/ui/BonusSpin/WheelFace.h"
#include "Ppc/ui/BonusSpin/WheelPointer.h"
#include "Ppc/ui/ChestBox.h"
#include "Ppc/ui/DailyReward.h"
#include "Ppc/ui/DayReward.h"
#include "Ppc/ui/ExchangeBox.h"
#include "Ppc/ui/GameFlash.h"
#include "Ppc/ui/TreasureBox.h"
#include "Ppc/anim/MoonFlash.h"
#include "Ppc/anim/RotationAnim.h"
#include "Ppc/anim/ScaleInOut.h"
#include "engine/Time.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"

#include <functional>
#include <memory>
#include <utility>

using namespace engine;
using namespace content::Palette;
using namespace Ppc::ui;

namespace content {
namespace {
constexpr Color kCash = Color::Rgb(0x2E7D32);
constexpr float kRowY = 1110; // beside the score, clear of a bottom banner

// Shows its objects only while the cash layer is on.
// A box's halo while it is ready to open: a glow that breathes and rays that turn, both
// behind its icon. Hidden, it costs no frame.
class BoxHalo : public Component {
public:
    // Asked on each update; while it is empty the box counts as not ready.
    std::function<bool()> ready;
    Ref<MoonFlash> halo;
    void Update() override {
        const bool on = ready && ready();
        // Passes on changes only. As shown_ starts at -1, which equals neither 0 nor 1, the first
        // update with a halo sends the state even when it is false, so a halo that was built
        // visible gets switched off.
        if (shown_ == int(on) || !halo) return;
        shown_ = int(on);
        halo->controllMoonHalo(on);
    }

private:
    int shown_ = -1; // not yet decided
};

// Puts a halo on `button`, under everything already on it.
void haloOn(GameObject* button, std::function<bool()> ready) {
    GameObject* halo = GameObject::Create("moonHalo", button);
    // The same centre as iconPicture's default, (55, 36), so the 96 px glow shows evenly round the
    // 58 px icon.
    RectTransform::Place(halo, 55, 36, 96, 96);
    halo->SetSiblingIndex(0);
    auto* glow = halo->AddComponent<Image>();
    glow->sprite = HaloGlow();
    // The halo and its rays reach over much of the button; as raycast targets they could take taps
    // meant for it.
    glow->raycastTarget = false;
    halo->AddComponent<CanvasGroup>();
    auto* flash = halo->AddComponent<MoonFlash>();
    // A child of the halo, so the rays are hidden and shown along with it.
    GameObject* rays = GameObject::Create("rays", halo);
    RectTransform::Stretch(rays);
    auto* rayImage = rays->AddComponent<Image>();
    rayImage->sprite = HaloRays();
    rayImage->raycastTarget = false;
    rays->AddComponent<RotationAnim>()->mInitSpeed = 40;
    // The watcher sits on the button and not on the halo, so its updates don't depend on the halo
    // being active.
    auto* watch = button->AddComponent<BoxHalo>();
    watch->ready = std::move(ready);
    watch->halo = flash;
}

// "Ready" on the calendar's button while today's reward waits, pulsing gently.
class DailyReadyBadge : public Component {
public:
    Ref<GameObject> badge;
    void Update() override {
        // nextLook_ starts at 0, so the first update looks at once. After that the badge can trail
        // a collection by up to about a second.
        if (!badge || engine::Time::realtimeSinceStartup < nextLook_) return;
        nextLook_ = engine::Time::realtimeSinceStartup + 1; // the date changes rarely: once a second is plenty
        const bool waits = !PpcManager::Instance().checkDailyTodayCollectionDate();
        // The badge is switched from a component on its parent button: one on the badge itself
        // would stop updating once hidden and could not bring it back.
        if (badge->activeSelf() != waits) badge->SetActive(waits);
    }

private:
    double nextLook_ = 0;
};

// Shows its objects only while the cash layer is on. It belongs on an object outside its own list,
// as the root is here, so that it doesn't switch itself off.
class CashLayerGroup : public Component, public IIsOpenListener {
public:
    // To be filled before Start runs: an object added later keeps its state until the next
    // refresh. Entries whose object is gone are skipped.
    std::vector<Ref<GameObject>> objects;
    void Start() override {
        auto& ppc = PpcManager::Instance();
        switch_ = ppc.subscribeIsOpen(this);
        // Applies the present state directly, so the objects are right from the start and don't
        // wait for the layer to change.
        refreshIsOpen(ppc.cashLayerOn());
    }
    void refreshIsOpen(bool isOpen) override {
        for (auto& o : objects)
            if (o) o->SetActive(isOpen);
    }

private:
    // Kept as a member so that the subscription is held for as long as the component is.
    Subscription switch_;
};

// Calls `handler` on `target` when `button` is tapped. The object must already carry a Button, as
// its listener list is used without a check. The listener holds a Ref and tests it on each tap, so
// a tap after the target is gone does nothing.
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

// A bonus button's face: its icon, and its word under it (`caption` empty: the screen's own text
// goes there, as a countdown does).
constexpr float kCaptionY = 80;
Image* iconPicture(const std::string& name, GameObject* parent, float cx, SpritePtr sprite, const std::string& caption,
                   float cy = 36, float size = 58, float captionY = kCaptionY) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Place(o, cx, cy, size, size);
    auto* image = o->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->raycastTarget = false;
    // captionY is measured in the parent, but the label is a child of the icon and needs the
    // icon's own coordinates. With the defaults it sits at 29 + 80 - 36 = 73 in an icon whose top
    // is at 7, which is 80 in the parent. As a child it also hides with its icon: the chest's
    // "Open!" goes when the open picture does.
    if (!caption.empty()) Label("Caption", o, size / 2, size / 2 + captionY - cy, 108, 28, 22, kInk, caption);
    return image;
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
    // Closed, the countdown is its word; open, it says so.
    box->boxClose = iconPicture("boxClose", o, 55, ChestIcon(false), "");
    box->box = iconPicture("box", o, 55, ChestIcon(true), "Open!");
    // The minutes are aligned right and end at x = 59, the seconds are aligned left and start at
    // 57, so the two labels read as one countdown in the caption's place.
    box->minutorTxt = Label("minutorTxt", o, 37, kCaptionY, 44, 28, 22, kInk);
    box->minutorTxt->alignment = TextAnchor::MiddleRight;
    box->secTxt = Label("secTxt", o, 76, kCaptionY, 38, 28, 22, kInk);
    box->secTxt->alignment = TextAnchor::MiddleLeft;
    box->positionJigAmount = {0, 4, 0};
    box->rotationJigAmount = {0, 0, 8};
    // Both pictures stand on the same spot, so the open one starts hidden and the chest first
    // shows closed.
    box->box->gameObject()->SetActive(false);
    Ref<Image> open(box->box);
    // The halo follows the open picture: whatever shows or hides that picture turns the halo on or
    // off at the next update.
    haloOn(o, [open] { return open && open->gameObject()->activeSelf(); });
    // Found by name, so this has to come after haloOn, which creates the "moonHalo" child.
    box->moonHaloObject = o->Find("moonHalo");
    onTap(o, box, &ChestBox::doClick);
    return o;
}

GameObject* treasure(GameObject* parent) {
    Button* button = MakeButton("TreasureBox", parent, 70, 215, 110, 100, "", kDeep);
    GameObject* o = button->gameObject();
    auto* box = o->AddComponent<Ppc::ui::TreasureBox>();
    box->box = iconPicture("box", o, 55, CashBoxIcon(), "Cash");
    haloOn(o, [] { return true; }); // it pays whenever it is tapped
    box->moonHaloObject = o->Find("moonHalo");
    onTap(o, box, &Ppc::ui::TreasureBox::doClick);
    return o;
}

GameObject* exchange(GameObject* parent) {
    Button* button = MakeButton("ExchangeBox", parent, 535, kRowY, 110, 100, "", kDeep);
    GameObject* o = button->gameObject();
    auto* box = o->AddComponent<ExchangeBox>();
    const Color looks[] = {Color::Rgb(0x7E57C2), Color::Rgb(0x1E88E5), Color::Rgb(0xD81B60)};
    // The three looks are stacked on one spot and differ only in colour. Each has its own "Gift"
    // caption, so the word stays whichever of them is shown.
    for (int i = 0; i < 3; ++i) box->box.emplace_back(iconPicture("box" + std::to_string(i), o, 55, GiftIcon(looks[i]), "Gift"));
    Ref<ExchangeBox> self(box);
    haloOn(o, [self] { return self && self->isRunAnim; }); // its looks turn while it waits to be opened
    onTap(o, box, &ExchangeBox::doClick);
    return o;
}

GameObject* gameFlash(GameObject* parent) {
    GameObject* o = GameObject::Create("GameFlash", parent);
    RectTransform::Place(o, 190, 215, 110, 100);
    o->AddComponent<CanvasGroup>();
    auto* flash = o->AddComponent<GameFlash>();
    GameObject* face = Panel("Image", o, 55, 50, 110, 100, kDeep, 24); // takes the taps while shown
    iconPicture("Icon", face, 55, FlashIcon(), "Flash", 22, 38, 50);
    flash->secTxt = Label("secTxt", o, 55, 76, 104, 26, 22, kGold);
    // Starts fully clear and reaches 6 px past the face on each side. picture() makes it ignore
    // taps, so lying on top it doesn't block the button.
    flash->flash = picture("flash", o, 55, 50, 122, 112, Color::Rgb(0xFFF59D, 0.0f), "")->gameObject();
    // Must come before onTap, which looks the Button up. The other boxes get theirs from
    // MakeButton.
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
    // Created first, so it lies behind the backgrounds; being 16 px larger both ways, it shows as
    // an 8 px rim.
    GameObject* glow = Panel("Image_bg_guang", tile, w / 2, h / 2, w + 16, h + 16, Color::Rgb(0xFFD34D, 0.45f), 26);
    glow->GetComponent<Image>()->raycastTarget = false;
    d->Image_bg_guang = glow;
    d->imageBg = picture("imageBg", tile, w / 2, h / 2, w, h, kDeep, "", 20);
    d->imageBgToday = picture("imageBgToday", tile, w / 2, h / 2, w, h, Color::Rgb(0x3949AB), "", 20);
    // Lies over the plain background, so it has to start disabled or the tile would look like
    // today's.
    d->imageBgToday->SetEnabled(false);
    Label("DayCaption", tile, w / 2, 22, w, 30, 22, kInk, "Day " + std::to_string(day));
    // The amount between the caption and the button a finger's height at the foot.
    const float by = h - 8 - kMinTouch / 2, countTop = 36, countBottom = by - kMinTouch / 2 - 4;
    // Fills the space between the two limits: in a tile 200 high it runs from 36 down to 188 -
    // kMinTouch, which leaves 4 px above the button.
    d->textCount = Label("textCount", tile, w / 2, (countTop + countBottom) / 2, w - 12, countBottom - countTop,
                         day == 7 ? 22 : 30, kGold);
    d->cashInk = kMint;
    d->coinInk = kGold;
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
    Button* today = MakeButton("btn_1", tile, w / 2, by, w - 16, kMinTouch, "Today", kGreen, 28);
    // Today's button calls the same DailyReward::Ok as the popup's "Collect", while "Make up" goes
    // to this tile's own component and so acts for its day.
    onTap(today->gameObject(), daily, &DailyReward::Ok);
    d->btn_1 = today->gameObject();
    Button* makeUp = MakeButton("btn_2", tile, w / 2, by, w - 16, kMinTouch, "Make up", kViolet, 28);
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

    // The row's buttons are 110 wide and centred on 65, 185, 535 and 655, which leaves x from 240
    // to 480 free for the score between them.
    Button* daily = MakeButton("ShowDailyReword", root, 65, kRowY, 110, 100, "", kDeep);
    iconPicture("Icon", daily->gameObject(), 55, DailyIcon(), "Daily");
    GameObject* ready = GameObject::Create("ready", daily->gameObject());
    RectTransform::Place(ready, 78, 8, 84, 30);
    // The pill breathes; its word stays still, so that it reads sharp at every moment.
    GameObject* pill = Panel("Pill", ready, 42, 15, 84, 30, kGreen, 15);
    pill->GetComponent<Image>()->raycastTarget = false;
    auto* pulse = pill->AddComponent<ScaleInOut>();
    pulse->duration = 0.6f;
    pulse->f = 1.1f;
    Label("Text", ready, 42, 15, 80, 28, 22, kInk, "Ready");
    // Hidden until DailyReadyBadge has looked at the date, so "Ready" doesn't flash up on a day
    // already collected.
    ready->SetActive(false);
    daily->gameObject()->AddComponent<DailyReadyBadge>()->badge = ready;
    Ref<MainControll> to(main);
    daily->onClick.Listen([to] {
        if (to) to->ShowDailyReword();
    });
    Button* spin = MakeButton("BonusSpinButton", root, 185, kRowY, 110, 100, "", kDeep);
    iconPicture("Icon", spin->gameObject(), 55, SpinIcon(), "Spin");
    out.spinButton = spin->gameObject()->AddComponent<BonusSpinButton>();
    onTap(spin->gameObject(), out.spinButton, &BonusSpinButton::OnClick);

    GameObject* exchangeBox = exchange(root);
    (void)exchangeBox;
    auto* cashOnly = root->AddComponent<CashLayerGroup>();
    // Only these three follow the cash layer. The spin, exchange and flash buttons are left out
    // and stay whether it is on or off.
    cashOnly->objects = {daily->gameObject(), chest(root), treasure(root)};
    gameFlash(root);
    return out;
}

GameObject* BuildDailyReward(GameObject* parent) {
    GameObject* popup = GameObject::Create("DailyReward", parent);
    RectTransform::Stretch(popup);
    // Switched off before its contents are added, so the popup isn't seen half built.
    popup->SetActive(false);
    auto* daily = popup->AddComponent<DailyReward>();
    constexpr float kW = 660, kH = 760;
    GameObject* card = Panel("Panel", popup, 360, 640, kW, kH, kPanel, 28);
    Label("Title", card, kW / 2, 60, 500, 60, 40, kGold, "Daily sign-in");
    Label("Hint", card, kW / 2, 110, 600, 56, 22, Color::Rgb(0x9FA8DA), "Come back every day: seven days, seven rewards");
    constexpr float tw = 140, th = 200;
    // The days are appended in order, so days[i] is day i + 1. The first row's centres are 90,
    // 250, 410 and 570.
    for (int i = 0; i < 4; ++i) daily->days.emplace_back(dayTile(card, i + 1, 90 + i * 160, 260, tw, th, daily));
    for (int i = 0; i < 2; ++i) daily->days.emplace_back(dayTile(card, i + 5, 90 + i * 160, 490, tw, th, daily));
    // Day 7 takes the last two columns of the second row: 300 wide round 490 it spans 340 to 640,
    // from day 3's left edge to day 4's right edge.
    daily->days.emplace_back(dayTile(card, 7, 490, 490, 300, th, daily));
    onTap(MakeButton("Ok", card, kW / 2, 670, 360, kMinTouch, "Collect", kGreen)->gameObject(), daily, &DailyReward::Ok);
    onTap(MakeCrossButton("close", card, kW - 44, 44)->gameObject(), daily, &DailyReward::close);
    return popup;
}

// `opener` may be null: the popup is then built in full but no button is given it.
GameObject* BuildBonusSpin(GameObject* parent, BonusSpinButton* opener) {
    GameObject* popup = GameObject::Create("BonusSpin", parent);
    RectTransform::Stretch(popup);
    popup->SetActive(false);
    auto* spin = popup->AddComponent<Ppc::ui::BonusSpin>();
    constexpr float kW = 660, kH = 850;
    GameObject* card = Panel("Panel", popup, 360, 640, kW, kH, kPanel, 28);
    Label("Title", card, kW / 2, 56, 500, 60, 40, kGold, "Bonus spin");

    constexpr float kWheel = 540;
    // The rim stays still over the wheel; the wheel's own face draws the wedges at its turn,
    // their outer edge under the rim's inner one.
    GameObject* wheel = GameObject::Create("wheel", card);
    RectTransform::Place(wheel, kW / 2, 390, kWheel, kWheel);
    auto* face = wheel->AddComponent<WheelFace>();
    face->inset = 4;
    face->raycastTarget = false;
    // Drag that brings the wheel nearly to rest 3.5 s after the drive stops.
    wheel->AddComponent<Rigidbody2D>()->angularDrag = 2;
    spin->wheel = wheel;
    // Coin cells gold with dark figures, cash cells in deep colours with white ones.
    const Color wedgeColours[] = {kGold, kCash, Color::Rgb(0x1565C0), kGold, Color::Rgb(0x6A1B9A), Color::Rgb(0x00796B), kGold,
                                  Color::Rgb(0xC62828)};
    for (int i = 0; i < 8; ++i) {
        int index = i + 1;
        // These numbers have to match the gold entries of wedgeColours, which stand at 0, 3 and 6.
        // If only one of the two changes, light figures land on gold or dark ones on a deep
        // colour.
        bool coins = index == 1 || index == 4 || index == 7;
        face->wedges.push_back(wedgeColours[i]);
        GameObject* cell = GameObject::Create("Cell" + std::to_string(index), wheel);
        RectTransform::Place(cell, 0, 0, 132, 70);
        auto* boost = cell->AddComponent<RewardWheel>();
        boost->txt = Label("Text", cell, 66, 35, 124, 66, 30, coins ? kDeep : kInk);
        boost->index = index;
        // Cells are numbered from 1 but their angles start at 0: cell 1 is at 0 degrees, cell 2 at
        // 45 and cell 8 at 315.
        boost->angle = float(i) * 45;
        spin->boosts.emplace_back(boost);
    }
    // A child of the wheel, so it turns with it, and placed in the wheel's own coordinates. The
    // rim and the marker are children of the card and keep still.
    GameObject* hub = GameObject::Create("Hub", wheel);
    RectTransform::Place(hub, kWheel / 2, kWheel / 2, 96, 96);
    auto* hubImage = hub->AddComponent<Image>();
    hubImage->sprite = DrawnCircle(96, kGold, kDeep, 5);
    hubImage->raycastTarget = false;
    GameObject* rim = GameObject::Create("Rim", card);
    RectTransform::Place(rim, kW / 2, 390, kWheel, kWheel);
    auto* rimImage = rim->AddComponent<Image>();
    // The fill is clear, so that the wheel shows through and only the 8 px gold ring is seen.
    // Created after the wheel, it is drawn over the wedges' outer edge.
    rimImage->sprite = DrawnCircle(int(kWheel), Color(0, 0, 0, 0), kGold, 8);
    rimImage->raycastTarget = false;
    // The winner is the cell under this marker.
    GameObject* marker = GameObject::Create("Pointer", card);
    // The picture's centre, the base of its point, comes to y = 112, 8 px above the wheel's top
    // edge at 120. The picture spans 48 to 176 and the tip is 2 px short of its foot, so it
    // reaches 54 px into the wheel.
    RectTransform::Place(marker, kW / 2, 390 - kWheel / 2 - 8, 44, 128);
    auto* markerImage = marker->AddComponent<Image>();
    markerImage->sprite = PointerSprite();
    markerImage->raycastTarget = false;
    auto* ticker = marker->AddComponent<WheelPointer>();
    ticker->wheel = wheel;

    Button* go = MakeButton("btnOk", card, kW / 2, 760, 320, 96, "SPIN", Color::Rgb(0xF4511E));
    spin->btnOk = go->gameObject();
    onTap(go->gameObject(), spin, &Ppc::ui::BonusSpin::BuyStartSpin);
    // No video button: spins are free and never run out, so a video would buy the player nothing.
    Button* closeButton = MakeCrossButton("closeButton", card, kW - 44, 44);
    spin->closeButton = closeButton->gameObject();
    onTap(closeButton->gameObject(), spin, &Ppc::ui::BonusSpin::close);
    // Gives the wheel button the popup it opens; the popup itself stays hidden until then.
    if (opener) opener->spin = popup;
    return popup;
}

} // namespace content
