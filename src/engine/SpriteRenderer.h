/*
 * Holds the data of two world drawables, a shared picture and a list of points, which their
 * DrawInWorld turns into painter calls through the camera.
 */
#pragma once
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/WorldDrawable.h"

#include <vector>

namespace engine {

// A sprite in the world, `size` world units across before the object's scale.
class SpriteRenderer : public WorldDrawable {
public:
    // Null draws nothing.
    SpritePtr sprite;
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};
    void DrawInWorld(Painter& painter, const Camera& camera) const override;
};

// A polyline in world space.
class LineRenderer : public WorldDrawable {
public:
    // In world units, so the line thickens on screen as pixels per unit grow.
    float width = 0.1f;
    Color color{1, 1, 1, 1};
    void DrawInWorld(Painter& painter, const Camera& camera) const override;

    int positionCount() const { return int(positions_.size()); }
    // A negative count empties the line; growing keeps the points already set.
    void SetPositionCount(int count) { positions_.resize(size_t(count < 0 ? 0 : count)); }
    // An index out of range is ignored here, whereas GetPosition throws std::out_of_range for it.
    void SetPosition(int index, Vec3 p) {
        if (index >= 0 && index < positionCount()) positions_[size_t(index)] = p;
    }
    Vec3 GetPosition(int index) const { return positions_.at(size_t(index)); }
    const std::vector<Vec3>& positions() const { return positions_; }

private:
    std::vector<Vec3> positions_;
};

} // namespace engine
