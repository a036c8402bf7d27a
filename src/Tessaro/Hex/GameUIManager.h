#pragma once
#include "engine/Event.h"
#include "services/GameEvents.h"
#include "Tessaro/Hex/GameOverUI.h"
#include "Tessaro/Hex/OverlayCanvas.h"

namespace Tessaro::Hex {

// Shows the in-game screen at a stage start and the end screen when the stage ends.
class GameUIManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> gameUI;
    engine::Ref<engine::GameObject> gameOverUI;
    engine::Ref<OverlayCanvas> overlayCanvas;

    void OnEnable() override;
    void OnDisable() override;

private:
    void onEvent(Events::UIEventType type);
    engine::Sequence endScreen();
    engine::Subscription heard_; // while enabled
};

} // namespace Tessaro::Hex
