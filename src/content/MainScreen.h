#pragma once
#include "content/SceneRoots.h"
#include "content/TopBar.h"

namespace content {

// The cash layer of the "Game" screen: the main controller with its panels, popups, fader,
// debug panel and toast, and the collect flight that carries payouts to the top bar.
void BuildMainScreen(SceneRoots& scene, const TopBar& topBar);

} // namespace content
