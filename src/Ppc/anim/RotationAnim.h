#pragma once
#include "engine/Component.h"

// Turns the object steadily about z, counter-clockwise for a positive speed.
class RotationAnim : public engine::Component {
public:
    float mInitSpeed = 50;    // degrees per second
    int mRotationDirect = 1;  // kept for the layouts; the sign of the speed sets the direction

    void Update() override;
};
