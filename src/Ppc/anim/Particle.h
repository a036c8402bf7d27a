#pragma once
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Ref.h"

// A faint twinkle that never stops.
class Particle : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> moonCanvasGroup; // its own group when unset
    float flashSpeed = 0.2f; // alpha per second
    float maxAlpha = 0.6f;
    float minAlpha = 0.05f;
    bool isOn = true;        // true while brightening

    void Awake() override;
    void Update() override;
};
