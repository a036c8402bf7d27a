#pragma once

namespace Tessaro::Hex {
class GameOverUI;
}

namespace bridge {

// The end screen's reward: the cash popup while the cash layer is on (the guide may point at
// it), the coin popup otherwise.
void ShowEndScreenReward(Tessaro::Hex::GameOverUI& screen);

} // namespace bridge
