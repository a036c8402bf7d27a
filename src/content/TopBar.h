#pragma once
#include "content/SceneRoots.h"

namespace engine {
class Image;
}
class CounterPpcCoin;

namespace content {

// The top bar of the "Game" screen: the coin and cash counters, drawn above the panels and
// popups so that payouts can be seen landing, and the debug panel's tap area.
struct TopBar {
    engine::GameObject* root = nullptr;
    CounterPpcCoin* coinCount = nullptr;
    CounterPpcCoin* ppcCount = nullptr;
    engine::GameObject* coinIcon = nullptr; // where coin flights land
    engine::GameObject* ppcIcon = nullptr;  // where cash flights land
    engine::GameObject* gmTap = nullptr;    // receives the debug-panel taps
};

TopBar BuildTopBar(SceneRoots& scene);

// One balance in its box (cash or coins) centred at (cx, cy) of `parent`: it follows the stored
// balance, and the cash box goes with the cash switch. The box is the counter's parent.
CounterPpcCoin* BuildBalanceBox(engine::GameObject* parent, bool cash, float cx, float cy);

// The balances a full-screen panel deals in (the cash, and the coins where `coins`), on a strip
// of its own where the top bar would stand: the top bar stays under the full-screen panels.
void BuildBalanceStrip(engine::GameObject* panel, bool coins);

} // namespace content
