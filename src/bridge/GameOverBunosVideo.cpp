/*
 * Passes a press to the cash or coin popup, then drops further presses until a timed sequence
 * clears the flag.
 */
#include "bridge/GameOverBunosVideo.h"

#include "Ppc/PpcManager.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"

void GameOverBunosVideo::GameEnd() {
    if (settling_) return;
    auto& manager = PpcManager::Instance();
    if (manager.cashLayerOn()) {
        // coinPop stands in only when no ppcPop is set.
        if (ppcPop) ppcPop->doubleVideo();
        else if (coinPop) coinPop->showChaping();
    } else if (coinPop) {
        coinPop->realCollectionAnim(false, false);
    }
    StartSequence(settle());
}

engine::Sequence GameOverBunosVideo::settle() {
    settling_ = true;
    co_await engine::Seconds(kPressGap);
    settling_ = false;
}
