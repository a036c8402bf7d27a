#pragma once
#include "engine/GameObject.h"

class MainControll;

namespace Ppc::ui {
class BonusSpinButton;
}

namespace content {

// The timed bonuses of the main screen: the buttons that stand on it (sign-in calendar, wheel
// opener, chest, treasure and exchange boxes, game flash) and their two popups.
struct BonusButtons {
    engine::GameObject* root = nullptr;
    Ppc::ui::BonusSpinButton* spinButton = nullptr;
};

// Built under the panels, so that a full-screen panel covers them.
BonusButtons BuildBonusButtons(engine::GameObject* parent, MainControll* main);
// The sign-in calendar popup, hidden; its component is DailyReward.
engine::GameObject* BuildDailyReward(engine::GameObject* parent);
// The wheel popup, hidden, opened by the wheel button; its component is BonusSpin.
engine::GameObject* BuildBonusSpin(engine::GameObject* parent, Ppc::ui::BonusSpinButton* opener);

} // namespace content
