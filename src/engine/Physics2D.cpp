/*
 * Answers point and ray queries against the enabled colliders and spins the enabled bodies.
 * Colliders and bodies add themselves to a static list when constructed and leave it when
 * destroyed, so queries visit them in order of creation. Raycast normalises the direction before
 * asking each collider for its entry distance, because Intersect relies on a unit vector; a
 * negative answer means a miss.
 */
#include "engine/Physics2D.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
std::vector<Collider2D*>& colliders() {
    static std::vector<Collider2D*> all;
    return all;
}
std::vector<Rigidbody2D*>& bodies() {
    static std::vector<Rigidbody2D*> all;
    return all;
}
template <typename T>
void drop(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Samples the ray finely against an area; the areas are small and few.
float marchInto(const Collider2D& c, Vec2 origin, Vec2 dir, float maxDistance, float step) {
    // The step must be positive or the loop never ends. The distance returned is that of the first
    // sample inside, up to one step past the edge.
    for (float d = 0; d <= maxDistance + 1e-6f; d += step)
        if (c.OverlapPoint(origin + dir * d)) return d;
    return -1;
}
} // namespace

Collider2D::Collider2D() { colliders().push_back(this); }
Collider2D::~Collider2D() { drop(colliders(), this); }

bool Collider2D::OverlapPoint(Vec2 world) const {
    // Taking the object's own z puts the point in its plane before the transform is undone.
    Vec3 local = transform().InverseTransformPoint(Vec3(world.x, world.y, transform().position().z));
    return Contains(local.xy());
}

bool CircleCollider2D::Contains(Vec2 local) const { return local.x * local.x + local.y * local.y <= radius * radius; }

float CircleCollider2D::Intersect(Vec2 origin, Vec2 dir, float maxDistance) const {
    Vec3 c3 = transform().position();
    Vec2 c{c3.x, c3.y};
    float r = radius * std::fabs(transform().lossyScale().x);
    Vec2 oc = origin - c;
    if (Vec2::Dot(oc, oc) <= r * r) return 0;
    float b = Vec2::Dot(oc, dir);
    float disc = b * b - (Vec2::Dot(oc, oc) - r * r);
    if (disc < 0) return -1;
    // The nearer root is the entry point: from (-3,0) along (1,0) to a circle of radius 0.5 at the
    // origin, b = -3, disc = 0.25, t = 2.5.
    float t = -b - std::sqrt(disc);
    return t >= 0 && t <= maxDistance ? t : -1;
}

bool BoxCollider2D::Contains(Vec2 local) const {
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

float BoxCollider2D::Intersect(Vec2 origin, Vec2 dir, float maxDistance) const {
    float scale = std::min(std::fabs(transform().lossyScale().x), std::fabs(transform().lossyScale().y));
    // A fiftieth of the shorter side, 0.02 for an unscaled unit box; the floor keeps a zero-sized
    // box from stalling the march.
    return marchInto(*this, origin, dir, maxDistance, std::max(1e-3f, std::min(size.x, size.y) * scale / 50));
}

Rigidbody2D::Rigidbody2D() { bodies().push_back(this); }
Rigidbody2D::~Rigidbody2D() { drop(bodies(), this); }

void Rigidbody2D::Step(float dt) {
    transform().localRotation += angularVelocity * dt;
    // Dividing by 1 + dt * drag slows the spin without reversing it, however large the step.
    angularVelocity *= 1.0f / (1.0f + dt * angularDrag);
}

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
    for (Collider2D* c : colliders())
        if (c->isActiveAndEnabled() && c->OverlapPoint(world)) return c;
    return nullptr;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance) {
    RaycastHit2D best;
    if (direction.Length() == 0 || maxDistance <= 0) {
        if (Collider2D* c = OverlapPoint(origin)) best = {c, origin, 0};
        return best;
    }
    Vec2 dir = direction.Normalized();
    float bestDistance = std::numeric_limits<float>::max();
    for (Collider2D* c : colliders()) {
        if (!c->isActiveAndEnabled()) continue;
        float d = c->Intersect(origin, dir, maxDistance);
        // On equal distances the collider created first stays.
        if (d >= 0 && d < bestDistance) {
            bestDistance = d;
            best = {c, origin + dir * d, d};
        }
    }
    return best;
}

void Physics2D::Simulate(float dt) {
    auto list = bodies();
    for (Rigidbody2D* b : list)
        if (b->isActiveAndEnabled()) b->Step(dt);
}

} // namespace engine
