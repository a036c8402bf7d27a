#include "Tessaro/Hex/GameUI.h"

#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/Score.h"
#include "engine/GameObject.h"

namespace Tessaro::Hex {

void GameUI::Awake() { scoreTween = std::make_unique<ScoreTween>(scoreText.get()); }

void GameUI::OnEnable() {
    heard_ = Score::OnScoreChanged.Subscribe([this](int value) {
        scoreTween->Fade(lastScore, value, 1.0f);
        lastScore = value;
    });
    auto& ppc = PpcManager::Instance();
    switch_ = ppc.subscribeIsOpen(this);
    // The switch may have been reported while this screen was hidden.
    refreshIsOpen(ppc.cashLayerOn());
}

void GameUI::OnDisable() {
    heard_.reset();
    switch_.reset();
}

void GameUI::refreshIsOpen(bool isOpen) {
    for (auto& object : outObj)
        if (object) object->SetActive(isOpen);
    if (AD) AD->SetActive(isOpen);
}

} // namespace Tessaro::Hex
