#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Ppc::ui {

// The marker over the wheel: each wedge edge that passes under it knocks it aside, and it
// swings back; while the wheel is slow enough to count them, each knock ticks.
class WheelPointer : public engine::Component {
public:
    engine::Ref<engine::GameObject> wheel; // the turning wheel, with its rigid body
    int wedges = 8;
    float swing = 16;          // degrees an edge knocks the marker aside
    float settle = 0.12f;      // seconds it takes to swing back
    float tickBelow = 540;     // degrees a second under which each edge ticks (faster is a buzz)
    void OnEnable() override;
    void LateUpdate() override;
    int knocks() const { return knocks_; } // edges that passed since the screen opened

private:
    int edgeUnder() const;
    int edge_ = 0;
    float left_ = 0; // seconds of the swing back still to go
    float side_ = 1;
    int knocks_ = 0;
};

} // namespace Ppc::ui
