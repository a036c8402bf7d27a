/*
 * Shows the win or lose panel from the recorded outcome, so SetOutcome must run before
 * showGameOver, which then notifies the current PuzzleHooks.
 */
#include "Tessaro/Hex/GameOverUI.h"

#include "Tessaro/Hex/PuzzleHooks.h"
#include "engine/GameObject.h"

namespace Tessaro::Hex {

void GameOverUI::SetOutcome(Events::UIEventType outcome) {
    // Until a win is reported, won_ stays false and losePanel is shown.
    if (outcome == Events::UIEventType::GameWin) won_ = true;
}

void GameOverUI::showGameOver() {
    if (winPanel) winPanel->SetActive(won_);
    if (losePanel) losePanel->SetActive(!won_);
    PuzzleHooks::Current().EndScreenShown(*this);
}

void GameOverUI::Close() {
    if (winPanel) winPanel->SetActive(false);
    if (losePanel) losePanel->SetActive(false);
    if (PpcOverUI) PpcOverUI->SetActive(false);
}

} // namespace Tessaro::Hex
