/*
 * Gives level and motion components common base classes, so a tile can hold them without knowing
 * the concrete type.
 */
#pragma once
#include "Tessaro/Hex/TileInterfaces.h"
#include "engine/Component.h"

namespace Tessaro::Hex {

class LevelUpBehaviour : public engine::Component, public ICanLevelUp {};

class MoveToBehaviour : public engine::Component, public ICanMoveTo {
public:
    bool IsMoving() const override { return isMoving_; }

protected:
    // Derived movers must set and clear this themselves, as IsMoving reports nothing else.
    void SetIsMoving(bool moving) { isMoving_ = moving; }

private:
    bool isMoving_ = false;
};

} // namespace Tessaro::Hex
