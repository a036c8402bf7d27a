#pragma once

namespace engine {
class GameObject;
}
class MainControll;

namespace content {

// The small shell screens of the main screen: the settings button and panel, the contact screen,
// the debug panel, and the back key on the controller's object.
void BuildShellScreens(engine::GameObject* controller, MainControll* main);

} // namespace content
