#pragma once
#include "Tessaro/Hex/Events/GameEvents.h"
#include "engine/Component.h"

namespace Tessaro::Hex {

// The end screen. Until the reward panels take it over it shows which way the stage
// ended: a won stage stays won when the board then runs out of moves.
class GameOverUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::GameObject> losePanel;

    void SetOutcome(Events::UIEventType outcome);
    void showGameOver();
    void Close();

private:
    bool won_ = false;
};

} // namespace Tessaro::Hex
