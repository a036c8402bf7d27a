#pragma once
#include "engine/Ref.h"
#include "engine/Sequence.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Graphic;
class Transform;
class WorldDrawable;
struct WorldTeardown;
struct SequenceCount;

// Behaviour attached to a GameObject. The hooks run in the frame order of World.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool awoken() const { return awoken_; }

    // Starts a timed sequence owned by this component: it runs at once up to its
    // first wait and stops when the object is disabled or destroyed.
    int StartSequence(Sequence sequence);
    void StopSequence(int id);
    void StopAllSequences();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The plain hooks note that the component's class has none of its own: the frame's passes
    // then leave it out, so a board of tiles costs only what its tiles really do each frame.
    virtual void Update() { plainHooks_ |= kPlainUpdate; }
    virtual void FixedUpdate() { plainHooks_ |= kPlainFixedUpdate; }
    virtual void LateUpdate() { plainHooks_ |= kPlainLateUpdate; }
    enum PlainHook : unsigned char { kPlainUpdate = 1, kPlainFixedUpdate = 2, kPlainLateUpdate = 4 };
    bool hasOwn(PlainHook hook) const { return !(plainHooks_ & hook); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // What the frame draws, asked of every component without a cast.
    virtual Graphic* AsGraphic() { return nullptr; }
    virtual const WorldDrawable* AsWorldDrawable() const { return nullptr; }
    // A native message delivered to this object by name.
    virtual void OnNativeMessage(const std::string& /*method*/, const std::string& /*text*/) {}

private:
    friend class GameObject;
    friend class World;
    friend struct WorldTeardown;
    friend struct SequenceCount;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    unsigned char plainHooks_ = 0;
    int liveSequences_ = 0; // sequences started and not ended, so that stopping none costs nothing
};

} // namespace engine
