/*
 * Converts between design pixels and world units around the camera's position, with y growing
 * upwards in the world and downwards on the screen. The first camera to awake becomes `main` until
 * it is destroyed.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/ProcessReset.h"
#include "engine/Screen.h"

namespace engine {

void Camera::Awake() {
    if (!main) main = this;
}
void Camera::OnDestroy() {
    if (main == this) main = nullptr;
}

// Size 5 on a height of 1280 gives 640 / 5 = 128 pixels per unit; the size must not be 0.
float Camera::PixelsPerUnit() const { return (Screen::kDesignHeight / 2.0f) / orthographicSize; }

Vec3 Camera::ScreenToWorldPoint(Vec2 design) const {
    Vec3 c = transform().position();
    float ppu = PixelsPerUnit();
    return {c.x + (design.x - Screen::kDesignWidth / 2.0f) / ppu, c.y - (design.y - Screen::kDesignHeight / 2.0f) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 c = transform().position();
    float ppu = PixelsPerUnit();
    return {Screen::kDesignWidth / 2.0f + (world.x - c.x) * ppu, Screen::kDesignHeight / 2.0f - (world.y - c.y) * ppu};
}

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kRegistrations, [] {
    engine::Camera::main = nullptr;
});
} // namespace
