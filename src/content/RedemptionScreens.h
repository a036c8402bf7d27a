#pragma once
#include "engine/GameObject.h"

class MainControll;

namespace content {

// The redemption screens of the main screen: the two catalogues, the request records and the
// balance history (full-screen panels under `panels`), the countdown and request popups (under
// `popups`) and the four buttons that open the panels (under `buttons`). They are wired into the
// controller's fields.
void BuildRedemptionPanels(engine::GameObject* panels, MainControll* main);
void BuildRedemptionPopups(engine::GameObject* popups, MainControll* main);
void BuildRedemptionButtons(engine::GameObject* buttons, MainControll* main);

} // namespace content
