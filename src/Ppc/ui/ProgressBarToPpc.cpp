/*
 * Forwards a tap to the main controller's cash popup; without a controller nothing happens.
 */
#include "Ppc/ui/ProgressBarToPpc.h"

#include "Ppc/MainControll.h"

void ProgressBarToPpc::showPpc() {
    if (auto* main = MainControll::MainControl()) main->showPpc(PPCCoinFrom::TreasureBox, 0, nullptr);
}
