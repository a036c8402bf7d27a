#include "content/SkipButton.h"

#include "content/Palette.h"
#include "content/Widgets.h"
#include "bridge/GameButtonAD.h"
#include "Tessaro/Hex/GameUI.h"
#include "engine/RectTransform.h"

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
}

GameObject* BuildSkipButton(GameObject* gameUIObject, Tessaro::Hex::GameUI* gameUI,
                            Tessaro::Hex::SceneManagement::SceneLoader* loader) {
    Button* button = MakeButton("ADButton", gameUIObject, 600, 215, 180, 72, "Skip", Color::Rgb(0x8E24AA));
    GameObject* skip = button->gameObject();
    GameObject* glow = Panel("effict", skip, 90, 36, 200, 92, Color::Rgb(0xFFD34D, 0.35f), 46);
    glow->GetComponent<Image>()->raycastTarget = false;
    glow->SetActive(false);
    GameObject* hand = GameObject::Create("hand", skip);
    RectTransform::Place(hand, 90, 110, 120, 50);
    Label("Arrow", hand, 60, 25, 120, 50, 36, kGold, "\u25B2");
    hand->SetActive(false);
    // The video a skip costs while the cash layer shows.
    GameObject* badge = Panel("AD", skip, 165, 8, 56, 32, Color::Rgb(0xC62828), 16);
    badge->GetComponent<Image>()->raycastTarget = false;
    Label("Text", badge, 28, 16, 56, 30, 22, kInk, "AD");
    gameUI->AD = badge;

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
                      "Merge the $ tiles to win cash");
    gameUI->outObj.emplace_back(tip->gameObject());
}

} // namespace content
