#pragma once
#include "engine/Component.h"

namespace engine {

class Camera;
class Painter;

// What the camera draws in the world, lowest `sortingOrder` first (then in tree order).
class WorldDrawable : public Component {
public:
    int sortingOrder = 0;
    const WorldDrawable* AsWorldDrawable() const override { return this; }
    virtual void DrawInWorld(Painter& painter, const Camera& camera) const = 0;
};

} // namespace engine
