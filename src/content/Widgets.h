#pragma once
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

#include <string>

namespace content {

// Interface pieces placed by centre and size in their parent's rect.
// A rounded panel picture, one per size and colour, painted when first drawn.
engine::SpritePtr RoundedSprite(int w, int h, int radius, engine::Color color);
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, float cx, float cy, float w, float h,
                          engine::Color color, int radius = 18);
engine::Text* Label(const std::string& name, engine::GameObject* parent, float cx, float cy, float w, float h,
                    int size, engine::Color color, const std::string& text = "");
// A toast's text on a dark box, hidden until shown; it never takes a touch.
engine::Text* HiddenToast(engine::GameObject* parent, float cx, float cy);
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, float cx, float cy, float w, float h,
                           const std::string& caption, engine::Color color);

} // namespace content
