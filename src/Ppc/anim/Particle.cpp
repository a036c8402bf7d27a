/*
 * Steps a canvas group's alpha between minAlpha and maxAlpha on each update, and does nothing when
 * no group is found.
 */
#include "Ppc/anim/Particle.h"

#include "Ppc/anim/AlphaPingPong.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

using namespace engine;

void Particle::Awake() {
    if (!moonCanvasGroup) moonCanvasGroup = gameObject()->GetComponent<CanvasGroup>();
}

void Particle::Update() {
    if (moonCanvasGroup)
        StepAlphaPingPong(moonCanvasGroup->alpha, isOn, flashSpeed, minAlpha, maxAlpha, Time::deltaTime);
}
