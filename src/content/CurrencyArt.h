#pragma once
#include "engine/Sprite.h"

namespace content {

// The coin icon of the counters and the collect flights.
engine::SpritePtr CoinIconSprite();
// The cash icon: the counters', the popups' and the marker a tile carries.
engine::SpritePtr PpcIconSprite();

} // namespace content
