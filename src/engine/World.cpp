#include "engine/World.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NativeMessages.h"
#include "engine/ProcessReset.h"
#include "engine/Time.h"
#include "engine/Tween.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>

namespace engine {

struct SequenceCount {
    static void Add(Component* c, int n) { c->liveSequences_ += n; }
    static bool None(const Component* c) { return c->liveSequences_ == 0; }
};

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
    std::vector<PendingDestroy> dueDestroys, laterDestroys; // runDestroys's own, kept to spare allocations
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
    // Objects made since the list was, each the top of a subtree not in it yet, in order made.
    std::vector<GameObject*> added;
    std::vector<Component*> passList; // the copy a pass walks, kept to spare an allocation a pass
    std::vector<Component*> block;    // a subtree's components as they join or leave, kept likewise
    std::vector<Component*> taken;    // what of a joining block one list takes, kept likewise
    bool inPass = false;
};

// Inlined: the frame asks for it at every step.
[[gnu::always_inline]] inline State& S() {
    static State state;
    return state;
}

// Moves with every change of the active list; never goes back, so no reader's copy outlives
// a reset.
uint64_t gActiveVersion = 0;

void collect(GameObject* object, std::vector<Component*>& out) {
    if (!object->activeInHierarchy()) return;
    for (auto& c : object->components())
        if (c->enabled()) out.push_back(c.get());
    for (size_t i = 0; i < object->children().size(); ++i) collect(object->children()[i].get(), out);
}

// Whether `o` is `top` or lies below it.
bool below(const GameObject* o, const GameObject* top) {
    for (; o; o = o->parent())
        if (o == top) return true;
    return false;
}

// Whether `o` tops a subtree not yet in the list.
bool joinsLater(const GameObject* o) {
    const auto& added = S().added;
    return std::find(added.begin(), added.end(), o) != added.end();
}

// Whether `o` is, or lies below, an object not yet in the list.
bool inAdded(const GameObject* o) {
    if (S().added.empty()) return false;
    for (; o; o = o->parent())
        if (joinsLater(o)) return true;
    return false;
}

// The last listed component in `o`'s subtree (children after the object's own), skipping
// subtrees not yet joined.
Component* lastListedIn(GameObject* o) {
    if (!o->activeInHierarchy() || joinsLater(o)) return nullptr;
    for (size_t i = o->children().size(); i-- > 0;)
        if (Component* c = lastListedIn(o->children()[i].get())) return c;
    for (size_t i = o->components().size(); i-- > 0;)
        if (Component* c = o->components()[i].get(); c->enabled()) return c;
    return nullptr;
}

// What of `o`'s subtree is in the list: all that is active and enabled but what is not joined yet.
void collectListed(GameObject* o, std::vector<Component*>& out) {
    if (!o->activeInHierarchy() || joinsLater(o)) return;
    for (auto& c : o->components())
        if (c->enabled()) out.push_back(c.get());
    for (size_t i = 0; i < o->children().size(); ++i) collectListed(o->children()[i].get(), out);
}

// The last listed component before `o`'s subtree in tree order; none when nothing comes before.
Component* lastListedBefore(GameObject* o) {
    for (GameObject* at = o;;) {
        GameObject* parent = at->parent();
        const auto& siblings = parent ? parent->children() : S().roots;
        size_t index = siblings.size();
        while (index > 0 && siblings[index - 1].get() != at) --index; // new objects are last: from the back
        for (size_t i = index > 0 ? index - 1 : 0; i-- > 0;)
            if (Component* c = lastListedIn(siblings[i].get())) return c;
        if (!parent) return nullptr;
        if (parent->activeInHierarchy())
            for (size_t i = parent->components().size(); i-- > 0;)
                if (Component* c = parent->components()[i].get(); c->enabled()) return c;
        at = parent;
    }
}

// How many of `sub` (a subsequence of `all`, in the same order) stand before `all[end]`.
// Counted from the nearer end: new objects mostly go last.
size_t subsequenceBefore(const std::vector<Component*>& sub, const std::vector<Component*>& all, size_t end) {
    if (end > all.size() / 2) {
        size_t j = sub.size();
        for (size_t k = all.size(); k > end && j > 0; --k)
            if (sub[j - 1] == all[k - 1]) --j;
        return j;
    }
    size_t j = 0;
    for (size_t k = 0; k < end && j < sub.size(); ++k)
        if (sub[j] == all[k]) ++j;
    return j;
}

constexpr Component::PlainHook kHooks[3] = {Component::kPlainFixedUpdate, Component::kPlainUpdate,
                                             Component::kPlainLateUpdate};

// The lists kept beside the active one, each a subsequence of it, with what each takes.
struct Derived {
    std::vector<Component*>* list;
    int hook; // -1: the not yet started
};
std::array<Derived, 4> derived() {
    State& s = S();
    return {{{&s.unstarted, -1}, {&s.hooked[0], 0}, {&s.hooked[1], 1}, {&s.hooked[2], 2}}};
}
bool takes(const Derived& d, const Component* c) { return d.hook < 0 ? !c->started() : c->hasOwn(kHooks[d.hook]); }

