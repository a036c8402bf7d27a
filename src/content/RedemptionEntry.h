#pragma once
#include "engine/GameObject.h"

class MainControll;

namespace content {

struct TopBar;

// The request popup of a redemption (named `name`): the amount, the two address fields with their
// clear buttons, the tips, submit and close. Full-screen, so that no touch passes it.
engine::GameObject* BuildRequestPopup(const std::string& name, engine::GameObject* parent);

// The three rules screens under `controller`, wired into the controller's `rule1`..`rule3`.
void BuildRulesScreens(engine::GameObject* controller, MainControll* main);

// The progress tips where the way to a redemption shows: under the cash counter (a tap there
// opens the rules) and in both catalogues.
void BuildProgressTips(const TopBar& topBar, MainControll* main);

} // namespace content
