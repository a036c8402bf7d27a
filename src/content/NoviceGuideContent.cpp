#include "content/NoviceGuideContent.h"

#include "content/Palette.h"
#include "content/Widgets.h"
#include "Ppc/MainControll.h"
#include "Ppc/NoviceGuideManage.h"
#include "engine/CanvasGroup.h"
#include "engine/RectTransform.h"

#include <utility>

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
// A hint: a caption and an arrow towards its element, never in the way of a touch.
GameObject* hint(const std::string& name, GameObject* parent, float cx, float cy, const std::string& caption,
                 bool pointsUp = false) {
    GameObject* o = Panel(name, parent, cx, cy, 560, 110, Color::Rgb(0x0B0E17, 0.92f), 24);
    o->GetComponent<Image>()->raycastTarget = false;
    Label("Text", o, 280, pointsUp ? 70 : 40, 540, 50, 28, kGold, caption);
    Text* hand = Label("Hand", o, 280, pointsUp ? 22 : 88, 100, 40, 30, kGold, pointsUp ? "\u25B2" : "\u25BC");
    NudgeTowards(hand->gameObject(), pointsUp);
    o->SetActive(false);
    return o;
}

// A teaching board's mask: a dimmed strip with the move to make; the board stays playable.
GameObject* teachingMask(const std::string& name, GameObject* parent, const std::string& caption) {
    GameObject* mask = GameObject::Create(name, parent);
    RectTransform::Stretch(mask);
    GameObject* strip = Panel("Strip", mask, 360, 320, 640, 80, Color::Rgb(0x000000, 0.65f), 24);
    strip->GetComponent<Image>()->raycastTarget = false;
    Label("Text", strip, 320, 40, 620, 76, 28, kGold, caption);
    mask->SetActive(false);
    return mask;
}
} // namespace

void BuildNoviceGuide(GameObject* controller, MainControll* main) {
    std::pair<const char*, Ref<GameObject>*> masks[] = {
        {"Mask1", &main->Mask1}, {"Mask2", &main->Mask2}, {"Mask3", &main->Mask3}};
    const char* captions[] = {"Slide through the four bright tiles", "Chain the bright tiles into one",
                              "Join the bright tiles: small ones first"};
    int i = 0;
    for (auto& [name, field] : masks) *field = teachingMask(name, controller, captions[i++]);

    // Blocks every touch but the lifted element's.
    GameObject* mask = GameObject::Create("NoviceGuideMask", controller);
    RectTransform::Stretch(mask);
    mask->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    Ref<MainControll> to(main);
    Button* next = MakeButton("NoviceGuideMaskBtn", mask, 360, 1180, 260, kMinTouch, "Next", Color::Rgb(0x3949AB));
    next->onClick.Listen([to] {
        if (to) to->CloseNoviceGuide();
    });
    mask->SetActive(false);
    main->NoviceGuideMask = mask;
    main->NoviceGuideMaskBtn = next->gameObject();

    GameObject* root = GameObject::Create("NoviceGuide", controller);
    RectTransform::Stretch(root);
    auto* guide = root->AddComponent<NoviceGuideManage>();
    // A line over the board's foot, clear of the bonus row and the lesson's own strip.
    guide->GuidePlay = Panel("GuidePlay", root, 360, 965, 600, 48, Color::Rgb(0x0B0E17), 24);
    guide->GuidePlay->GetComponent<Image>()->raycastTarget = false;
    Label("Text", guide->GuidePlay.get(), 300, 24, 580, 44, 26, kGold, "Merge tiles to make 1024");
    guide->GuidePlay->SetActive(false);
    // Just under the cash popups' cards (the end screen's stands lowest), over neither card.
    guide->GuidePpcBtn = hint("GuidePpcBtn", root, 360, 1072, "Tap to collect your cash", true);
    guide->GuideCoinBtn = hint("GuideCoinBtn", root, 360, 200, "Your coins");
    guide->GuideExchangeNew1 = hint("GuideExchangeNew1", root, 360, 250, "Redeem your cash here");
    guide->GuideExchangePanel = hint("GuideExchangePanel", root, 360, 250, "Gift cards for your coins");
    // This screen teaches the play and the first cash payout; the catalogues teach themselves.
    guide->guideList = {
        GuideUI(nullptr, guide->GuidePlay.get(), false),
        GuideUI(main->ppcPop ? main->ppcPop->Find("Panel/GameObject") : nullptr, guide->GuidePpcBtn.get(), false),
    };
    main->NoviceGuide = root;
    main->panels.SetGuide(mask, root); // above every floor, hidden under a modal but its own step
}

} // namespace content
