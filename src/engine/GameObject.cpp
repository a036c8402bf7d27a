/*
 * Keeps the tree of objects and works out world positions, rotations and scales by walking up it.
 * Each object is owned by its parent's children_ or, for a root, by World, while parent_ only
 * points back. Active state is pushed down instead: refreshActive stores it in each object and
 * calls Awake, OnEnable and OnDisable as it changes. World is told of changes to the tree and
 * carries out the destroying.
 */
#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns x towards y for positive degrees: (1, 0) by 90 gives (0, 1). Zero returns the vector
// exactly, with no rounding.
Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Empty parts are dropped, so "/a//b/" gives "a" and "b", and "" or "/" gives none.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Looks depth first, an object before its children. An inactive object ends the search of its
// whole branch, since nothing below it can be active.
GameObject* findByName(GameObject* object, const std::string& name) {
    if (!object->activeInHierarchy() || object->IsDestroying()) return nullptr;
    if (object->name == name) return object;
    for (auto& child : object->children())
        if (auto found = findByName(child.get(), name)) return found;
    return nullptr;
}
} // namespace

// ---- Transform ----

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then offset, and after that the parents' own; InverseTransformPoint
    // has to undo these in the reverse order.
    Vec3 p = rotateZ(local.Scale(localScale), localRotation) + localPosition;
    return owner_->parent() ? owner_->parent()->transform.TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The outermost parent is undone first, by recursion, which brings the point into this
    // object's parent space.
    Vec3 p = owner_->parent() ? owner_->parent()->transform.InverseTransformPoint(world) : world;
    p = rotateZ(p - localPosition, -localRotation);
    // An axis scaled to 0 has lost its coordinate, so 0 stands in for it instead of a division by
    // zero.
    return {localScale.x != 0 ? p.x / localScale.x : 0, localScale.y != 0 ? p.y / localScale.y : 0,
            localScale.z != 0 ? p.z / localScale.z : 0};
}

// localPosition is already in the parent's space, so the object's own scale and rotation play no
// part.
Vec3 Transform::position() const {
    return owner_->parent() ? owner_->parent()->transform.TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = owner_->parent() ? owner_->parent()->transform.InverseTransformPoint(world) : world;
}

// Multiplies axis by axis and ignores rotation: a scale of (3, 3, 1) under (2, 1, 1) gives (6, 3,
// 1), even if the child is turned.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    return owner_->parent() ? s.Scale(owner_->parent()->transform.lossyScale()) : s;
}

float Transform::rotation() const {
    return localRotation + (owner_->parent() ? owner_->parent()->transform.rotation() : 0);
}

// Under a parent turned by 30, asking for 90 stores 60.
void Transform::SetRotation(float degrees) {
    localRotation = degrees - (owner_->parent() ? owner_->parent()->transform.rotation() : 0);
}

// ---- GameObject ----

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<GameObject> owned(new GameObject(name));
    GameObject* raw = owned.get();
    if (parent) {
        raw->parent_ = parent;
        // Copied directly, without refreshActive: a new object has no components to wake yet.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(owned));
    } else {
        World::AddRoot(std::move(owned));
    }
    World::ObjectCreated(raw);
    return raw;
}

GameObject::~GameObject() = default;

void GameObject::Destroy(GameObject* object, float delay) {
    if (object) World::ScheduleDestroy(object, delay);
}

void GameObject::Destroy(Component* component) {
    if (component) World::ScheduleDestroy(component);
}

GameObject* GameObject::FindAnywhere(const std::string& nameOrPath) {
    auto parts = splitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    if (parts.size() > 1) {
        GameObject* root = World::FindRoot(parts[0]);
        if (!root) return nullptr;
        // Find also goes through inactive objects, hence the check of the result below.
        GameObject* found = root->Find(nameOrPath.substr(nameOrPath.find('/') + 1));
        return found && found->activeInHierarchy() ? found : nullptr;
    }
    for (auto& root : World::Roots())
        if (auto found = findByName(root.get(), parts[0])) return found;
    return nullptr;
}

void GameObject::DontDestroyOnLoad(GameObject* root) {
    if (root && !root->parent_) World::MarkPersistent(root);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so making an object its own parent is refused too. A loop would
    // make every walk up the tree endless.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("GameObject cannot parent \"" + name + "\" under its own descendant");
            return;
        }
    // Has to be read before the links change, as it depends on the old parents.
    Vec3 world = transform.position();
    World::HierarchyChanged();
    std::unique_ptr<GameObject> owned;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        // Ownership is taken out before the empty slot is erased; erasing a slot that still owned
        // the object would delete it.
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = World::TakeRoot(this);
    }
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(std::move(owned));
    else World::AddRoot(std::move(owned));
    // Only the position is kept; rotation and scale stay local and so follow the new parent.
    // Without the flag the local position stays and the object may jump.
    if (keepWorldPosition) transform.SetPosition(world);
    refreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

int GameObject::siblingIndex() const {
    if (!parent_) {
        auto& roots = World::Roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        return -1;
    }
    auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The huge index is clamped to the end of the list.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Does nothing for a root, whose order World keeps.
void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    // Nothing of a hidden object is in the frame's lists: its move leaves them as they are.
    if (activeInHierarchy_) World::HierarchyChanged();
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    auto owned = std::move(*it);
    siblings.erase(it);
    // The index counts places after the object has been taken out: in A, B, C, moving A to 2 gives
    // B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(owned));
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Told while activeSelf_ still has its old value.
    World::ActiveSelfChanging(this, active);
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Works out the state from the parent's and calls the components only where it changes. Under an
// inactive parent, SetActive(true) just sets the flag; the calls come when the parent is
// activated.
void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroying_;
    if (now == activeInHierarchy_) {
        // Children may still differ after a re-parent.
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
        return;
    }
    activeInHierarchy_ = now;
    // Goes by index because Awake, OnEnable or OnDisable may add components, and a grown vector
    // would break iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (now) {
            if (!c->awoken_) {
                // Set before the call, so that a nested refresh from inside Awake cannot run it
                // twice.
                c->awoken_ = true;
                c->Awake();
            }
            // Asks activeInHierarchy_ again, as Awake may have deactivated the object.
            if (c->enabled_ && !c->onEnableCalled_ && activeInHierarchy_) {
                c->onEnableCalled_ = true;
                c->OnEnable();
            }
        } else {
            World::StopSequences(c);
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    // Passes the member and not `now`, since a component's call may have changed the state
    // meanwhile.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

// Takes the first child that matches at each level and does not go back to try a second one of the
// same name. Inactive children count, and an empty path gives the object itself.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* at = this;
    for (auto& part : splitPath(path)) {
        const GameObject* next = nullptr;
        for (auto& child : at->children_)
            if (child->name == part && !child->destroying_) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::FindOrReport(const std::string& path) const {
    GameObject* found = Find(path);
    if (!found) Log::Error("GameObject not found: \"" + path + "\" (relative to \"" + Path() + "\")");
    return found;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // A kept answer may be "none" for the very type being added.
    lookups_.clear();
    World::HierarchyChanged(this);
    // On an inactive object Awake waits for the first refreshActive that turns it active.
    if (activeInHierarchy_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have switched the object or component off, or already led to OnEnable, so all
        // three are asked again.
        if (c->enabled_ && activeInHierarchy_ && !c->onEnableCalled_) {
            c->onEnableCalled_ = true;
            c->OnEnable();
        }
    }
}

} // namespace engine
