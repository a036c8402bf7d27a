/*
 * Sets the frame rate, then runs the game mode's three phases one after another in a single
 * sequence.
 */
#include "Tessaro/Hex/GameMode.h"

#include "engine/Application.h"

namespace Tessaro::Hex {

void GameManager::Start() {
    engine::Application::targetFrameRate = 60;
    engine::Application::vSyncCount = 0;
    StartSequence(run());
}

engine::Sequence GameManager::run() {
    if (!gameMode) co_return;
    co_await gameMode->StartGame();
    // Tested again after each wait, as the reference may have emptied meanwhile.
    if (gameMode) co_await gameMode->RunGame();
    if (gameMode) co_await gameMode->EndGame();
}

} // namespace Tessaro::Hex
