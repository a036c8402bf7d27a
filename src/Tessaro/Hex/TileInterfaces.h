#pragma once
#include "engine/Event.h"
#include "engine/Math.h"

namespace Tessaro::Hex {

class ICanLevelUp {
public:
    virtual ~ICanLevelUp() = default;
    virtual int CurrentLevel() const = 0;
    virtual void SetCurrentLevel(int level) = 0;
    // Raised on every level write, also when the value stays the same.
    virtual engine::Event<>& OnLevelChanged() = 0;
    virtual void LevelUp() = 0;
};

class ICanMoveTo {
public:
    virtual ~ICanMoveTo() = default;
    virtual bool IsMoving() const = 0;
    virtual void MoveTo(engine::Vec3 target) = 0;
    virtual void MoveTo(engine::Vec3 target, float duration) = 0;
};

} // namespace Tessaro::Hex
