#pragma once
#include "engine/GameObject.h"
#include "engine/Sequence.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

// The scene graph and the frame loop:
// native messages and services -> input -> fixed steps -> Update -> sequences ->
// LateUpdate -> render -> end-of-frame sequences -> deferred destroys and scene loads.
class World {
public:
    using SceneBuilder = std::function<void()>;

    // Scenes are built by code registered under their name.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    // Loads at the end of the current frame (at once when no frame is running).
    static void LoadScene(const std::string& name);
    static std::string ActiveSceneName();

    // Advances one frame by `dt` seconds of game time and `realDt` of real time.
    static void Frame(double dt, double realDt);
    // Real seconds until something timed is due: a sequence's wait, a delayed destroy, a
    // component to start, a scene to load. A frame loop with nothing to show may sleep that long.
    static double SecondsToNextDue();

    // Runs once per frame before input, e.g. HTTP transfers; removed by token.
    static int AddService(std::function<void()> service);
    static void RemoveService(int token);
    // Runs after the fixed-step updates, once per fixed step (physics).
    static void SetPhysicsStep(std::function<void(float)> step);
    static void SetRenderer(std::function<void()> render);
    static void SetInputUpdate(std::function<void()> input);

    static const std::vector<std::unique_ptr<GameObject>>& Roots();
    // The active and enabled components in tree order, and a number that changes whenever that
    // list does: what a reader picks out of the list holds until the number moves.
    static const std::vector<Component*>& ActiveComponents(uint64_t& version);
    static GameObject* FindRoot(const std::string& name);
    static void ApplicationPause(bool paused);

    // Destroys everything, scenes, services and hooks included (tests, shutdown).
    static void Reset();

    // internal, for GameObject and Component
    static void AddRoot(std::unique_ptr<GameObject> root);
    static std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    static void MarkPersistent(GameObject* root);
    static void ScheduleDestroy(GameObject* object, float delay);
    static void ScheduleDestroy(Component* component);
    static int StartSequence(Component* owner, Sequence sequence);
    static void StopSequence(Component* owner, int id);
    static void StopSequences(Component* owner);
    static void StopSequencesBelow(GameObject* object);
    static bool InFrame();
    // Objects or components were added, removed, moved, shown, hidden, enabled or disabled:
    // the frame's list of active components is made again before its next pass.
    static void HierarchyChanged();
    // Finer notes for the commonest changes, which spare the list's making: a new object (its
    // subtree joins the list at its place before the next pass), a change within an object not
    // yet joined, an object shown or hidden, a component enabled or disabled.
    static void ObjectCreated(GameObject* object);
    static void HierarchyChanged(GameObject* where);
    static void EnabledChanged(Component* component);
    // Before an object's own active flag turns to `active`.
    static void ActiveSelfChanging(GameObject* object, bool active);
};

// The first component of type T on any object in the world, active or not.
template <typename T>
T* FindObjectOfType() {
    for (auto& root : World::Roots())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// Active components of one kind in tree order, picked out of World::ActiveComponents again only
// when that list changes: `keep` gives a component as a T, or null to leave it out.
template <typename T>
class ActivePick {
public:
    template <typename Keep>
    const std::vector<T*>& Get(Keep keep) {
        uint64_t version = 0;
        const std::vector<Component*>& active = World::ActiveComponents(version);
        if (version != pickedAt_) {
            items_.clear();
            for (Component* c : active)
                if (T* item = keep(c)) items_.push_back(item);
            pickedAt_ = version;
        }
        return items_;
    }

private:
    std::vector<T*> items_;
    uint64_t pickedAt_ = ~uint64_t(0);
};

} // namespace engine
