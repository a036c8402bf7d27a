/*
 * Moves between the rule screens and the redemption popup, with PpcManager's rule level choosing
 * what follows the first screen.
 */
#include "Ppc/ui/PpcControl.h"

#include "Ppc/PpcManager.h"

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void PpcControl::showRule1() { show(rule1, true); }
void PpcControl::closeRule1() { show(rule1, false); }
void PpcControl::closeRule3() { show(rule3, false); }
void PpcControl::showExchangePop() { show(exchangePop, true); }

void PpcControl::showNextRule() {
    show(rule1, false);
    int level = PpcManager::Instance().GetExchangeRule();
    // Any other level just closes the first screen and opens nothing.
    if (level == 4) showExchangePop();
    else if (level == 3) show(rule3, true);
    else if (level == 2) show(rule2, true);
}
