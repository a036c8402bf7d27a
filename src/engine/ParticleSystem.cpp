/*
 * Moves, ages, emits and draws particles. LateUpdate advances the living ones, removes the expired
 * and, while playing, spawns new ones at emissionRate; DrawInWorld draws each as a square about
 * its position. Positions are kept in simulation space and converted when spawning and drawing, so
 * local particles follow the transform while world ones stay behind. Stop ends only the emission.
 */
#include "engine/ParticleSystem.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Painter.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
// Null stands for world space, which is also used when the custom space has no target.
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
    // Reset only when starting from a stop, so calling Play again does not disturb the pace.
    if (!playing_) emitCarry_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
    // Once maxParticles are alive, the rest of the count is dropped, not postponed.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) spawn();
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    // The caller sizes `out` beforehand; it is never grown, and entries past the result are left
    // alone.
    int n = std::min(int(out.size()), particleCount());
    std::copy_n(particles_.begin(), n, out.begin());
    return n;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    count = std::clamp(count, 0, std::min(int(in.size()), maxParticles));
    // Replaces all living particles, not just the first `count`.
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
    // A random direction in the xy plane. Unlike the position, it is not converted and so counts
    // in simulation space.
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
    // Keeps the fraction for later frames: 20 a second at 0.125 s makes 2.5, so 2 are spawned and
    // 0.5 carried, and the next frame spawns 3.
    emitCarry_ += emissionRate * dt;
    int due = int(emitCarry_);
    emitCarry_ -= float(due);
    Emit(due);
}

void ParticleSystem::DrawInWorld(Painter& painter, const Camera& camera) const {
    const float ppu = camera.PixelsPerUnit();
    for (const Particle& p : particles_) {
        Vec2 centre = camera.WorldToScreenPoint(SimulationToWorld(p.position));
        float d = p.startSize * ppu;
        // Half the size is taken off because a Rect starts at its top left corner.
        Rect dst{centre.x - d / 2, centre.y - d / 2, d, d};
        if (sprite) painter.DrawSprite(*sprite, dst, p.startColor);
        else painter.FillRect(dst, p.startColor);
    }
}

} // namespace engine
