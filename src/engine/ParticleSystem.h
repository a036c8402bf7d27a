#pragma once
#include "engine/WorldDrawable.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

#include <vector>

namespace engine {

class GameObject;

enum class ParticleSystemSimulationSpace { Local, World, Custom };

// Small particles emitted at the object's position and drawn as sprites (or squares) in the world.
// Positions are kept in the simulation space: the system's own transform, the world, or the
// transform of `customSimulationSpace`. Simulated after Update, so that an Update may move them.
class ParticleSystem : public WorldDrawable {
public:
    struct Particle {
        Vec3 position;         // in the simulation space
        Vec3 velocity;         // units per second, in the simulation space
        float remainingLifetime = 0;
        float startLifetime = 0;
        float startSize = 0;   // world units across
        Color startColor{1, 1, 1, 1};
    };

    // Settings.
    float emissionRate = 10;   // particles per second while playing
    float startLifetime = 1;   // seconds
    float startSpeed = 1;      // units per second, in a random direction of the plane
    float startSize = 0.1f;
    Color startColor{1, 1, 1, 1};
    int maxParticles = 100;
    bool playOnAwake = true;   // plays each time the object becomes active
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    Ref<GameObject> customSimulationSpace; // the space of Custom; the world when unset
    SpritePtr sprite;          // none: squares in the particle's colour

    void Play();
    // Stops emitting; the live particles run out their lifetime.
    void Stop();
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    void DrawInWorld(Painter& painter, const Camera& camera) const override;
    // Emits `count` particles at once, within the maximum.
    void Emit(int count);
    int particleCount() const { return int(particles_.size()); }

    // Copies the live particles into `out` (at most its size); returns how many.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles by the first `count` of `in`.
    void SetParticles(const std::vector<Particle>& in, int count);

    // Where a position of the simulation space lies in the world, and back.
    Vec3 SimulationToWorld(Vec3 p) const;
    Vec3 WorldToSimulation(Vec3 p) const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void spawn();
    std::vector<Particle> particles_;
    float emitCarry_ = 0; // fraction of a particle owed by the emission rate
    bool playing_ = false;
};

} // namespace engine
