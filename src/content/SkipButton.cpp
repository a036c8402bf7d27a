#include "content/SkipButton.h"

#include "content/Palette.h"
#include "content/Widgets.h"
#include "bridge/GameButtonAD.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/GameUI.h"
#include "engine/RectTransform.h"

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
// The video badge of the skip: the lesson's stage skips for free, so it shows none there.
class FreeSkipBadge : public Component {
public:
    void Update() override {
        if (PpcManager::Instance().getTotelLevel() == MainControll::kLastScriptedStage) gameObject()->SetActive(false);
    }
};
}

GameObject* BuildSkipButton(GameObject* gameUIObject, Tessaro::Hex::GameUI* gameUI,
                            Tessaro::Hex::SceneManagement::SceneLoader* loader) {
    Button* button = MakeButton("ADButton", gameUIObject, 600, 215, 180, kMinTouch, "Skip", Color::Rgb(0x8E24AA));
    GameObject* skip = button->gameObject();
    // The word keeps clear of the AD badge on the top right corner, at any text size.
    RectTransform::Place(skip->Find("Text"), 84, 54, 150, 80);
    GameObject* glow = Panel("effict", skip, 90, 48, 200, 116, Color::Rgb(0xFFD34D, 0.35f), 58);
    glow->GetComponent<Image>()->raycastTarget = false;
    glow->SetActive(false);
    GameObject* hand = GameObject::Create("hand", skip);
    RectTransform::Place(hand, 90, 134, 120, 50);
    NudgeTowards(Label("Arrow", hand, 60, 25, 120, 50, 36, kGold, "\u25B2")->gameObject(), true);
    // Left of the arrow so that it stays on screen: the lesson says what the arrow asks.
    GameObject* say = Panel("Caption", hand, -60, 80, 380, 56, Color::Rgb(0x0B0E17, 0.92f), 24);
    say->GetComponent<Image>()->raycastTarget = false;
    Label("Text", say, 190, 28, 370, 50, 26, kGold, "Skip this one for free");
    hand->SetActive(false);
    // The video a skip costs while the cash layer shows.
    GameObject* badge = Panel("AD", skip, 165, 8, 56, 32, Color::Rgb(0xC62828), 16);
    badge->GetComponent<Image>()->raycastTarget = false;
    Label("Text", badge, 28, 16, 56, 30, 22, kInk, "AD");
    gameUI->AD = badge;
    badge->AddComponent<FreeSkipBadge>();

    auto* handler = skip->AddComponent<GameButtonAD>();
    handler->seneLoader = loader;
    Ref<GameButtonAD> to(handler);
    button->onClick.Listen([to] {
        if (to) to->GameEnd();
    });
    return skip;
}

void BuildCashOnlyObjects(GameObject* gameUIObject, Tessaro::Hex::GameUI* gameUI) {
    Text* tip = Label("PpcTip", gameUIObject, 360, 965, 600, 40, 24, kMint,
                      "A tile that shows $ pays cash when merged");
    gameUI->outObj.emplace_back(tip->gameObject());
}

} // namespace content
