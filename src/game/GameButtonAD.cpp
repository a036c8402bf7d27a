/*
 * Handles the end of a game: with mIsOpen set, the network available and no video it only shows a
 * tip; otherwise it saves the level and asks for the Game scene.
 */
#include "game/GameButtonAD.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"

void GameButtonAD::GameEnd() {
    auto& ppc = PpcManager::Instance();
    MainControll* main = MainControll::MainControl();
    if (ppc.mIsOpen && ppc.checkNetAvailable() && !ppc.HasVideo()) {
        if (main) main->showGameTip(""); // the toast's own text: no video loaded
        return;
    }
    // Read before saveTotelLevel, so the test against 4 below uses the number from before the
    // save.
    int T = ppc.getTotelLevel();
    ppc.saveTotelLevel();
    if (seneLoader) seneLoader->LoadScene("Game");
    if (T != 4 && main) main->skipLevel();
}
