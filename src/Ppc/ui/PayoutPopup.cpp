#include "Ppc/ui/PayoutPopup.h"

#include "Ppc/MainControll.h"
#include "engine/GameObject.h"

#include <utility>

void PayoutPopup::beginOpening() {
    opening_ = true;
    collecting_ = false;
}

void PayoutPopup::holdSaves() {
    if (!payoutSave_) payoutSave_.emplace();
}

void PayoutPopup::tellOnce(bool collected, int multi) {
    if (opening_) {
        opening_ = false;
        if (mCollectListener) {
            if (collected) mCollectListener->collectFinish(multi);
            else mCollectListener->close(); // the listener is kept until the popup has gone
        }
    }
    payoutSave_.reset(); // the credit, if any, goes with what the tap held
}

void PayoutPopup::closeUncollected() {
    if (collecting_) return;
    tellOnce(false);
    realClose();
}

void PayoutPopup::closeAfter(double seconds) {
    if (gameObject()->activeInHierarchy()) StartSequence(closeLater(seconds));
    else realClose();
}

engine::Sequence PayoutPopup::closeLater(double seconds) {
    co_await engine::Seconds(seconds);
    realClose();
}

void PayoutPopup::videoUnpaid(const std::string& tip) {
    payoutSave_.reset();
    if (MainControll* main = MainControll::MainControl()) main->showGameTip(tip);
    refreshVideoButtons();
}

void PayoutPopup::OnEnable() { StartSequence(followVideo()); }

engine::Sequence PayoutPopup::followVideo() {
    for (;;) {
        co_await engine::Seconds(kVideoCheckSeconds);
        if (opening_ && !collecting_) refreshVideoButtons();
    }
}

void PayoutPopup::OnDisable() {
    // However the popup leaves the screen, its payout is settled and its opener told it went.
    tellOnce(false);
    if (auto listener = std::exchange(mCollectListener, nullptr)) listener->popupHidden();
}
