#pragma once
#include "engine/GameObject.h"

class MainControll;

namespace content {

// The list pages laid over other screens, each closed by its own "Back" and gone with the screen
// under it: the coin history over the settings, the ledger over the debug panel (both read the
// ledger as their rows come into view), and the gift cards one by one over the gift-card
// catalogue (opened by its "One by one" button; the cards snap to the middle).
engine::GameObject* BuildCoinHistoryPage(engine::GameObject* settingPanel);
engine::GameObject* BuildLedgerListPage(engine::GameObject* debugPanel);
void BuildCardBrowser(MainControll* main);

} // namespace content
