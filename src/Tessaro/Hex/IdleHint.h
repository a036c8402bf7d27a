#pragma once
#include "engine/Component.h"

#include <vector>

namespace Tessaro::Hex {

class HexGameMode;
class TileRenderer;

// When the player has not moved for a while, two tiles that can chain pulse gently.
// Any touch stops it; it never shows during a lesson, under a popup or on the end screen, nor
// with motion off.
class IdleHint : public engine::Component {
public:
    engine::Ref<HexGameMode> gameMode;
    float waitSeconds = 5;     // without a move before the hint
    float pulseSeconds = 1.2f; // one breath of the pulse

    void Update() override;
    void OnDisable() override;
    bool Showing() const { return !hinted_.empty(); }

private:
    bool allowed() const;
    void show();
    void stop();
    double idleSince_ = -1;
    double shownAt_ = 0;
    std::vector<engine::Ref<TileRenderer>> hinted_;
};

} // namespace Tessaro::Hex
