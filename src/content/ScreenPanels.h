#pragma once

namespace engine {
class GameObject;
}
class MainControll;

namespace content {

// The panels and popups of the main screen that the controller holds no field for: the wheel,
// the request popups, the all-cards page, the rules quota screen and the toast.
void RegisterScreenPanels(MainControll* main);

// The stage's end screen as one modal: its reward popups stand above it, and the back key
// answers the reward first, then takes the way on ("Card/btnContinue").
void RegisterEndScreen(MainControll* main, engine::GameObject* endScreen);

} // namespace content
