#pragma once
#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"

#include <vector>

// Draws the particles of its system in to a target, as a trail of sparks homing on a counter.
// The system simulates in the target's space, so the target's origin is where they gather.
class ParMove : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> par;               // its own system when unset
    std::vector<engine::ParticleSystem::Particle> arrPar;  // sized to the system's maximum
    int arrCount = 0;
    engine::Ref<engine::RectTransform> target;
    float speed = 0.1f; // share of the way covered in a frame of 1/60 s

    void Awake() override;
    void Update() override;

    void SetTarget(engine::RectTransform* rect);
    void Play();
    void Play(engine::RectTransform* rect);
};
