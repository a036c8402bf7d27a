#pragma once
#include "engine/Sprite.h"

namespace content {

// A gift-card channel's picture, numbered from 1 as the catalogue numbers them: a rounded card in
// the game's colours with the channel's name, painted at the size it is shown. Our own style; no
// brand artwork. None for a number outside the catalogue.
engine::SpritePtr GiftCardArt(int num);

} // namespace content
