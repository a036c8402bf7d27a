#include "bridge/GameButtonAD.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"

void GameButtonAD::GameEnd() {
    auto& ppc = PpcManager::Instance();
    MainControll* main = MainControll::MainControl();
    int T = ppc.getTotelLevel();
    // Stage 4 teaches the skip and costs no video, so it never waits for one to load.
    if (T != 4 && ppc.cashLayerOn() && !ppc.HasVideo()) {
        if (main) main->showGameTip(""); // the toast's own text: no video loaded
        return;
    }
    ppc.saveTotelLevel();
    if (seneLoader) seneLoader->LoadScene("Game");
    if (T != 4 && main) main->skipLevel();
}
