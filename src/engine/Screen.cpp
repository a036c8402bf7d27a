/*
 * Defines the window size, initially the design size, and registers a callback that restores it.
 */
#include "engine/Screen.h"

#include "engine/ProcessReset.h"

namespace engine {
int Screen::windowWidth = kDesignWidth;
int Screen::windowHeight = kDesignHeight;
} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kEngine + 6, [] { engine::Screen::Reset(); });
} // namespace
