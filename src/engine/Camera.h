#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// An orthographic camera: maps world units to the 720 x 1280 design space.
class Camera : public Component {
public:
    static inline Camera* main = nullptr;

    float orthographicSize = 5; // half the visible height in world units
    Color backgroundColor = Color::Rgb(0x1d2233);

    void Awake() override;
    void OnDestroy() override;

    Vec3 ScreenToWorldPoint(Vec2 design) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    float PixelsPerUnit() const;
};

} // namespace engine
