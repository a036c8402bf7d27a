#pragma once
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <string>

// The configuration has records named BonusSpin and TreasureBox in the global namespace; the
// screens of the same names live here.
namespace Ppc::ui {

enum class BoostType { ExtraMoves = 0, Packages, Stripes, ExtraTime, Bomb, MulticolorCandy, FreeMove, ExplodeArea, Marmalade, None };

// One cell of the bonus wheel: the amount it shows and pays.
class RewardWheel : public engine::Component {
public:
    BoostType type = BoostType::None;
    int count = 0;
    std::string description;
    int index = 0;                 // the configured cell, 1..8
    engine::Ref<engine::Text> txt; // the label
    float coinPpc = 0;
    float angle = 0; // where the cell sits on the wheel, degrees clockwise from the top

    // Cells 1, 4 and 7 pay coins, the others dollars.
    bool paysCoins() const { return index == 1 || index == 4 || index == 7; }
    engine::Text* label() const;
};

} // namespace Ppc::ui
