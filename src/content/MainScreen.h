#pragma once
#include "content/SceneRoots.h"
#include "content/TopBar.h"

class MainControll;

namespace content {

// The cash layer of the "Game" screen: the main controller with its panels, popups, fader,
// debug panel and toast, and the collect flight that carries payouts to the top bar.
MainControll* BuildMainScreen(SceneRoots& scene, const TopBar& topBar);

} // namespace content
