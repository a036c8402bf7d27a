/*
 * Compares the coin total with the exchange price to choose the sentence and the bar's fill, and
 * repeats this through a balance subscription held from enabling to disabling.
 */
#include "Ppc/ui/CoinsProgressTips.h"

#include "Ppc/PpcManager.h"

void CoinsProgressTips::refresh() {
    if (!coinTip) return;
    auto& ppc = PpcManager::Instance();
    int c = ppc.GetTotalGems(), p = ppc.exchangePpcBaseCoins;
    if (c < p) coinTip->text = "Collect more " + std::to_string(p - c) + " to redeem gift card";
    else coinTip->text = "You have " + std::to_string(c) + " to exchange it and earn more";
    // With 300 coins of 1000 the bar fills to 0.3; above the price it stays at 1.
    if (progressBar) progressBar->fillAmount = c > p ? 1 : float(c) / float(p);
}

void CoinsProgressTips::OnEnable() {
    refresh();
    engine::Ref<CoinsProgressTips> self(this);
    balanceChanged_ = PpcManager::Instance().onBalanceChanged.Subscribe([self] {
        if (self) self->refresh();
    });
}

void CoinsProgressTips::OnDisable() { balanceChanged_.reset(); }
