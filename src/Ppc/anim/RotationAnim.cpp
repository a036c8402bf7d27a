#include "Ppc/anim/RotationAnim.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <cmath>

// Once a frame: turning on every interface pass would spin faster on frames with more input.
// Kept within a turn so that hours of spinning lose no precision.
void RotationAnim::Update() {
    float& angle = transform().localRotation;
    angle = std::fmod(angle + mInitSpeed * engine::Time::deltaTime, 360.0f);
}
