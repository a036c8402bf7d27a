#include "Tessaro/Hex/GameUI.h"

#include "Tessaro/Hex/Score.h"

namespace Tessaro::Hex {

void GameUI::Awake() { scoreTween = std::make_unique<ScoreTween>(scoreText.get()); }

void GameUI::OnEnable() {
    token_ = Score::OnScoreChanged.Subscribe([this](int value) {
        scoreTween->Fade(lastScore, value, 1.0f);
        lastScore = value;
    });
}

void GameUI::OnDisable() { Score::OnScoreChanged.Unsubscribe(token_); }

} // namespace Tessaro::Hex
