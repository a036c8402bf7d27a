#pragma once
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

// Where interface elements sit on the screen, in design pixels: the centre of an element's rect
// is its position, so flights can move icons between popups and counters.
namespace UIElement {
// The centre of the element's rect; for an object outside the interface, its world position.
engine::Vec3 Position(const engine::GameObject* object);
// Moves the element so that its centre is at `point` (z is kept on the transform).
void SetPosition(engine::GameObject* object, engine::Vec3 point);
// A new icon under `parent` drawn like `image`, with the size of its rect; it takes no touches.
engine::GameObject* CloneImage(const engine::Image& image, engine::GameObject* parent);
} // namespace UIElement
