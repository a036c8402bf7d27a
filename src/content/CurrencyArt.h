#pragma once
#include "engine/Sprite.h"

namespace content {

// The coin icon of the counters and the collect flights; the cash icon is the tiles' ppc marker.
engine::SpritePtr CoinIconSprite();

} // namespace content
