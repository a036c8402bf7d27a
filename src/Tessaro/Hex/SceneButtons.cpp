/*
 * Polls the back key each frame for two of the components and runs an endless timed rotation for
 * the third.
 */
#include "Tessaro/Hex/SceneButtons.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace Tessaro::Hex {

void MainMenu::Update() {
    if (engine::Input::BackPressed()) engine::Application::Quit();
}

void ReturnButton::Update() {
    if (!engine::Input::BackPressed()) return;
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->Click();
}

void ReceiveButton::Start() {
    show(index);
    StartSequence(cycle());
}

void ReceiveButton::show(int i) {
    auto& kids = gameObject()->children();
    for (size_t k = 0; k < kids.size(); ++k) kids[k]->SetActive(int(k) == i);
}

engine::Sequence ReceiveButton::cycle() {
    for (;;) {
        co_await engine::Seconds(frequence);
        // Counted anew on each turn, so children may come and go; with none, the loop waits
        // another period instead of taking a modulo by zero. With three children, index 2 wraps to
        // 0.
        int n = int(gameObject()->children().size());
        if (n == 0) continue;
        index = (index + 1) % n;
        show(index);
    }
}

} // namespace Tessaro::Hex
