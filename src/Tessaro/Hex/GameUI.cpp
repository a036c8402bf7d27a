#include "Tessaro/Hex/GameUI.h"

#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/Score.h"
#include "engine/GameObject.h"

namespace Tessaro::Hex {

void GameUI::Awake() { scoreTween = std::make_unique<ScoreTween>(scoreText.get()); }

void GameUI::OnEnable() {
    token_ = Score::OnScoreChanged.Subscribe([this](int value) {
        scoreTween->Fade(lastScore, value, 1.0f);
        lastScore = value;
    });
    auto& ppc = PpcManager::Instance();
    ppc.registIsOpenListener(this);
    // The switch may have been reported while this screen was hidden.
    refreshIsOpen(ppc.mIsOpen && ppc.checkNetAvailable());
}

void GameUI::OnDisable() {
    Score::OnScoreChanged.Unsubscribe(token_);
    PpcManager::Instance().removeIsOpenListener(this);
}

void GameUI::refreshIsOpen(bool isOpen) {
    for (auto& object : outObj)
        if (object) object->SetActive(isOpen);
    if (AD) AD->SetActive(isOpen);
}

} // namespace Tessaro::Hex
