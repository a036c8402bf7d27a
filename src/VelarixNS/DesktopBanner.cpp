/*
 * Builds the banner strip as a canvas of its own, with a background, a label and a click handler,
 * and returns its root. The root survives scene changes and nothing here removes it, so the caller
 * must keep the pointer to take the banner down.
 */
#include "VelarixNS/DesktopBanner.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"

using namespace engine;

namespace VelarixNS {

GameObject* DesktopBanner::Show(BannerADPosition position, std::function<void()> onClick) {
    GameObject* root = GameObject::Create("VelarixDesktopBanner");
    GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->overrideSorting = true;
    // The centre of the strip: 50 at the top for a height of 100, else 50 short of the design
    // height. Any value but topCenter lands at the bottom.
    float cy = position == BannerADPosition::topCenter ? kHeight / 2 : Screen::kDesignHeight - kHeight / 2;
    RectTransform::Place(root, Screen::kDesignWidth / 2.0f, cy, float(Screen::kDesignWidth), kHeight);
    root->AddComponent<Image>()->color = Color::Rgb(0x3a4466);

    GameObject* label = GameObject::Create("Text", root);
    RectTransform::Stretch(label);
    auto* text = label->AddComponent<Text>();
    text->text = "desktop banner";
    text->fontSize = 28;
    text->color = Color::Rgb(0xdfe4f2);
    text->raycastTarget = false;
    root->AddComponent<PointerClickRelay>()->onClick.Listen(std::move(onClick));
    return root;
}

} // namespace VelarixNS
