#include "Tessaro/Hex/GameUI.h"

#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/Score.h"
#include "engine/GameObject.h"
#include "services/GameEvents.h"

namespace Tessaro::Hex {

void GameUI::Awake() { scoreTween = std::make_unique<ScoreTween>(scoreText.get()); }

void GameUI::OnEnable() {
    // Shown as a stage starts: its first score is the balance brought in, which nothing paid now.
    stageStarting_ = true;
    started_ = Events::GameEvents<Events::UIEventType>::OnTrigger.Subscribe([this](Events::UIEventType e) {
        if (e == Events::UIEventType::GameStart) stageStarting_ = true;
    });
    heard_ = Score::OnScoreChanged.Subscribe([this](int value) {
        if (stageStarting_) scoreTween->Show(value);
        else scoreTween->Fade(lastScore, value, 1.0f);
        stageStarting_ = false;
        lastScore = value;
    });
    auto& hooks = PuzzleHooks::Current();
    switch_ = hooks.HearCashSwitch([this](bool isOpen) { refreshIsOpen(isOpen); });
    // The switch may have been reported while this screen was hidden.
    refreshIsOpen(hooks.CashLayerOn());
}

void GameUI::OnDisable() {
    heard_.reset();
    switch_.reset();
    started_.reset();
}

void GameUI::refreshIsOpen(bool isOpen) {
    for (auto& object : outObj)
        if (object) object->SetActive(isOpen);
    if (AD) AD->SetActive(isOpen);
}

} // namespace Tessaro::Hex
