#include "bridge/GameButtonAD.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"

void GameButtonAD::GameEnd() {
    if (waitingVideo_) return;
    auto& ppc = PpcManager::Instance();
    MainControll* main = MainControll::MainControl();
    // Stage 4 teaches the skip and costs no video; without the cash layer no video is asked.
    if (ppc.getTotelLevel() == 4 || !ppc.cashLayerOn()) {
        skip();
        return;
    }
    if (!ppc.HasVideo()) {
        if (main) main->showGameTip(""); // the toast's own text: no video loaded
        return;
    }
    // The stage goes only once the video has paid: a video closed early skips nothing.
    waitingVideo_ = true;
    showVideoListener_.mInstance = this;
    ppc.ShowVideo(&showVideoListener_);
}

void GameButtonAD::skip() {
    PpcManager::Instance().saveTotelLevel();
    if (seneLoader) seneLoader->LoadScene("Game");
}

void GameButtonAD::ShowVideoListener::onRewardedVideoAdClosed(const std::string& /*gameEntry*/) {
    if (!mInstance || !mInstance->waitingVideo_) return;
    mInstance->waitingVideo_ = false;
    mInstance->skip();
}

void GameButtonAD::ShowVideoListener::onRewardedVideoAdNotRewarded(const std::string& /*gameEntry*/) {
    if (!mInstance) return;
    mInstance->waitingVideo_ = false;
    if (MainControll* main = MainControll::MainControl()) main->showGameTip(PpcGameTip::videoNotRewardedTip);
}
