#pragma once
#include "engine/GameObject.h"

namespace Tessaro::Hex {
class GameUI;
namespace SceneManagement {
class SceneLoader;
}
} // namespace Tessaro::Hex

namespace content {

// The skip-stage button "ADButton" beside the stage label, with its glow ("effict", "hand")
// and video badge, and the cash-only objects of the in-game screen.
engine::GameObject* BuildSkipButton(engine::GameObject* gameUIObject, Tessaro::Hex::GameUI* gameUI,
                                    Tessaro::Hex::SceneManagement::SceneLoader* loader);
void BuildCashOnlyObjects(engine::GameObject* gameUIObject, Tessaro::Hex::GameUI* gameUI);

} // namespace content
