#pragma once
#include "engine/GameObject.h"

class MainControll;

namespace content {

// The guide masks of the teaching boards, the guide's full-screen mask with its button, and
// the guide with its hint objects and the steps of the "Game" screen.
void BuildNoviceGuide(engine::GameObject* controller, MainControll* main);

} // namespace content
