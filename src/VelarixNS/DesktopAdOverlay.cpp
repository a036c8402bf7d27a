/*
 * Shows a full-screen countdown and reports how it ended. Show builds the objects and fills the
 * component, Start launches run(), and run() rewrites the number each frame until the time is up
 * or skipped_ is set. A click only sets that flag and calls onClick_; the closing and the final
 * callback belong to run() alone, so there is one way out.
 */
#include "VelarixNS/DesktopAdOverlay.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

#include <cmath>

using namespace engine;

namespace VelarixNS {
namespace {
Text* addText(GameObject* parent, const std::string& name, float cy, float h, int size, const std::string& text) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Place(o, 360, cy, 640, h);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    // Text takes no pointer hits, so a click on the words isn't caught by them.
    t->raycastTarget = false;
    return t;
}
} // namespace

GameObject* DesktopAdOverlay::Show(const std::string& title, double seconds, std::function<void()> onClick,
                                   std::function<void(bool)> onFinished) {
    GameObject* root = GameObject::Create("VelarixDesktopAd");
    GameObject::DontDestroyOnLoad(root); // an ad outlives a scene change, as on the phone
    RectTransform::Stretch(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->overrideSorting = true;

    GameObject* backdrop = GameObject::Create("Backdrop", root);
    RectTransform::Stretch(backdrop);
    backdrop->AddComponent<Image>()->color = Color::Rgb(0x0b0d14);
    addText(root, "Title", 420, 80, 44, title)->color = Color::Rgb(0xffffff);
    Text* countdown = addText(root, "Countdown", 640, 200, 140, "");
    countdown->color = Color::Rgb(0xFFD34D);
    addText(root, "Hint", 860, 60, 26, "desktop ad - click to skip")->color = Color::Rgb(0x9aa3bd);

    auto* overlay = root->AddComponent<DesktopAdOverlay>();
    // The fields are filled after AddComponent returns, so Start must not run before Show is done:
    // run() reads seconds_ and countdown_. A negative length becomes 0, which ends the ad on the
    // first pass as watched.
    overlay->seconds_ = seconds > 0 ? seconds : 0;
    overlay->countdown_ = countdown;
    overlay->onClick_ = std::move(onClick);
    overlay->onFinished_ = std::move(onFinished);
    // The relay sits on the same object as the overlay, so the plain pointer it captures belongs
    // to a component of its own object.
    root->AddComponent<PointerClickRelay>()->onClick.Listen([overlay] { overlay->click(); });
    return root;
}

void DesktopAdOverlay::Start() { StartSequence(run()); }

void DesktopAdOverlay::click() {
    if (skipped_) return;
    skipped_ = true;
    if (onClick_) onClick_();
}

Sequence DesktopAdOverlay::run() {
    // Real time: an ad does not slow down with the game's time scale.
    const double start = Time::realtimeSinceStartup;
    for (;;) {
        double left = seconds_ - (Time::realtimeSinceStartup - start);
        if (skipped_ || left <= 0) break;
        // Rounded up, so 2.3 seconds left reads 3 and the last number shown is 1, not 0.
        countdown_->text = std::to_string(int(std::ceil(left)));
        co_await NextFrame();
    }
    // Taken out of the component before its object is destroyed, so the call below doesn't depend
    // on a member of it.
    auto finished = std::move(onFinished_);
    onFinished_ = nullptr;
    GameObject::Destroy(gameObject());
    if (finished) finished(!skipped_);
}

} // namespace VelarixNS
