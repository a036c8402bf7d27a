#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

// A 2D hit area. Only colliders that are enabled on an active object take part in queries.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;
    bool OverlapPoint(Vec2 world) const;
    // Distance along the normalised ray to where it enters the area, or a negative value.
    virtual float Intersect(Vec2 origin, Vec2 unitDirection, float maxDistance) const = 0;
    virtual bool Contains(Vec2 local) const = 0;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f; // local units, scaled by the object's x scale
    float Intersect(Vec2 origin, Vec2 unitDirection, float maxDistance) const override;
    bool Contains(Vec2 local) const override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    float Intersect(Vec2 origin, Vec2 unitDirection, float maxDistance) const override;
    bool Contains(Vec2 local) const override;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// A body that spins: angular velocity in degrees per second, slowed by angular drag
// on every fixed step.
class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;
    float angularVelocity = 0;
    float angularDrag = 0.05f;
    void Step(float dt);
};

class Physics2D {
public:
    static Collider2D* OverlapPoint(Vec2 world);
    // The first enabled collider along the ray; a zero direction or distance is a point query.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float maxDistance);
    // Integrates every active body (the frame loop's fixed step).
    static void Simulate(float dt);
};

} // namespace engine
