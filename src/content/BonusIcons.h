#pragma once
#include "engine/Sprite.h"

namespace content {

// The bonus buttons' icons and the wheel's parts, painted at the size they are shown.
engine::SpritePtr DailyIcon();    // a calendar page
engine::SpritePtr SpinIcon();     // a small wheel
engine::SpritePtr ChestIcon(bool open);
engine::SpritePtr CashBoxIcon();  // a box with a dollar on it
engine::SpritePtr GiftIcon(engine::Color box);
engine::SpritePtr FlashIcon();    // a lightning bolt
// A disc with a ring, shown `diameter` wide (the ring `ringWidth` of it) and painted at any size.
engine::SpritePtr DrawnCircle(int diameter, engine::Color fill, engine::Color ring, int ringWidth);
engine::SpritePtr CrossIcon();    // two strokes crossed: close, clear
// A ready box's halo: a soft glow and the rays that turn over it, both gold and see-through.
engine::SpritePtr HaloGlow();
engine::SpritePtr HaloRays();
// The wheel's marker: the lower half of its picture is a point aimed down, so that turning the
// picture about its centre swings the point about its base.
engine::SpritePtr PointerSprite();

} // namespace content
