#include "Tessaro/Hex/GameOverUI.h"

#include "engine/GameObject.h"

namespace Tessaro::Hex {

void GameOverUI::SetOutcome(Events::UIEventType outcome) {
    if (outcome == Events::UIEventType::GameWin) won_ = true;
}

void GameOverUI::showGameOver() {
    if (winPanel) winPanel->SetActive(won_);
    if (losePanel) losePanel->SetActive(!won_);
}

void GameOverUI::Close() {
    if (winPanel) winPanel->SetActive(false);
    if (losePanel) losePanel->SetActive(false);
}

} // namespace Tessaro::Hex