// Puts `block` (listed components in tree order) into every list right after `after`, or first.
// False when `after` is not in the list, which must then be made again.
bool insertBlock(const std::vector<Component*>& block, Component* after) {
    State& s = S();
    size_t at = 0;
    if (after) {
        auto it = std::find(s.active.rbegin(), s.active.rend(), after); // mostly near the end
        if (it == s.active.rend()) return false;
        at = size_t(s.active.rend() - it);
    }
    std::vector<Component*>& taken = s.taken;
    for (const Derived& d : derived()) {
        size_t pos = subsequenceBefore(*d.list, s.active, at);
        taken.clear();
        for (Component* c : block)
            if (takes(d, c)) taken.push_back(c);
        d.list->insert(d.list->begin() + long(pos), taken.begin(), taken.end());
    }
    s.active.insert(s.active.begin() + long(at), block.begin(), block.end());
    ++gActiveVersion;
    return true;
}

// Takes `block` (a run of the list, in its order) out of every list; false when it is not there
// as a run, and the list must be made again.
bool removeBlock(const std::vector<Component*>& block) {
    State& s = S();
    if (block.empty()) return true;
    auto it = std::find(s.active.begin(), s.active.end(), block.front());
    size_t at = size_t(it - s.active.begin());
    if (it == s.active.end() || s.active.size() - at < block.size() ||
        !std::equal(block.begin(), block.end(), s.active.begin() + long(at)))
        return false;
    for (const Derived& d : derived()) {
        auto& list = *d.list;
        size_t from = subsequenceBefore(list, s.active, at), to = from;
        for (size_t k = at; k < at + block.size() && to < list.size(); ++k)
            if (list[to] == s.active[k]) ++to;
        list.erase(list.begin() + long(from), list.begin() + long(to));
    }
    s.active.erase(s.active.begin() + long(at), s.active.begin() + long(at + block.size()));
    ++gActiveVersion;
    return true;
}

void joinAdded() {
    State& s = S();
    std::vector<GameObject*> added = std::move(s.added);
    s.added.clear();
    std::vector<Component*>& block = s.block;
    for (size_t i = 0; i < added.size() && !s.activeStale; ++i) {
        block.clear();
        collect(added[i], block);
        // The ones after it are not in the list yet: its place is found among those that are.
        s.added.assign(added.begin() + long(i) + 1, added.end());
        if (!block.empty() && !insertBlock(block, lastListedBefore(added[i]))) s.activeStale = true;
    }
    s.added.clear();
}

// Made again only after the tree changed in a way the finer notes do not follow.
const std::vector<Component*>& activeList() {
    State& s = S();
    if (!s.activeStale && !s.added.empty()) joinAdded();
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
        ++gActiveVersion;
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
    // A component joins the lists before anyone knows its class's hooks; what the pass finds
    // started, or without the hook, leaves the list it came from.
    auto spent = [&](const Component* c) { return hook ? !c->hasOwn(hook) : c->started(); };
    bool anySpent = false;
    for (Component* c : s.passList) {
        if (due(c)) call(c);
        anySpent = anySpent || spent(c);
    }
    s.inPass = false;
    if (!anySpent || s.activeStale) return;
    std::vector<Component*>* own = hook ? nullptr : &s.unstarted;
    for (int h = 0; h < 3; ++h)
        if (hook == kHooks[h]) own = &s.hooked[h];
    if (own && (hook || starting)) std::erase_if(*own, spent);
}

// An entry ends once, by finishing or being killed, while its owner still lives: its owner's
// count of running sequences lets a component without any skip the search for them.
void ended(SequenceEntry& e) {
    e.killed = true;
    if (e.owner) SequenceCount::Add(e.owner, -1);
}

// One step of a sequence; a sequence that finishes or is killed meanwhile is released.
void stepEntry(SequenceEntry& e, bool endOfFrame) {
    if (e.killed || !e.sequence.Valid()) return;
    e.running = true;
    bool done = Sequence::Step(e.sequence.handle(), endOfFrame);
    e.running = false;
    if (done && !e.killed) ended(e);
    if (e.killed) e.sequence = Sequence{};
}

void kill(SequenceEntry& e) {
    if (e.killed) return;
    ended(e);
    if (!e.running) e.sequence = Sequence{}; // a running one is released when its step returns
}

void sweepSequences() {
    auto& seqs = S().sequences;
    seqs.erase(std::remove_if(seqs.begin(), seqs.end(), [](auto& e) { return e->killed && !e->running; }),
               seqs.end());
}

