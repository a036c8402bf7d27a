#pragma once
#include "engine/Component.h"

// A bob on a spring: thrown off its rest position at `speed`, pulled by `G` and by `F` per unit
// of distance from rest, in the anchored position's y (design space, y down).
class UIMove : public engine::Component {
public:
    float speed = 0;
    float G = 0;
    float F = 0;
    float x = 0;          // rest position
    float y = 0;
    float coppySpeed = 0; // the current speed

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void rest();
};
