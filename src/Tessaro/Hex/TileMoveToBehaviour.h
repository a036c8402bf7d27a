#pragma once
#include "Tessaro/Hex/LevelUpBehaviour.h"

namespace Tessaro::Hex {

class TileRenderer;

// Moves the tile over the following frames, at a speed or in a set time.
class TileMoveToBehaviour : public MoveToBehaviour {
public:
    float velocity = 4.0f; // world units per second
    engine::Ref<TileRenderer> tileRenderer; // hops where a fall ends; the template sets it, else found then

    void MoveTo(engine::Vec3 target) override;
    void MoveTo(engine::Vec3 target, float duration) override;

private:
    engine::Sequence moveAtVelocity(engine::Vec3 target);
    engine::Sequence move(engine::Vec3 target, float duration);
    int running_ = 0;
};

} // namespace Tessaro::Hex
