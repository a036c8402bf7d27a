#include "engine/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
const Transform* spaceOf(const ParticleSystem& ps) {
    switch (ps.simulationSpace) {
    case ParticleSystemSimulationSpace::Local: return &ps.transform();
    case ParticleSystemSimulationSpace::World: return nullptr;
    case ParticleSystemSimulationSpace::Custom:
        return ps.customSimulationSpace ? &ps.customSimulationSpace->transform : nullptr;
    }
    return nullptr;
}
} // namespace

void ParticleSystem::Play() {
    if (!playing_) emitCarry_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) spawn();
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    int n = std::min(int(out.size()), particleCount());
    std::copy_n(particles_.begin(), n, out.begin());
    return n;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    count = std::clamp(count, 0, std::min(int(in.size()), maxParticles));
    particles_.assign(in.begin(), in.begin() + count);
}

Vec3 ParticleSystem::SimulationToWorld(Vec3 p) const {
    const Transform* space = spaceOf(*this);
    return space ? space->TransformPoint(p) : p;
}

Vec3 ParticleSystem::WorldToSimulation(Vec3 p) const {
    const Transform* space = spaceOf(*this);
    return space ? space->InverseTransformPoint(p) : p;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::spawn() {
    float angle = Random::Range(0.f, 2 * std::numbers::pi_v<float>);
    Particle p;
    p.position = WorldToSimulation(transform().position());
    p.velocity = Vec3{std::cos(angle), std::sin(angle), 0} * startSpeed;
    p.remainingLifetime = p.startLifetime = startLifetime;
    p.startSize = startSize;
    p.startColor = startColor;
    particles_.push_back(p);
}

void ParticleSystem::LateUpdate() {
    float dt = Time::deltaTime;
    for (Particle& p : particles_) {
        p.position = p.position + p.velocity * dt;
        p.remainingLifetime -= dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (!playing_) return;
    emitCarry_ += emissionRate * dt;
    int due = int(emitCarry_);
    emitCarry_ -= float(due);
    Emit(due);
}

} // namespace engine
