/*
 * Keeps a cash-balance text and bar current: enabling the component starts a coroutine that
 * redraws both, waits and redraws again, reading the balance anew each round.
 */
#include "Ppc/ui/PpcProgressTip.h"

#include "Ppc/PpcManager.h"
#include "engine/Format.h"

namespace Format = engine::Format;

void PpcProgressTip::refresh() {
    float b = Format::RoundToCents(PpcManager::Instance().getPPC());
    if (!ppcTip) return;
    if (!isPer && b >= kTarget) ppcTip->text = "You have $" + Format::Shortest(b) + " to exchange it and earn more";
    else if (isPer) ppcTip->text = std::string("$").append(Format::Shortest(b)).append("/$200.00");
    else ppcTip->text = "Collect more $" + Format::TwoDecimals(kTarget - b) + " to redeem gift card";
    // The fill is a fraction capped at 1: a balance of 50 gives 0.25, and 260 gives 1.
    if (progressBar) progressBar->fillAmount = b > kTarget ? 1 : b / kTarget;
}

void PpcProgressTip::OnEnable() {
    if (ppcTip) StartSequence(repeat());
}

engine::Sequence PpcProgressTip::repeat() {
    for (;;) {
        refresh();
        co_await engine::Seconds(kRefreshSeconds);
    }
}
