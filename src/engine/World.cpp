#include "engine/World.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NativeMessages.h"
#include "engine/ProcessReset.h"
#include "engine/Time.h"
#include "engine/Tween.h"

#include <algorithm>
#include <limits>
#include <set>

namespace engine {
namespace {

struct SequenceEntry {
    int id = 0;
    Component* owner = nullptr;
    Sequence sequence;
    bool running = false;
    bool killed = false;
};

struct PendingDestroy {
    Ref<GameObject> object;
    double at = 0; // game time; 0 = this frame's end
};

struct State {
    std::map<std::string, World::SceneBuilder> scenes;
    std::string activeScene;
    std::string pendingScene;
    bool hasPendingScene = false;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::set<const GameObject*> persistent;
    std::vector<std::unique_ptr<SequenceEntry>> sequences;
    int nextSequenceId = 1;
    std::vector<PendingDestroy> destroys;
    std::vector<Ref<Component>> componentDestroys;
    std::map<int, std::function<void()>> services;
    int nextService = 1;
    std::function<void(float)> physicsStep;
    std::function<void()> renderer;
    std::function<void()> inputUpdate;
    bool inFrame = false;
    double fixedAccumulator = 0;
    std::vector<Component*> active; // the active components, in tree order
    // Of those, as of the list's making: the ones not started yet, and the ones whose class may
    // have a FixedUpdate, Update or LateUpdate of its own (each list only shrinks meanwhile).
    std::vector<Component*> unstarted, hooked[3];
    bool activeStale = true;
    std::vector<Component*> passList; // the copy a pass walks, kept to spare an allocation a pass
    bool inPass = false;
};

State& S() {
    static State state;
    return state;
}

void collect(GameObject* object, std::vector<Component*>& out) {
    if (!object->activeInHierarchy()) return;
    for (auto& c : object->components())
        if (c->enabled()) out.push_back(c.get());
    for (size_t i = 0; i < object->children().size(); ++i) collect(object->children()[i].get(), out);
}

constexpr Component::PlainHook kHooks[3] = {Component::kPlainFixedUpdate, Component::kPlainUpdate,
                                             Component::kPlainLateUpdate};

// Made again only after the tree changed.
const std::vector<Component*>& activeList() {
    State& s = S();
    if (s.activeStale) {
        s.active.clear();
        for (size_t i = 0; i < s.roots.size(); ++i) collect(s.roots[i].get(), s.active);
        s.unstarted.clear();
        for (auto& list : s.hooked) list.clear();
        for (Component* c : s.active) {
            if (!c->started()) s.unstarted.push_back(c);
            for (int h = 0; h < 3; ++h)
                if (c->hasOwn(kHooks[h])) s.hooked[h].push_back(c);
        }
        s.activeStale = false;
    }
    return s.active;
}

// The components a pass walks: those to start (no hook), or those that may have `hook`.
const std::vector<Component*>& passCandidates(Component::PlainHook hook) {
    const std::vector<Component*>& all = activeList();
    for (int h = 0; h < 3; ++h)
        if (hook == kHooks[h]) return S().hooked[h];
    return hook ? all : S().unstarted;
}

// A copy, so a pass may change the tree as it goes.
std::vector<Component*> activeComponents() { return activeList(); }

// isActiveAndEnabled, here where the object is known, as the passes ask it of every component.
bool live(const Component* c) {
    GameObject* object = c->gameObject();
    return c->enabled() && object && object->activeInHierarchy();
}

// Runs `call` on every component that is live (and started, unless `starting`) when its
// turn comes, leaving out those whose class has no `hook` of its own. A pass inside a pass
// walks a copy of its own.
template <typename F>
void pass(F call, bool starting = false, Component::PlainHook hook = Component::PlainHook(0)) {
    State& s = S();
    auto due = [&](const Component* c) { return c->started() != starting && (!hook || c->hasOwn(hook)) && live(c); };
    if (s.inPass) {
        for (Component* c : std::vector<Component*>(passCandidates(hook)))
            if (due(c)) call(c);
        return;
    }
    s.inPass = true;
    s.passList = passCandidates(hook);
    for (Component* c : s.passList)
        if (due(c)) call(c);
    s.inPass = false;
}

// One step of a sequence; a sequence that finishes or is killed meanwhile is released.
void stepEntry(SequenceEntry& e, bool endOfFrame) {
    if (e.killed || !e.sequence.Valid()) return;
    e.running = true;
    bool done = Sequence::Step(e.sequence.handle(), endOfFrame);
    e.running = false;
    if (done || e.killed) {
        e.killed = true;
        e.sequence = Sequence{};
    }
}

void kill(SequenceEntry& e) {
    if (e.killed) return;
    e.killed = true;
    if (!e.running) e.sequence = Sequence{}; // a running one is released when its step returns
}

void sweepSequences() {
    auto& seqs = S().sequences;
    seqs.erase(std::remove_if(seqs.begin(), seqs.end(), [](auto& e) { return e->killed && !e->running; }),
               seqs.end());
}

void sequencePass(bool endOfFrame) {
    size_t n = S().sequences.size(); // sequences started during the pass run from the next one
    for (size_t i = 0; i < n && i < S().sequences.size(); ++i) stepEntry(*S().sequences[i], endOfFrame);
    sweepSequences();
}

void callOnDestroy(GameObject* object) {
    for (size_t i = 0; i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        if (c->awoken()) c->OnDestroy();
    }
    for (size_t i = 0; i < object->children().size(); ++i) callOnDestroy(object->children()[i].get());
}

} // namespace

// Friend access lives in World; these helpers do the teardown.
struct WorldTeardown {
    static void destroyNow(GameObject* object) {
        if (!object || object->destroying_) return;
        World::HierarchyChanged();
        World::StopSequencesBelow(object);
        object->destroying_ = true;
        object->refreshActive(object->parent_ ? object->parent_->activeInHierarchy_ : true);
        callOnDestroy(object);
        sweepSequences();
        if (GameObject* parent = object->parent_) {
            auto& siblings = parent->children_;
            auto it = std::find_if(siblings.begin(), siblings.end(), [object](auto& c) { return c.get() == object; });
            if (it != siblings.end()) {
                auto owned = std::move(*it);
                siblings.erase(it);
            }
        } else {
            S().persistent.erase(object);
            auto owned = World::TakeRoot(object);
        }
    }
    static void destroyComponent(Component* c) {
        World::HierarchyChanged();
        GameObject* object = c->gameObject_;
        World::StopSequences(c);
        if (c->onEnableCalled_) {
            c->onEnableCalled_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        sweepSequences();
        auto& list = object->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        object->lookups_.clear();
        if (it != list.end()) {
            auto owned = std::move(*it);
            list.erase(it);
        }
    }
    static void start(Component* c) {
        c->started_ = true;
        c->Start();
    }
};

namespace {
void loadNow(const std::string& name) {
    auto it = S().scenes.find(name);
    if (it == S().scenes.end()) {
        Log::Error("World cannot load the scene \"" + name + "\": no scene of that name is registered");
        return;
    }
    std::vector<GameObject*> doomed;
    for (auto& root : S().roots)
        if (!S().persistent.count(root.get())) doomed.push_back(root.get());
    for (GameObject* root : doomed) WorldTeardown::destroyNow(root);
    S().destroys.clear();
    S().activeScene = name;
    auto builder = it->second; // the builder may register scenes itself
    builder();
}

void runDestroys() {
    auto comps = std::move(S().componentDestroys);
    S().componentDestroys.clear();
    for (auto& c : comps)
        if (c) WorldTeardown::destroyComponent(c.get());
    std::vector<PendingDestroy> later;
    auto due = std::move(S().destroys);
    S().destroys.clear();
    for (auto& d : due) {
        if (!d.object) continue;
        if (d.at > Time::time) later.push_back(std::move(d));
        else WorldTeardown::destroyNow(d.object.get());
    }
    // Destroys scheduled by OnDestroy above wait for the next frame's end.
    for (auto& d : S().destroys) later.push_back(std::move(d));
    S().destroys = std::move(later);
}
} // namespace

void World::RegisterScene(const std::string& name, SceneBuilder builder) { S().scenes[name] = std::move(builder); }

void World::LoadScene(const std::string& name) {
    if (S().inFrame) {
        S().pendingScene = name;
        S().hasPendingScene = true;
    } else {
        loadNow(name);
    }
}

std::string World::ActiveSceneName() { return S().activeScene; }

void World::Frame(double dt, double realDt) {
    State& s = S();
    s.inFrame = true;
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(realDt);
    Time::deltaTime = static_cast<float>(dt * Time::timeScale);
    Time::time += Time::deltaTime;
    Time::realtimeSinceStartup += realDt;

    NativeMessages::Drain();
    for (auto& [token, service] : std::map<int, std::function<void()>>(s.services)) service();
    if (s.inputUpdate) s.inputUpdate();

    pass([](Component* c) { WorldTeardown::start(c); }, true);

    s.fixedAccumulator += Time::deltaTime;
    int steps = 0;
    float frameDelta = Time::deltaTime;
    while (s.fixedAccumulator >= Time::fixedDeltaTime && steps < 8) {
        s.fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
        Time::deltaTime = Time::fixedDeltaTime;
        pass([](Component* c) { c->FixedUpdate(); }, false, Component::kPlainFixedUpdate);
        if (s.physicsStep) s.physicsStep(Time::fixedDeltaTime);
    }
    if (steps == 8) s.fixedAccumulator = 0; // a long stall does not replay seconds of physics
    Time::deltaTime = frameDelta;

    pass([](Component* c) { c->Update(); }, false, Component::kPlainUpdate);
    sequencePass(false);
    Tween::Step(Time::deltaTime);
    pass([](Component* c) { c->LateUpdate(); }, false, Component::kPlainLateUpdate);
    if (s.renderer) s.renderer();
    sequencePass(true);
    runDestroys();
    s.inFrame = false;
    if (s.hasPendingScene) {
        s.hasPendingScene = false;
        loadNow(s.pendingScene);
    }
}

double World::SecondsToNextDue() {
    State& s = S();
    if (s.hasPendingScene || !s.componentDestroys.empty() || Tween::AnyRunning()) return 0;
    double due = std::numeric_limits<double>::infinity();
    for (auto& e : s.sequences)
        if (!e->killed && e->sequence.Valid()) due = std::min(due, Sequence::SecondsToReady(e->sequence.handle()));
    for (auto& d : s.destroys)
        if (d.object && Time::timeScale > 0) due = std::min(due, std::max(0.0, (d.at - Time::time) / Time::timeScale));
    activeList(); // brings the list of components to start up to date
    for (Component* c : s.unstarted)
        if (!c->started() && live(c)) return 0;
    return due;
}

int World::AddService(std::function<void()> service) {
    int token = S().nextService++;
    S().services[token] = std::move(service);
    return token;
}
void World::RemoveService(int token) { S().services.erase(token); }
void World::SetPhysicsStep(std::function<void(float)> step) { S().physicsStep = std::move(step); }
void World::SetRenderer(std::function<void()> render) { S().renderer = std::move(render); }
void World::SetInputUpdate(std::function<void()> input) { S().inputUpdate = std::move(input); }

const std::vector<std::unique_ptr<GameObject>>& World::Roots() { return S().roots; }

GameObject* World::FindRoot(const std::string& name) {
    for (auto& root : S().roots)
        if (root->name == name && !root->destroying_) return root.get();
    return nullptr;
}

void World::ApplicationPause(bool paused) {
    for (Component* c : activeComponents())
        if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::Reset() {
    State& s = S();
    s.activeStale = true;
    while (!s.roots.empty()) WorldTeardown::destroyNow(s.roots.back().get());
    for (auto& e : s.sequences) kill(*e);
    sweepSequences();
    s.sequences.clear();
    Tween::Reset();
    s.scenes.clear();
    s.activeScene.clear();
    s.hasPendingScene = false;
    s.persistent.clear();
    s.destroys.clear();
    s.componentDestroys.clear();
    s.services.clear();
    s.physicsStep = nullptr;
    s.renderer = nullptr;
    s.inputUpdate = nullptr;
    s.fixedAccumulator = 0;
    s.inFrame = false;
    s.inPass = false;
    NativeMessages::Clear();
    Time::deltaTime = Time::unscaledDeltaTime = 0;
    Time::time = Time::realtimeSinceStartup = 0;
    Time::timeScale = 1;
    Time::frameCount = 0;
}

void World::AddRoot(std::unique_ptr<GameObject> root) {
    S().roots.push_back(std::move(root));
    HierarchyChanged();
}

void World::HierarchyChanged() { S().activeStale = true; }

std::unique_ptr<GameObject> World::TakeRoot(GameObject* root) {
    HierarchyChanged();
    auto& roots = S().roots;
    auto it = std::find_if(roots.begin(), roots.end(), [root](auto& r) { return r.get() == root; });
    if (it == roots.end()) return nullptr;
    auto owned = std::move(*it);
    roots.erase(it);
    return owned;
}

void World::MarkPersistent(GameObject* root) { S().persistent.insert(root); }

void World::ScheduleDestroy(GameObject* object, float delay) {
    S().destroys.push_back({Ref<GameObject>(object), delay > 0 ? Time::time + delay : 0});
}

void World::ScheduleDestroy(Component* component) { S().componentDestroys.emplace_back(component); }

int World::StartSequence(Component* owner, Sequence sequence) {
    if (!sequence.Valid()) return 0;
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = S().nextSequenceId++;
    entry->owner = owner;
    entry->sequence = std::move(sequence);
    SequenceEntry* raw = entry.get();
    S().sequences.push_back(std::move(entry));
    stepEntry(*raw, false); // runs up to its first wait at once
    return raw->killed ? 0 : raw->id;
}

void World::StopSequence(Component* owner, int id) {
    for (auto& e : S().sequences)
        if (e->owner == owner && e->id == id) kill(*e);
}

void World::StopSequences(Component* owner) {
    for (size_t i = 0; i < S().sequences.size(); ++i)
        if (S().sequences[i]->owner == owner) kill(*S().sequences[i]);
}

void World::StopSequencesBelow(GameObject* object) {
    for (auto& c : object->components()) StopSequences(c.get());
    for (auto& child : object->children()) StopSequencesBelow(child.get());
}

bool World::InFrame() { return S().inFrame; }

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kObjects, [] {
    engine::World::Reset();
});
} // namespace
