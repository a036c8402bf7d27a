#pragma once
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

#include <functional>
#include <string>

namespace content {

// The smallest touch area, in design pixels (48 dp).
inline constexpr float kMinTouch = 96;
// A button's caption unless it asks for another size.
inline constexpr int kButtonText = 36;
// The smallest text that still reads on a phone's 720 x 1280 screen.
inline constexpr int kSmallestText = 22;

// Interface pieces placed by centre and size in their parent's rect.
// A rounded panel picture, one per size and colour, painted when first drawn.
engine::SpritePtr RoundedSprite(int w, int h, int radius, engine::Color color);
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, float cx, float cy, float w, float h,
                          engine::Color color, int radius = 18);
engine::Text* Label(const std::string& name, engine::GameObject* parent, float cx, float cy, float w, float h,
                    int size, engine::Color color, const std::string& text = "");
// A square picture that takes no touch (an icon beside an amount).
engine::GameObject* Icon(const std::string& name, engine::GameObject* parent, float cx, float cy, float size,
                         engine::SpritePtr sprite);
// A toast's text on a dark box, hidden until shown; it never takes a touch.
engine::Text* HiddenToast(engine::GameObject* parent, float cx, float cy);
// The one line an empty list shows in its place, hidden until the list finds itself empty.
engine::GameObject* EmptyListLine(engine::GameObject* page, const std::string& words);
// A pill's picture at `button`'s size in another colour: its look when its state changes.
engine::SpritePtr PillSprite(const engine::Button* button, engine::Color color);
// Keeps `button` green while `affordable` holds and grey otherwise; a tap still reaches the
// button's action, which says why when it cannot go on.
void GreyWhileUnaffordable(engine::Button* button, std::function<bool()> affordable);
// Whether the coins cover one gift card.
bool CoinsCoverACard();
// A round quiet button with a drawn cross: the close of a popup (a clear when `small`), drawn
// `size` wide and touched over at least kMinTouch.
engine::Button* MakeCrossButton(const std::string& name, engine::GameObject* parent, float cx, float cy,
                                float size = 64);
// An arrow's nudge towards what it points at, up or down, starting over every few pixels.
void NudgeTowards(engine::GameObject* arrow, bool up);
// A pill with a caption, drawn at least kMinTouch high; its touch area is at least kMinTouch wide
// however narrow it is drawn.
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, float cx, float cy, float w, float h,
                           const std::string& caption, engine::Color color, int captionSize = 0);

} // namespace content
