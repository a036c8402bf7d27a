#include "Ppc/anim/ParMove.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <cmath>

using namespace engine;

void ParMove::Awake() {
    if (!par) par = gameObject()->GetComponent<ParticleSystem>();
    if (par) arrPar.resize(size_t(std::max(par->maxParticles, 0)));
}

void ParMove::SetTarget(RectTransform* rect) {
    target = rect;
    if (!par) return;
    par->simulationSpace = ParticleSystemSimulationSpace::Custom;
    par->customSimulationSpace = rect ? rect->gameObject() : nullptr;
}

void ParMove::Play() {
    if (par && !par->isPlaying()) par->Play();
}

void ParMove::Play(RectTransform* rect) {
    SetTarget(rect);
    Play();
}

void ParMove::Update() {
    if (!par || !par->isPlaying() || !target) return;
    if (arrPar.size() < size_t(std::max(par->maxParticles, 0))) arrPar.resize(size_t(par->maxParticles));
    // `speed` is the share of a 60 fps frame; scaled by the frame time so the pull is the same
    // at any frame rate.
    float t = 1 - std::pow(1 - Clamp01(speed), Time::deltaTime * 60.0f);
    arrCount = par->GetParticles(arrPar);
    for (int i = 0; i < arrCount; ++i) {
        auto& p = arrPar[size_t(i)];
        p.position = Vec3::Lerp(p.position, Vec3{}, t);
    }
    par->SetParticles(arrPar, arrCount);
}