void sequencePass(bool endOfFrame) {
    auto& seqs = S().sequences;
    size_t n = seqs.size(); // sequences started during the pass run from the next one
    for (size_t i = 0; i < n && i < seqs.size(); ++i) stepEntry(*seqs[i], endOfFrame);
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
        leaveList(object);
        World::StopSequencesBelow(object);
        object->destroying_ = true;
        object->refreshActive(object->parent_ ? object->parent_->activeInHierarchy_ : true);
        callOnDestroy(object);
        sweepSequences();
        // What was made below it and not joined yet goes with it.
        std::erase_if(S().added, [object](GameObject* top) { return below(top, object); });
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
    // The subtree's components leave the list as one run, while they still count as listed.
    static void leaveList(GameObject* object) {
        State& s = S();
        if (s.activeStale) return;
        if (inAdded(object)) {
            World::HierarchyChanged();
            return;
        }
        s.block.clear();
        collectListed(object, s.block);
        if (!removeBlock(s.block)) World::HierarchyChanged();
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
    World::HierarchyChanged(); // nearly everything goes: the list is made afresh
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
    State& s = S();
    if (s.destroys.empty()) return;
    // The lists trade places, so that a frame with destroys pending allocates nothing.
    std::vector<PendingDestroy>& due = s.dueDestroys;
    std::vector<PendingDestroy>& later = s.laterDestroys;
    due.swap(s.destroys);
    for (auto& d : due) {
        if (!d.object) continue;
        if (d.at > Time::time) later.push_back(std::move(d));
        else WorldTeardown::destroyNow(d.object.get());
    }
    due.clear();
    // Destroys scheduled by OnDestroy above wait for the next frame's end.
    for (auto& d : s.destroys) later.push_back(std::move(d));
    s.destroys.clear();
    s.destroys.swap(later);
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
    Time::fixedStepFraction = std::clamp(float(s.fixedAccumulator / Time::fixedDeltaTime), 0.0f, 1.0f);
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

const std::vector<Component*>& World::ActiveComponents(uint64_t& version) {
    const std::vector<Component*>& list = activeList();
    version = gActiveVersion;
    return list;
}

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
    Time::fixedStepFraction = 0;
    s.inFrame = false;
    s.inPass = false;
    NativeMessages::Clear();
    Time::deltaTime = Time::unscaledDeltaTime = 0;
    Time::time = Time::realtimeSinceStartup = 0;
    Time::timeScale = 1;
    Time::frameCount = 0;
}

// The callers say what changed: a new object, or a move (HierarchyChanged).
void World::AddRoot(std::unique_ptr<GameObject> root) { S().roots.push_back(std::move(root)); }

// The list is made afresh, with whatever was new in it.
void World::HierarchyChanged() {
    S().activeStale = true;
    S().added.clear();
}

void World::ObjectCreated(GameObject* object) {
    State& s = S();
    if (s.activeStale || inAdded(object->parent())) return;
    s.added.push_back(object);
}

void World::HierarchyChanged(GameObject* where) {
    if (!S().activeStale && !inAdded(where)) HierarchyChanged();
}

void World::EnabledChanged(Component* component) {
    State& s = S();
    GameObject* object = component->gameObject();
    if (s.activeStale || !object || !object->activeInHierarchy() || inAdded(object)) return;
    bool done = false;
    if (component->enabled()) {
        // Its place: after the listed one before it on its object, or before its object.
        Component* after = nullptr;
        for (auto& c : object->components()) {
            if (c.get() == component) break;
            if (c->enabled()) after = c.get();
        }
        if (!after) after = lastListedBefore(object);
        done = insertBlock({component}, after);
    } else {
        done = removeBlock({component});
    }
    if (!done) HierarchyChanged();
}

void World::ActiveSelfChanging(GameObject* object, bool active) {
    State& s = S();
    if (s.activeStale || inAdded(object)) return;
    GameObject* parent = object->parent();
    if (parent && !parent->activeInHierarchy()) return; // hidden either way: nothing listed changes
    if (active) {
        // Joins at its place, awake and enabled, before the next pass; with it whatever was made
        // below it meanwhile.
        std::erase_if(s.added, [object](GameObject* top) { return below(top, object); });
        s.added.push_back(object);
        return;
    }
    s.block.clear();
    collectListed(object, s.block);
    if (!removeBlock(s.block)) HierarchyChanged();
}

// The caller (a re-parent, a destroy) has told the list already.
std::unique_ptr<GameObject> World::TakeRoot(GameObject* root) {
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
    if (owner) SequenceCount::Add(owner, 1);
    SequenceEntry* raw = entry.get();
    S().sequences.push_back(std::move(entry));
    stepEntry(*raw, false); // runs up to its first wait at once
    return raw->killed ? 0 : raw->id;
}

void World::StopSequence(Component* owner, int id) {
    if (owner && SequenceCount::None(owner)) return;
    for (auto& e : S().sequences)
        if (e->owner == owner && e->id == id) kill(*e);
}

void World::StopSequences(Component* owner) {
    if (owner && SequenceCount::None(owner)) return;
    auto& seqs = S().sequences;
    for (size_t i = 0; i < seqs.size(); ++i)
        if (seqs[i]->owner == owner) kill(*seqs[i]);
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
