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

} // namespace content
