#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

// Slides the object along one axis and puts it back at its start after `dis`, over and over.
// An interface object slides in its anchored position (the interface's space, y down);
// any other object in its world position.
class MoveLineAnim : public engine::Component {
public:
    float dis = 0;          // how far it slides before it starts over
    float speed = 0;        // units per second
    bool horizontal = false;
    float dir = 1;
    float start_x = 0;
    float start_y = 0;

    void Start() override;
    void Update() override;

private:
    engine::Vec2 position() const;
    void setPosition(engine::Vec2 p);
};
