/*
 * Turns stage events into screens while enabled. A start shows the game screen; other events count
 * as an outcome, which is handed to the end screen before a sequence waits for the win moment,
 * fades the overlay in, shows the result and fades out.
 */
#include "Tessaro/Hex/GameUIManager.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/TileRenderer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Tessaro::Hex {

void GameUIManager::OnEnable() {
    heard_ = Events::GameEvents<Events::UIEventType>::OnTrigger.Subscribe([this](Events::UIEventType t) { onEvent(t); });
}

void GameUIManager::OnDisable() { heard_.reset(); }

void GameUIManager::onEvent(Events::UIEventType type) {
    if (type == Events::UIEventType::GameStart) {
        if (gameUI) gameUI->SetActive(true);
        return;
    }
    // Recorded ahead of the sequence, because showGameOver reads the outcome only after the waits.
    if (gameOverUI)
        if (auto* ui = gameOverUI->GetComponent<GameOverUI>()) ui->SetOutcome(type);
    StartSequence(endScreen());
}

engine::Sequence GameUIManager::endScreen() {
    // The top tile has its moment on the board first, which takes no more merges meanwhile.
    if (TileRenderer::WinMomentPlaying()) {
        GameBoard::bGameBoardLock = true;
        co_await engine::While([] { return TileRenderer::WinMomentPlaying(); });
    }
    if (overlayCanvas) co_await overlayCanvas->FadeIn();
    // Locks the board when no win moment played, and again in case the lock was lifted during the
    // fade.
    GameBoard::bGameBoardLock = true;
    engine::Log::Info("GameUIManager end screen");
    if (gameOverUI) {
        gameOverUI->SetActive(true);
        if (auto* ui = gameOverUI->GetComponent<GameOverUI>()) ui->showGameOver();
    }
    if (overlayCanvas) co_await overlayCanvas->FadeOut();
}

} // namespace Tessaro::Hex
