#pragma once
#include "services/GameEvents.h"
#include "engine/Component.h"

namespace Tessaro::Hex {

// The end screen: which way the stage ended (a won stage stays won when the board then runs
// out of moves). Its reward panels are the bridge's to fill (bridge/EndScreenReward.h): cash
// while the cash layer is on, coins otherwise.
class GameOverUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::GameObject> losePanel;
    engine::Ref<engine::GameObject> CoinOverUI; // carries a CoinsPop
    engine::Ref<engine::GameObject> PpcOverUI;  // carries a PpcPop; "Panel/GameObject" is the guide's target

    static constexpr int kCoinsMin = 100; // the coin reward, both ends included
    static constexpr int kCoinsMax = 998;

    void SetOutcome(Events::UIEventType outcome);
    void showGameOver();
    void Close();

private:
    bool won_ = false;
};

} // namespace Tessaro::Hex
