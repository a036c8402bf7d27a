/*
 * Builds the small interface pieces that screens are put together from: panels, labels, pills,
 * icons and toasts. The builders create an object under its parent, place it by its centre, add
 * its components and hand back the part a caller goes on with. A pill is a panel with a caption
 * and a Button. Rounded pictures come from one shared cache, so a button changes colour by
 * changing its sprite.
 */
#include "content/Widgets.h"

#include "content/BonusIcons.h"
#include "content/Palette.h"
#include "Ppc/PpcManager.h"
#include "Ppc/anim/MoveLineAnim.h"

#include "engine/RectTransform.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
// Swaps a button's picture by asking the condition again about four times a second, and at once
// when the object is enabled; nothing has to tell it that a balance changed.
class AffordableLook : public Component {
public:
    std::function<bool()> affordable;
    Ref<Image> image;
    SpritePtr can, cannot;
    void OnEnable() override { look(); }
    void Update() override {
        if (Time::realtimeSinceStartup >= nextLook_) look();
    }

private:
    void look() {
        nextLook_ = Time::realtimeSinceStartup + 0.25; // balances change by the player's hand: a quarter second is quick enough
        // The fields are filled after AddComponent, so a look can come before them; it then does
        // nothing, and the next one is due a quarter second later.
        if (!image || !affordable) return;
        const SpritePtr& want = affordable() ? can : cannot;
        if (image->sprite != want) image->sprite = want;
    }
    double nextLook_ = 0;
};
} // namespace

SpritePtr RoundedSprite(int w, int h, int radius, Color color) {
    static std::map<std::tuple<int, int, int, float, float, float, float>, SpritePtr> cache;
    auto key = std::make_tuple(w, h, radius, color.r, color.g, color.b, color.a);
    // A new key leaves an empty pointer here, which is filled below. Entries are never dropped, so
    // each size and colour asked for stays for the whole run.
    auto& slot = cache[key];
    if (!slot)
        slot = Sprite::AtAnySize(w, h, [=](int pw, int ph) {
            // The radius grows with the painted size, measured on the shorter side: radius 18 on a
            // 200 x 100 panel painted at 400 x 200 becomes 18 * 200 / 100 = 36.
            return Paint::RoundedRect(pw, ph, int(std::lround(radius * double(std::min(pw, ph)) / std::min(w, h))), color);
        });
    return slot;
}

GameObject* Panel(const std::string& name, GameObject* parent, float cx, float cy, float w, float h, Color color,
                  int radius) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Place(o, cx, cy, w, h);
    auto* image = o->AddComponent<Image>();
    // The rounded picture already holds the colour, so the image's own colour is left alone; a
    // radius of 0 gives a plain rectangle in that colour.
    if (radius > 0) image->sprite = RoundedSprite(int(w), int(h), radius, color);
    else image->color = color;
    return o;
}

Text* Label(const std::string& name, GameObject* parent, float cx, float cy, float w, float h, int size, Color color,
            const std::string& text) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Place(o, cx, cy, w, h);
    auto* t = o->AddComponent<Text>();
    t->fontSize = size;
    t->bold = true;
    t->color = color;
    t->text = text;
    // A label takes no touch, so one that lies on a pill leaves the touch to the pill.
    t->raycastTarget = false;
    return t;
}

namespace {

// A pill drawn as asked, its touch area padded to kMinTouch each way.
Button* pill(const std::string& name, GameObject* parent, float cx, float cy, float w, float h,
             const std::string& caption, Color color, int captionSize) {
    GameObject* o = Panel(name, parent, cx, cy, w, h, color, int(h / 2));
    // Half of what is lacking goes on each side: a cross 64 wide gets (96 - 64) / 2 = 16 all
    // round. A pill that is large enough gets 0, never a negative padding.
    o->GetComponent<Image>()->hitPadding = {std::max(0.f, (kMinTouch - w) / 2), std::max(0.f, (kMinTouch - h) / 2)};
    Label("Text", o, w / 2, h / 2, w - 12, h, captionSize > 0 ? captionSize : kButtonText, kInk, caption);
    return o->AddComponent<Button>();
}

} // namespace

Button* MakeButton(const std::string& name, GameObject* parent, float cx, float cy, float w, float h,
                   const std::string& caption, Color color, int captionSize) {
    // The eye aims at what is drawn: a pill is drawn as high as a finger needs.
    return pill(name, parent, cx, cy, w, std::max(h, kMinTouch), caption, color, captionSize);
}

// Takes the size from the button's rect, so the button must be placed first. Size and radius are
// cut to whole numbers as in pill(), so asking for the colour a pill was made with finds the same
// cached sprite.
SpritePtr PillSprite(const Button* button, Color color) {
    const Vec2 size = RectTransform::Of(button->gameObject())->sizeDelta;
    const int w = int(size.x), h = int(size.y);
    return RoundedSprite(w, h, h / 2, color);
}

void GreyWhileUnaffordable(Button* button, std::function<bool()> affordable) {
    auto* look = button->gameObject()->AddComponent<AffordableLook>();
    look->image = button->gameObject()->GetComponent<Image>();
    look->affordable = std::move(affordable);
    look->can = PillSprite(button, kGreen);
    look->cannot = PillSprite(button, kGrey);
}

void NudgeTowards(GameObject* arrow, bool up) {
    auto* nudge = arrow->AddComponent<MoveLineAnim>();
    nudge->dis = 10;
    nudge->speed = 24;
    nudge->dir = up ? -1.f : 1.f; // design space runs y down
}

bool CoinsCoverACard() {
    auto& ppc = PpcManager::Instance();
    // Exactly enough coins counts as covered.
    return ppc.GetTotalGems() >= ppc.exchangePpcBaseCoins;
}

Button* MakeCrossButton(const std::string& name, GameObject* parent, float cx, float cy, float size) {
    Button* button = pill(name, parent, cx, cy, size, size, "", kGrey, 0);
    GameObject* o = button->gameObject();
    // pill() adds a caption object even for empty words; the drawn cross takes its place.
    if (GameObject* caption = o->Find("Text")) GameObject::Destroy(caption);
    Icon("Cross", o, size / 2, size / 2, size * 0.5f, CrossIcon());
    return button;
}

GameObject* Icon(const std::string& name, GameObject* parent, float cx, float cy, float size, SpritePtr sprite) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Place(o, cx, cy, size, size);
    auto* image = o->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return o;
}

// Picture and text sit on one object, so the returned text's own object is the one to switch on
// when the toast is to be seen.
Text* HiddenToast(GameObject* parent, float cx, float cy) {
    GameObject* box = GameObject::Create("Toast", parent);
    RectTransform::Place(box, cx, cy, 560, 90);
    auto* bg = box->AddComponent<Image>();
    bg->color = Color(0, 0, 0, 0.8f);
    bg->raycastTarget = false;
    auto* text = box->AddComponent<Text>();
    text->fontSize = 30;
    text->bold = true;
    text->raycastTarget = false;
    box->SetActive(false);
    return text;
}

GameObject* EmptyListLine(GameObject* page, const std::string& words) {
    // The place is fixed: 360 is the middle of a page 720 wide.
    Text* line = Label("EmptyLine", page, 360, 330, 600, 80, 28, kMuted, words);
    line->gameObject()->SetActive(false);
    return line->gameObject();
}

} // namespace content
